/*
 * Fills in the session's result when the overlay opens and turns three buttons into calls on the
 * game handler. Initialize wires the buttons, OnActivate takes a named hold on time and writes the
 * texts, and OnDeactivate gives that hold back. Two buttons leave through the handler with the
 * result uploaded; the third shows an ad and, on success, brings the player back and closes the
 * menu.
 */
#include "game/ui/GameOverMenu.h"

#include <string>

#include "engine/scene/FieldCodec.h"
#include "engine/time/Time.h"
#include "game/ads/AdHandler.h"
#include "game/core/Util.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::UI {

using Data::GameHandler;
using TavrelGames::UI::UiHandler;

void GameOverMenu::Reflect(engine::TypeBuilder& t) {
  BaseMenu::Reflect(t);
  t.Field("mainMenuButton", &GameOverMenu::mainMenuButton)
      .Field("retryButton", &GameOverMenu::retryButton)
      .Field("watchAdAndContinueButton", &GameOverMenu::watchAdAndContinueButton)
      .Field("pointsText", &GameOverMenu::pointsText)
      .Field("wolrdpointsText", &GameOverMenu::wolrdpointsText)
      .Field("timesText", &GameOverMenu::timesText)
      .Field("collectedCoinsText", &GameOverMenu::collectedCoinsText)
      .Field("player", &GameOverMenu::player)
      .Field("newBest", &GameOverMenu::newBest);
}

void GameOverMenu::Initialize() {
  if (auto* button = mainMenuButton.get()) button->onClick.AddListener([this] { DoOnMainMenuButtonClicked(); });
  if (auto* button = retryButton.get()) button->onClick.AddListener([this] { DoOnRetryButtonClicked(); });
  if (auto* button = watchAdAndContinueButton.get()) button->onClick.AddListener([this] { DoOnAdButtonClicked(); });
}

void GameOverMenu::OnActivate() {
  engine::Time::Hold(kTimeHold);
  if (auto* text = pointsText.get()) text->text = std::to_string(GameHandler::GetScore());
  if (auto* text = timesText.get()) text->text = Utilities::Util::CutFloatAfterPeriod(GameHandler::GetEndTime(), 2);
  if (auto* text = collectedCoinsText.get()) text->text = std::to_string(GameHandler::GetCollectedCoins());
  // Written on every opening, true or false, so that a marker from an earlier opening cannot
  // linger.
  if (engine::GameObject* shown = newBest.get()) shown->SetActive(IsNewBest());
  FindPlayer();
}

// The savegame keeps the level's best until the result is saved on leaving, so it
// is the best from before this session.
bool GameOverMenu::IsNewBest() {
  const int64_t score = GameHandler::GetScore();
  // A score of 0 is no best, even on a level without one. With a best of 120, a score of 120 is
  // not new and 121 is. selectedLevel must hold a level here.
  return score > 0 && score > Data::SavegameHandler::GetHighscore(*GameHandler::selectedLevel);
}

// A chosen time scale of 0.5 is kept as it is; only 0 or less becomes 1.
void GameOverMenu::OnDeactivate() {
  engine::Time::Release(kTimeHold);
  // Opened over a level the game itself had stopped, it still must not leave the level frozen.
  if (engine::Time::ChosenTimeScale() <= 0) engine::Time::SetTimeScale(1);
}

void GameOverMenu::FindPlayer() {
  // Runs on opening and again after the ad, so a reference that is empty by then gets another
  // chance to be filled.
  if (!player) player = GameHandler::PlayerObject;
}

void GameOverMenu::DoOnMainMenuButtonClicked() {
  UiHandler::ClickedButton();
  GameHandler::UploadResultAndLoadMainMenu();
}

void GameOverMenu::DoOnRetryButtonClicked() {
  UiHandler::ClickedButton();
  GameHandler::UploadResultAndReloadLevel();
}

void GameOverMenu::DoOnAdButtonClicked() {
  UiHandler::ClickedButton();
  // The video may end after this menu's scene is gone.
  engine::Ref<GameOverMenu> self(this);
  Monetization::Ads::AdHandler::ShowAd(
      [self] {
        if (GameOverMenu* menu = self.get()) menu->DoOnContinueAfterSuccessAd();
      },
      [self] {
        if (GameOverMenu* menu = self.get()) menu->DoOnAdFailed();
      });
}

void GameOverMenu::DoOnContinueAfterSuccessAd() {
  FindPlayer();
  // The player returns before Close, so while the menu is open this happens with time still held;
  // the hold ends in OnDeactivate.
  if (engine::GameObject* playerObject = player.get()) playerObject->SetActive(true);
  GameHandler::StartTimeCounter();
  Close();
}

}  // namespace TavrelGames::Aerowisp::UI
