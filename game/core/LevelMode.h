#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace TavrelGames::Aerowisp::UI {

// How a level is played; only Normal has behaviour of its own (rounds).
enum class LevelMode { Arena = 0, Intervall = 1, Normal = 2, Escape = 3 };
// By mode number, as the command line and level records name them.
inline constexpr const char* kLevelModeNames[] = {"Arena", "Intervall", "Normal", "Escape"};
// The mode number of a name, or nothing for a name no mode has.
inline std::optional<int> LevelModeByName(std::string_view name) {
  for (int m = 0; m < static_cast<int>(std::size(kLevelModeNames)); ++m)
    if (name == kLevelModeNames[m]) return m;
  return std::nullopt;
}

}  // namespace TavrelGames::Aerowisp::UI
