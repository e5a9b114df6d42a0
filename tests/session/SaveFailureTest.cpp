// Leaving a level when the savegame cannot be written, for a player without and
// with an id (whose new best goes to the reference server first): the level still
// reloads and plays, the progress stays in memory and the file as it was, a notice
// says so and fades, and the next leave writes everything.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StepUntil.h"
#include "StorageFaults.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpModule.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiText.h"
#include "game/api/BaseApiCaller.h"
#include "game/localization/Manager.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/SaveFailureNotice.h"
#include "tests/api/LocalApiServer.h"

using TavrelGames::API::BaseApiCaller;
using namespace TavrelGames::Aerowisp::Data;

namespace {

namespace fs = std::filesystem;
constexpr int32_t kLevel = 3;
constexpr float kFrame = 1.0f / 30;

struct Player {
  const char* name;
  bool registered;
  friend void PrintTo(const Player& p, std::ostream* os) { *os << p.name; }
};

std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SaveFailureTest : public testing::TestWithParam<Player> {
 protected:
  static fs::path FreshDataFolder() {
    auto folder = aw_test::ProcessTempFolder("aerowisp-save-failure-tests");
    fs::remove_all(folder);
    return folder;
  }

  SaveFailureTest()
      : engine_({.dataFolder = FreshDataFolder(),
                 .resourceFolder = fs::path(AW_TEST_SOURCE_DIR) / "resources",
                 .logToFile = false}) {
    engine_.AddModule<engine::HttpModule>();
    engine::Log::SetListener([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    engine_.scenes().LoadSceneNow("Level");
    engine_.scenes().AddSceneLoadedListener([this](const engine::SceneInfo& scene) { loaded_.push_back(scene.name); });
    BaseApiCaller::SetBaseUrl(server_.BaseUrl());
    *GameHandler::selectedLevel = kLevel;
  }
  ~SaveFailureTest() override {
    engine::Log::SetListener({});
    BaseApiCaller::SetBaseUrl("");
  }

  fs::path File() const { return engine_.config().dataFolder / "aer" / "savegame.xxx"; }
  Savegame OnDisk() const { return std::get<Savegame>(ByteArrayToObject(FileBytes(File()))); }

  bool LeaveAndAwaitTheReload() {
    loaded_.clear();
    GameHandler::UploadResultAndReloadLevel();
    return aw_test::StepUntil(engine_, [this] { return !loaded_.empty(); });
  }

  // The reload's wait takes real time and frames pass meanwhile, so the notice is
  // followed frame by frame from when it appears: its alpha per frame, -1 once gone.
  bool LeaveAndFollowTheNotice(std::vector<float>& alphas) {
    auto follow = [&] {
      if (const engine::UiText* notice = ShownNotice()) {
        if (alphas.empty()) noticeText_ = notice->text;
        alphas.push_back(notice->color.a);
      } else if (!alphas.empty()) {
        alphas.push_back(-1);
      }
    };
    loaded_.clear();
    GameHandler::UploadResultAndReloadLevel();
    if (!aw_test::StepUntil(engine_, [&] { follow(); return !loaded_.empty(); })) return false;
    const size_t lifeFrames = size_t((SaveFailureNotice::shownSeconds + SaveFailureNotice::fadeSeconds) / kFrame) + 4;
    for (size_t guard = 0; alphas.size() < lifeFrames && guard < 4 * lifeFrames; ++guard) {
      engine_.StepFrames(1);
      follow();
    }
    return true;
  }

  // The notice's text, while it shows.
  const engine::UiText* ShownNotice() {
    for (const engine::UiText* text : engine_.world().FindComponentsOfType<engine::UiText>())
      if (text->gameObject().parent() && text->gameObject().parent()->name() == "SaveFailureNotice") return text;
    return nullptr;
  }

  bool LoggedStart(const std::string& start, const std::string& containing) const {
    for (const auto& line : log_)
      if (line.rfind(start, 0) == 0 && line.find(containing) != std::string::npos) return true;
    return false;
  }

  testing_api::LocalApiServer server_;
  engine::Engine engine_;
  std::vector<std::string> log_;
  std::vector<std::string> loaded_;
  std::string noticeText_;
};

}  // namespace

TEST_P(SaveFailureTest, TheLevelReloadsAndPlaysAndTheNextLeaveSavesEverything) {
  SavegameHandler::SetUserId(GetParam().registered ? server_.Store().CreateUser().id : -1);
  ASSERT_TRUE(SavegameHandler::SaveSavegame());
  const auto fileBefore = FileBytes(File());
  const int32_t coinsBefore = SavegameHandler::GetCoins();
  GameHandler::AddScore(250);
  GameHandler::AddCoin(4);

  std::vector<float> alphas;
  {
    aw_test::ArmedWriteFault fault(aw_test::WriteFault::DirectoryAtTemporaryPath, File());
    ASSERT_TRUE(LeaveAndFollowTheNotice(alphas));
  }
  EXPECT_EQ(loaded_, std::vector<std::string>{"Level"});
  EXPECT_TRUE(LoggedStart("Savegame not saved, progress is kept until the next save: ", "Is a directory"));
  EXPECT_EQ(FileBytes(File()), fileBefore);
  EXPECT_EQ(SavegameHandler::GetCoins(), coinsBefore + 4);
  EXPECT_EQ(SavegameHandler::GetHighscore(kLevel), 250);
  if (GetParam().registered) {
    EXPECT_TRUE(SavegameHandler::IsHighscoreUploaded(kLevel));
    const auto best = server_.Store().BestScore(kLevel);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->score, 250);
  }

  // The player is told, and the notice fades away on its own while the reloaded level runs.
  ASSERT_FALSE(alphas.empty()) << "the player is told";
  const size_t shownFrames = size_t(SaveFailureNotice::shownSeconds / kFrame);
  const size_t midFade = size_t((SaveFailureNotice::shownSeconds + SaveFailureNotice::fadeSeconds * 0.5f) / kFrame);
  ASSERT_GT(alphas.size(), midFade);
  // The test's resources hold no language table, so the built-in text stands in; both
  // tables carry the key (the localisation key test checks every *Key constant).
  EXPECT_FALSE(TavrelGames::Localization::Manager::HasText(progressNotSavedKey));
  EXPECT_EQ(noticeText_, progressNotSavedEnglish);
  EXPECT_EQ(alphas.front(), 1);
  EXPECT_EQ(alphas[shownFrames - 1], 1);
  EXPECT_GT(alphas[midFade], 0);
  EXPECT_LT(alphas[midFade], 1);
  EXPECT_EQ(alphas.back(), -1) << "gone after its time";
  engine_.StepFrames(1);
  EXPECT_EQ(ShownNotice(), nullptr);
  EXPECT_GT(GameHandler::Instance()->timeCounter, SaveFailureNotice::shownSeconds);

  GameHandler::AddCoin(1);
  ASSERT_TRUE(LeaveAndAwaitTheReload());
  EXPECT_EQ(OnDisk().Currency(), coinsBefore + 5);
  EXPECT_EQ(OnDisk().highscore.Find(kLevel) ? *OnDisk().highscore.Find(kLevel) : 0, 250);
  EXPECT_EQ(ShownNotice(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LevelResult, SaveFailureTest,
                         testing::Values(Player{"Unregistered", false}, Player{"Registered", true}),
                         [](const testing::TestParamInfo<Player>& info) { return info.param.name; });
