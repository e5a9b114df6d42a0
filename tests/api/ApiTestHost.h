#pragma once
// An in-process engine whose frames poll the shared HTTP client, with the log captured.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "StepUntil.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpModule.h"

namespace testing_api {

class ApiTestHost {
 public:
  ApiTestHost() : engine(engine::EngineConfig{.loadProjectSettings = false, .logToFile = false}) {
    engine.AddModule<engine::HttpModule>();
    engine::Log::SetListener([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  ~ApiTestHost() { engine::Log::SetListener({}); }

  // Steps frames until the condition holds; false after 10 s.
  template <class Condition>
  bool StepUntil(Condition condition) {
    return aw_test::StepUntil(engine, condition, std::chrono::seconds(10));
  }
  void StepFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) Step();
  }
  bool Logged(const std::string& line) const {
    for (const auto& entry : log)
      if (entry == line) return true;
    return false;
  }

  engine::Engine engine;
  std::vector<std::string> log;

 private:
  void Step() {
    engine.StepFrame(1.0f / 30.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

}  // namespace testing_api
