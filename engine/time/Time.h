#pragma once
// The engine clock. Game code reads time only through here, so pause and time
// scale hold for everything.
//
// The time scale has one owner: the game chooses a scale (SetTimeScale), and
// anything that must stop the game (a lost focus, a menu, a video) holds it by
// name. Scaled time runs at the chosen scale exactly when nothing holds it, so
// holds taken and released in any order can never leave a stale 0 behind.
//
//   engine::Time::Hold("pause menu");     // scaled time stands still
//   engine::Time::Release("pause menu");  // runs again unless another reason holds it

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// Written by the main loop, apart from the time scale and the holds.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float timeScale = 1;                        // the game's chosen scale
  std::set<std::string, std::less<>> holds;  // reasons stopping scaled time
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
  // The scale time runs at: 0 while any reason holds the game, else the chosen
  // scale. 1 is normal speed, 0 freezes scaled time, physics and scaled waits.
  static float TimeScale() { return state_.holds.empty() ? state_.timeScale : 0; }
  // The game's own choice, applied whenever nothing holds the game.
  static float ChosenTimeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
  // Holding twice by one name is one hold; one release ends it.
  static void Hold(std::string_view reason) { state_.holds.emplace(reason); }
  static void Release(std::string_view reason) {
    if (auto it = state_.holds.find(reason); it != state_.holds.end()) state_.holds.erase(it);
  }
  static bool IsHeldFor(std::string_view reason) { return state_.holds.contains(reason); }
  static uint64_t FrameCount() { return state_.frameCount; }
  static int TargetFrameRate() { return state_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps > 0 ? fps : 30; }

  static State& MutableState() { return state_; }

 private:
  static inline State state_{};
};

}  // namespace engine
