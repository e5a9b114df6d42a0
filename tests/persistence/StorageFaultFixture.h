/*
 * Gives each test an empty folder under the process's temp folder, points the platform's data
 * folder at it and records what is logged meanwhile. Tests write saves through IOHandler or plant
 * raw bytes, then compare the files on disk, the loaded result and the captured lines. The second
 * fixture adds an engine over the same folder, which a test starts itself once its files are in
 * place.
 */
#pragma once
// A data folder of its own per test, its savegame paths and the lines logged,
// for the file storage tests and the storage fault tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FixtureSupport.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/IOHandler.h"

namespace aw_storage_test {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Utilities::IOHandler;

inline Savegame WithCoins(int coins) {
  Savegame s;
  s.SetCurrency(coins);
  return s;
}

inline void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  // The temporary stream truncates the file and closes at the end of this statement, so a
  // following load sees the bytes. It creates no folders: the parent must exist.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class StorageFaultTest : public testing::Test {
 protected:
  StorageFaultTest() {
    root = aw_test::ProcessTempFolder(std::string("aw-storage-") +
                                      testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed earlier run may have left under the same name.
    fs::remove_all(root);
    fs::create_directories(root);
    engine::Platform::SetDataFolder(root);
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
      lines.emplace_back(level, std::string(line));
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~StorageFaultTest() override {
    // The listener captures this fixture, so it must go before the members it writes to do.
    engine::Log::SetListener({});
    fs::remove_all(root);
  }

  Savegame Load() { return IOHandler::LoadData("aer", "savegame", Savegame{}, ".xxx"); }
  void Save(const Savegame& s) { IOHandler::SaveData("aer", "savegame", s, ".xxx"); }
  // Must match the folder, name and extension passed in Load and Save.
  fs::path File() const { return root / "aer" / "savegame.xxx"; }
  fs::path Backup() const { return root / "aer" / "savegame.xxx.bak"; }
  std::vector<uint8_t> Bytes(const fs::path& file) const { return aerowisp_test::ReadFileBytes(file.string()); }
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(root / "aer"))
      if (entry.path().filename().string().find(".unreadable-") != std::string::npos) found.push_back(entry.path());
    // Directory iteration has no set order.
    std::sort(found.begin(), found.end());
    return found;
  }
  bool Logged(engine::LogLevel level, const std::string& start) const {
    // rfind from position 0 can match only at the start, making this a prefix test.
    for (const auto& [l, text] : lines)
      if (l == level && text.rfind(start, 0) == 0) return true;
    return false;
  }
  bool ErrorStarts(const std::string& start, const std::string& containing = "") const {
    for (const auto& line : errors)
      if (line.rfind(start, 0) == 0 && line.find(containing) != std::string::npos) return true;
    return false;
  }

  fs::path root;
  std::vector<std::pair<engine::LogLevel, std::string>> lines;  // every line, in order
  std::vector<std::string> errors;                              // the error lines
};

// The same folder under the savegame handler of a running engine.
class HandlerFaultTest : public StorageFaultTest {
 protected:
  // Calling this again destroys the running engine before building the next, which acts as a
  // restart.
  void Start() { engine.emplace(engine::EngineConfig{.dataFolder = root, .loadProjectSettings = false, .logToFile = false}); }
  Savegame OnDisk() const {
    return std::get<Savegame>(TavrelGames::Aerowisp::Data::ByteArrayToObject(Bytes(File())));
  }

  // Destroyed before the base destructor runs, so the engine shuts down while the folder and the
  // listener still exist.
  std::optional<engine::Engine> engine;
};

}  // namespace aw_storage_test
