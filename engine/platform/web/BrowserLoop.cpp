#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

namespace engine::web {
namespace {

struct LoopState {
  Engine* engine = nullptr;
  double lastMilliseconds = 0;
};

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
  engine.StepFrame(fixed > 0 ? fixed : real);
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

}  // namespace engine::web
