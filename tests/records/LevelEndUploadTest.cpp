// Leaving a level with a registered player's new best: the level's record goes out
// in the background, so the next scene loads while the upload is still on its way,
// and the upload goes on to its answer over the next scene.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "StepUntil.h"
#include "TestFolder.h"
#include "UploadAnswerer.h"
#include "engine/app/Engine.h"
#include "engine/net/HttpModule.h"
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

}  // namespace

TEST(LevelEndUpload, TheNextSceneLoadsWhileTheRecordIsStillOnItsWay) {
  constexpr auto kUploadTakes = std::chrono::seconds(2);
  aw_test::UploadAnswerer answerer({202}, kUploadTakes);
  engine::Engine engine({.dataFolder = FreshDataFolder(),
                         .resourceFolder = fs::path(AW_TEST_SOURCE_DIR) / "resources",
                         .logToFile = false});
  engine.AddModule<engine::net::HttpModule>();  // as in a window: answers land when they come
  engine.AddModule<LevelRunRecorder>(engine, LevelRunRecorder::Settings{.buildVersion = "test", .nextSeed = [] { return 5u; }});
  TavrelGames::API::BaseApiCaller::SetBaseUrl(answerer.Base());
  std::vector<std::string> loaded;
  engine.scenes().LoadSceneNow("3");
  engine.scenes().AddSceneLoadedListener([&](const engine::SceneInfo& scene) { loaded.push_back(scene.name); });
  *GameHandler::selectedLevel = 3;
  SavegameHandler::SetUserId(12);
  engine.StepFrames(30);
  GameHandler::AddScore(500);
  engine.StepFrames(1);

  const auto leaving = std::chrono::steady_clock::now();
  GameHandler::UploadResultAndLoadMainMenu();
  ASSERT_TRUE(aw_test::StepUntil(engine, [&] { return !loaded.empty(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - leaving, kUploadTakes / 2) << "leaving did not wait for the upload";
  EXPECT_EQ(loaded.front(), "MainMenu");
  EXPECT_TRUE(answerer.Uploads().empty()) << "the upload is still on its way";
  const fs::path pending = TavrelGames::API::Replays::ReplayUploader::PendingFolder() / "level-3";
  EXPECT_TRUE(fs::exists(pending)) << "kept until it is answered";

  ASSERT_TRUE(aw_test::StepUntil(engine, [&] { return !fs::exists(pending); }));
  ASSERT_EQ(answerer.Uploads().size(), 1u);
  EXPECT_NE(answerer.Uploads().front().target.find("userid=12&levelid=3&score=500"), std::string::npos)
      << answerer.Uploads().front().target;
}
