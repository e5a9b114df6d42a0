// The local advertising stand-in: readiness after its delay, a video that counts
// down on unscaled time while the game's time is frozen, closing it early, its
// overlay above the game's interface, the offline and failing modes and their
// environment setting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/ads/AdsModule.h"
#include "engine/ads/LocalAdService.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/time/Time.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

constexpr float kFrameSeconds = 0.05f;
constexpr const char* kPlacement = "rewardedVideo";

struct AdLocalServiceTest : ::testing::Test {
  engine::Engine engine{{.fixedFrameSeconds = kFrameSeconds,
                         .dataFolder = aw_test::ProcessTempFolder("aw_ads_tests"),
                         .resourceFolder = AW_ASSET_DIR,
                         .logToFile = false}};
  // Both modules are references into the engine, so the engine has to be declared, and therefore
  // built, before them.
  engine::RenderModule& render = engine.AddModule<engine::RenderModule>();  // offscreen: the overlay is drawn
  engine::UiModule& ui = engine.AddModule<engine::UiModule>();
  std::vector<ShowResult> results;

  LocalAdService& Install(LocalAdSettings settings) {
    auto service = std::make_unique<LocalAdService>(settings);
    auto& local = *service;
    engine.AddModule<AdsModule>(std::move(service));
    return local;
  }
  void StepSeconds(float seconds) { engine.StepFrames(static_cast<int>(seconds / kFrameSeconds + 0.5f)); }
  void Show(LocalAdService& ads) {
    // Results are appended rather than overwritten, so a test can also see a result that came
    // twice or in the wrong order.
    ads.Show(ads.GetPlacementContent(kPlacement), [this](ShowResult r) { results.push_back(r); });
  }
  // Initialised and past the delay, with the game's time frozen as the game-over screen does.
  LocalAdService& ReadyService(LocalAdSettings settings = {.readySeconds = 1, .videoSeconds = 3}) {
    // Initialize starts the delay, so it has to come before the steps. The time scale stays 0 for
    // the caller; a test that needs running time sets it back itself.
    LocalAdService& ads = Install(settings);
    engine::Time::SetTimeScale(0);
    ads.Initialize("0000000", false);
    StepSeconds(settings.readySeconds);
    return ads;
  }
  engine::Vec2 CentreOf(const engine::UiRect& widget) const {
    const engine::CanvasRect r = widget.Rect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  engine::UiText* Countdown(const LocalAdService& ads) const {
    return ads.overlay()->FindChild("Countdown")->GetComponent<engine::UiText>();
  }
};

}  // namespace

TEST_F(AdLocalServiceTest, APlacementIsReadyOnlyAfterItsDelayOfUnscaledTime) {
  LocalAdService& ads = Install({.readySeconds = 2});
  engine::Time::SetTimeScale(0);
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsReady(kPlacement));
  // The second argument asks for test videos, which shows later in the caption: "Test
  // advertisement" here, plain "Advertisement" for a service initialised with false.
  ads.Initialize("0000000", true);
  EXPECT_TRUE(ads.IsInitialized());
  // 1.9 s are 38 frames and the next 0.15 s are 3 more, 2.05 s in all. Stopping a little before
  // and after the 2 s delay keeps rounding of summed frame times out of the result.
  StepSeconds(1.9f);
  EXPECT_FALSE(ads.IsReady(kPlacement));
  EXPECT_FALSE(ads.GetPlacementContent(kPlacement).showableVideo);
  StepSeconds(0.15f);
  EXPECT_TRUE(ads.IsReady(kPlacement));
  const PlacementContent content = ads.GetPlacementContent(kPlacement);
  EXPECT_EQ(content.placementId, kPlacement);
  EXPECT_TRUE(content.showableVideo);
  EXPECT_FALSE(ads.IsReady("")) << "a placement needs a name";
  Show(ads);
  ASSERT_NE(ads.overlay(), nullptr);
  EXPECT_EQ(ads.overlay()->FindChild("Caption")->GetComponent<engine::UiText>()->text, "Test advertisement");
}

