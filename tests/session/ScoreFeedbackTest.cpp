// The multiplier text, the floating points display and the coin counter.

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"
#include "game/session/CoinsHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/MultiplierHandler.h"
#include "game/session/PointIndicator.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::UI::CoinsHandler;

namespace {

struct ScoreFeedbackTest : ::testing::Test {
  engine::Engine engine{{.fixedFrameSeconds = 1.0f / 30, .dataFolder = "/tmp/aw_score_feedback_tests",
                         .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
                         .logToFile = false}};

  engine::UiText* Label(const char* name) {
    return engine.world().CreateObject(name)->AddComponent<engine::UiText>();
  }
};

}  // namespace

TEST_F(ScoreFeedbackTest, MultiplierTextFollowsTheCurrentSceneDisplay) {
  auto* text = Label("Multiplier");
  text->gameObject().AddComponent<MultiplierHandler>()->multiplierText = engine::Ref<engine::UiText>(text);

  const std::pair<int, const char*> cases[] = {{3, "x3"}, {1, "x1"}, {12, "x12"}, {0, "x0"}};
  for (auto [multiplier, shown] : cases) {
    MultiplierHandler::SetMultiplier(multiplier);
    EXPECT_EQ(text->text, shown) << multiplier;
  }
  MultiplierHandler::ResetMultiplierUi();
  EXPECT_EQ(text->text, "");

  // A later scene's display takes over; once it is gone too, the calls change nothing.
  engine::Destroy(&text->gameObject());
  engine.StepFrames(1);
  MultiplierHandler::SetMultiplier(2);
  auto* next = Label("Multiplier 2");
  next->gameObject().AddComponent<MultiplierHandler>()->multiplierText = engine::Ref<engine::UiText>(next);
  MultiplierHandler::SetMultiplier(5);
  EXPECT_EQ(next->text, "x5");
  engine::Destroy(&next->gameObject());
  engine.StepFrames(1);
  EXPECT_FALSE(MultiplierHandler::Instance);
  MultiplierHandler::SetMultiplier(6);
}

TEST_F(ScoreFeedbackTest, PointsShowMirroredDriftAndHideOneAndAHalfSecondsAfterActivation) {
  engine::GameObject* enemy = engine.world().CreateObject("Enemy");
  enemy->SetActive(false);  // so the indicator is created only once its fields are set
  engine::GameObject* display = engine.world().CreateObject("Points", enemy);
  auto* text = display->AddComponent<engine::UiText>();
  auto* indicator = enemy->AddComponent<PointIndicator>();
  indicator->canvasPlacement = engine::Ref<engine::GameObject>(display);
  indicator->pointstext = engine::Ref<engine::UiText>(text);
  display->SetActive(false);
  enemy->SetActive(true);  // created now: the display object is taken from the placement

  engine.StepFrames(15);  // half a second of the timer gone before the points show
  indicator->ShowPoints(250, {4, 2, 0}, -1);
  EXPECT_EQ(text->text, "250");
  EXPECT_TRUE(display->activeSelf());
  EXPECT_EQ(display->transform().localScale().x, -1);
  EXPECT_NEAR(display->transform().position().x, 4, 1e-5);

  engine.StepFrames(15);  // the drift is one unit per second on each own axis, not mirrored
  EXPECT_TRUE(display->activeSelf());
  EXPECT_NEAR(display->transform().position().x, 4.5f, 0.01f);
  EXPECT_NEAR(display->transform().position().y, 2.5f, 0.01f);

  engine.StepFrames(14);  // 44 frames of 1/30 s since activation: still shown
  EXPECT_TRUE(display->activeSelf());
  engine.StepFrames(2);
  EXPECT_FALSE(display->activeSelf());
  EXPECT_EQ(indicator->timer, 0);
}

TEST_F(ScoreFeedbackTest, DeactivatingTheIndicatorHidesItsDisplayAndRestartsTheTimer) {
  engine::GameObject* enemy = engine.world().CreateObject("Enemy");
  enemy->SetActive(false);
  engine::GameObject* display = engine.world().CreateObject("Points");
  auto* indicator = enemy->AddComponent<PointIndicator>();
  indicator->canvasPlacement = engine::Ref<engine::GameObject>(display);
  enemy->SetActive(true);
  engine.StepFrames(10);
  indicator->ShowPoints(10, {}, 1);
  EXPECT_GT(indicator->timer, 0.3f);

  enemy->SetActive(false);
  EXPECT_FALSE(display->activeSelf());
  EXPECT_EQ(indicator->timer, 0);
}

TEST_F(ScoreFeedbackTest, CoinCounterListensOnlyWhileActiveAndSubscribesOncePerActivation) {
  auto* text = Label("Coins");
  auto* counter = text->gameObject().AddComponent<CoinsHandler>();
  counter->textGui = engine::Ref<engine::UiText>(text);
  EXPECT_EQ(text->text, "");  // nothing of its own until the next change

  GameHandler::AddCoin(3);
  EXPECT_EQ(text->text, "3");

  text->gameObject().SetActive(false);
  GameHandler::AddCoin(2);
  EXPECT_EQ(text->text, "3");
  EXPECT_TRUE(GameHandler::Instance()->doOnCoinUpdate.empty());

  text->gameObject().SetActive(true);
  GameHandler::AddCoin(1);
  EXPECT_EQ(text->text, "6");
  EXPECT_EQ(GameHandler::Instance()->doOnCoinUpdate.size(), 1u);
}
