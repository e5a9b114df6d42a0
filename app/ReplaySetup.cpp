#include "app/ReplaySetup.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/WorldChecksum.h"
#include "engine/time/Time.h"

namespace aerowisp {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kBotPlayed = 1;
// The game's saved files live here inside the data folder; the log beside them is not state.
constexpr const char* kSavedFolder = "aer";
constexpr uint32_t kChecksumInterval = 30;
constexpr const char* kModeSetting = "mode";

std::map<std::string, std::string> RecordedSettings(const CommandLine& options) {
  std::map<std::string, std::string> settings;
  if (options.mode) settings[kModeSetting] = kLevelModeNames[*options.mode];
  return settings;
}

// The recorded mode, or none when the run played in the default one.
std::optional<int> ReplayedMode(const std::map<std::string, std::string>& settings) {
  for (const auto& [name, value] : settings)
    if (name != kModeSetting)
      engine::Log::Warning("The replay has a setting \"" + name + "\" that this build does not know; it is left out.");
  const auto mode = settings.find(kModeSetting);
  if (mode == settings.end()) return std::nullopt;
  const auto number = LevelModeByName(mode->second);
  if (!number) throw engine::ReplayError("the replay plays in a mode this build does not know: \"" + mode->second + "\"");
  return number;
}

std::vector<engine::ReplayFileEntry> SavedFiles(const fs::path& dataFolder) {
  std::vector<engine::ReplayFileEntry> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(dataFolder / kSavedFolder, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    files.push_back({fs::relative(entry.path(), dataFolder).generic_string(), content.str()});
  }
  return files;
}

// Far beyond any real run (a day at 30 frames a second); a larger end frame would play for ever.
constexpr uint64_t kLongestReplayFrames = 24ull * 60 * 60 * 30;
// A saved file sits a folder or two deep; the bounds keep every path writable on any file system.
constexpr std::size_t kDeepestFilePath = 16;
constexpr std::size_t kLongestFileName = 255;

// Refuses a list of files that cannot be laid out as one folder: paths too deep
// or too long, a folder that is also a file, a file named twice.
void CheckFiles(const std::vector<engine::ReplayFileEntry>& files) {
  std::set<fs::path> fileNames, folderNames;
  for (const engine::ReplayFileEntry& file : files) {
    const fs::path path = fs::path(file.path).lexically_normal();
    if (std::distance(path.begin(), path.end()) > static_cast<std::ptrdiff_t>(kDeepestFilePath))
      throw engine::ReplayError("the replay names a file path deeper than " + std::to_string(kDeepestFilePath) +
                                " folders");
    for (const fs::path& part : path)
      if (part.native().size() > kLongestFileName)
        throw engine::ReplayError("the replay names a file name longer than " + std::to_string(kLongestFileName) +
                                  " bytes");
    if (!path.has_filename()) throw engine::ReplayError("the replay names a folder as a file: \"" + file.path + "\"");
    fs::path folder;
    for (auto part = path.begin(); std::next(part) != path.end(); ++part) {
      folder /= *part;
      if (fileNames.contains(folder))
        throw engine::ReplayError("the replay names \"" + folder.generic_string() + "\" both as a file and as a folder");
      folderNames.insert(folder);
    }
    if (folderNames.contains(path))
      throw engine::ReplayError("the replay names \"" + path.generic_string() + "\" both as a file and as a folder");
    if (!fileNames.insert(path).second)
      throw engine::ReplayError("the replay names the file \"" + path.generic_string() + "\" twice");
  }
}

void CheckBounds(const engine::Replay& replay) {
  if (replay.lastFrame > kLongestReplayFrames)
    throw engine::ReplayError("the replay ends at frame " + std::to_string(replay.lastFrame) +
                              ", beyond the longest run a replay may hold (" + std::to_string(kLongestReplayFrames) +
                              " frames)");
  CheckFiles(replay.header.files);
}

void WriteFiles(const fs::path& folder, const std::vector<engine::ReplayFileEntry>& files) {
  for (const engine::ReplayFileEntry& file : files) {
    const fs::path path = folder / file.path;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) throw engine::ReplayError("cannot make " + path.parent_path().string() + " for the replay: " + error.message());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
    if (!out) throw engine::ReplayError("cannot write " + path.string() + " for the replay");
  }
}

