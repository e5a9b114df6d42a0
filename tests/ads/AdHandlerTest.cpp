// The rewarded-video handler against a scripted service: initialisation and its
// retry, the three results, requests that replace each other while waiting, and
// a placement that never becomes ready, with the game's time frozen as the
// game-over screen freezes it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/ads/AdsModule.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "game/ads/AdHandler.h"
#include "game/ads/AdsRegistry.h"

using engine::ShowResult;
using TavrelGames::Monetization::Ads::AdHandler;
using TavrelGames::Monetization::Ads::DoOnAdWatched;

namespace {

constexpr float kFrameSeconds = 0.05f;  // a whole number of frames per poll

engine::EngineConfig Config() {
  return {.fixedFrameSeconds = kFrameSeconds,
          .dataFolder = aw_test::ProcessTempFolder("aw_ads_tests"),
          .resourceFolder = AW_ASSET_DIR,
          .logToFile = false};
}

// Counts the frames that reach the components.
class FrameProbe : public engine::Component {
 public:
  static constexpr const char* TypeName = "AdsTestFrameProbe";
  void OnFrame() override { ++frames; }
  int frames = 0;
};

struct AdHandlerTest : ::testing::Test {
  static void SetUpTestSuite() { TavrelGames::Monetization::Ads::RegisterAdsTypes(engine::TypeRegistry::Global()); }

  // Declared before ads, because members are initialised in this order and Install needs a
  // finished engine to add its module to.
  engine::Engine engine{Config()};
  engine::ScriptedAdService& ads = Install();
  std::vector<std::string> heard;

  engine::ScriptedAdService& Install() {
    auto service = std::make_unique<engine::ScriptedAdService>();
    auto& scripted = *service;
    engine.AddModule<engine::AdsModule>(std::move(service));
    return scripted;
  }

  void SetUp() override { engine::Analytics::ClearSentEvents(); }

  // The handler as the game first reaches it, started.
  AdHandler& Started() {
    // No scene is loaded here, so Instance itself has to come up with the handler. The frame after
    // it runs the handler's start, including its first initialisation attempts.
    AdHandler* handler = AdHandler::Instance();
    engine.StepFrames(1);
    return *handler;
  }

  // Adding a half before the cast rounds to the nearest frame: 14.9 s divides to about 298, and a
  // quotient a hair below that would otherwise be cut to 297.
  void StepSeconds(float seconds) { engine.StepFrames(static_cast<int>(seconds / kFrameSeconds + 0.5f)); }

  // The text is captured by value because the callback is kept and may run long after this call
  // has returned.
  DoOnAdWatched Record(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  void ShowAd(const std::string& caller) { AdHandler::ShowAd(Record(caller + " watched"), Record(caller + " failed")); }
};

}  // namespace

TEST_F(AdHandlerTest, InitialisesWithItsSettingsAndRetriesEvery15SecondsWhileNotInitialised) {
  ::setenv("AEROWISP_ADS_GAME_ID", "7654321", 1);
  // The start scene holds the handler, with test videos asked for in its scene data.
  auto scene = engine::SceneData::Parse(R"({"objects": [{"id": 1, "name": "Ads", "components": [
      {"type": "TavrelGames.Monetization.Ads.AdHandler", "fields": {"testMode": true}}]}]})",
                                        "start.json");
  // The game id is taken from the environment while the object is created: the variable is gone
  // before the first frame, yet the calls below still carry it.
  engine::Instantiate(engine.world(), *scene);
  ::unsetenv("AEROWISP_ADS_GAME_ID");
  ads.initializeSucceeds = false;  // no network yet
  AdHandler* handler = AdHandler::Instance();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->gameObject().name(), "Ads");
  EXPECT_EQ(handler->placementID, "rewardedVideo");

  engine.StepFrames(1);  // start: the first check at once, and the initialisation itself
  ASSERT_EQ(ads.initializeCalls.size(), 2u);
  for (const auto& call : ads.initializeCalls) {
    EXPECT_EQ(call.gameId, "7654321");
    EXPECT_TRUE(call.testMode);
  }
  // 298 frames after the start leave the count alone; 4 more reach 15.1 s and the third call. The
  // gap on both sides of 15 s keeps rounding of the summed frame times from deciding the result.
  StepSeconds(14.9f);
  EXPECT_EQ(ads.initializeCalls.size(), 2u);
  StepSeconds(0.2f);
  EXPECT_EQ(ads.initializeCalls.size(), 3u);

  ads.initializeSucceeds = true;
  StepSeconds(15);
  EXPECT_EQ(ads.initializeCalls.size(), 4u);
  EXPECT_TRUE(ads.initialized);
  StepSeconds(30);
  EXPECT_EQ(ads.initializeCalls.size(), 4u) << "an initialised service is left alone";

  ads.initialized = false;  // the service lost its initialisation
  StepSeconds(15);
  EXPECT_EQ(ads.initializeCalls.size(), 5u);
}

