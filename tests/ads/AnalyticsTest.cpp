// The analytics stand-in: one log line per event, the recent events kept in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"

namespace analytics = engine::analytics;

namespace {

struct AdsAnalyticsTest : ::testing::Test {
  std::vector<std::string> logged;
  void SetUp() override {
    analytics::ClearSentEvents();
    // The listener captures the fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
      // Keeps information lines alone, so a warning or error from elsewhere cannot upset the
      // comparison by index.
      if (level == engine::LogLevel::Info) logged.emplace_back(line);
    });
  }
  void TearDown() override { engine::Log::SetListener({}); }
};

}  // namespace

TEST_F(AdsAnalyticsTest, EachEventIsOneLogLineAndOneSentText) {
  analytics::AdStart(true);
  analytics::AdStart(false);
  analytics::LevelQuit("12");
  analytics::TutorialStart("firstStartUp");
  analytics::TutorialComplete("firstStartUp");
  analytics::CustomEvent("Free Coins clicked", {});
  // Passes Level_Id before Cost, while the expected text has Cost first; this shows that the
  // output does not follow the order of the call.
  analytics::CustomEvent("Level unlocked", {{"Level_Id", "3"}, {"Cost", "500"}});
  const std::vector<std::string> expected = {
      "AdStart rewarded=True",
      "AdStart rewarded=False",
      "LevelQuit levelName=12",
      "TutorialStart tutorialId=firstStartUp",
      "TutorialComplete tutorialId=firstStartUp",
      "CustomEvent \"Free Coins clicked\"",
      "CustomEvent \"Level unlocked\" Cost=500 Level_Id=3",  // parameters in key order
  };
  EXPECT_EQ(analytics::SentEvents(), expected);
  // Stops the test on a size mismatch, because the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(logged.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(logged[i], "[Analytics] " + expected[i]);
}

TEST_F(AdsAnalyticsTest, KeepsOnlyTheRecentEventsAndClears) {
  // Five events more than the limit, numbered from 0, push out 0 to 4. The oldest one left is 5
  // and the newest is the limit plus 4.
  for (size_t i = 0; i < analytics::kKeptEvents + 5; ++i) analytics::LevelQuit(std::to_string(i));
  const auto& sent = analytics::SentEvents();
  ASSERT_EQ(sent.size(), analytics::kKeptEvents);
  EXPECT_EQ(sent.front(), "LevelQuit levelName=5");
  EXPECT_EQ(sent.back(), "LevelQuit levelName=" + std::to_string(analytics::kKeptEvents + 4));
  analytics::ClearSentEvents();
  EXPECT_TRUE(analytics::SentEvents().empty());
  // Recording has to go on after a clear, with the new event first in the list.
  analytics::AdStart(true);
  EXPECT_EQ(analytics::SentEvents(), std::vector<std::string>{"AdStart rewarded=True"});
}