// A folder of its own that no other user can have named in advance.
std::string MakeReplayFolder() {
  std::string name = (fs::temp_directory_path() / "aerowisp-replay-XXXXXX").string();
  if (!::mkdtemp(name.data()))
    throw engine::ReplayError("cannot make a folder for the replay in " + fs::temp_directory_path().string() + ": " +
                              std::strerror(errno));
  return name;
}

}  // namespace

const char* BuildVersion() { return AW_BUILD_VERSION; }

ReplaySetup::ReplaySetup(CommandLine& options) : options_(options) {
  if (!options.replay) return;
  replay_ = engine::ReadReplayFile(*options.replay);
  const engine::ReplayHeader& header = replay_->header;
  if (header.buildVersion != BuildVersion())
    engine::Log::Warning("The replay was recorded by build \"" + header.buildVersion + "\"; this is build \"" +
                         BuildVersion() + "\". It plays on and stops where the state no longer matches.");
  options.seed = header.seed;
  options.scene = header.scene;
  options.bot = header.flags & kBotPlayed;
  options.mode = ReplayedMode(header.settings);
  CheckBounds(*replay_);
  replayFolder_ = MakeReplayFolder();
  try {
    WriteFiles(replayFolder_, header.files);
  } catch (...) {
    RemoveReplayFolder();
    throw;
  }
  options.dataDir = replayFolder_;
}

ReplaySetup::~ReplaySetup() { RemoveReplayFolder(); }

void ReplaySetup::RemoveReplayFolder() {
  std::error_code ignored;
  if (!replayFolder_.empty()) fs::remove_all(replayFolder_, ignored);
  replayFolder_.clear();
}

void ReplaySetup::AddModules(engine::Engine& engine, const std::string& firstScene) {
  if (replay_) {
    engine.AddModule<engine::ReplayPlayer>(*replay_);
  } else if (options_.record) {
    engine.AddModule<engine::ReplayRecorder>(engine::ReplayHeader{
        .buildVersion = BuildVersion(),
        .seed = options_.seed,
        .scene = firstScene,
        .checksumInterval = kChecksumInterval,
        .flags = static_cast<uint8_t>(options_.bot ? kBotPlayed : 0),
        .settings = RecordedSettings(options_),
        .files = SavedFiles(engine::Platform::DataFolder())});
  }
}

int ReplaySetup::Finish(engine::Engine& engine) {
  if (auto* recorder = engine.FindModule<engine::ReplayRecorder>()) {
    const engine::Replay recording = recorder->Recording();
    engine::WriteReplayFile(*options_.record, recording);
    std::printf("recorded %llu frames to %s, world checksum %s\n",
                static_cast<unsigned long long>(recording.lastFrame), options_.record->c_str(),
                engine::ChecksumText(recording.checksums.back().checksum).c_str());
  }
  auto* player = engine.FindModule<engine::ReplayPlayer>();
  if (!player) return 0;
  if (player->mismatch()) {
    std::fprintf(stderr, "aerowisp: %s; this is build \"%s\"\n", player->mismatch()->c_str(), BuildVersion());
    return 3;
  }
  if (!player->finished()) {
    std::fprintf(stderr, "aerowisp: the replay stopped at frame %llu of %llu\n",
                 static_cast<unsigned long long>(engine::Time::FrameCount()),
                 static_cast<unsigned long long>(player->replay().lastFrame));
    return 1;
  }
  std::printf("replayed %llu frames, world checksum %s\n", static_cast<unsigned long long>(player->replay().lastFrame),
              engine::ChecksumText(player->finalChecksum()).c_str());
  return 0;
}

}  // namespace aerowisp
