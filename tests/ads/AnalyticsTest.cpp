// The analytics stand-in: one log line per event, the recent events kept in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"

namespace {

// The listener is global and captures this fixture, so TearDown has to remove it before the
// fixture is destroyed. Only Info lines are collected; a warning from elsewhere would shift the
// line-by-line comparison.
struct AdsAnalyticsTest : ::testing::Test {
  std::vector<std::string> logged;
  void SetUp() override {
    engine::Analytics::ClearSentEvents();
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Info) logged.emplace_back(line);
    });
  }
  void TearDown() override { engine::Log::SetListener({}); }
};

}  // namespace

TEST_F(AdsAnalyticsTest, EachEventIsOneLogLineAndOneSentText) {
  engine::Analytics::AdStart(true);
  engine::Analytics::AdStart(false);
  engine::Analytics::LevelQuit("12");
  engine::Analytics::TutorialStart("firstStartUp");
  engine::Analytics::TutorialComplete("firstStartUp");
  // An event without parameters ends after its quoted name, with no trailing space.
  engine::Analytics::CustomEvent("Free Coins clicked", {});
  engine::Analytics::CustomEvent("Level unlocked", {{"Level_Id", "3"}, {"Cost", "500"}});
  const std::vector<std::string> expected = {
      "AdStart rewarded=True",
      "AdStart rewarded=False",
      "LevelQuit levelName=12",
      "TutorialStart tutorialId=firstStartUp",
      "TutorialComplete tutorialId=firstStartUp",
      "CustomEvent \"Free Coins clicked\"",
      "CustomEvent \"Level unlocked\" Cost=500 Level_Id=3",  // parameters in key order
  };
  EXPECT_EQ(engine::Analytics::SentEvents(), expected);
  // Stops here on a count mismatch, because the loop indexes both lists by the same position.
  ASSERT_EQ(logged.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(logged[i], "[Analytics] " + expected[i]);
}

TEST_F(AdsAnalyticsTest, KeepsOnlyTheRecentEventsAndClears) {
  // Sends five events more than are kept, numbered from 0. The oldest five, 0 to 4, must drop out,
  // leaving 5 at the front and kKeptEvents + 4 at the back.
  for (size_t i = 0; i < engine::Analytics::kKeptEvents + 5; ++i) engine::Analytics::LevelQuit(std::to_string(i));
  const auto& sent = engine::Analytics::SentEvents();
  ASSERT_EQ(sent.size(), engine::Analytics::kKeptEvents);
  EXPECT_EQ(sent.front(), "LevelQuit levelName=5");
  EXPECT_EQ(sent.back(), "LevelQuit levelName=" + std::to_string(engine::Analytics::kKeptEvents + 4));
  engine::Analytics::ClearSentEvents();
  EXPECT_TRUE(engine::Analytics::SentEvents().empty());
  // Clearing empties the list without stopping the recording.
  engine::Analytics::AdStart(true);
  EXPECT_EQ(engine::Analytics::SentEvents(), std::vector<std::string>{"AdStart rewarded=True"});
}
