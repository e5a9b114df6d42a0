// Parallax layers: where the copies of a picture lie as the camera moves, the repeat
// across the view, the two ends of the factor, and the copies drawn on a real frame.

#include <gtest/gtest.h>

#include <cmath>

#include <SDL_image.h>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/data/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxLayer.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

// A picture 4 units wide with its pivot in the middle, anchored at (1, 2); the view is 10 wide.
ParallaxCopies Place(Vec2 camera, float factor, float verticalFactor = 1) {
  return PlaceParallax({1, 2}, camera, factor, verticalFactor, 4, 2, camera.x - 5, camera.x + 5);
}

// Whether the copies cover the view [camera.x - 5, camera.x + 5] with no copy wholly outside it.
void ExpectCovers(const ParallaxCopies& c, float cameraX) {
  const float left = c.firstX - 2, right = c.firstX - 2 + c.count * 4;
  EXPECT_LE(left, cameraX - 5);
  EXPECT_GE(right, cameraX + 5);
  EXPECT_GT(left + 4, cameraX - 5) << "the first copy is needed";
  EXPECT_LT(right - 4, cameraX + 5) << "the last copy is needed";
}

// A 320 x 180 frame at 32 pixels a unit (10 x 5.6 units), the camera at the origin.
struct DrawnParallax : ::testing::Test {
  static EngineConfig Config() {
    EngineConfig config;
    config.dataFolder = aw_test::ProcessTempFolder("aw_parallax_tests");
    config.resourceFolder = AW_ASSET_DIR;
    config.logToFile = false;
    return config;
  }
  Engine engine{Config()};
  RenderModule& render =
      engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  GameObject* cameraObject = engine.world().CreateObject("Camera");
  Camera* camera = cameraObject->AddComponent<Camera>();

  void SetUp() override {
    Assets::ClearCache();
    camera->orthographicSize = 180 / 2.0f / 32;
  }
};

}  // namespace

TEST(ParallaxPlacement, CopiesFollowTheCameraByTheFactorAndCoverTheView) {
  const struct {
    Vec2 camera;
    float factor, verticalFactor;
    float screenX;  // a copy's pivot relative to the camera, modulo the width
    float y;
  } cases[] = {
      {{0, 0}, 0.5f, 1, 1, 2},
      {{8, 0}, 0.5f, 1, 1 - 4, 2},       // half the camera's move: 4 units back on the screen
      {{8, 0}, 0, 1, 1, 2},              // fixed to the screen
      {{8, 0}, 1, 1, 1 - 8, 2},          // fixed to the world
      {{-13, 6}, 0.2f, 0.5f, 1 + 2.6f, 2 + 3},
      {{1000.5f, -40}, 0.8f, 0, 1 - 800.4f, 2 - 40},  // far away: still one repeat apart
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camera.x << ", " << c.camera.y << " factor " << c.factor);
    const ParallaxCopies copies = Place(c.camera, c.factor, c.verticalFactor);
    ExpectCovers(copies, c.camera.x);
    const float offset = std::fmod(copies.firstX - c.camera.x - c.screenX, 4.0f);
    EXPECT_NEAR(std::min(std::abs(offset), 4 - std::abs(offset)), 0, 1e-3) << "first copy at " << copies.firstX;
    EXPECT_NEAR(copies.y, c.y, 1e-4);
  }
}

TEST(ParallaxPlacement, TheRepeatWrapsAroundWithoutJumping) {
  // Moving the camera by one picture width at factor 0.5 shifts the copies by two widths
  // in the world: the same picture on the screen, half a width further along it.
  float previous = Place({0, 0}, 0.5f).firstX;
  for (float x = 0.25f; x <= 24; x += 0.25f) {
    const ParallaxCopies copies = Place({x, 0}, 0.5f);
    ExpectCovers(copies, x);
    // Steps are the camera's step times the factor's remainder, or that less one width.
    const float step = copies.firstX - previous;
    const bool smooth = std::abs(step - 0.125f) < 1e-3f || std::abs(step - 0.125f + 4) < 1e-3f ||
                        std::abs(step - 0.125f - 4) < 1e-3f;
    EXPECT_TRUE(smooth) << "camera " << x << " step " << step;
    previous = copies.firstX;
  }
}

TEST(ParallaxPlacement, SceneValuesThatMakeNoPictureDrawNothingAndATinyOneDrawsABoundedNumber) {
  const struct {
    float factor, verticalFactor, width;
    int copies;
  } cases[] = {{0.5f, 1, 0, 0},        {0.5f, 1, -3, 0},       {0.5f, 1, NAN, 0}, {NAN, 1, 4, 0},
               {0.5f, INFINITY, 4, 0}, {-INFINITY, 1, 4, 0}, {0.5f, 1, 1e-6f, kMaxParallaxCopies}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " " << c.verticalFactor << " " << c.width);
    EXPECT_EQ(PlaceParallax({0, 0}, {3, 2}, c.factor, c.verticalFactor, c.width, 0, -5, 5).count, c.copies);
  }
}

TEST_F(DrawnParallax, DrawsOneCopyPerRepeatAcrossTheFrame) {
  auto* layer = engine.world().CreateObject("Hills")->AddComponent<ParallaxLayer>();
  layer->sprite = AssetRef<Sprite>{"demo/atlas#ground", Assets::Load<Sprite>("demo/atlas#ground")};  // one unit wide
  layer->factor = 0.5f;
  for (float x : {0.0f, 0.3f, 7.7f, -21.0f}) {
    SCOPED_TRACE(x);
    cameraObject->transform().SetPosition({x, 0, -10});
    engine.StepFrames(1);
    const int drawn = render.drawCallsLastFrame();
    EXPECT_GE(drawn, 10);
    EXPECT_LE(drawn, 11);
  }
}

TEST_F(DrawnParallax, CopiesMeetWithoutASeamWhenTheyAreNoWholeNumberOfPixelsWide) {
  camera->backgroundColor = {1, 0, 1, 1};  // magenta shows through any gap
  GameObject* skyObject = engine.world().CreateObject("Sky");
  skyObject->transform().SetLocalScale({4.0f / 3, 8, 1});  // 85.3 pixels a copy, taller than the view
  auto* sky = skyObject->AddComponent<ParallaxLayer>();
  sky->sprite = AssetRef<Sprite>{"Sprites/MeadowBackdrop#sky", Assets::Load<Sprite>("Sprites/MeadowBackdrop#sky")};
  sky->factor = 0.2f;
  const auto file = aw_test::ProcessTempFolder("aw_parallax_seams.png");
  for (float x : {0.0f, 0.37f, 5.1f}) {
    SCOPED_TRACE(x);
    cameraObject->transform().SetPosition({x, 0, -10});
    engine.StepFrames(1);
    ASSERT_TRUE(render.SaveScreenshot(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    int gaps = 0;
    const auto* row = static_cast<const Uint8*>(shot->pixels) + (shot->h / 2) * shot->pitch;
    for (int px = 0; px < shot->w; ++px)
      if (row[4 * px] > 200 && row[4 * px + 1] < 60 && row[4 * px + 2] > 200) ++gaps;
    SDL_FreeSurface(shot);
    EXPECT_EQ(gaps, 0) << "columns where the background shows between two copies";
  }
}
