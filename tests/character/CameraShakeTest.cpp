/*
 * Triggers a shake from one object and reads its effect as the gains of the noise on a separate
 * camera object. The tests step simulated time past the end of a shake, overlap two shakes, and
 * run one with no camera in the scene.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "game/character/CameraShake.h"
#include "tests/character/CharacterTestScene.h"

namespace {

struct ShakeScene {
  CharacterTestScene scene;
  engine::CameraNoise* noise = nullptr;
  CameraShake* shake = nullptr;

  // Without a camera, noise stays null, so such a test must not read it. The closing step gives
  // the new components a frame before a test calls Shake.
  explicit ShakeScene(bool withCamera) {
    if (withCamera) {
      auto* camera = scene.world().CreateObject("vmcam");
      camera->SetTag("vmcam");
      camera->AddComponent<engine::FollowCamera>();
      noise = camera->AddComponent<engine::CameraNoise>();
    }
    shake = scene.world().CreateObject("Shaker")->AddComponent<CameraShake>();
    scene.Step();
  }
};

}  // namespace

TEST(CameraShake, DefaultsRaiseTheAmplitudeForAMoment) {
  ShakeScene s(true);
  s.shake->Shake();
  EXPECT_FLOAT_EQ(s.noise->amplitudeGain(), 1.2f);
  EXPECT_FLOAT_EQ(s.noise->frequencyGain(), 1.0f);
  s.scene.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(s.noise->amplitudeGain(), 1.2f);
  s.scene.StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(s.noise->amplitudeGain(), 0);
}

TEST(CameraShake, TheFirstShakeToEndStillsTheCamera) {
  ShakeScene s(true);
  s.shake->Shake();
  s.scene.StepSeconds(0.2f);
  s.shake->ShakeFrequency = 3;
  s.shake->Shake();
  // The first shake ends 0.35 s after its start, which stills the camera although the second began
  // at 0.2 s.
  s.scene.StepSeconds(0.2f);  // 0.4 s after the first
  EXPECT_FLOAT_EQ(s.noise->amplitudeGain(), 0) << "cut short 0.15 s into the second";
  EXPECT_FLOAT_EQ(s.noise->frequencyGain(), 3) << "the frequency gain stays";
}

TEST(CameraShake, WithoutACameraNothingHappens) {
  ShakeScene s(false);
  EXPECT_FALSE(s.shake->VirtualCamera);
  s.shake->Shake();
  // No routine may be left waiting to reset a camera that does not exist.
  EXPECT_EQ(s.shake->RunningRoutineCount(), 0u);
}
