#pragma once
// Shows a slider's value as a level in a text widget, through a language key whose
// text holds "{level}" ("Level {level}"); kept up to date while the slider moves.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace TavrelGames::Aerowisp::UI {

class SliderLevelText : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.SliderLevelText";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiSlider> slider;
  engine::Ref<engine::UiText> text;  // on this object when unset
  static constexpr const char* shopLevelKey = "shopLevel";
  std::string key = shopLevelKey;  // language key of the text

 protected:
  void OnCreate() override;
  void OnActivate() override { Show(); }

 private:
  void Show();
  std::string format_;
};

}  // namespace TavrelGames::Aerowisp::UI
