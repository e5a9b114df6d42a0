// aerowisp-demo: runs the demo scene with the engine's platform modules, in a
// window or headless (offscreen, silent), and can write a screenshot.
//
//   aerowisp-demo --headless --screenshot docs/demo-screenshot.png --at-frame 45
// Headless, a short script stands in for a player: it flies right, taps the
// button, drags the slider, types into the field and fires.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationRegistry.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/data/DataError.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TileRenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/tiles/TileRegistry.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRegistry.h"
#include "tools/demo/DemoRegistry.h"

namespace {

// What the command line asks for; Parse fills in the frame count that a headless run needs.
struct Options {
  bool headless = false;
  std::string screenshot;
  uint64_t atFrame = 1;
  uint64_t frames = 0;  // 0: until closed (headless: until the screenshot)
};

const char* kUsage =
    "usage: aerowisp-demo [--headless] [--screenshot FILE [--at-frame N]] [--frames N]\n";

// Returns nothing after printing the reason for the first bad argument; main then adds the usage
// text. When an option is repeated, the last value wins.
std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Without a following argument, an option that needs a value falls through to the last branch
    // and is reported as incomplete.
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--screenshot" && hasValue) {
      o.screenshot = argv[++i];
    } else if ((arg == "--at-frame" || arg == "--frames") && hasValue) {
      char* end = nullptr;
      const unsigned long long n = std::strtoull(argv[++i], &end, 10);
      // "12x" stops at the x, and "abc" or an empty argument gives 0; both are refused.
      if (*end != '\0' || n == 0) {
        std::fprintf(stderr, "aerowisp-demo: %s needs a whole number above 0\n", arg.c_str());
        return std::nullopt;
      }
      (arg == "--at-frame" ? o.atFrame : o.frames) = n;
    } else {
      std::fprintf(stderr, "aerowisp-demo: unknown or incomplete option \"%s\"\n", arg.c_str());
      return std::nullopt;
    }
  }
  // A headless run has no window to close, so it needs an end: 300 frames, or the screenshot's
  // frame when there is one. With --at-frame 45 and no --frames, it runs 45 frames. An explicit
  // --frames is kept even when it is smaller than atFrame.
  if (o.headless && o.frames == 0) o.frames = o.screenshot.empty() ? 300 : o.atFrame;
  return o;
}

// Searches by the name of the game object that carries the rectangle; the first match wins, and
// nullptr means there is none.
engine::UiRect* Widget(engine::World& world, std::string_view name) {
  for (engine::UiRect* r : world.FindComponentsOfType<engine::UiRect>())
    if (r->gameObject().name() == name) return r;
  return nullptr;
}

// Presses and releases at one point, halfway down the widget; a missing widget is skipped, so a
// scene without it still runs.
void Tap(engine::UiModule& ui, engine::UiRect* widget, float across) {
  if (!widget) return;
  const engine::CanvasRect r = widget->Rect();
  // For x = 100, w = 200 and across = 0.8 the tap lands at x = 260.
  const engine::Vec2 at{r.x + r.w * across, r.y + r.h / 2};
  ui.PointerDown(at);
  ui.PointerUp(at);
}

// The stand-in player of headless runs, frame by frame.
void Script(engine::Engine& engine, engine::UiModule& ui, uint64_t frame) {
  engine::World& world = engine.world();
  // The frame numbers are fixed, so a run of fewer than 12 frames sees none of these taps and one
  // of fewer than 20 has no text typed.
  if (frame == 12) Tap(ui, Widget(world, "Button"), 0.5f);
  if (frame == 16) Tap(ui, Widget(world, "Slider"), 0.8f);
  if (frame == 20) {
    // TypeText names no widget, so the tap on the field has to come first.
    Tap(ui, Widget(world, "Name"), 0.5f);
    ui.TypeText(" Größe");
  }
}

}  // namespace

// Exits with 2 for a bad command line, 1 for a DataError and 0 otherwise.
int main(int argc, char** argv) {
  const auto options = Parse(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    engine::EngineConfig config;
    // Headless, each frame counts as 1/30 s however long it takes to compute, so 45 frames are 1.5
    // s of scene time on a fast or a slow machine.
    config.fixedFrameSeconds = options->headless ? 1.0f / 30 : 0.0f;
    config.logToFile = false;
    engine::Engine engine(config);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // All component types are registered before LoadSceneNow, because scenes refer to them by
    // name.
    engine::RegisterTileTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterTileRenderTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimationTypes(registry);
    engine::RegisterAudioTypes(registry);
    demo::RegisterDemoTypes(registry);

    auto& input = engine.AddModule<engine::InputModule>(engine::InputSettings{});
    engine.AddModule<engine::RenderModule>(engine::RenderSettings{
        .backend = options->headless ? engine::RenderBackend::Offscreen : engine::RenderBackend::Window,
        .title = "Aerowisp demo",
        .screenshotPath = options->screenshot,
        .screenshotFrame = options->atFrame});
    auto& ui = engine.AddModule<engine::UiModule>();
    engine.AddModule<engine::AnimationModule>();
    engine.AddModule<engine::AudioModule>(engine::AudioSettings{
        .backend = options->headless ? engine::AudioBackend::Null : engine::AudioBackend::Device});
    engine.scenes().LoadSceneNow("Demo");

    if (!options->headless) {
      // Here 0 frames means until the window is closed; Parse leaves that value alone without
      // --headless.
      engine.Run(options->frames);
      return 0;
    }
    // Set up once, before the first frame. Without a scripted source the object is not steered,
    // but the widget taps still happen.
    if (engine::ScriptedSource* player = input.scriptedSource())
      player->Play({{1.0f, {1, 0}, false}, {0.2f, {0, 0}, false}, {0.3f, {-1, 0}, true}});
    // Counts from 1, as atFrame does. Stepping one frame at a time lets Script act just before
    // each of them.
    for (uint64_t frame = 1; frame <= options->frames; ++frame) {
      Script(engine, ui, frame);
      engine.StepFrames(1);
    }
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "aerowisp-demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
