#pragma once
// How work meant for a background thread is started: on a thread of its own on the
// desktop; in a page, which has no threads, deferred until its result is taken.

#include <chrono>
#include <future>

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

// Whether the result can be taken without waiting for a thread (deferred work runs when taken).
template <class T>
bool ResultReady(const std::future<T>& work) {
  return work.valid() && work.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace engine