TEST_F(AdLocalServiceTest, AVideoCountsDownOnUnscaledTimeAndFinishes) {
  LocalAdService& ads = ReadyService();
  // Taken before the video, to prove later that ending it removes the overlay with its children.
  const size_t objectsBefore = engine.world().ObjectCount();
  Show(ads);
  ASSERT_NE(ads.overlay(), nullptr);
  auto* layer = ads.overlay()->GetComponent<engine::DisplayLayer>();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(engine::DisplayLayer::Sorted().back(), layer) << "on top of every display layer";
  EXPECT_EQ(ads.overlay()->FindChild("Caption")->GetComponent<engine::UiText>()->text, "Advertisement");
  EXPECT_EQ(Countdown(ads)->text, "Reward in 3 s");
  EXPECT_FALSE(ads.IsReady(kPlacement)) << "one video at a time";

  StepSeconds(1);
  EXPECT_EQ(Countdown(ads)->text, "Reward in 2 s");
  // The overlay has to outlive the scene objects; otherwise the video would vanish during a load
  // and its caller would get no result.
  engine.world().DestroySceneObjects();  // a scene load while it shows
  // Brings the video to 2.9 of its 3 seconds. The countdown rounds up, so the last 0.1 s still
  // reads 1 and not 0.
  StepSeconds(1.9f);
  ASSERT_NE(ads.overlay(), nullptr);
  EXPECT_EQ(Countdown(ads)->text, "Reward in 1 s");
  EXPECT_TRUE(results.empty());

  StepSeconds(0.15f);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
  EXPECT_EQ(ads.overlay(), nullptr);
  EXPECT_EQ(engine.world().ObjectCount(), objectsBefore) << "the overlay's objects are gone";
  EXPECT_TRUE(engine::DisplayLayer::Sorted().empty());
  EXPECT_EQ(engine::Time::TimeScale(), 0) << "the game's time is the game's business";

  EXPECT_FALSE(ads.IsReady(kPlacement)) << "the next video is loading";
  // Ending a video starts the readiness delay of 1 s anew; 21 frames take it just past that.
  StepSeconds(1.05f);
  EXPECT_TRUE(ads.IsReady(kPlacement));
  StepSeconds(5);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdLocalServiceTest, ClosingEarlyIsASkipAndNoClickReachesTheGameBelow) {
  // The game's own interface, a full-screen button under the advertisement.
  engine::GameObject* gameUi = engine.world().CreateObject("GameOverUi");
  gameUi->AddComponent<engine::DisplayLayer>()->sortOrder = 210;
  auto* gameButton = engine.world().CreateObject("Retry", gameUi)->AddComponent<engine::UiButton>();
  // Anchors at opposite corners with no size difference stretch the button over the whole canvas,
  // so a click let through by the overlay would hit it wherever it lands.
  gameButton->anchorMin = {0, 0};
  gameButton->anchorMax = {1, 1};
  gameButton->sizeDelta = {0, 0};
  int gameClicks = 0;
  gameButton->onClick.AddListener([&] { ++gameClicks; });

  LocalAdService& ads = ReadyService();
  Show(ads);
  ASSERT_NE(ads.overlay(), nullptr);
  const engine::Vec2 middle = CentreOf(*gameButton);
  ui.PointerDown(middle);
  ui.PointerUp(middle);
  EXPECT_EQ(gameClicks, 0);
  engine.StepFrames(1);
  auto* close = ads.overlay()->FindChild("Close")->GetComponent<engine::UiButton>();
  // Makes sure the press below lands on the close button and not on some other widget of the
  // overlay.
  EXPECT_EQ(ui.HitTest(CentreOf(*close)), close);
  ui.PointerDown(CentreOf(*close));
  ui.PointerUp(CentreOf(*close));
  EXPECT_TRUE(results.empty()) << "reported at the start of a frame";
  engine.StepFrames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_EQ(ads.overlay(), nullptr);
  EXPECT_EQ(engine::DisplayLayer::Sorted(), std::vector<engine::DisplayLayer*>{gameUi->GetComponent<engine::DisplayLayer>()});
  // Runs past the full 3 s of the video, to see that a closed one doesn't also report Finished.
  StepSeconds(5);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdLocalServiceTest, AVideoHoldsTheGamesTimeUntilItsResultIsHandedOut) {
  LocalAdService& ads = ReadyService();
  engine::Time::SetTimeScale(1);  // the main menu's free-coins offer: nothing else holds the game
  Show(ads);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(engine::Time::IsHeldFor(AdService::kVideoHold));
  Show(ads);  // refused while the first plays
  engine.StepFrames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_EQ(engine::Time::TimeScale(), 0) << "the refused show does not end the playing video's hold";
  // Together with the single frame above this makes 3.05 s of video, so it ends here with the
  // second result and gives the time scale back its former value of 1.
  StepSeconds(3);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished}));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(AdLocalServiceTest, OfflineNothingIsEverReady) {
  LocalAdService& ads = Install({.mode = LocalAdMode::Offline});
  // Repeats what a retrying caller does, so that neither a further attempt nor the time between
  // them turns the service on.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ads.Initialize("0000000", false);
    StepSeconds(15);
  }
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsReady(kPlacement));
  EXPECT_FALSE(ads.GetPlacementContent(kPlacement).showableVideo);
}

