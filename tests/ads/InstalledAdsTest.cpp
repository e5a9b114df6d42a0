// The program's own set-up, headless and without drawing: the stand-in is
// installed, and a video asked for from a frozen game plays to the end.

#include <gtest/gtest.h>

#include <cstdlib>

#include "HeadlessGame.h"
#include "TestFolder.h"
#include "engine/ads/AdsModule.h"
#include "engine/ads/LocalAdService.h"
#include "engine/app/Engine.h"
#include "engine/time/Time.h"
#include "game/ads/AdHandler.h"

using TavrelGames::Monetization::Ads::AdHandler;

TEST(AdsInstalledTest, TheStandInPlaysAVideoHeadless) {
  ::unsetenv("AEROWISP_ADS_MODE");
  engine::Engine engine({.fixedFrameSeconds = 1.0f / 30,
                         .dataFolder = aw_test::ProcessTempFolder("aw_ads_installed"),
                         .resourceFolder = AW_ASSET_DIR,
                         .logToFile = false});
  aw_test::InstallHeadlessGame(engine);
  auto* ads = dynamic_cast<engine::LocalAdService*>(engine::AdsModule::CurrentService());
  ASSERT_NE(ads, nullptr);
  const engine::LocalAdSettings settings = ads->settings();

  int watched = 0, failed = 0;
  AdHandler::ShowAd([&] { ++watched; }, [&] { ++failed; });
  engine::Time::SetTimeScale(0);
  // The extra half second covers the handler's quarter-second poll interval, since the video
  // starts at the first poll after the placement turns ready.
  engine.StepFrames(static_cast<int>((settings.readySeconds + 0.5f) * 30));
  ASSERT_NE(ads->overlay(), nullptr) << "shown once ready, while the game's time stands still";
  // The video may already have been running for part of the steps above; the half second is margin
  // for its end.
  engine.StepFrames(static_cast<int>((settings.videoSeconds + 0.5f) * 30));
  EXPECT_EQ(ads->overlay(), nullptr);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(failed, 0);
}
