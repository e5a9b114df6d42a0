// Audio on the null backend: pitch resampling changes the playing length,
// one-shots overlap, snapshots move group volumes over their transition time,
// the output stays within full scale and copies of one loop are capped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
std::shared_ptr<AudioClip> Tone(float seconds, float level = 0.5f) {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.resize(static_cast<size_t>(seconds * kAudioRate) * 2, level);
  return clip;
}
std::shared_ptr<AudioClip> Sine(float seconds, float hz, float amplitude) {
  auto clip = std::make_shared<AudioClip>();
  for (int i = 0; i < static_cast<int>(seconds * kAudioRate); ++i) {
    const float v = amplitude * std::sin(2 * 3.14159265f * hz * i / kAudioRate);
    clip->samples.insert(clip->samples.end(), {v, v});
  }
  return clip;
}
// Mixes in device-sized blocks; returns every sample.
std::vector<float> MixSeconds(AudioModule& audio, float seconds) {
  std::vector<float> all, block(2 * 1024);
  for (int done = 0; done < seconds * kAudioRate; done += 1024) {
    audio.Mix(block.data(), 1024);
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}
float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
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

// However many sounds pile up, no sample leaves full scale; a mix that fits passes untouched.
TEST(Audio, TheOutputStaysWithinFullScale) {
  struct Case {
    int voices;
    float amplitude;
    bool untouched;  // fits: comes out as summed
  } cases[] = {{1, 0.5f, true}, {2, 0.4f, true}, {4, 0.9f, false}, {40, 0.9f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voices);
    Engine engine(Config());
    auto& audio = engine.AddModule<AudioModule>();
    for (int i = 0; i < c.voices; ++i) audio.StartVoice(Sine(1.0f, 220.0f + 37 * i, c.amplitude), "SFX", 1, 1, false);
    const float peak = Peak(MixSeconds(audio, 1.0f));
    EXPECT_LE(peak, 1.0f);
    if (c.untouched) EXPECT_NEAR(peak, c.voices * c.amplitude, 0.02f);
    else EXPECT_GT(peak, 0.9f) << "limited, not silenced";
  }
}

// Six fliers hovering: three are heard; the others stay tracked and take over when one stops.
TEST(Audio, OnlyThreeCopiesOfALoopAreHeardTheFirstStarted) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  const auto hover = Tone(0.3f, 0.1f), other = Tone(0.3f, 0.05f);
  std::vector<int> copies;
  for (int i = 0; i < 6; ++i) copies.push_back(audio.StartVoice(hover, "SFX", 1, 1, true));
  auto level = [&audio] { return MixSeconds(audio, 0.1f).back(); };
  EXPECT_NEAR(level(), 0.3f, 1e-4f);
  for (int id : copies) EXPECT_TRUE(audio.VoicePlaying(id));

  audio.StopVoice(copies[0]);
  audio.StopVoice(copies[1]);
  EXPECT_NEAR(level(), 0.3f, 1e-4f) << "silent copies fade in for the stopped ones";
  audio.StartVoice(other, "SFX", 1, 1, true);
  EXPECT_NEAR(level(), 0.35f, 1e-4f) << "another clip counts on its own";
  audio.StopVoice(copies[2]);
  audio.StopVoice(copies[3]);
  EXPECT_NEAR(level(), 0.25f, 1e-4f);
}

// Forty creatures stepping at once sound like three; of overlapping one-shots the latest are heard.
TEST(Audio, OnlyThreeCopiesOfAOneShotAreHeardTheLatest) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  const auto step = Tone(0.5f, 0.1f);
  std::vector<int> steps;
  for (int i = 0; i < 40; ++i) steps.push_back(audio.StartVoice(step, "SFX", 1, 1, false));
  EXPECT_NEAR(Peak(MixSeconds(audio, 0.05f)), 0.3f, 1e-4f);
  EXPECT_TRUE(audio.VoicePlaying(steps[0])) << "a silent copy is still tracked";
  MixSeconds(audio, 0.5f);
  for (int id : steps) EXPECT_FALSE(audio.VoicePlaying(id)) << "heard or not, each ends with its clip";

  // Loud in its second half: an old copy is there, three new ones are quiet.
  auto shot = Tone(1.0f, 0.2f);
  std::fill(shot->samples.begin(), shot->samples.begin() + shot->samples.size() / 2, 0.01f);
  const int old = audio.StartVoice(shot, "SFX", 1, 1, false);
  MixSeconds(audio, 0.6f);
  for (int i = 0; i < 3; ++i) audio.StartVoice(shot, "SFX", 1, 1, false);
  EXPECT_NEAR(MixSeconds(audio, 0.05f).back(), 0.03f, 1e-4f) << "the oldest copy gave way";
  EXPECT_TRUE(audio.VoicePlaying(old));
}
