/*
 * Polls the language table from a routine started at each activation, then writes the value to
 * whichever widget OnStart found, the text widget taking precedence over the button.
 */
#include "game/localization/LocalizedTMProText.h"

#include "engine/scene/FieldCodec.h"
#include "game/localization/Manager.h"

namespace TavrelGames::Localization {

void LocalizedTMProText::Reflect(engine::TypeBuilder& t) { t.Field("key", &LocalizedTMProText::key); }

void LocalizedTMProText::OnStart() {
  text = engine::Ref<engine::UiText>(GetComponent<engine::UiText>());
  if (!text) button = engine::Ref<engine::UiButton>(GetComponent<engine::UiButton>());
}

engine::Routine LocalizedTMProText::GetValue() {
  while (!textfound) {
    textfound = Manager::HasText(key);
    // The wait follows the check, so the first successful lookup still writes one frame later.
    co_await engine::NextFrame();
  }
  if (engine::UiText* widget = text.get()) {
    widget->text = Manager::GetLocalizedValue(key);
  } else if (engine::UiButton* caption = button.get()) {
    caption->label = Manager::GetLocalizedValue(key);
  }
}

}  // namespace TavrelGames::Localization
