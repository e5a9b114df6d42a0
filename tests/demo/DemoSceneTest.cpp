// The demo scene loads with every type it names, its coin's frame event sparkles,
// and its readout follows the button, the slider and the input field.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFolder.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationRegistry.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/data/Assets.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TileRenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tiles/TileRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "tools/demo/DemoReadout.h"
#include "tools/demo/DemoRegistry.h"

using namespace engine;

namespace {

// Finds the first component of type T whose object has the given name, or nullptr if there is
// none. The type matters as much as the name: "Button" is looked up as a UiButton.
template <class T>
T* Named(World& world, const std::string& name) {
  for (T* c : world.FindComponentsOfType<T>())
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

}  // namespace

TEST(DemoScene, LoadsAnimatesAndReactsToTheWidgets) {
  EngineConfig config;
  config.dataFolder = aw_test::ProcessTempFolder("aw_demo_tests");
  config.resourceFolder = AW_ASSET_DIR;
  config.logToFile = false;
  Engine engine(config);
  // The registry is global, and the scene names its component types as text, so they are
  // registered before LoadSceneNow has to create them.
  TypeRegistry& registry = TypeRegistry::Global();
  RegisterTileTypes(registry);
  RegisterRenderTypes(registry);
  RegisterTileRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterAnimationTypes(registry);
  RegisterAudioTypes(registry);
  demo::RegisterDemoTypes(registry);
  // The null backend lets the scene's render components run without drawing to a window.
  engine.AddModule<RenderModule>(RenderSettings{.backend = RenderBackend::Null});
  engine.AddModule<UiModule>();
  engine.AddModule<AnimationModule>();
  engine.AddModule<AudioModule>();
  engine.scenes().LoadSceneNow("Demo");
  // Gives the coin's animation time to reach the frame event that starts the burst.
  engine.StepFrames(2);

  World& world = engine.world();
  auto* coinSparkles = Named<ParticleBurst>(world, "Coin");
  ASSERT_NE(coinSparkles, nullptr);
  EXPECT_GT(coinSparkles->AliveCount(), 0u) << "the coin's frame event plays its burst";

  auto* readout = Named<UiText>(world, "Readout");
  ASSERT_NE(readout, nullptr);
  // The values the scene starts with: slider at 3, a name with an umlaut, no clicks.
  EXPECT_EQ(readout->text, "Regler: 3   Name: Jürgen   Klicks: 0");
  // No frame is stepped between these three calls and the check, so the readout has to change
  // within the calls themselves, not on a later update.
  Named<UiButton>(world, "Button")->Click();
  Named<UiSlider>(world, "Slider")->SetValue(7);
  Named<UiInputField>(world, "Name")->SetText("Käthe");
  EXPECT_EQ(readout->text, "Regler: 7   Name: Käthe   Klicks: 1");
  // The asset cache is static and would otherwise carry this scene's assets into later tests of
  // the same process.
  Assets::ClearCache();
}
