#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

namespace engine {
namespace {

struct LoopState {
  Engine* engine = nullptr;
  double lastMilliseconds = 0;
  double owedSeconds = 0;  // real time not yet stepped at the fixed step
};

// After a stall (a hidden tab) the game goes on from where it was instead of racing to catch up.
constexpr int kMostStepsPerCallback = 3;

// The page hears of frames and scene loads through optional hooks on its Module object
// (a test measures frame times with them, the page marks the running scene).
EM_JS(void, aw_report_frame, (double workMilliseconds), {
  if (Module['onFrame']) Module['onFrame'](workMilliseconds);
});
EM_JS(void, aw_report_scene, (const char* name), {
  if (Module['onSceneLoaded']) Module['onSceneLoaded'](UTF8ToString(name));
});

void OneFrame(void* argument) {
  auto& state = *static_cast<LoopState*>(argument);
  Engine& engine = *state.engine;
  if (!engine.KeepRunning()) {
    emscripten_cancel_main_loop();
    return;
  }
  const double now = emscripten_get_now();
  const float fixed = engine.config().fixedFrameSeconds;
  const float real = state.lastMilliseconds > 0 ? float((now - state.lastMilliseconds) / 1000.0) : 0.0f;
  state.lastMilliseconds = now;
  if (fixed <= 0) {
    engine.StepFrame(real);
  } else {
    // Fixed steps keep runs repeatable; as many as real time asks for keep the game
    // at its speed whatever the display's rate. Half a step's slack absorbs jitter.
    state.owedSeconds = real > 0 ? state.owedSeconds + real : fixed;
    int steps = 0;
    for (; state.owedSeconds > fixed / 2 && steps < kMostStepsPerCallback; ++steps) {
      engine.StepFrame(fixed);
      state.owedSeconds -= fixed;
    }
    if (steps == kMostStepsPerCallback) state.owedSeconds = 0;
  }
  aw_report_frame(emscripten_get_now() - now);
}

}  // namespace

void HandFramesToBrowser(Engine& engine) {
  static LoopState state;
  state.engine = &engine;
  aw_report_scene(engine.scenes().currentScene().name.c_str());
  engine.scenes().AddSceneLoadedListener([](const SceneInfo& scene) { aw_report_scene(scene.name.c_str()); });
  emscripten_set_main_loop_arg(OneFrame, &state, 0, 0);
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 2);
  // Leaves main without unwinding it: its objects live on for the loop.
  emscripten_unwind_to_js_event_loop();
}

}  // namespace engine
