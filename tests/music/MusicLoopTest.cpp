// The music loops as the engine decodes them, and the mix rules with the game's own
// clips: a loop meets its own start without a click and stays under full scale at a
// sensible loudness; the loudest effect is at most 6 dB above the quietest loop; and
// every sound at once, music included, leaves the mixer within full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/Loudness.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/MusicTable.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Audio::MusicPlayer;
using TavrelGames::Aerowisp::Audio::MusicTable;

engine::EngineConfig Config() {
  return {.dataFolder = aw_test::ProcessTempFolder("aw-music-loops"), .resourceFolder = AW_ASSET_DIR,
          .logToFile = false};
}

std::vector<std::string> Loops(const MusicTable& table) {
  std::vector<std::string> loops;
  for (const auto& [scene, track] : table.tracks)
    if (std::find(loops.begin(), loops.end(), track) == loops.end()) loops.push_back(track);
  return loops;
}

// The game's effects: every clip in Audio/ (the music is in a folder below) and the UI's.
std::vector<std::string> Effects() {
  std::vector<std::string> effects;
  for (const char* folder : {"Audio", "UI/Sounds"})
    for (const auto& entry : fs::directory_iterator(fs::path(AW_ASSET_DIR) / folder))
      if (entry.path().extension() == ".wav") effects.push_back(std::string(folder) + "/" + entry.path().stem().string());
  std::sort(effects.begin(), effects.end());
  return effects;
}

}  // namespace

TEST(MusicLoops, MeetTheirStartWithoutAClickAndStayUnderFullScale) {
  engine::Engine engine(Config());
  const MusicTable table = MusicTable::Load(MusicPlayer::TablePath);
  const auto loops = Loops(table);
  ASSERT_GE(loops.size(), 3u);
  for (const std::string& path : loops) {
    SCOPED_TRACE(path);
    const auto clip = engine::AudioClip::LoadLoop(path);
    const size_t n = clip->frames();
    EXPECT_GE(clip->lengthSeconds(), 30);
    EXPECT_LE(clip->lengthSeconds(), 60);
    // A click is a step far above the music's own: compare the wrap with the steps inside.
    std::vector<float> steps;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(clip->samples[2 * i] - clip->samples[2 * i - 2]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float usual = steps[steps.size() * 99 / 100];
    for (int channel : {0, 1}) {
      const float wrap = std::fabs(clip->samples[channel] - clip->samples[2 * (n - 1) + channel]);
      EXPECT_LT(wrap, usual) << "the last sample leaps to the first: " << wrap << " against " << usual;
    }
    const engine::Loudness l = engine::MeasureLoudness(clip->samples);
    EXPECT_LE(engine::ToDecibels(l.peak), -0.5f);
    EXPECT_GE(engine::ToDecibels(l.rms), -20.0f);
    EXPECT_LE(engine::ToDecibels(l.rms), -12.0f);
  }
}

TEST(MusicLoops, TheLoudestEffectIsAtMostSixDecibelsAboveTheMusic) {
  engine::Engine engine(Config());
  const MusicTable table = MusicTable::Load(MusicPlayer::TablePath);
  float quietestMusic = 1;
  for (const std::string& path : Loops(table))
    quietestMusic = std::min(quietestMusic, table.volume * engine::MeasureLoudness(engine::AudioClip::LoadLoop(path)->samples).rms);
  const auto effects = Effects();
  ASSERT_GT(effects.size(), 10u);
  for (const std::string& path : effects) {
    const float loudness = engine::MeasureLoudness(engine::AudioClip::Load(path)->samples).loudestWindowRms;
    EXPECT_LE(engine::ToDecibels(loudness) - engine::ToDecibels(quietestMusic), 6.0f) << path;
  }
}

TEST(MusicLoops, EverySoundAtOnceLeavesTheMixerWithinFullScale) {
  engine::Engine engine(Config());
  auto& audio = engine.AddModule<engine::AudioModule>();
  const MusicTable table = MusicTable::Load(MusicPlayer::TablePath);
  audio.StartVoice(engine::AudioClip::LoadLoop(Loops(table).front()), MusicPlayer::Group, table.volume, 1, true);
  // Each effect three times, started together: the copy cap's worst case, summed in phase.
  for (int copy = 0; copy < 3; ++copy)
    for (const std::string& path : Effects()) audio.StartVoice(engine::AudioClip::Load(path), "SFX", 1, 1, false);
  std::vector<float> out(2 * 1024);
  float peak = 0;
  for (int block = 0; block < 2 * engine::kAudioRate / 1024; ++block) {
    audio.Mix(out.data(), 1024);
    for (float s : out) peak = std::max(peak, std::fabs(s));
  }
  EXPECT_GT(peak, 0.5f) << "the sounds were heard";
  EXPECT_LE(peak, 1.0f) << "clipped";
}