TEST_F(AdHandlerTest, EachResultReachesTheRightCallback) {
  Started();
  ads.ready = true;
  // The last row casts a number that none of the named rows uses; like a skip, it must reach
  // neither callback.
  const struct {
    ShowResult result;
    std::vector<std::string> heard;
  } cases[] = {
      {ShowResult::Finished, {"watched"}},
      {ShowResult::Failed, {"failed"}},
      {ShowResult::Skipped, {}},
      {static_cast<ShowResult>(7), {}},
  };
  for (const auto& c : cases) {
    heard.clear();
    engine::Analytics::ClearSentEvents();
    AdHandler::ShowAd(Record("watched"), Record("failed"));
    EXPECT_EQ(engine::Analytics::SentEvents(), std::vector<std::string>{"AdStart rewarded=True"});
    EXPECT_FALSE(AdHandler::Instance()->currentlyGettingAd) << "cleared once the show is requested";
    ASSERT_TRUE(ads.showing());
    ads.Complete(c.result);
    EXPECT_EQ(heard, c.heard) << engine::ShowResultName(c.result);
  }
  EXPECT_EQ(ads.shownPlacements, std::vector<std::string>(4, "rewardedVideo"));
}

TEST_F(AdHandlerTest, AWatchedCallbackRunsOnceAndASkipKeepsBoth) {
  Started();
  ads.ready = true;
  ShowAd("A");
  ads.Complete(ShowResult::Finished);
  AdHandler::AdFinished(ShowResult::Finished);  // a later result without a new request
  EXPECT_EQ(heard, std::vector<std::string>{"A watched"});

  heard.clear();
  ShowAd("B");
  ads.Complete(ShowResult::Skipped);
  EXPECT_TRUE(heard.empty());
  // Each callback is dropped by itself when it runs: a failure uses the failed one and leaves the
  // watched one for the next result.
  AdHandler::AdFinished(ShowResult::Failed);  // both callbacks were still stored
  AdHandler::AdFinished(ShowResult::Finished);
  EXPECT_EQ(heard, (std::vector<std::string>{"B failed", "B watched"}));
}

TEST_F(AdHandlerTest, ACallbackMayAskForTheNextVideo) {
  Started();
  ads.ready = true;
  // The inner request stores new callbacks while the outer one is still running. The handler must
  // let go of the old callback before calling it; clearing afterwards would wipe out the new one,
  // and "next watched" would not be heard.
  AdHandler::ShowAd([this] { ShowAd("next"); }, nullptr);
  ads.Complete(ShowResult::Finished);
  ASSERT_EQ(ads.shownPlacements.size(), 2u);
  ads.Complete(ShowResult::Finished);
  EXPECT_EQ(heard, std::vector<std::string>{"next watched"});
}