TEST_F(AdLocalServiceTest, AShowThatCannotPlayFailsAtTheNextFrame) {
  const struct {
    const char* what;
    LocalAdMode mode;
    float waitSeconds;
  } cases[] = {{"failing service", LocalAdMode::Fail, 1.05f}, {"nothing ready yet", LocalAdMode::Online, 0}};
  for (const auto& c : cases) {
    results.clear();
    LocalAdService& ads = Install({.mode = c.mode, .readySeconds = 1});
    ads.Initialize("0000000", false);
    StepSeconds(c.waitSeconds);
    // The rows fail for different reasons: in Fail mode the placement becomes ready and the video
    // still can't play, while the Online row asks before its 1 s delay is over.
    EXPECT_EQ(ads.IsReady(kPlacement), c.mode == LocalAdMode::Fail) << c.what;
    // The content is written by hand as showable, because the service would report no showable
    // video before it is ready; the refusal then has to come from Show itself.
    ads.Show({.placementId = kPlacement, .showableVideo = true}, [this](ShowResult r) { results.push_back(r); });
    EXPECT_EQ(ads.overlay(), nullptr) << c.what;
    EXPECT_TRUE(results.empty()) << c.what << ": never from inside Show";
    engine.StepFrames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed}) << c.what;
  }
}

TEST(AdLocalSettingsTest, TheModeComesFromTheEnvironment) {
  // A value that names no mode, such as "sometimes", falls back to Online and logs a warning
  // instead of failing.
  const struct {
    const char* value;  // nullptr: not set
    LocalAdMode mode;
    bool warned;
  } cases[] = {{nullptr, LocalAdMode::Online, false},  {"", LocalAdMode::Online, false},
               {"online", LocalAdMode::Online, false}, {"offline", LocalAdMode::Offline, false},
               {"fail", LocalAdMode::Fail, false},     {"sometimes", LocalAdMode::Online, true}};
  for (const auto& c : cases) {
    if (c.value)
      ::setenv("AEROWISP_ADS_MODE", c.value, 1);
    else
      ::unsetenv("AEROWISP_ADS_MODE");
    bool warned = false;
    // The listener refers to this pass's flag and is removed before the pass ends. Or-ing keeps a
    // warning noted even when lines of other levels follow.
    engine::Log::SetListener([&](engine::LogLevel level, std::string_view) { warned |= level == engine::LogLevel::Warning; });
    const LocalAdSettings settings = LocalAdSettings::FromEnvironment();
    engine::Log::SetListener({});
    const std::string what = c.value ? c.value : "(unset)";
    EXPECT_EQ(settings.mode, c.mode) << what;
    EXPECT_EQ(warned, c.warned) << what;
    // The environment chooses the mode and leaves the delay at its default.
    EXPECT_EQ(settings.readySeconds, LocalAdSettings{}.readySeconds) << what;
  }
  ::unsetenv("AEROWISP_ADS_MODE");
}
