// The game's music as the program sets it up: the table names a loop for every scene
// the game can open, the player follows real scene loads (a load of the same kind lets
// the loop play on, another kind cross-fades), and the settings' music switch mutes the
// music and nothing else. Headless audio: the null backend, whose output Mix() gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessGame.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiButton.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/MusicTable.h"
#include "game/ui/settings/SettingsMenu.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Audio::MusicPlayer;
using TavrelGames::Aerowisp::Audio::MusicTable;

constexpr const char* kMenuLoop = "Audio/Music/MenuTheme";

// Clears whatever an earlier run left in this data folder, so saved settings cannot leak into a
// test. The fixed step of 0.1 s is what the frame counts below rest on: StepFrames(20) is two
// seconds of game time.
engine::EngineConfig Config(const std::string& name, const fs::path& resources = AW_ASSET_DIR) {
  const auto folder = aw_test::ProcessTempFolder(name);
  fs::remove_all(folder);
  return {.fixedFrameSeconds = 0.1f, .dataFolder = folder, .resourceFolder = resources, .logToFile = false};
}

// Headless, nobody hears the mix; `mixRead` reads Mix() as a device would.
struct Game {
  explicit Game(const std::string& name, bool mixRead = false) : engine(Config(name)) {
    aw_test::InstallHeadlessGame(engine);
    music = engine.FindModule<MusicPlayer>();
    audio = engine.FindModule<engine::AudioModule>();
    // Set before the first scene load, because it decides how a loop starts: read mixes wait for
    // decoded samples, unread ones get a voice at once that has only a length.
    audio->SetMixReadWithoutDevice(mixRead);
  }
  // Once a loop is decoded and playing.
  bool WaitForTheLoop() {
    // Voice 0 means that no loop has started. While an older loop still plays this is true at
    // once, so a test that waits for a change of loop must compare voices instead.
    return aw_test::StepUntil(engine, [&] { return music->currentVoice() != 0; });
  }
  // The loudest sample of the next `frames` of the mix.
  float MixPeak(int frames = 2048) {
    // Samples are interleaved stereo, two floats for each frame: 2048 frames fill 4096 floats.
    std::vector<float> out(2 * frames);
    audio->Mix(out.data(), frames);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  void Load(const std::string& scene) {
    engine.scenes().LoadSceneNow(scene);
    // One frame runs in the new scene before a test looks at the music. It also takes 0.1 s off
    // any fade, which the frame counts after a Load have to include.
    engine.StepFrames(1);
  }
  // The two pointers below are borrowed from this engine's modules and are good only while it
  // lives.
  engine::Engine engine;
  MusicPlayer* music = nullptr;
  engine::AudioModule* audio = nullptr;
};

}  // namespace

TEST(MusicTable, EverySceneOfTheGamePlaysALoopOfItsKind) {
  // Never stepped: constructing it sets the resource folder that the static loads below read from.
  engine::Engine engine(Config("aw-music-table"));
  const MusicTable table = MusicTable::Load(MusicPlayer::TablePath);
  std::vector<std::string> scenes = engine::ProjectSettings::LoadResource().scenes();
  // Checked along with the project's own list. A name that occurs twice would do no harm, since
  // each scene is checked by itself and the level loops go into a set.
  scenes.insert(scenes.end(), {"SettingsPreview", "ShopPreview", "ShopPreviewV2"});
  std::set<std::string> levelLoops;
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const std::string track = table.TrackFor(scene);
    EXPECT_TRUE(engine::Platform::FindResource(track)) << "no file \"" << track << "\"";
    // A level is "Tutorial" or a name that starts with a digit, such as "1" or "12". The cast
    // matters because isdigit is undefined for a negative char.
    const bool level = scene == "Tutorial" || std::isdigit(static_cast<unsigned char>(scene[0]));
    if (level) {
      EXPECT_NE(track, kMenuLoop);
      levelLoops.insert(track);
    } else {
      EXPECT_EQ(track, kMenuLoop) << "every menu shares the menu loop, so it plays on between them";
    }
  }
  EXPECT_GE(levelLoops.size(), 2u) << "the levels take turns between loops";
  // A scene without music gives an empty name, not an error; the player test below loads this
  // scene to get silence.
  EXPECT_EQ(table.TrackFor("Blank"), "");
}

