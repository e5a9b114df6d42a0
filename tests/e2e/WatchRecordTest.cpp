// "Watch the record" on the level page, played through the real main menu and the
// real level: the offer follows the server's answer, the downloaded record plays
// in the game with its banner and reaches every checksum it carries, the back
// button, Escape or the record's end bring the level page back, and the player's
// savegame (file and memory) is what it was. Records are made as a level run is
// recorded: from a fresh start in the level, by an engine of their own.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "KeyboardPlayer.h"
#include "RecordAnswerer.h"
#include "engine/platform/Platform.h"
#include "engine/replay/ReplayArchive.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/time/Time.h"
#include "engine/ui/UiModule.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/LevelRunRecorder.h"
#include "game/watch/RecordWatch.h"
#include "tests/menu/MenuGame.h"

using TavrelGames::Aerowisp::Data::LevelRunRecorder;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::Watch::RecordWatch;

namespace {

namespace fs = std::filesystem;

constexpr int kRecordHealthLevel = 4;  // the holder's progress, unlike the watching player's
constexpr int kPlayerCoins = 1234;
constexpr int kRecordFrames = 450;
constexpr const char* kOffer = R"({"name": "Ann", "score": 4321, "replayid": 17})";

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The run's pilot: flies on and weaves, firing in bursts; no random draws of its own.
engine::InputValues Pilot() {
  const uint64_t frame = engine::Time::FrameCount();
  return {.move = {frame % 240 < 200 ? 1.0f : -0.5f, frame % 90 < 45 ? 0.6f : -0.6f}, .fire = frame % 40 < 25};
}

// A run of level 1 recorded as the game records a level run: from a fresh start
// in the level with the holder's savegame, a known seed and mode, packed as the
// server hands it out.
std::string RecordLevelOne(const fs::path& folder, int frames) {
  fs::remove_all(folder);
  fs::create_directories(folder / "aer");
  TavrelGames::Aerowisp::Data::Savegame holder;
  holder.SetHealthLevel(kRecordHealthLevel);
  const auto bytes = TavrelGames::Aerowisp::Data::ObjectToByteArray(holder);
  const std::string savegame(bytes.begin(), bytes.end());
  std::ofstream(folder / "aer" / "savegame.xxx", std::ios::binary) << savegame;
  engine::Engine engine({.seed = 7, .dataFolder = folder, .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aw_test::InstallHeadlessGame(engine);
  TavrelGames::Aerowisp::Data::GameHandler::SetLevelMode(TavrelGames::Aerowisp::UI::LevelMode::Arena);
  auto& recorder = engine.AddModule<engine::ReplayRecorder>(engine::ReplayHeader{
      .buildVersion = "watch test",
      .seed = 7,
      .scene = "1",
      .settings = {{"level", "1"}, {"mode", "Arena"}},
      .files = {{"aer/savegame.xxx", savegame}}});
  engine::Input::Player(0).OverrideValues(Pilot);
  aerowisp::StartScene(engine, "1");
  engine.StepFrames(frames);
  engine::Input::Player(0).OverrideValues(nullptr);
  return engine::PackReplay(recorder.Recording());
}

struct WatchRecordTest : ::testing::Test {
  WatchRecordTest() {
    // As the game installs it: after every other module, and it starts each level's run.
    game.engine->AddModule<LevelRunRecorder>(*game.engine, LevelRunRecorder::Settings{.nextSeed = [] { return 3u; }});
    SavegameHandler::AddCoins(kPlayerCoins);
    game.Start("MainMenu");
    game.engine->StepFrames(2);
    // From here on the player's savegame, in memory and in its file, must stay as it is.
    SavegameHandler::SaveSavegame();
    savegameFile = aw_startup_test::SavegameFile(engine::Platform::DataFolder());
    savedBytes = FileBytes(savegameFile);
    progress = LiveProgress();
    coins = SavegameHandler::GetCoins();
  }
  ~WatchRecordTest() override { fs::remove_all(recordFolder); }

  // The progress a savegame holds: every menu visit counts its level list as changed
  // (the lists' change counters), which is no progress.
  static Savegame Progress(Savegame savegame) {
    for (auto* flags : {&savegame.levelUnlocked, &savegame.currentHighscoreIsUploaded}) flags->SetVersion(0);
    savegame.highscore.SetVersion(0);
    return savegame;
  }
  static Savegame LiveProgress() { return Progress(*SavegameHandler::GetSavegame()); }
  Savegame FileProgress() const {
    const std::string bytes = FileBytes(savegameFile);
    auto root = TavrelGames::Aerowisp::Data::ByteArrayToObject(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return Progress(std::get<Savegame>(root));
  }

  // A press and release at the centre of the active button of that name, as a finger or mouse does.
  void Tap(const std::string& name) {
    engine::GameObject* object = game.FindActive(name);
    ASSERT_NE(object, nullptr) << "no active " << name;
    const engine::CanvasRect r = object->GetComponent<engine::UiButton>()->Rect();
    const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    engine::UiModule::Current()->PointerDown(centre);
    game.engine->StepFrames(1);
    engine::UiModule::Current()->PointerUp(centre);
    game.engine->StepFrames(1);
  }
  // Level 1's page, opened with a tap, once its question about the record was answered.
  void OpenLevelPage() {
    const std::size_t asked = answerer.Seen().size();
    Tap("Level 1");
    ASSERT_TRUE(game.Shows("Play Panel"));
    ASSERT_TRUE(game.StepUntil([&] { return answerer.Seen().size() > asked; }));
    game.engine->StepFrames(3);
  }
  bool Offered() const { return game.Shows("Watch Record Button"); }
  std::string WatchInfo() const {
    engine::GameObject* info = game.FindActive("Watch Record Info");
    return info ? info->GetComponent<engine::UiText>()->text : "<none>";
  }
  void ServeRecord() {
    answerer.Offer(kOffer);
    answerer.Serve(200, record);
  }
  // From the tap on the watch button until the level plays under the banner.
  void StartWatching() {
    Tap("Watch Record Button");
    ASSERT_TRUE(game.StepUntil([&] { return game.Scene() == "1" && game.Shows("Watch Banner"); }));
  }
  // While the watched run plays, nothing of it is written.
  void ExpectSavegameFileUntouched() const {
    EXPECT_EQ(FileBytes(savegameFile), savedBytes) << "the savegame file was written during the watch";
  }
  void ExpectBackOnLevelOnesPage() {
    RecordWatch* watch = RecordWatch::Current();
    ASSERT_TRUE(game.StepUntil([&] {
      if (game.Scene() == "1") ExpectSavegameFileUntouched();
      return !watch->watching();
    }));
    EXPECT_EQ(game.Scene(), "MainMenu");
    EXPECT_TRUE(game.Shows("Play Panel")) << "the level page is open again";
    EXPECT_FALSE(game.Shows("Watch Banner"));
    EXPECT_EQ(SavegameHandler::GetCoins(), coins);
    EXPECT_EQ(LiveProgress(), progress) << "the savegame in memory is the player's own, unchanged";
    game.engine->StepFrames(5);
    EXPECT_EQ(FileProgress(), progress) << "the menu saved the player's own progress again";
  }

  // Recorded first, by an engine of its own, before the player's game starts.
  fs::path recordFolder = aw_test::ProcessTempFolder("aw-watch-record");
  std::string record = RecordLevelOne(recordFolder, kRecordFrames);
  aw_e2e::RecordAnswerer answerer;
  aw_menu_test::MenuGame game{answerer.BaseUrl(), "aw-watch"};
  fs::path savegameFile;
  std::string savedBytes;
  Savegame progress;
  int coins = 0;
};

}  // namespace

TEST_F(WatchRecordTest, TheWatchButtonShowsOnlyWhileTheServerOffersARecord) {
  OpenLevelPage();
  EXPECT_FALSE(Offered()) << "an empty answer: no record to watch";
  EXPECT_EQ(answerer.Seen().back(), "/v2/recordreplay?levelid=1");

  answerer.Offer(kOffer);
  Tap("Close Button");
  OpenLevelPage();
  EXPECT_TRUE(Offered());

  for (const char* unusable : {"not json", R"({"name": "Ann", "score": 4321})"}) {
    answerer.Offer(unusable);
    Tap("Close Button");
    OpenLevelPage();
    EXPECT_FALSE(Offered()) << "an answer without a replay to fetch offers nothing: " << unusable;
  }
}

TEST_F(WatchRecordTest, TheRecordPlaysToItsEndWithItsBannerAndReachesEveryChecksum) {
  ServeRecord();
  const engine::Replay replay = engine::UnpackReplay(record);
  OpenLevelPage();
  ASSERT_TRUE(Offered());
  StartWatching();
  EXPECT_EQ(answerer.Seen().back(), "/v2/replay?id=17");

  engine::GameObject* banner = game.FindActive("Watch Banner");
  EXPECT_EQ(aw_test::FindInHierarchy(*banner, "Record")->GetComponent<engine::UiText>()->text, "Record: Ann, 4321");
  EXPECT_TRUE(game.Shows("Back Button"));
  EXPECT_EQ(SavegameHandler::GetCurrentHealthLevel(), kRecordHealthLevel) << "the level reads the holder's progress";

  ExpectBackOnLevelOnesPage();
  const auto& outcome = RecordWatch::Current()->outcome();
  EXPECT_EQ(outcome.drift, std::nullopt);
  EXPECT_TRUE(outcome.reachedEnd);
  EXPECT_EQ(outcome.framesPlayed, replay.lastFrame);
  EXPECT_EQ(outcome.checksumsMatched, replay.checksums.size());
}

TEST_F(WatchRecordTest, EscapeOrTheBackButtonEndsTheWatchOnTheLevelPage) {
  ServeRecord();
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "back button");
    OpenLevelPage();
    StartWatching();
    game.StepSeconds(3);
    if (escape)
      aw_test::KeyboardPlayer(*game.engine).Press(SDLK_ESCAPE);
    else
      Tap("Back Button");
    ExpectBackOnLevelOnesPage();
    EXPECT_FALSE(RecordWatch::Current()->outcome().reachedEnd);
    EXPECT_EQ(RecordWatch::Current()->outcome().drift, std::nullopt);
    Tap("Close Button");
  }
}

TEST_F(WatchRecordTest, WithKeysAloneThePageOffersTheRecordAndEscapeComesBack) {
  ServeRecord();
  aw_test::KeyboardPlayer keys(*game.engine);
  auto menu = keys.Walk();
  engine::UiRect* level = game.FindActive("Level 1")->GetComponent<engine::UiButton>();
  ASSERT_TRUE(keys.GoTo(menu, level));
  const std::size_t asked = answerer.Seen().size();
  keys.Press(SDLK_RETURN);
  ASSERT_TRUE(game.StepUntil([&] { return answerer.Seen().size() > asked && Offered(); }));

  auto page = keys.Walk();
  engine::UiRect* watch = game.FindActive("Watch Record Button")->GetComponent<engine::UiButton>();
  ASSERT_TRUE(page.contains(watch)) << "the watch button is reachable by the arrows";
  ASSERT_TRUE(keys.GoTo(page, watch));
  keys.Press(SDLK_RETURN);
  ASSERT_TRUE(game.StepUntil([&] { return game.Scene() == "1" && game.Shows("Watch Banner"); }));
  game.StepSeconds(2);
  keys.Press(SDLK_ESCAPE);
  ExpectBackOnLevelOnesPage();
}

struct DownloadFailure {
  const char* name;
  int status;
  const char* body;  // "damaged" is a packed record cut short
  bool serverGone;
  const char* message;
};

TEST_F(WatchRecordTest, AFailedDownloadSaysWhyAndLeavesTheMenuUsable) {
  const DownloadFailure failures[] = {
      {"not found", 404, "", false, "The server does not offer this record any more."},
      {"not a record", 200, "AWRZ and then some", false, "This record cannot be played."},
      {"cut short", 200, "damaged", false, "This record cannot be played."},
      {"network down", 200, "", true, "No connection to the server. Try again later."},
  };
  answerer.Offer(kOffer);
  for (const DownloadFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    answerer.Serve(failure.status, failure.body == std::string("damaged") ? record.substr(0, record.size() / 2)
                                                                         : std::string(failure.body));
    OpenLevelPage();
    ASSERT_TRUE(Offered());
    if (failure.serverGone) answerer.Stop();
    Tap("Watch Record Button");
    ASSERT_TRUE(game.StepUntil([&] { return WatchInfo() == failure.message; })) << WatchInfo();
    game.StepSeconds(1);
    EXPECT_EQ(game.Scene(), "MainMenu");
    EXPECT_FALSE(RecordWatch::Current()->watching());
    EXPECT_TRUE(game.FindActive("Watch Record Button")->GetComponent<engine::UiButton>()->interactable)
        << "the player may try again";
    EXPECT_EQ(LiveProgress(), progress);
    EXPECT_EQ(FileBytes(savegameFile), savedBytes);
    Tap("Close Button");
    EXPECT_FALSE(game.Shows("Play Panel")) << "the page still closes";
  }
}
