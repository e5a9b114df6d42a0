// Leaving a level with a registered player's new best: the level's record goes out
// in the background, so the next scene loads while the upload is still on its way,
// and the upload goes on to its answer over the next scene.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "StepUntil.h"
#include "TestFolder.h"
#include "UploadAnswerer.h"
#include "engine/app/Engine.h"
#include "engine/net/HttpModule.h"
#include "engine/replay/ReplayArchive.h"
#include "engine/time/Time.h"
#include "game/api/BaseApiCaller.h"
#include "game/api/ReplayUploader.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/LevelRunRecorder.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::LevelRunRecorder;
using TavrelGames::Aerowisp::Data::SavegameHandler;

fs::path FreshDataFolder() {
  const fs::path folder = aw_test::ProcessTempFolder("aerowisp-level-end-upload");
  fs::remove_all(folder);
  return folder;
}

// Level 3 played for a registered player against the answerer, with the level's record kept.
struct LevelSession {
  explicit LevelSession(const aw_test::UploadAnswerer& answerer)
      : engine({.dataFolder = FreshDataFolder(),
                .resourceFolder = fs::path(AW_TEST_SOURCE_DIR) / "resources",
                .logToFile = false}) {
    engine.AddModule<engine::HttpModule>();  // as in a window: answers land when they come
    engine.AddModule<LevelRunRecorder>(engine, LevelRunRecorder::Settings{.buildVersion = "test", .nextSeed = [] { return 5u; }});
    TavrelGames::API::BaseApiCaller::SetBaseUrl(answerer.Base());
    engine.scenes().LoadSceneNow("3");
    engine.scenes().AddSceneLoadedListener([this](const engine::SceneInfo& scene) { loaded.push_back(scene.name); });
    *GameHandler::selectedLevel = 3;
    SavegameHandler::SetUserId(12);
  }
  bool LeaveForTheMenu() {
    GameHandler::UploadResultAndLoadMainMenu();
    return aw_test::StepUntil(engine, [this] { return !loaded.empty(); });
  }

  engine::Engine engine;
  std::vector<std::string> loaded;
};

fs::path PendingUpload() { return TavrelGames::API::Replays::ReplayUploader::PendingFolder() / "level-3"; }

}  // namespace

TEST(LevelEndUpload, TheNextSceneLoadsWhileTheRecordIsStillOnItsWay) {
  constexpr auto kUploadTakes = std::chrono::seconds(2);
  aw_test::UploadAnswerer answerer({202}, kUploadTakes);
  LevelSession level(answerer);
  level.engine.StepFrames(30);
  GameHandler::AddScore(500);
  level.engine.StepFrames(1);

  const auto leaving = std::chrono::steady_clock::now();
  ASSERT_TRUE(level.LeaveForTheMenu());
  EXPECT_LT(std::chrono::steady_clock::now() - leaving, kUploadTakes / 2) << "leaving did not wait for the upload";
  EXPECT_EQ(level.loaded.front(), "MainMenu");
  EXPECT_TRUE(answerer.Uploads().empty()) << "the upload is still on its way";
  EXPECT_TRUE(fs::exists(PendingUpload())) << "kept until it is answered";

  ASSERT_TRUE(aw_test::StepUntil(level.engine, [&] { return !fs::exists(PendingUpload()); }));
  ASSERT_EQ(answerer.Uploads().size(), 1u);
  EXPECT_NE(answerer.Uploads().front().target.find("userid=12&levelid=3&score=500"), std::string::npos)
      << answerer.Uploads().front().target;
}

// A hold (the pause menu, the game-over menu before a continue) ends the record:
// points made after it are in no record, so such a best goes without one.
TEST(LevelEndUpload, ARecordEndsAtAHoldAndGoesOnlyWithTheScoreItReached) {
  for (const bool scoresAfterTheHold : {false, true}) {
    aw_test::UploadAnswerer answerer;
    LevelSession level(answerer);
    level.engine.StepFrames(30);
    GameHandler::AddScore(300);
    level.engine.StepFrames(10);
    engine::Time::Hold("pause menu");
    level.engine.StepFrames(5);
    engine::Time::Release("pause menu");
    if (scoresAfterTheHold) GameHandler::AddScore(200);
    level.engine.StepFrames(20);
    ASSERT_TRUE(level.LeaveForTheMenu());
    if (scoresAfterTheHold) {
      level.engine.StepFrames(30);
      EXPECT_TRUE(answerer.Uploads().empty()) << "the record does not reach 500";
      EXPECT_FALSE(fs::exists(PendingUpload()));
      continue;
    }
    ASSERT_TRUE(aw_test::StepUntil(level.engine, [&] { return !answerer.Uploads().empty(); }));
    const engine::Replay replay = engine::UnpackReplay(answerer.Uploads().front().body);
    EXPECT_EQ(replay.lastFrame, 40u) << "up to the frame before the hold";
    EXPECT_NE(answerer.Uploads().front().target.find("score=300"), std::string::npos);
  }
}

// A watch called off while its level was still loading: the next level is the
// player's own, recorded as such, and no record's playback takes it over.
TEST(LevelEndUpload, APlaybackCalledOffBeforeItsLevelStartsLeavesTheNextLevelToThePlayer) {
  aw_test::UploadAnswerer answerer;
  LevelSession level(answerer);
  LevelRunRecorder& recorder = *LevelRunRecorder::Current();
  bool playbackStarted = false;
  recorder.PlayNextLevel(9, [&] { playbackStarted = true; });
  recorder.CancelPlayNextLevel();
  level.engine.scenes().LoadSceneNow("3");
  level.engine.StepFrames(40);
  EXPECT_FALSE(playbackStarted);
  const auto record = recorder.Finish();
  ASSERT_TRUE(record) << "the player's own level run is recorded";
  EXPECT_NE(record->replay.header.seed, 9u);
}
