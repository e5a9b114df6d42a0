#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelMode.h"

namespace aerowisp {

struct CommandLine {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool bot = false;                     // the bot plays; a summary line is printed at the end
  bool render = true;                   // false: headless without drawing (measurements)
  bool deviceSound = false;             // headless, yet sound goes to the audio device (SDL's disk driver captures it)
  std::optional<std::string> scene;     // start here instead of the first scene of the list
  uint64_t frames = 0;                  // stop after this many frames (0: run until closed)
  uint64_t seed = 0;
  std::optional<std::string> dataDir;   // persistent data folder
  std::optional<std::string> apiBase;   // web API base URL
  std::optional<int> mode;              // level mode by number (Arena 0, Intervall 1, Normal 2, Escape 3)
  std::optional<std::string> language;  // "english" or "german" in place of the device's language
  std::optional<std::string> screenshot;  // PNG written at frame `screenshotFrame`
  uint64_t screenshotFrame = 1;
  std::optional<std::string> record;  // replay file written at the end of the run
  std::optional<std::string> replay;  // replay file played instead of live input
  std::optional<std::string> verify;  // a level run's record played headless; prints its result
  bool showFps = false;               // the frame-time display in levels
  int width = 1280, height = 720;     // window or offscreen picture, pixels
};

// The run must repeat from its seed and input alone: answers and scene loads land at fixed frames.
inline bool IsRepeatableRun(const CommandLine& options) {
  return options.headless || options.record || options.replay || options.verify;
}

// Parses argv (without the program name); "--opt value" and "--opt=value" alike.
// Returns the error text for bad usage.
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& out);

std::string UsageText();    // for --help
std::string VersionText();  // for --version: "aerowisp 0.1.0 abc1234"

// --mode's names, by mode number.
using TavrelGames::Aerowisp::UI::kLevelModeNames;
using TavrelGames::Aerowisp::UI::LevelModeByName;

// The scene to start in: --scene, else level "1" for the bot (it plays levels, not
// the start scene's menus), else the first of the scene list ("" when it is empty).
std::string FirstScene(const CommandLine& options, const std::vector<std::string>& sceneList);

}  // namespace aerowisp
