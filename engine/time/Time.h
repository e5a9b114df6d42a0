#pragma once
// The engine clock. Game code reads time only through here, so pause and time
// scale hold for everything.

#include <cstdint>

namespace engine {

// Written by the main loop only.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
  int targetFrameRate = 30;
};

class Time {
 public:
  using State = TimeState;
  static constexpr float kFixedDeltaTime = 0.02f;    // seconds per physics step
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // cap of one frame's real step

  // Seconds of the current frame, times the time scale.
  static float DeltaTime() { return state_.deltaTime; }
  // Seconds of the current frame, ignoring the time scale.
  static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
  // Scaled seconds since the engine started.
  static double TimeSinceStart() { return state_.time; }
  static double UnscaledTimeSinceStart() { return state_.unscaledTime; }
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  // 1 is normal speed, 0 freezes scaled time, physics and scaled waits.
  static float TimeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
  static uint64_t FrameCount() { return state_.frameCount; }
  static int TargetFrameRate() { return state_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps > 0 ? fps : 30; }

  static State& MutableState() { return state_; }

 private:
  static inline State state_{};
};

}  // namespace engine
