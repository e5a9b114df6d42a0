#pragma once
// The host: owns the world, the scene manager and the engine modules, and runs
// the frame (see the frame moments below). Tests use it in-process:
//
//   engine::Engine engine({.fixedFrameSeconds = 1.0f / 30});
//   auto* player = engine.world().CreateObject("Player");
//   engine.StepFrames(30);
//
// One frame:
//  1. modules read platform events and input (BeginFrame);
//  2. physics steps of 0.02 s of scaled time as the accumulated time asks: each
//     calls OnPhysicsStep of every component, then the modules' PhysicsStep
//     (which advances the world and delivers contacts);
//  3. OnStart of components that became active;  4. OnFrame, in creation order;
//  5. timed sequences and named calls that are due;  6. modules' Animate;
//  7. OnLateFrame;  8. modules' Render, then sequences waiting for the end of the
//  frame;  9. destruction requested during the frame, then a scene load that is
//  ready takes over.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

// A platform service plugged into the frame (physics, rendering, audio, HTTP...).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void BeginFrame() {}
  virtual void PhysicsStep(float /*stepSeconds*/) {}
  virtual void Animate(float /*scaledSeconds*/) {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // False asks the host to stop (window closed).
  virtual bool KeepRunning() const { return true; }
};

struct EngineConfig {
  // Seconds per frame when > 0: the run is a function of its seed and its input
  // (headless runs, recordings, replays, tests), and a background scene load
  // takes over at the frame boundary after its request. Otherwise the real clock
  // gives each frame's step and paces frames at the target frame rate.
  float fixedFrameSeconds = 1.0f / 30.0f;
  // With a fixed step: still wait out each frame's share of real time (a
  // recording or a replay in a window), so the run plays at its real speed.
  bool paceFixedFrames = false;
  int targetFrameRate = 30;
  uint64_t seed = 0;
  std::filesystem::path dataFolder;      // empty: keep the platform's choice
  std::filesystem::path resourceFolder;  // empty: keep the platform's choice
  bool loadProjectSettings = true;       // from the resource "ProjectSettings" when it exists
  bool logToFile = true;                 // "log.txt" in the data folder
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static bool HasCurrent();

  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  const EngineConfig& config() const { return config_; }

  template <class M, class... Args>
  M& AddModule(Args&&... args) {
    auto module = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *module;
    modules_.push_back(std::move(module));
    return ref;
  }
  template <class M>
  M* FindModule() const {
    for (const auto& m : modules_)
      if (auto* found = dynamic_cast<M*>(m.get())) return found;
    return nullptr;
  }

  // One frame of `realSeconds` (capped at Time::kMaximumDeltaTime).
  void StepFrame(float realSeconds);
  // Frames at the configured fixed step.
  void StepFrames(int count);
  // Until a module or Quit asks to stop, or `maxFrames` (0: no limit) have run.
  void Run(uint64_t maxFrames = 0);
  void Quit() { quit_ = true; }
  // Frame count, scaled time and the physics step's remainder start again from
  // zero, as in a new engine (a run recorded from here replays in a new process);
  // timed waits and calls keep the rest of their time. Real time, the time scale
  // and its holds go on.
  void RestartClock();
  // False once Quit was called or a module asks to stop (window closed).
  bool KeepRunning() const;

 private:
  EngineConfig config_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  double physicsAccumulator_ = 0;
  bool quit_ = false;
};

}  // namespace engine
