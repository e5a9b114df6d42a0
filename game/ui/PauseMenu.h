#pragma once
// The pause menu of a running level: while open, scaled time and every sound
// stand still; it resumes, tries the level again (the run's result kept, as after
// a game over), or quits the level to the main menu. The tutorial's copy offers
// to skip the tutorial in place of the way to the main menu.

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "game/overlays/BaseMenu.h"

namespace TavrelGames::Aerowisp::UI {

class PauseMenu : public TavrelGames::UI::BaseMenu {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.PauseMenu";
  static void Reflect(engine::TypeBuilder& t);
  // The name under which the open menu holds the level's time.
  static constexpr const char* kTimeHold = "pause menu";

  engine::Ref<engine::UiButton> closeButton;     // resumes
  engine::Ref<engine::UiButton> mainMenuButton;  // quits the level
  engine::Ref<engine::UiButton> retryButton;     // starts the level again
  engine::Ref<engine::UiButton> skipTutorialButton;
  bool offersTutorialSkip = false;  // set by the tutorial's scene: skip shown, main menu hidden

  void QuitToMainMenu();
  void TryAgain();
  // Marks the tutorial done in the savegame and goes to the main menu; the run earns nothing.
  void SkipTutorial();

 protected:
  void Initialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace TavrelGames::Aerowisp::UI
