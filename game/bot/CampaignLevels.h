#pragma once
// The campaign as the main menu offers it, read from its level buttons: which scene
// each level is, its mode and difficulty, and the lowest character level a player can
// have when it opens (its character-level condition; 0 for coins, kills or score,
// which a player may meet without any upgrade). Measurements and tests play each
// level as that player.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/LevelMode.h"

namespace TavrelGames::Aerowisp::Bot {

struct CampaignLevel {
  int32_t level = 0;  // also the scene's name
  UI::LevelMode mode = UI::LevelMode::Arena;
  int32_t difficulty = 1;
  int32_t entryCharacterLevel = 0;
};

// From the packaged scene "MainMenu", in level order. Throws DataError when it is unreadable.
std::vector<CampaignLevel> ReadCampaignLevels();

// Sets the session and the savegame for playing `level` as its weakest entrant:
// mode, difficulty and the upgrades of BuyCheapestUpgrades(entryCharacterLevel).
void PrepareEntrant(const CampaignLevel& level);

}  // namespace TavrelGames::Aerowisp::Bot
