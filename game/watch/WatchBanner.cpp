/*
 * Fills the banner with the record holder and score, and ties its back button to the caller's
 * callback.
 */
#include "game/watch/WatchBanner.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "game/localization/Manager.h"

namespace TavrelGames::Aerowisp::Watch {

void WatchBanner::Reflect(engine::TypeBuilder& t) {
  t.Field("recordText", &WatchBanner::recordText).Field("backButton", &WatchBanner::backButton);
}

void WatchBanner::Show(const std::string& holder, std::int64_t score, std::function<void()> onBack) {
  if (engine::UiText* text = recordText.get())
    text->text = Localization::Manager::GetLocalizedValue(recordTextKey) + " " + holder + ", " +
                 std::to_string(score);
  if (engine::UiButton* button = backButton.get()) {
    // Cleared first, so showing the banner again does not leave an earlier callback running beside
    // the new one.
    button->onClick.RemoveAllListeners();
    // The listener owns the callback, which therefore outlives this call; an empty one is skipped.
    button->onClick.AddListener([back = std::move(onBack)] {
      if (back) back();
    });
  }
}

}  // namespace TavrelGames::Aerowisp::Watch
