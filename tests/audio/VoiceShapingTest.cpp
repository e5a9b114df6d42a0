// What shapes a voice as it plays: a drawn pitch per play (within its range, different
// each time, repeatable under a seed, never moving the game's shared draws), volume
// fades that ramp rather than jump and can end the voice, and a loop's wrap-around.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
EngineConfig Config(uint64_t seed = 1) {
  EngineConfig c;
  c.logToFile = false;
  c.dataFolder = "/tmp/aw_audio_shaping_tests";
  c.fixedFrameSeconds = 0.1f;
  c.seed = seed;
  return c;
}
// Sample i is i / 1000 on both channels: a mixed voice's slope is its pitch.
std::shared_ptr<AudioClip> Ramp(int frames) {
  auto clip = std::make_shared<AudioClip>();
  for (int i = 0; i < frames; ++i) clip->samples.insert(clip->samples.end(), {i / 1000.0f, i / 1000.0f});
  return clip;
}
std::shared_ptr<AudioClip> Level(float seconds, float level) {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.resize(static_cast<size_t>(seconds * kAudioRate) * 2, level);
  return clip;
}
// The pitch the next play is heard at: the slope of its first mixed frames.
float HeardPitch(AudioModule& audio, SoundSource& source, bool oneShot) {
  if (oneShot) source.PlayOneShot(source.clip);
  else source.Play();
  std::vector<float> out(2 * 3);
  audio.Mix(out.data(), 3);
  if (!oneShot) source.Stop();
  return (out[4] - out[0]) / 2 * 1000;
}
float Peak(const std::vector<float>& samples, size_t count) {
  float peak = 0;
  for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}
std::vector<float> PitchesOfPlays(uint64_t seed, int plays, bool oneShot) {
  Engine engine(Config(seed));
  auto& audio = engine.AddModule<AudioModule>();
  SoundSource source;
  source.clip = Ramp(100);
  source.pitch = 1.5f;
  source.pitchVariation = 0.08f;
  std::vector<float> pitches;
  const uint64_t shared = Random::StateFingerprint();
  for (int i = 0; i < plays; ++i) {
    pitches.push_back(HeardPitch(audio, source, oneShot));
    std::vector<float> rest(2 * 200);
    audio.Mix(rest.data(), 200);  // lets a one-shot end before the next
  }
  EXPECT_EQ(Random::StateFingerprint(), shared) << "sounds moved the game's shared draws";
  return pitches;
}
}  // namespace

TEST(AudioVoiceShaping, EachPlayDrawsItsPitchWithinTheSourcesRange) {
  for (bool oneShot : {false, true}) {
    SCOPED_TRACE(oneShot ? "one-shots" : "plays");
    const std::vector<float> pitches = PitchesOfPlays(5, 60, oneShot);
    const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
    EXPECT_GE(*low, 1.5f * 0.92f - 1e-3f);
    EXPECT_LE(*high, 1.5f * 1.08f + 1e-3f);
    // Spread over the range, not stuck at one value: sixty draws all in one half are a fault.
    EXPECT_LT(*low, 1.5f * 0.97f);
    EXPECT_GT(*high, 1.5f * 1.03f);
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_NE(pitches[i], pitches[i - 1]) << "play " << i;
    EXPECT_EQ(PitchesOfPlays(5, 60, oneShot), pitches) << "the same seed gives the same pitches";
    EXPECT_NE(PitchesOfPlays(6, 60, oneShot), pitches) << "another seed, other pitches";
  }
}

TEST(AudioVoiceShaping, NoVariationPlaysAtTheSourcesPitch) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  SoundSource source;
  source.clip = Ramp(100);
  source.pitch = 1.25f;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(HeardPitch(audio, source, false), 1.25f, 1e-3f);
}

TEST(AudioVoiceShaping, AFadeRampsTheVolumeAndAFadeOutEndsTheVoice) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  const int voice = audio.StartVoice(Level(2.0f, 0.5f), "Music", 0, 1, true);
  audio.FadeVoice(voice, 1, 0.5f);
  std::vector<float> out(2 * kAudioRate);
  audio.Mix(out.data(), kAudioRate);  // one second
  float largestStep = 0;
  for (int i = 1; i < kAudioRate; ++i) largestStep = std::max(largestStep, std::fabs(out[2 * i] - out[2 * i - 2]));
  EXPECT_LT(largestStep, 1e-4f) << "the fade jumped: a click";
  EXPECT_NEAR(out[2 * (kAudioRate / 4)], 0.25f, 1e-3f) << "half way at a quarter second";
  EXPECT_NEAR(out.back(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(audio.VoiceVolume(voice), 1);

  audio.FadeVoice(voice, 0, 0.5f, true);
  engine.StepFrames(4);  // the null backend's clock: 0.4 s
  EXPECT_TRUE(audio.VoicePlaying(voice));
  EXPECT_NEAR(audio.VoiceVolume(voice), 0.2f, 0.01f);
  engine.StepFrames(2);
  EXPECT_FALSE(audio.VoicePlaying(voice)) << "a fade-out ends its voice";
}

// Voices of a muted group are not mixed but keep their place, so the music comes back in time.
TEST(AudioVoiceShaping, AMutedLoopKeepsItsPlaceAndWrapsSmoothly) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  audio.StartVoice(Ramp(4), "Music", 1, 0.5f, true);  // 0, .001, .002, .003, then round again
  std::vector<float> out(2 * 10);
  audio.Mix(out.data(), 10);
  const float expected[] = {0, 0.0005f, 0.001f, 0.0015f, 0.002f, 0.0025f, 0.003f, 0.0015f, 0, 0.0005f};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << "frame " << i;

  audio.SetGroupVolume("Music", 0);
  audio.Mix(out.data(), 3);
  EXPECT_EQ(Peak(out, 2 * 3), 0);  // three frames on: 1.5 clip frames
  audio.SetGroupVolume("Music", 1);
  audio.Mix(out.data(), 1);
  EXPECT_NEAR(out[0], 0.0025f, 1e-6f);
}
