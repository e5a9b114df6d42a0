/*
 * Copies the player's progress into the panel's labels. UpdateStats reads totals and levels from
 * SavegameHandler and writes some as they are, while the health, invincibility and overheat levels
 * first become play values through InternalGameSettings. Nothing is cached here, so a change in
 * the savegame shows only after the next UpdateStats.
 */
#include "game/ui/StatsUI.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/scene/FieldCodec.h"
#include "game/core/Util.h"
#include "game/persistence/InternalGameSettings.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::UI {
namespace {

// General form, at most 7 significant digits, no trailing zeros: 5.25, 100.
std::string FormatFloat(float value, char separator) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  std::string text = buffer;
  // Whole numbers have no point and pass unchanged; with ',' as the separator 5.25 becomes 5,25.
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

// A label that is not wired is skipped, so a panel may leave out some of the lines.
void Write(const engine::Ref<engine::UiText>& label, std::string text) {
  if (engine::UiText* l = label.get()) l->text = std::move(text);
}

}  // namespace

void StatsUI::Reflect(engine::TypeBuilder& t) {
  // The quoted names are the ones data refers to, so their spelling, odd or not, has to match that
  // data.
  t.Field("characterLevelText", &StatsUI::characterLevelText)
      .Field("totalScoreText", &StatsUI::totalScoreText)
      .Field("totalKilledEnemiesText", &StatsUI::totalKilledEnemiesText)
      .Field("healthAmnountText", &StatsUI::healthAmnountText)
      .Field("shieldAmountText", &StatsUI::shieldAmountText)
      .Field("weapondamageLevelText", &StatsUI::weapondamageLevelText)
      .Field("overheatAmountText", &StatsUI::overheatAmountText)
      .Field("unlimitedShootingTimeText", &StatsUI::unlimitedShootingTimeText)
      .Operation("UpdateStats", &StatsUI::UpdateStats);
}

void StatsUI::UpdateStats() {
  using Data::InternalGameSettings;
  using Data::SavegameHandler;
  const char separator = Utilities::Util::DecimalSeparator();
  Write(characterLevelText, std::to_string(SavegameHandler::GetCurrentPlayerLevel()));
  Write(totalScoreText, std::to_string(SavegameHandler::GetTotalScore()));
  Write(totalKilledEnemiesText, std::to_string(SavegameHandler::GetKilledEnemiesAmount()));
  Write(healthAmnountText,
        std::to_string(InternalGameSettings::GetHealthValueForLevel(SavegameHandler::GetCurrentHealthLevel())));
  Write(shieldAmountText,
        FormatFloat(InternalGameSettings::GetInvincibilityTimeForLevel(SavegameHandler::GetCurrentInvincibilityLevel()), separator));
  Write(weapondamageLevelText, std::to_string(SavegameHandler::GetCurrentDamageLevel()));
  Write(overheatAmountText,
        FormatFloat(InternalGameSettings::GetShootValueForLevel(SavegameHandler::GetCurrentOverheatLevel()), separator));
  // Uses the overheat level too: one skill feeds both this line and the one above.
  Write(unlimitedShootingTimeText,
        FormatFloat(InternalGameSettings::GetUnlimitedShootingTmeForLevel(SavegameHandler::GetCurrentOverheatLevel()), separator));
}

}  // namespace TavrelGames::Aerowisp::UI
