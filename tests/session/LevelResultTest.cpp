// Leaving a level: which results go to the highscore list first, what is saved,
// which overlays show, and which scene loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StepUntil.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpModule.h"
#include "game/api/BaseApiCaller.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "tests/net/TestPeer.h"

using TavrelGames::API::BaseApiCaller;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;

namespace {

constexpr int32_t kLevel = 3;

// Ties a running engine to a local test peer. Requests end up in peer_, log lines in log_ and the
// names of scenes loaded after setup in loaded_. A test plays a session, leaves the level, steps
// until loaded_ fills and then compares these records with the savegame.
class LevelResultTest : public ::testing::Test {
 protected:
  static std::filesystem::path FreshDataFolder() {
    auto folder = aw_test::ProcessTempFolder("aerowisp-level-result-tests");
    std::filesystem::remove_all(folder);
    return folder;
  }

  LevelResultTest()
      : engine_({.dataFolder = FreshDataFolder(),
                 .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
                 .logToFile = false}) {
    engine_.AddModule<engine::HttpModule>();
    engine::Log::SetListener([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    engine_.scenes().LoadSceneNow("Level");
    // Added after the first load, so loaded_ starts empty and its first entry is the scene that
    // leaving the level brought up.
    engine_.scenes().AddSceneLoadedListener([this](const engine::SceneInfo& scene) { loaded_.push_back(scene.name); });
    BaseApiCaller::SetBaseUrl(peer_.Url("/any"));
    *GameHandler::selectedLevel = kLevel;
  }
  // Members are destroyed in reverse order, log_ before engine_. Without this reset, a line logged
  // while the engine shuts down would go into a vector that no longer exists.
  ~LevelResultTest() override { engine::Log::SetListener({}); }

  // A session that ends with this score and 4 coins, for a player with or without an id.
  void PlaySession(bool registered, std::optional<int64_t> storedHighscore, int64_t score) {
    coinsBefore_ = SavegameHandler::GetCoins();
    // An id of -1 marks a player without one. An absent storedHighscore leaves the level with no
    // entry at all, which is a case of its own.
    SavegameHandler::SetUserId(registered ? 12 : -1);
    if (storedHighscore) SavegameHandler::SetHighscore(kLevel, *storedHighscore);
    GameHandler::AddScore(score);
    GameHandler::AddCoin(4);
  }

  // Frames have to keep running while the answer to an upload is on its way. The wait ends at once
  // if loaded_ already holds a name, so clear it before waiting for a further load.
  bool StepUntilLoaded() { return aw_test::StepUntil(engine_, [this] { return !loaded_.empty(); }); }

  // An overlay with no entry, or with an empty one, counts as not showing.
  bool OverlayActive(UiType type) {
    auto& uis = UiHandler::Instance()->uis;
    auto it = uis.find(type);
    return it != uis.end() && it->second && it->second->activeSelf();
  }

  size_t Uploads() const {
    size_t count = 0;
    // Other requests to the peer are left out; each match adds 1 because the comparison converts
    // to a number.
    for (const auto& request : peer_.Seen()) count += request.target == "/any/sethighscore";
    return count;
  }

  bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }

  // Declared before engine_ so that it is destroyed after it, and the peer is still there while
  // the engine shuts down.
  testing_peer::TestPeer peer_;
  engine::Engine engine_;
  std::vector<std::string> log_;
  std::vector<std::string> loaded_;
  int32_t coinsBefore_ = 0;
};

// One row of the table: the player's state and score, and whether an upload is expected. An empty
// stored means that no highscore was saved. PrintTo makes failures show the row's name.
struct Decision {
  const char* name;
  bool registered;
  std::optional<int64_t> stored;
  int64_t score;
  bool uploads;
  friend void PrintTo(const Decision& d, std::ostream* os) { *os << d.name; }
};

// Rebuilds the full line the game logs for its decision, since Logged matches whole lines, double
// space included. With 100 stored and 101 scored by a registered player it reads "Score is
// smaller: True Old highscore: 100 new score: 101  User is registered: True".
std::string ScoreLine(const Decision& d) {
  const int64_t stored = d.stored.value_or(0);
  return std::string("Score is smaller: ") + engine::BoolText(stored < d.score) + " Old highscore: " +
         std::to_string(stored) + " new score: " + std::to_string(d.score) +
         "  User is registered: " + engine::BoolText(d.registered);
}

class ResultDecisionTest : public LevelResultTest, public ::testing::WithParamInterface<Decision> {};

}  // namespace

TEST_P(ResultDecisionTest, UploadsOnlyARegisteredPlayersNewBestAndAlwaysSaves) {
  const Decision& d = GetParam();
  PlaySession(d.registered, d.stored, d.score);

  GameHandler::UploadResultAndReloadLevel();
  // No frame has run yet, so the overlay must already be chosen inside the call itself.
  EXPECT_EQ(OverlayActive(UiType::InternetConnection), d.uploads);
  EXPECT_EQ(OverlayActive(UiType::LoadingScreen), !d.uploads) << "the loading screen waits for the answer";
  ASSERT_TRUE(StepUntilLoaded());

  EXPECT_EQ(loaded_, std::vector<std::string>{"Level"});
  EXPECT_EQ(Uploads(), d.uploads ? 1u : 0u);
  EXPECT_EQ(SavegameHandler::IsHighscoreUploaded(kLevel), d.uploads);
  // The better score is kept whether or not it was uploaded: the unregistered player's 500
  // replaces the stored 100.
  EXPECT_EQ(SavegameHandler::GetHighscore(kLevel), std::max(d.stored.value_or(0), d.score));
  EXPECT_EQ(SavegameHandler::GetCoins() - coinsBefore_, 4);
  EXPECT_EQ(SavegameHandler::GetKilledEnemiesAmount(), 0);
  EXPECT_TRUE(Logged(ScoreLine(d))) << ScoreLine(d);
  EXPECT_EQ(Logged("Trying to upload highscore on reload"), d.uploads);
}

// The rows sit on the edges of the rule. 100 against 100 is no new best but 101 is, and a missing
// highscore counts as 0, so a score of 0 stays local while 1 is uploaded.
INSTANTIATE_TEST_SUITE_P(
    LevelResult, ResultDecisionTest,
    ::testing::Values(Decision{"EqualToTheStoredBest", true, 100, 100, false},
                      Decision{"OnePointAboveTheStoredBest", true, 100, 101, true},
                      Decision{"ZeroWithNothingStored", true, std::nullopt, 0, false},
                      Decision{"AnyPointsWithNothingStored", true, std::nullopt, 1, true},
                      Decision{"UnregisteredNewBest", false, 100, 500, false}),
    [](const ::testing::TestParamInfo<Decision>& info) { return info.param.name; });

TEST_F(LevelResultTest, AFailedUploadStillSavesTheBestButMarksItNotUploaded) {
  BaseApiCaller::SetBaseUrl(peer_.Url("/missing"));
  // Set to true beforehand, so the false expected below can only come from this leave.
  SavegameHandler::SetHighscoreUploaded(kLevel, true);
  PlaySession(true, 100, 250);

  GameHandler::UploadResultAndReloadLevel();
  ASSERT_TRUE(StepUntilLoaded());

  EXPECT_FALSE(SavegameHandler::IsHighscoreUploaded(kLevel));
  EXPECT_EQ(SavegameHandler::GetHighscore(kLevel), 250);
  EXPECT_EQ(SavegameHandler::GetCoins() - coinsBefore_, 4);
  EXPECT_TRUE(std::filesystem::exists(engine_.config().dataFolder / "aer" / "savegame.xxx"));
}

TEST_F(LevelResultTest, TheMainMenuVariantLogsItsOwnLineAndLoadsTheMenu) {
  PlaySession(true, 10, 20);

  GameHandler::UploadResultAndLoadMainMenu();
  ASSERT_TRUE(StepUntilLoaded());

  EXPECT_TRUE(Logged("Score is smaller: True Old highscore: 10 new score: 20  User is registered: True"));
  EXPECT_TRUE(Logged("Trying to upload highscore on main menu load"));
  EXPECT_EQ(loaded_, std::vector<std::string>{"MainMenu"});
  EXPECT_TRUE(SavegameHandler::IsHighscoreUploaded(kLevel));
}

TEST_F(LevelResultTest, PressingLeaveAgainBeforeTheSceneChangesCreditsTheResultOnce) {
  PlaySession(true, 10, 20);

  GameHandler::UploadResultAndReloadLevel();
  // One frame passes with the leave still pending. The two calls that follow must change nothing,
  // not even the target scene, although the second asks for the main menu.
  engine_.StepFrame(1.0f / 30);
  GameHandler::UploadResultAndReloadLevel();
  GameHandler::UploadResultAndLoadMainMenu();
  ASSERT_TRUE(StepUntilLoaded());
  // Gives a second load or upload, if one had been queued, time to show up in the counts below.
  for (int i = 0; i < 10; ++i) engine_.StepFrame(1.0f / 30);

  EXPECT_EQ(Uploads(), 1u);
  EXPECT_EQ(loaded_, std::vector<std::string>{"Level"});
  EXPECT_EQ(SavegameHandler::GetCoins() - coinsBefore_, 4);

  // The new session may leave again.
  GameHandler::AddCoin(1);
  GameHandler::UploadResultAndReloadLevel();
  // The "Level" entry of the first leave would end the wait at once. Clearing after the call is
  // early enough because the scene only changes while frames are stepped.
  loaded_.clear();
  ASSERT_TRUE(StepUntilLoaded());
  // Counted from before the first session: 4 coins from that one and 1 from this.
  EXPECT_EQ(SavegameHandler::GetCoins() - coinsBefore_, 5);
}
