// One frame of the engine with 1,000 busy components or 1,000 waiting sequences.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/Engine.h"

namespace {

// Each of the two benchmarks builds an engine, fills its world with as many objects as its
// argument says, and times single frames of a thirtieth of a second. In one the load is a
// per-frame callback, in the other a coroutine that wakes only to wait again.
class Idle : public engine::Component {
 public:
  static constexpr const char* TypeName = "Bench.Idle";
  int frames = 0;

 protected:
  void OnFrame() override { ++frames; }
};

class Waiter : public engine::Component {
 public:
  static constexpr const char* TypeName = "Bench.Waiter";
  engine::Routine Loop() {
    for (;;) co_await engine::NextFrame();
  }
};

engine::EngineConfig BenchConfig() {
  return {.dataFolder = std::filesystem::temp_directory_path() / "aerowisp-bench",
          .loadProjectSettings = false,
          .logToFile = false};
}

void BM_FrameWithComponents(benchmark::State& state) {
  engine::Engine engine(BenchConfig());
  for (int i = 0; i < state.range(0); ++i) engine.world().CreateObject("Idle")->AddComponent<Idle>();
  // Two frames run before the timing, so that whatever the new objects cost on their first frames
  // stays out of the result.
  engine.StepFrames(2);
  for (auto _ : state) engine.StepFrame(1.0f / 30);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingSequences(benchmark::State& state) {
  engine::Engine engine(BenchConfig());
  for (int i = 0; i < state.range(0); ++i) {
    auto* waiter = engine.world().CreateObject("Waiter")->AddComponent<Waiter>();
    // The loop has no end, so each routine is still waiting however many frames the benchmark
    // runs.
    waiter->StartRoutine(waiter->Loop());
  }
  engine.StepFrames(2);
  for (auto _ : state) engine.StepFrame(1.0f / 30);
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
