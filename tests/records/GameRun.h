/*
 * Runs the game binary through the shell and turns what it leaves behind into values a test can
 * compare. RunGame sends the child's two streams to out.txt and err.txt in the caller's folder and
 * reads them back into an Outcome, from which ParseLine takes the verify line. The folder must
 * exist before the run, and a second run in it overwrites both files.
 */
#pragma once
// The game program run as a child for the record tests: its exit code, output and
// time, the line --verify prints, and a registered player's savegame to start from.

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "game/persistence/ByteConversions.h"
#include "game/persistence/Savegame.h"

namespace aw_records_test {

namespace fs = std::filesystem;

constexpr const char* kBotRun = "--headless --no-render --bot";

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
  double seconds = 0;
};

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline Outcome RunGame(const std::string& arguments, const fs::path& folder) {
  // The fixed paths are quoted here, but the arguments are pasted in as they are, so callers quote
  // their own paths. A run that takes longer than 300 seconds is ended by timeout, which then
  // exits with 124.
  const std::string command = "AEROWISP_ASSET_DIR='" + std::string(AW_ASSET_DIR) + "' timeout 300 '" + AW_GAME_BINARY +
                              "' " + arguments + " >'" + (folder / "out.txt").string() + "' 2>'" +
                              (folder / "err.txt").string() + "'";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(folder / "out.txt"), ReadText(folder / "err.txt"),
          seconds};
}

// "level 1, mode Arena, score 1234, checksum 0123456789abcdef, frames 900"
struct VerifyLine {
  std::string level, mode;
  long long score = -1;
  std::string checksum;
  unsigned long long frames = 0;
};

inline std::optional<VerifyLine> ParseLine(const std::string& out) {
  // The whole output has to match, so one extra line before or after it gives nullopt.
  static const std::regex line(R"(^level (\d+), mode (\w+), score (\d+), checksum ([0-9a-f]{16}), frames (\d+)\n$)");
  std::smatch m;
  if (!std::regex_match(out, m, line)) return std::nullopt;
  return VerifyLine{m[1], m[2], std::stoll(m[3]), m[4], std::stoull(m[5])};
}

inline long long QueryNumber(const std::string& target, const std::string& name) {
  std::smatch m;
  // The leading ? or & anchors the name: asking for "id" in "?userid=7" gives -1, not 7.
  if (!std::regex_search(target, m, std::regex("[?&]" + name + "=(\\d+)"))) return -1;
  return std::stoll(m[1]);
}

// A registered player's savegame; a high health level keeps the bot alive for long.
inline void WritePlayerSavegame(const fs::path& data, int userId, int healthLevel) {
  // Opening a file for writing creates no folders, so they are made first.
  fs::create_directories(data / "aer");
  TavrelGames::Aerowisp::Data::Savegame savegame;
  savegame.SetHealthLevel(healthLevel);
  savegame.SetId(userId);
  savegame.SetName(std::string("Wisp"));
  savegame.SetDownloadCode(std::string("SECRET-CODE"));
  const auto bytes = TavrelGames::Aerowisp::Data::ObjectToByteArray(savegame);
  WriteText(data / "aer" / "savegame.xxx", std::string(bytes.begin(), bytes.end()));
}

}  // namespace aw_records_test
