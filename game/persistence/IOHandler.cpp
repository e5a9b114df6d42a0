#include "game/persistence/IOHandler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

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

// Replaces the record file, keeping the previous one as its backup where that can be done.
void WriteRecordFile(const fs::path& file, std::span<const uint8_t> bytes) {
  if (const auto backupError = AtomicFile::Write(file, bytes, BackupOf(file), FlushToDisk()))
    engine::Log::Error("Savegame backup " + BackupOf(file).string() + " could not be kept (" + backupError->what() +
                       "); the savegame is saved without it");
}

// Set-aside files are kept for inspection, but a file that is bad at every start
// must not fill the folder.
constexpr std::size_t keptSetAsideFiles = 3;

std::string SetAsidePrefix(const fs::path& file) { return file.filename().string() + ".unreadable-"; }

// The (stamp, counter) of a set-aside name, for ordering oldest first.
std::pair<long long, int> SetAsideOrder(const std::string& suffix) {
  long long stamp = 0;
  int counter = 0;
  std::istringstream in(suffix);
  in >> stamp;
  if (in.get() == '-') in >> counter;
  return {stamp, counter};
}

// Removes all but the newest set-aside copies of the file; a copy that cannot be
// removed only stays.
void PruneSetAside(const fs::path& file) {
  const std::string prefix = SetAsidePrefix(file);
  std::vector<std::pair<std::pair<long long, int>, fs::path>> copies;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) copies.emplace_back(SetAsideOrder(name.substr(prefix.size())), entry.path());
  }
  if (copies.size() <= keptSetAsideFiles) return;
  std::sort(copies.begin(), copies.end());
  for (std::size_t i = 0; i + keptSetAsideFiles < copies.size(); ++i) fs::remove(copies[i].second, error);
}

// Moves a file whose bytes are not a record out of the way under a name of its own; returns that name.
fs::path SetAside(const fs::path& file) {
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::string base = SetAsidePrefix(file) + std::to_string(stamp);
  fs::path aside = file.parent_path() / base;
  for (int n = 2; fs::exists(aside); ++n) aside = file.parent_path() / (base + "-" + std::to_string(n));
  fs::rename(file, aside);
  PruneSetAside(file);
  return aside;
}

// Bytes of a record file that do not decode, or a file far too large to be one.
// Anything else (a read refused by the system, memory, not a regular file) says
// nothing about the file, which is then left where it is.
bool ProvenMalformed(const std::exception& error) {
  if (dynamic_cast<const Aerowisp::Data::SerializationError*>(&error)) return true;
  const auto* system = dynamic_cast<const std::system_error*>(&error);
  return system && system->code() == std::errc::file_too_large;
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
  WriteRecordFile(file, stream());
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
  bool anyMalformed = false;
  for (const fs::path& candidate : {file, BackupOf(file)}) {
    if (!fs::exists(candidate)) continue;
    std::vector<uint8_t> bytes;
    try {
      bytes = AtomicFile::Read(candidate, maxRecordFileBytes);
      decode(bytes);
    } catch (const std::exception& error) {
      if (!ProvenMalformed(error)) {
        throw std::runtime_error("Savegame file " + candidate.string() + " cannot be read now (" + error.what() +
                                 "); it is left in place");
      }
      anyMalformed = true;
      try {
        const fs::path aside = SetAside(candidate);
        engine::Log::Error("Savegame file " + candidate.string() + " cannot be read (" + error.what() + "); kept as " +
                           aside.string());
      } catch (const std::exception& moveError) {
        // A folder that cannot be written: the backup can still be played on.
        engine::Log::Error("Savegame file " + candidate.string() + " cannot be read (" + error.what() +
                           ") nor set aside (" + moveError.what() + "); it is left in place");
      }
      continue;
    }
    if (candidate != file) {
      engine::Log::Warning("Savegame restored from the backup " + candidate.string());
      // A file still in the way would become the backup in place of the one just read.
      if (fs::exists(fs::symlink_status(file))) return true;
      // The backup decoded, so it stays whatever happens here; the next save writes the file.
      try {
        AtomicFile::Write(file, bytes, BackupOf(file), FlushToDisk());
      } catch (const std::exception& error) {
        engine::Log::Error("Restored savegame " + file.string() + " could not be written (" + error.what() +
                           "); the backup is kept");
      }
    }
    return true;
  }
  if (anyMalformed) engine::Log::Error("No readable savegame is left; starting from a new record.");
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
