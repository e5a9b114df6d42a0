#pragma once

namespace TavrelGames::Aerowisp::UI {

// How a level is played; only Normal has behaviour of its own (rounds).
enum class LevelMode { Arena = 0, Intervall = 1, Normal = 2, Escape = 3 };
// By mode number, as the command line and level records name them.
inline constexpr const char* kLevelModeNames[] = {"Arena", "Intervall", "Normal", "Escape"};

}  // namespace TavrelGames::Aerowisp::UI
