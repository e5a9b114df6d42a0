#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

struct CameraScene : ::testing::Test {
  Engine engine{{.fixedFrameSeconds = 1.0f / 30, .loadProjectSettings = false, .logToFile = false}};
  GameObject* player = nullptr;
  FollowCamera* camera = nullptr;
  CameraNoise* noise = nullptr;
  CameraScene() {
    player = engine.world().CreateObject("Player");
    auto* cam = engine.world().CreateObject("Camera");
    camera = cam->AddComponent<FollowCamera>();
    camera->target = player;
    noise = cam->AddComponent<CameraNoise>();
  }
};

TEST_F(CameraScene, FollowsWithDamping) {
  engine.StepFrames(1);
  player->transform().SetPosition(Vec2{10, 0});
  engine.StepFrames(1);
  const float x1 = camera->transform().position().x;
  EXPECT_GT(x1, 0);
  EXPECT_LT(x1, 5);  // damped, not there yet
  engine.StepFrames(90);
  EXPECT_NEAR(camera->transform().position().x, 10, 0.01f);
}

TEST_F(CameraScene, StaysInsideConfiningBounds) {
  camera->confine = true;
  camera->boundsMin = {0, 0};
  camera->boundsMax = {40, 20};
  camera->viewHalfSize = {8, 4.5f};
  camera->dampingSeconds = 0;
  // The player is outside on both axes. Half a view is kept from each edge, so x stops at 0 + 8 =
  // 8 and y at 20 - 4.5 = 15.5.
  player->transform().SetPosition(Vec2{-5, 30});
  engine.StepFrames(2);
  EXPECT_NEAR(camera->transform().position().x, 8, 1e-4);
  EXPECT_NEAR(camera->transform().position().y, 15.5f, 1e-4);
}

// The view a wide or a tall window shows (22.5 units high), not the scene's guess of
// 16:9, decides where the camera stops: at 2400 x 1080 it is 50 units wide, at 4:3 30.
TEST_F(CameraScene, StopsWhereTheRealViewMeetsTheBoundsAndCentresANarrowerMap) {
  struct Case {
    int width, height;
    float mapWidth, expectedX;  // the player stands at the map's left end
  } cases[] = {
      {2400, 1080, 142, 25},  // 20:9: half of 50 units
      {1280, 720, 142, 20},
      {1024, 768, 142, 15},   // 4:3: half of 30 units
      {2400, 1080, 45, 22.5f},  // narrower than the view: its middle
  };
  camera->gameObject().AddComponent<Camera>()->orthographicSize = 11.25f;
  camera->confine = true;
  camera->boundsMin = {0, 0};
  camera->dampingSeconds = 0;
  camera->viewHalfSize = {20, 11.25f};
  player->transform().SetPosition(Vec2{1, 10});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", map " + std::to_string(c.mapWidth));
    RenderModule render(RenderSettings{.backend = RenderBackend::Null, .width = c.width, .height = c.height});
    camera->boundsMax = {c.mapWidth, 20};
    engine.StepFrames(1);
    EXPECT_NEAR(camera->transform().position().x, c.expectedX, 1e-3);
    EXPECT_NEAR(camera->transform().position().y, 10, 1e-3) << "20 units of map under a view 22.5 high: centred";
  }
}

TEST_F(CameraScene, NoiseGainZeroIsStillAndGainOnePointTwoShakes) {
  // With no damping and the player at the origin, any offset measured below comes from the noise.
  camera->dampingSeconds = 0;
  noise->SetAmplitudeGain(0);
  noise->SetFrequencyGain(1);
  float maxOffset = 0, maxRotation = 0;
  for (int i = 0; i < 30; ++i) {
    engine.StepFrames(1);
    maxOffset = std::max(maxOffset, camera->transform().position().xy().Length());
    maxRotation = std::max(maxRotation, std::fabs(camera->transform().rotation()));
  }
  EXPECT_EQ(maxOffset, 0);
  EXPECT_EQ(maxRotation, 0);

  noise->SetAmplitudeGain(1.2f);
  engine.StepFrames(1);  // the gain itself changes at once
  // Taken after the gain's own jump, so that maxStep measures just the motion of the noise.
  Vec2 previous = camera->transform().position().xy();
  float maxStep = 0;
  maxOffset = 0;
  for (int i = 0; i < 30; ++i) {
    engine.StepFrames(1);
    const Vec2 p = camera->transform().position().xy();
    maxOffset = std::max(maxOffset, p.Length());
    maxStep = std::max(maxStep, Vec2::Distance(p, previous));
    maxRotation = std::max(maxRotation, std::fabs(camera->transform().rotation()));
    previous = p;
  }
  EXPECT_GT(maxOffset, 0.05f);
  // Both axes at full amplitude would give a length of about 1.41 times it, which the factor 1.5
  // covers.
  EXPECT_LE(maxOffset, noise->positionAmplitude * 1.2f * 1.5f);  // bounded by the gain
  EXPECT_GT(maxRotation, 0.1f);
  // Smooth: a frame moves less than the amplitude (2 Hz at 30 frames per second).
  EXPECT_LT(maxStep, noise->positionAmplitude * 1.2f);
  noise->SetAmplitudeGain(0);
  engine.StepFrames(1);
  EXPECT_EQ(camera->transform().position().xy(), (Vec2{0, 0}));
}

}  // namespace
