// Footsteps are the sound heard most often: each step draws its own pitch, within
// the component's range, so forty walkers do not tick like one machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "game/character/BaseCharacterMovement.h"
#include "tests/character/CharacterTestScene.h"

using TavrelGames::Aerowisp::Character::BaseCharacterMovement;

TEST(FootstepSound, EachStepIsHeardAtAPitchOfItsOwnWithinTheRange) {
  CharacterTestScene scene;
  engine::AudioModule audio;
  auto* feet = scene.world().CreateObject("Walker")->AddComponent<BaseCharacterMovement>();
  auto ramp = std::make_shared<engine::AudioClip>();  // sample i is i / 1000: the slope is the pitch
  for (int i = 0; i < 100; ++i) ramp->samples.insert(ramp->samples.end(), {i / 1000.0f, i / 1000.0f});
  feet->stepAudioClip.asset = ramp;
  std::vector<float> heard;
  for (int step = 0; step < 30; ++step) {
    feet->PlayStepSound();
    std::vector<float> out(2 * 200);
    audio.Mix(out.data(), 200);  // the step to its end
    heard.push_back((out[2] - out[0]) * 1000);
  }
  const float range = feet->stepPitchVariation;
  ASSERT_GT(range, 0.04f);
  const auto [low, high] = std::minmax_element(heard.begin(), heard.end());
  EXPECT_GE(*low, 1 - range - 1e-3f);
  EXPECT_LE(*high, 1 + range + 1e-3f);
  EXPECT_GT(*high - *low, range) << "the steps keep to one pitch";
}
