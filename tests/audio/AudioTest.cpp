// Audio on the null backend: pitch resampling changes the playing length,
// one-shots overlap, snapshots move group volumes over their transition time.

#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"

using namespace engine;

namespace {
EngineConfig Config() {
  EngineConfig c;
  c.logToFile = false;
  c.dataFolder = "/tmp/aw_audio_tests";
  c.fixedFrameSeconds = 0.1f;
  return c;
}
std::shared_ptr<AudioClip> Tone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.resize(static_cast<size_t>(seconds * kAudioRate) * 2, 0.5f);
  return clip;
}
}  // namespace

TEST(Audio, PitchTwoPlaysHalfAsLongAndHalfPitchTwiceAsLong) {
  Engine engine(Config());
  engine.AddModule<AudioModule>();
  SoundSource normal, fast, slow;
  normal.clip = fast.clip = slow.clip = Tone(1.0f);
  fast.pitch = 2;
  slow.pitch = 0.5f;
  normal.Play(), fast.Play(), slow.Play();
  engine.StepFrames(6);  // 0.6 s
  EXPECT_FALSE(fast.isPlaying());
  EXPECT_TRUE(normal.isPlaying());
  engine.StepFrames(5);  // 1.1 s
  EXPECT_FALSE(normal.isPlaying());
  EXPECT_TRUE(slow.isPlaying());
  engine.StepFrames(10);  // 2.1 s
  EXPECT_FALSE(slow.isPlaying());
}

TEST(Audio, PitchResamplesTheWaveform) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  auto ramp = std::make_shared<AudioClip>();
  for (int i = 0; i < 100; ++i) ramp->samples.insert(ramp->samples.end(), {i / 100.0f, i / 100.0f});
  audio.StartVoice(ramp, "SFX", 1, 2, false);
  std::vector<float> out(2 * 60);
  audio.Mix(out.data(), 60);
  EXPECT_NEAR(out[2 * 10], 0.20f, 1e-5);  // every second sample: twice the speed
  EXPECT_EQ(out[2 * 55], 0);              // done after 50 output frames
}

TEST(Audio, SnapshotsTransitionGroupVolumesAndLoopsAndOneShots) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  audio.AddSnapshot({"musicOff", {{"Music", 0}, {"SFX", 1}}});
  audio.TransitionTo("musicOff", 1.0f);
  engine.StepFrames(5);
  EXPECT_NEAR(audio.GroupVolume("Music"), 0.5f, 0.01f);
  engine.StepFrames(6);
  EXPECT_EQ(audio.GroupVolume("Music"), 0);
  SoundSource loop;
  loop.clip = Tone(0.2f);
  loop.loop = true;
  loop.Play();
  loop.PlayOneShot(Tone(0.2f));
  loop.PlayOneShot(Tone(0.2f));
  engine.StepFrames(10);
  EXPECT_TRUE(loop.isPlaying());
  audio.SetPaused(true);
  loop.Stop();
  EXPECT_FALSE(loop.isPlaying());
}

TEST(Audio, AHeldPauseOutlastsTheAppComingBackFromTheBackground) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  SoundSource source;
  source.clip = Tone(0.5f);
  source.Play();
  audio.SetAllSoundPaused(true);
  audio.SetPaused(true);   // the app goes to the background ...
  audio.SetPaused(false);  // ... and comes back: the held pause stays
  engine.StepFrames(10);   // 1 s
  EXPECT_TRUE(audio.paused());
  EXPECT_TRUE(source.isPlaying());
  audio.SetAllSoundPaused(false);
  engine.StepFrames(6);
  EXPECT_FALSE(source.isPlaying());
}