TEST(MusicTable, ABadTableIsRefusedWithItsReason) {
  const fs::path resources = aw_test::ProcessTempFolder("aw-music-bad-resources");
  fs::create_directories(resources / "Audio");
  // This engine takes the temporary folder as its resources, so the Music.json written in the loop
  // is the table that both Load and the player find.
  engine::Engine engine(Config("aw-music-bad", resources));
  // Each reason is a fragment the error message must contain. The last two cases show that a track
  // has to be a non-empty string: both 3 and "" are refused, and the message names the scene.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {{"[1, 2", "not JSON"},
               {"[]", "not an object"},
               {R"({"volume": 0.5})", "no object \"tracks\""},
               {R"({"volume": 1.5, "tracks": {}})", "\"volume\""},
               {R"({"crossFadeSeconds": -1, "tracks": {}})", "\"crossFadeSeconds\""},
               {R"({"tracks": {"MainMenu": 3}})", "scene \"MainMenu\""},
               {R"({"tracks": {"MainMenu": ""}})", "scene \"MainMenu\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it. Opening it again truncates the text of the case before.
    std::ofstream(resources / "Audio" / "Music.json") << c.text;
    try {
      MusicTable::Load(MusicPlayer::TablePath);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(MusicPlayer player(engine.scenes())) << "a bad table leaves the game silent, running";
  }
  // A missing table is the last case: like a bad one, it must not stop the player from being
  // built.
  fs::remove(resources / "Audio" / "Music.json");
  EXPECT_NO_THROW(MusicPlayer player(engine.scenes()));
  fs::remove_all(resources);
}

TEST(MusicPlayer, FollowsTheScenesAndPlaysOnAcrossLoadsOfTheSameKind) {
  Game game("aw-music-follow");
  ASSERT_TRUE(game.music && game.audio);
  const MusicTable table = MusicTable::Load(MusicPlayer::TablePath);
  game.Load("MainMenu");
  EXPECT_EQ(game.music->currentTrack(), kMenuLoop);
  const int menuVoice = game.music->currentVoice();
  EXPECT_TRUE(game.audio->VoicePlaying(menuVoice));
  game.engine.StepFrames(20);  // two seconds: faded in
  EXPECT_NEAR(game.audio->VoiceVolume(menuVoice), table.volume, 1e-4f);

  game.Load("ShopPreview");
  // The voice is compared, not the track name: a loop started afresh would have the same name but
  // another voice.
  EXPECT_EQ(game.music->currentVoice(), menuVoice) << "another menu: the loop plays on, not from its start";
  EXPECT_NEAR(game.audio->VoiceVolume(menuVoice), table.volume, 1e-4f);

  game.Load("1");
  const std::string levelLoop = game.music->currentTrack();
  const int levelVoice = game.music->currentVoice();
  EXPECT_NE(levelLoop, kMenuLoop);
  EXPECT_NE(levelVoice, menuVoice);
  // With the frame inside Load this is 0.8 s after the change, and the ten frames further down
  // make it 1.8 s. The table's crossFadeSeconds has to lie between the two, or one of the checks
  // on the menu voice fails.
  game.engine.StepFrames(7);  // most of the cross-fade
  EXPECT_TRUE(game.audio->VoicePlaying(menuVoice)) << "the menu loop fades out, it does not stop dead";
  EXPECT_LT(game.audio->VoiceVolume(menuVoice), game.audio->VoiceVolume(levelVoice));
  game.engine.StepFrames(10);
  EXPECT_FALSE(game.audio->VoicePlaying(menuVoice));
  EXPECT_NEAR(game.audio->VoiceVolume(levelVoice), table.volume, 1e-4f);

  // Picks a level that shares the loop of level 1: "3" if the table gives it the same track,
  // otherwise "2". The table must give one of them that loop.
  game.Load(table.TrackFor("3") == levelLoop ? "3" : "2");
  EXPECT_EQ(game.music->currentVoice(), levelVoice) << "a level with the same loop: it plays on";

  game.Load("Blank");  // a scene without music
  EXPECT_EQ(game.music->currentTrack(), "");
  game.engine.StepFrames(20);
  EXPECT_FALSE(game.audio->VoicePlaying(levelVoice));
}

TEST(MusicPlayer, AHeardLoopIsDecodedOffTheFrameAndCrossFadesInWhenReady) {
  Game game("aw-music-heard", true);
  game.Load("MainMenu");
  // The track names what the scene asks for and changes at once; the voice follows only when the
  // decoded loop starts.
  EXPECT_EQ(game.music->currentTrack(), kMenuLoop);
  EXPECT_EQ(game.music->currentVoice(), 0) << "the frame does not wait for the loop";
  ASSERT_TRUE(game.WaitForTheLoop());
  game.engine.StepFrames(20);  // faded in
  EXPECT_GT(game.MixPeak(), 0.05f);
  const int menuVoice = game.music->currentVoice();

  game.Load("1");
  EXPECT_EQ(game.music->currentVoice(), menuVoice) << "the menu loop plays on until the level's is ready";
  // Waits for another voice, not for a non-zero one, because the menu voice still counts as
  // current until the level's loop takes over.
  ASSERT_TRUE(aw_test::StepUntil(game.engine, [&] { return game.music->currentVoice() != menuVoice; }));
  EXPECT_TRUE(game.audio->VoicePlaying(game.music->currentVoice()));
  game.engine.StepFrames(20);
  EXPECT_FALSE(game.audio->VoicePlaying(menuVoice));

  const int levelVoice = game.music->currentVoice();
  game.Load("MainMenu");  // left again before its loop is ready: the last scene's silence wins
  game.Load("Blank");
  EXPECT_TRUE(aw_test::StepUntil(game.engine, [&] { return !game.audio->VoicePlaying(levelVoice); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the menu loop's decoding ends meanwhile
  // Gives the player two chances to take up the loop decoded for the scene already left; if that
  // request still counted, a voice would show here.
  game.engine.StepFrames(2);
  EXPECT_EQ(game.music->currentVoice(), 0);
  EXPECT_EQ(game.music->currentTrack(), "");
  EXPECT_EQ(game.MixPeak(), 0);
}

TEST(MusicPlayer, ALoopNobodyHearsPlaysAtOnceWithItsLengthAndNoSamples) {
  Game game("aw-music-unheard");
  game.Load("MainMenu");
  const int voice = game.music->currentVoice();
  ASSERT_NE(voice, 0);
  const float seconds = engine::AudioClip::LoadLoop(kMenuLoop)->lengthSeconds();
  // The length read without decoding must match the decoded one, so that an unheard loop wraps at
  // the same moment as a heard one.
  EXPECT_NEAR(engine::AudioClip::LoadLength(kMenuLoop)->lengthSeconds(), seconds, 1e-6f);
  // The cast drops the fraction and the five extra frames more than make up for it: a loop of
  // 12.34 s gives 123 + 5 frames, or 12.8 s.
  game.engine.StepFrames(static_cast<int>(seconds / 0.1f) + 5);  // past its end: a loop goes on
  EXPECT_TRUE(game.audio->VoicePlaying(voice));
  EXPECT_EQ(game.MixPeak(), 0) << "nothing was decoded to be heard";
}

TEST(MusicPlayer, TheMusicSwitchMutesTheMusicAndLeavesTheEffects) {
  Game game("aw-music-switch", true);
  game.Load("SettingsPreview");
  ASSERT_TRUE(game.WaitForTheLoop());
  game.engine.StepFrames(20);  // the menu loop faded in
  auto menus = game.engine.world().FindComponentsOfType<TavrelGames::Aerowisp::UI::SettingsMenu>(true);
  ASSERT_EQ(menus.size(), 1u);
  ASSERT_NE(game.music->currentVoice(), 0);

  // An effect of a steady level, so that what is left of the mix is plain to read.
  auto level = std::make_shared<engine::AudioClip>();
  // One second of stereo at a constant 0.1, looped below so that it outlasts the mixes read.
  level->samples.resize(2 * engine::kAudioRate, 0.1f);
  engine::SoundSource effect;
  effect.clip = level;
  effect.loop = true;
  // Returns the largest and the root mean square distance from 0.1. With the effect alone both are
  // 0, and whatever the music adds shows up in them. Silence is judged by the largest, so that no
  // single sample slips through; audible music by the mean, so that one stray peak is not enough.
  const auto mix = [&] {
    std::vector<float> out(2 * 2048);
    game.audio->Mix(out.data(), 2048);
    float error = 0, energy = 0;  // beside the effect's level
    for (float s : out) {
      error = std::max(error, std::fabs(s - 0.1f));
      energy += (s - 0.1f) * (s - 0.1f);
    }
    return std::pair{error, std::sqrt(energy / out.size())};
  };
  effect.Play();
  EXPECT_GT(mix().second, 0.02f) << "the menu loop is heard over the effect";
  menus.front()->toggleMusic->Click();
  EXPECT_EQ(game.audio->GroupVolume("Music"), 0);
  EXPECT_EQ(game.audio->GroupVolume("SFX"), 1);
  EXPECT_LT(mix().first, 1e-6f) << "only the effect is left";
  EXPECT_TRUE(game.audio->VoicePlaying(game.music->currentVoice())) << "muted, not stopped";
  menus.front()->toggleMusic->Click();
  // No frame was stepped since the first click: the voice kept playing while muted, so the music
  // is back in the very next mix.
  EXPECT_GT(mix().second, 0.02f);
}
