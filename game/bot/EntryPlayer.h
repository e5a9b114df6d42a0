#pragma once
// The weakest player who has a character level: one who bought the cheapest next
// upgrade of the button shop each time (the most levels for the fewest coins). Bots
// and measurements play a level at the character level that unlocks it this way.

#include <cstdint>

namespace TavrelGames::Aerowisp::Bot {

// Sets the savegame's four skill levels (from 1 each) for `characterLevel` cheapest
// purchases; returns the coins they cost.
int64_t BuyCheapestUpgrades(int32_t characterLevel);

}  // namespace TavrelGames::Aerowisp::Bot