TEST_F(AdHandlerTest, TwoRequestsWhileWaitingShowOneVideoForTheSecondCaller) {
  Started();
  engine::Time::SetTimeScale(0);  // asked from the game-over screen
  ShowAd("first");
  StepSeconds(1);
  // Replaces the callbacks of the first request but joins its wait, which is why one video is
  // shown and the first caller hears nothing.
  ShowAd("second");
  EXPECT_TRUE(AdHandler::Instance()->currentlyGettingAd);
  EXPECT_EQ(engine::Analytics::SentEvents().size(), 2u) << "every request is counted";
  ads.ready = true;
  // Five frames are one full poll interval, so a poll falls within them wherever the wait stood.
  StepSeconds(0.25f);
  EXPECT_FALSE(AdHandler::Instance()->currentlyGettingAd);
  ASSERT_EQ(ads.shownPlacements, std::vector<std::string>{"rewardedVideo"});
  ads.Complete(ShowResult::Finished);
  StepSeconds(1);
  EXPECT_EQ(ads.shownPlacements.size(), 1u);
  EXPECT_EQ(heard, std::vector<std::string>{"second watched"});
}

TEST_F(AdHandlerTest, APlacementThatNeverGetsReadyIsAskedEveryQuarterSecondWhileTheGameRuns) {
  Started();
  auto* probe = engine.world().CreateObject("Probe")->AddComponent<FrameProbe>();
  engine::Time::SetTimeScale(0);
  ads.readyQueries.clear();
  ShowAd("A");
  EXPECT_EQ(ads.readyQueries, std::vector<std::string>{"rewardedVideo"});
  StepSeconds(10);
  // One query at once and one per quarter second: 1 + 10 / 0.25 = 41. The 200 probe frames are 10
  // / 0.05, so the wait neither follows the time scale nor blocks the frame loop.
  EXPECT_EQ(ads.readyQueries.size(), 41u);
  EXPECT_EQ(probe->frames, 200);
  EXPECT_TRUE(ads.shownPlacements.empty());
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(AdHandler::Instance()->currentlyGettingAd);
}

TEST_F(AdHandlerTest, AReadyPlacementWithoutVideoShowsNothing) {
  Started();
  ads.ready = true;
  // The placement reports ready but its content holds no video. The request then ends instead of
  // polling on, because a flag left set would make the next one join a wait that no longer exists.
  ads.videoContent = false;
  ShowAd("A");
  EXPECT_TRUE(ads.shownPlacements.empty());
  EXPECT_FALSE(AdHandler::Instance()->currentlyGettingAd) << "a later request may try again";
  ads.videoContent = true;
  ShowAd("B");
  EXPECT_EQ(ads.shownPlacements.size(), 1u);
}

TEST_F(AdHandlerTest, ARequestCutOffWithItsObjectDoesNotBlockTheNext) {
  AdHandler& handler = Started();
  ShowAd("A");
  // Deactivating the object stops the wait halfway. The reference stays valid, since the object is
  // switched off and not destroyed.
  handler.gameObject().SetActive(false);
  EXPECT_FALSE(handler.currentlyGettingAd);
  handler.gameObject().SetActive(true);
  ads.ready = true;
  ShowAd("B");
  EXPECT_EQ(ads.shownPlacements.size(), 1u);
}

TEST(AdHandlerWithoutServiceTest, WaitsQuietlyAndSaysSoOnce) {
  engine::Engine engine{Config()};
  TavrelGames::Monetization::Ads::RegisterAdsTypes(engine::TypeRegistry::Global());
  int warnings = 0;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning && line.find("No advertising service") != std::string_view::npos) ++warnings;
  });
  bool called = false;
  AdHandler::ShowAd([&] { called = true; }, [&] { called = true; });
  // 600 frames of 0.05 s are 30 s, enough for several attempts at 15 s intervals; the warning must
  // still appear once, and the request stays waiting.
  engine.StepFrames(20 * 30);  // past the first retry
  engine::Log::SetListener({});
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(called);
  EXPECT_TRUE(AdHandler::Instance()->currentlyGettingAd);
}
