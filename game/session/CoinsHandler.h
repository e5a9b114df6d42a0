#pragma once
// The level's coin counter: follows GameHandler's coin count while active.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace TavrelGames::Aerowisp::UI {

class CoinsHandler : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.CoinsHandler";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiText> textGui;

  void CoinUpdate(int64_t coins);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace TavrelGames::Aerowisp::UI
