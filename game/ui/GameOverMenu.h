#pragma once
// The menu on the game-over overlay: freezes the level while open, shows the
// session's result (and says so when the score beats the level's best) and offers
// the main menu, a retry, or a rewarded video to continue where the player died.

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/overlays/BaseMenu.h"

namespace TavrelGames::Aerowisp::UI {

class GameOverMenu : public TavrelGames::UI::BaseMenu {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.GameOverMenu";
  static void Reflect(engine::TypeBuilder& t);
  // The name under which the open menu holds the level's time.
  static constexpr const char* kTimeHold = "game over";

  engine::Ref<engine::UiButton> mainMenuButton;
  engine::Ref<engine::UiButton> retryButton;
  engine::Ref<engine::UiButton> watchAdAndContinueButton;
  engine::Ref<engine::UiText> pointsText;
  engine::Ref<engine::UiText> wolrdpointsText;  // not written by this menu
  engine::Ref<engine::UiText> timesText;
  engine::Ref<engine::UiText> collectedCoinsText;
  engine::Ref<engine::GameObject> player;  // taken from the game handler when unset
  engine::Ref<engine::GameObject> newBest;  // shown when the score beats the level's best (optional)

  void DoOnMainMenuButtonClicked();
  void DoOnRetryButtonClicked();
  void DoOnAdButtonClicked();
  void DoOnContinueAfterSuccessAd();
  void DoOnAdFailed() {}  // the menu stays open; the player may try again or leave

 protected:
  void Initialize() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void FindPlayer();
  static bool IsNewBest();
};

}  // namespace TavrelGames::Aerowisp::UI
