// What the sound switches do to the sound that leaves the program: the audio device
// is SDL's disk driver, a music loop plays on the left channel through the "Music"
// group and an effects loop on the right through "SFX", and each state of the
// switches is read back from the written file. A phase lasts until the device has
// written its length, one frame stepped per buffer written: the device, not a clock,
// paces the game.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/World.h"
#include "engine/ui/UiButton.h"
#include "game/audio/MusicPlayer.h"
#include "game/ui/settings/SettingsMenu.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Audio::MusicPlayer;
using TavrelGames::Aerowisp::UI::SettingsMenu;

constexpr int kRate = 44100;
constexpr double kPhaseSeconds = 0.5;
// Left out at both ends of a phase: the device's buffers and the file's own.
constexpr double kMarginSeconds = 0.12;

// One second of a 440 Hz tone on one channel only, silence on the other.
std::shared_ptr<engine::AudioClip> ToneOn(int channel) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->samples.resize(2 * kRate);
  for (int i = 0; i < kRate; ++i) clip->samples[2 * i + channel] = 0.3f * std::sin(2 * M_PI * 440 * i / kRate);
  return clip;
}

struct Loudness {
  double left = 0, right = 0;  // root mean square
};

Loudness Measure(const fs::path& file, uintmax_t fromByte, uintmax_t toByte) {
  const uintmax_t margin = static_cast<uintmax_t>(kMarginSeconds * kRate) * 8;
  fromByte = (fromByte + margin) / 8 * 8;
  toByte = toByte > margin ? (toByte - margin) / 8 * 8 : 0;
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(fromByte));
  Loudness l;
  size_t frames = 0;
  float frame[2];
  for (uintmax_t at = fromByte; at < toByte && in.read(reinterpret_cast<char*>(frame), sizeof frame); at += 8) {
    l.left += frame[0] * frame[0];
    l.right += frame[1] * frame[1];
    ++frames;
  }
  EXPECT_GT(frames, static_cast<size_t>(0.1 * kRate)) << "too little of the phase was written";
  if (frames) {
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
  }
  return l;
}

TEST(SettingsSwitchesOnTheDevice, MusicAndEffectsGroupsFallSilentWhenSwitchedOff) {
  const fs::path folder = aw_test::ProcessTempFolder("aw-settings-disk-audio");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "mix.f32";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  aerowisp::CommandLine options;
  options.headless = true;
  options.render = false;
  options.deviceSound = true;
  auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{
      .fixedFrameSeconds = 1.0f / 30, .dataFolder = folder / "data", .resourceFolder = AW_ASSET_DIR,
      .logToFile = false});
  aerowisp::RegisterAppTypes();
  aerowisp::InstallModules(*engine, options);
  aerowisp::StartScene(*engine, "SettingsPreview");
  engine->StepFrames(1);
  // The tones below stand for the music; the game's own loop would sound on both channels
  // once it is decoded.
  if (auto* gameMusic = engine->FindModule<MusicPlayer>(); gameMusic && engine::AudioModule::Current()) {
    ASSERT_TRUE(aw_test::StepUntil(*engine, [&] { return gameMusic->currentVoice() != 0; }));
    engine::AudioModule::Current()->StopVoice(gameMusic->currentVoice());
  }
  auto menus = engine->world().FindComponentsOfType<SettingsMenu>(true);
  ASSERT_EQ(menus.size(), 1u);
  SettingsMenu& menu = *menus.front();

  engine::SoundSource music, effects;
  music.clip = ToneOn(0);
  music.group = "Music";
  effects.clip = ToneOn(1);
  effects.group = "SFX";
  for (engine::SoundSource* s : {&music, &effects}) {
    s->loop = true;
    s->Play();
  }

  const auto sizeNow = [&] {
    std::error_code none;
    const uintmax_t size = fs::file_size(file, none);
    return none ? uintmax_t{0} : size;
  };
  const uintmax_t phaseBytes = static_cast<uintmax_t>(kPhaseSeconds * kRate) * 8;
  const auto playPhase = [&] {
    const uintmax_t from = sizeNow();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (uintmax_t written = from; written < from + phaseBytes;) {
      engine->StepFrames(1);
      while (sizeNow() == written && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      if (sizeNow() == written) break;  // the device stopped writing: the loudness check says so
      written = sizeNow();
    }
    return std::pair{from, sizeNow()};
  };

  const struct {
    engine::UiButton* press;  // before the phase; none for the first
    bool musicHeard, effectsHeard;
  } phases[] = {{nullptr, true, true},
                {menu.toggleMusic.get(), false, true},
                {menu.toggleSFX.get(), false, false},
                {menu.toggleMusic.get(), true, false},
                {menu.toggleSFX.get(), true, true}};
  std::vector<std::pair<uintmax_t, uintmax_t>> spans;
  for (const auto& phase : phases) {
    if (phase.press) phase.press->Click();
    spans.push_back(playPhase());
  }
  engine.reset();  // closes the device and its file

  for (size_t i = 0; i < spans.size(); ++i) {
    const Loudness l = Measure(file, spans[i].first, spans[i].second);
    const std::string state = "phase " + std::to_string(i) + ": left " + std::to_string(l.left) + ", right " +
                              std::to_string(l.right);
    // A 0.3 sine has a root mean square of 0.21; silence is exactly zero.
    if (phases[i].musicHeard) EXPECT_GT(l.left, 0.15) << state;
    else EXPECT_LT(l.left, 1e-6) << state;
    if (phases[i].effectsHeard) EXPECT_GT(l.right, 0.15) << state;
    else EXPECT_LT(l.right, 1e-6) << state;
  }
  fs::remove_all(folder);
}

}  // namespace
