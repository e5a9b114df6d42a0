/*
 * Searches the main menu's scene data for level buttons at any depth, turns each into a
 * CampaignLevel and sorts them by level number. PrepareEntrant then applies one such entry to the
 * session and the savegame.
 */
#include "game/bot/CampaignLevels.h"

#include <algorithm>

#include "engine/data/DataJson.h"
#include "game/bot/EntryPlayer.h"
#include "game/session/GameHandler.h"
#include "game/ui/menu/LevelButton.h"

namespace TavrelGames::Aerowisp::Bot {
namespace {

// Appends in document order. A button's own children are searched too, and plain values end the
// recursion.
void CollectButtons(const nlohmann::json& node, std::vector<CampaignLevel>& into) {
  if (node.is_object()) {
    if (node.value("type", "") == UI::LevelButton::TypeName) {
      const nlohmann::json fields = node.value("fields", nlohmann::json::object());
      CampaignLevel level;
      level.level = fields.value("levelToLoad", 0);
      level.mode = static_cast<UI::LevelMode>(fields.value("mode", 0));
      level.difficulty = fields.value("levelDifficullty", 1);
      // Without this flag entryCharacterLevel stays 0, even if the button carries a
      // characterLevelToUnlock.
      if (fields.value("unlockViaCharacterLevel", false))
        level.entryCharacterLevel = fields.value("characterLevelToUnlock", 1);
      into.push_back(level);
    }
    for (const auto& [key, value] : node.items()) CollectButtons(value, into);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectButtons(value, into);
  }
}

}  // namespace

std::vector<CampaignLevel> ReadCampaignLevels() {
  const engine::DataResource menu = engine::ReadDataResource("Scenes/MainMenu");
  std::vector<CampaignLevel> levels;
  CollectButtons(engine::ParseDataJson(menu.text, menu.file.string()), levels);
  std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
  return levels;
}

void PrepareEntrant(const CampaignLevel& level) {
  Data::GameHandler::SetLevelMode(level.mode);
  *Data::GameHandler::selectedLevelDifficulty = level.difficulty;
  // Also needed for level 0: it buys nothing then, but sets all four skills back to level 1.
  BuyCheapestUpgrades(level.entryCharacterLevel);
}

}  // namespace TavrelGames::Aerowisp::Bot
