#pragma once
// A short banner in the level's interface when a round of Normal mode begins
// ("Round 2"). It watches the level's rounds, so the rounds need not know it.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace TavrelGames::Aerowisp::GameMode {

class RoundBanner : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.GameMode.RoundBanner";
  static void Reflect(engine::TypeBuilder& t);
  static constexpr const char* roundTextKey = "roundBanner";  // "Round", followed by the number

  engine::Ref<engine::GameObject> banner;  // shown while the banner is up
  engine::Ref<engine::UiText> text;
  float showSeconds = 2;                   // game seconds the banner stays up

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  void Show(int32_t round);
  void Hide();

  int32_t shownRound_ = 0;  // the last round announced
  float secondsLeft_ = 0;
};

}  // namespace TavrelGames::Aerowisp::GameMode
