#pragma once
// Background scene loads and HTTP answers finish on other threads, so a test
// steps frames until what it waits for holds, with a real-time limit.

#include <chrono>
#include <thread>

#include "engine/app/Engine.h"

namespace aw_test {

// False when the condition still fails after `limit`.
template <class Condition>
bool StepUntil(engine::Engine& engine, Condition condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace aw_test
