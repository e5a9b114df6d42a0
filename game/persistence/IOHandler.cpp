#include "game/persistence/IOHandler.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/AtomicFile.h"

namespace TavrelGames::Utilities {
namespace {

namespace fs = std::filesystem;

// A savegame is a few kilobytes; anything this large is not one.
constexpr std::size_t maxRecordFileBytes = 16 * 1024 * 1024;

std::atomic<bool>& FlushToDisk() {
  static std::atomic<bool> flush{true};
  return flush;
}

fs::path FolderOf(const std::string& path) { return engine::Platform::DataFolder() / path; }

fs::path WithSuffix(fs::path file, const std::string& suffix) {
  file += suffix;
  return file;
}

fs::path BackupOf(const fs::path& file) { return WithSuffix(file, ".bak"); }

// Moves an unreadable file out of the way under a name of its own; returns that name.
fs::path SetAside(const fs::path& file) {
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  fs::path aside = WithSuffix(file, ".unreadable-" + std::to_string(stamp));
  for (int n = 2; fs::exists(aside); ++n) aside = WithSuffix(file, ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(n));
  fs::rename(file, aside);
  return aside;
}

}  // namespace

std::string IOHandler::PathOfFile(const std::string& path, const std::string& name, const std::string& fileExtension) {
  return (FolderOf(path) / (name + fileExtension)).string();
}

void IOHandler::SetFlushToDisk(bool flush) { FlushToDisk() = flush; }

bool IOHandler::SaveBytes(const std::string& path, const std::string& name, const std::string& fileExtension,
                          const std::function<std::vector<uint8_t>()>& stream) {
  if (!fs::is_directory(FolderOf(path))) {
    engine::Log::Info("Directory to save data NOT exists.");
    return false;
  }
  engine::Log::Info("Directory to save data exists.");
  const fs::path file = PathOfFile(path, name, fileExtension);
  AtomicFile::Write(file, stream(), BackupOf(file), FlushToDisk());
  return true;
}

void IOHandler::StoreFirstRecord(const std::string& path, const std::string& name, const std::string& fileExtension,
                                 const std::function<std::vector<uint8_t>()>& stream) {
  try {
    SaveBytes(path, name, fileExtension, stream);
  } catch (const std::exception& error) {
    engine::Log::Error("New record " + PathOfFile(path, name, fileExtension) + " could not be stored (" + error.what() +
                       "); the next save tries again.");
  }
}

bool IOHandler::LoadBytes(const std::string& path, const std::string& name, const std::string& fileExtension,
                          const std::function<void(std::span<const uint8_t>)>& decode) {
  const fs::path folder = FolderOf(path);
  if (!fs::is_directory(folder)) {
    fs::create_directories(folder);
    if (!fs::is_directory(folder))
      throw fs::filesystem_error("cannot create the folder", folder, std::make_error_code(std::errc::not_a_directory));
    engine::Log::Info("SaveData create Folder: " + folder.string());
  }
  const fs::path file = PathOfFile(path, name, fileExtension);
  bool anyUnreadable = false;
  for (const fs::path& candidate : {file, BackupOf(file)}) {
    if (!fs::exists(candidate)) continue;
    try {
      const std::vector<uint8_t> bytes = AtomicFile::Read(candidate, maxRecordFileBytes);
      decode(bytes);
      if (candidate != file) {
        engine::Log::Warning("Savegame restored from the backup " + candidate.string());
        AtomicFile::Write(file, bytes, BackupOf(file), FlushToDisk());
      }
      return true;
    } catch (const std::exception& error) {
      anyUnreadable = true;
      const fs::path aside = SetAside(candidate);
      engine::Log::Error("Savegame file " + candidate.string() + " cannot be read (" + error.what() + "); kept as " +
                         aside.string());
    }
  }
  if (anyUnreadable) engine::Log::Error("No readable savegame is left; starting from a new record.");
  return false;
}

void IOHandler::DeleteData(const std::string& path, const std::string& name) {
  const fs::path file = PathOfFile(path, name, FILEEXTENSION);
  fs::remove(file);
  fs::remove(BackupOf(file));
}

void IOHandler::SaveJsonText(const std::string& path, const std::string& name, const std::string& text) {
  fs::create_directories(FolderOf(path));
  const fs::path file = PathOfFile(path, name, ".json");
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  AtomicFile::Write(file, {bytes, text.size()}, {}, FlushToDisk());
}

std::string IOHandler::LoadJson(const std::string& path, const std::string& name) {
  const fs::path file = PathOfFile(path, name, ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string IOHandler::LoadJsonResourceTextFile(const std::string& path, const std::string& filename) {
  if (auto text = engine::Platform::ReadResourceText(path + "/" + filename)) return *text;
  engine::Log::Error("File not found in Resources");
  return "";
}

}  // namespace TavrelGames::Utilities
