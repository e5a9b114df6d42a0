#pragma once
// Shows the savegame's coin balance on the text widget of its object each time
// it becomes active (the plain main menu's coin counter).

#include "engine/scene/Component.h"

namespace TavrelGames::Aerowisp::UI {

class CoinBalanceText : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.CoinBalanceText";

 protected:
  void OnActivate() override;
};

}  // namespace TavrelGames::Aerowisp::UI
