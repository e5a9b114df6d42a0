/*
 * Sets up and tears down the global services around one world, and drives the frame. Run decides
 * how much time each frame gets and how long to sleep, and StepFrame does the work in a fixed
 * order. StepFrame writes the shared Time state first, so modules and components see the same
 * clock throughout the frame. A single Engine may exist at a time, reachable through Current.
 */
#include "engine/app/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  assert(!currentEngine && "one engine at a time");
  currentEngine = this;
  if (!config_.dataFolder.empty()) Platform::SetDataFolder(config_.dataFolder);
  if (!config_.resourceFolder.empty()) Platform::SetResourceFolder(config_.resourceFolder);
  // The folders are set first because the log's path is built from the data folder.
  if (config_.logToFile) Log::OpenFile((Platform::DataFolder() / "log.txt").string());
  Random::Seed(config_.seed);
  // The reset must come before the target frame rate is set, or it would wipe it.
  Time::MutableState() = {};
  Time::SetTargetFrameRate(config_.targetFrameRate);
  ProjectSettings settings;
  if (config_.loadProjectSettings && Platform::FindResource("ProjectSettings")) settings = ProjectSettings::LoadResource();
  ProjectSettings::SetCurrent(std::move(settings));
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>(*world_);
  scenes_->SetWaitForBackgroundLoads(config_.fixedFrameSeconds > 0);
}

Engine::~Engine() {
  // Components may talk to modules while they are destroyed, so the world goes first.
  world_->DestroyAll();
  // The scene manager was built on a reference to the world, so it goes before it.
  scenes_.reset();
  world_.reset();
  modules_.clear();
  // Closed after the world and modules are gone, so their destructors can still log.
  if (config_.logToFile) Log::CloseFile();
  currentEngine = nullptr;
}

Engine& Engine::Current() {
  assert(currentEngine && "no engine is running");
  return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::StepFrame(float realSeconds) {
  Time::State& time = Time::MutableState();
  // After a long stall both clocks advance by the cap only, which also bounds the physics steps
  // that follow.
  const float step = std::clamp(realSeconds, 0.0f, Time::kMaximumDeltaTime);
  time.unscaledDeltaTime = step;
  time.deltaTime = step * Time::TimeScale();
  time.time += time.deltaTime;
  time.unscaledTime += step;
  ++time.frameCount;

  for (auto& m : modules_) m->BeginFrame();

  // The remainder carries over. With frames of 1/30 s at scale 1 and steps of 0.02 s, the first
  // frame runs one step and keeps about 0.013 s, and the second runs two. A time scale of 0 adds
  // nothing, so no step becomes due.
  physicsAccumulator_ += time.deltaTime;
  while (physicsAccumulator_ >= Time::kFixedDeltaTime) {
    physicsAccumulator_ -= Time::kFixedDeltaTime;
    // Repeated before each step, so components created in one step are started before the next.
    world_->RunPendingStarts();
    world_->RunPhysicsStep();
    for (auto& m : modules_) m->PhysicsStep(Time::kFixedDeltaTime);
  }

  // Needed again, as a frame may have no physics step and the last step may have created
  // components.
  world_->RunPendingStarts();
  world_->RunFrame();
  world_->RunTimedWork();
  for (auto& m : modules_) m->Animate(time.deltaTime);
  world_->RunLateFrame();
  for (auto& m : modules_) m->Render();
  world_->RunEndOfFrame();
  for (auto& m : modules_) m->EndFrame();
  world_->FlushDestroyed();
  scenes_->RunFrameBoundary();
}

void Engine::StepFrames(int count) {
  const float step = config_.fixedFrameSeconds > 0 ? config_.fixedFrameSeconds : 1.0f / Time::TargetFrameRate();
  for (int i = 0; i < count; ++i) StepFrame(step);
}

void Engine::RestartClock() {
  Time::State& time = Time::MutableState();
  // What waits for scaled time waits for the rest of it from zero.
  world_->routines().ShiftTime(-time.time);
  world_->calls().ShiftTime(-time.time);
  time.frameCount = 0;
  // Zeroed only after both shifts, which need the old value: at time 10, a wait due at 12 becomes
  // due at 2.
  time.time = 0;
  time.deltaTime = 0;
  physicsAccumulator_ = 0;
}

bool Engine::KeepRunning() const {
  // With no modules, only Quit counts.
  return !quit_ && std::none_of(modules_.begin(), modules_.end(), [](const auto& m) { return !m->KeepRunning(); });
}

void Engine::Run(uint64_t maxFrames) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (uint64_t frame = 0; maxFrames == 0 || frame < maxFrames; ++frame) {
    if (!KeepRunning()) break;
    const bool fixed = config_.fixedFrameSeconds > 0;
    // An unpaced fixed step never sleeps, so frames run as fast as they compute.
    if (fixed && !config_.paceFixedFrames) {
      StepFrame(config_.fixedFrameSeconds);
      continue;
    }
    const auto frameStart = Clock::now();
    // The real step spans from one frame's start to the next, so it includes both work and sleep.
    // The first one is close to zero.
    StepFrame(fixed ? config_.fixedFrameSeconds : std::chrono::duration<float>(frameStart - last).count());
    last = frameStart;
    const auto budget = std::chrono::duration<double>(fixed ? config_.fixedFrameSeconds : 1.0 / Time::TargetFrameRate());
    // Measured from the frame's start, so work uses up part of the wait: 10 ms of work in a 33 ms
    // budget leaves 23 ms. A frame over budget does not sleep.
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
  }
}

}  // namespace engine
