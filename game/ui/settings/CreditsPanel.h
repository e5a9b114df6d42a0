#pragma once
// The credits page of the settings panel: opened by the settings' credits button
// through the layout, closed by its own button.

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "game/overlays/BaseMenu.h"

namespace TavrelGames::Aerowisp::UI {

class CreditsPanel : public TavrelGames::UI::BaseMenu {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.CreditsPanel";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiButton> closeButton;

 protected:
  void Initialize() override;
};

}  // namespace TavrelGames::Aerowisp::UI
