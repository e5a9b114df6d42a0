/*
 * Fills a localized format with the slider's value. OnCreate looks the format up once and
 * subscribes to the slider; Show then writes the text on activation and on slider changes.
 */
#include "game/ui/shop/SliderLevelText.h"

#include "engine/scene/FieldCodec.h"
#include "game/localization/Manager.h"

namespace TavrelGames::Aerowisp::UI {

void SliderLevelText::Reflect(engine::TypeBuilder& t) {
  t.Field("slider", &SliderLevelText::slider).Field("text", &SliderLevelText::text).Field("key", &SliderLevelText::key);
}

void SliderLevelText::OnCreate() {
  if (!text) text = GetComponent<engine::UiText>();
  format_ = Localization::Manager::GetLocalizedValue(key);
  if (engine::UiSlider* s = slider.get()) {
    engine::Ref<SliderLevelText> self(this);
    // Holds a Ref instead of this, so the label is checked before use. A disabled label skips the
    // change and catches up in OnActivate.
    s->onValueChanged.AddListener([self](float) {
      if (SliderLevelText* label = self.get(); label && label->isActiveAndEnabled()) label->Show();
    });
  }
}

void SliderLevelText::Show() {
  engine::UiText* label = text.get();
  engine::UiSlider* s = slider.get();
  if (!label || !s) return;
  std::string shown = format_;
  const std::string level = std::to_string(static_cast<int>(s->value()));
  // Replaces the first "{level}", 7 characters long; a slider value of 3.9 shows as 3.
  if (const size_t at = shown.find("{level}"); at != std::string::npos) shown.replace(at, 7, level);
  label->text = shown;
}

}  // namespace TavrelGames::Aerowisp::UI
