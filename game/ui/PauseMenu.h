#pragma once
// The pause menu of a running level: while open, scaled time and every sound
// stand still; it resumes, or quits the level to the main menu.

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "game/ui/BaseMenu.h"

namespace TavrelGames::Aerowisp::UI {

class PauseMenu : public TavrelGames::UI::BaseMenu {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.PauseMenu";
  static void Reflect(engine::TypeBuilder& t);
  // The name under which the open menu holds the level's time.
  static constexpr const char* kTimeHold = "pause menu";

  engine::Ref<engine::UiButton> closeButton;     // resumes
  engine::Ref<engine::UiButton> mainMenuButton;  // quits the level

  void QuitToMainMenu();

 protected:
  void Initialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace TavrelGames::Aerowisp::UI
