/*
 * Wraps a run with recording, replaying or verifying. For a replay, the constructor reads the
 * file, checks it, unpacks its saved files into a temporary data folder and overwrites the
 * caller's options, which must happen before the engine is configured from them. AddModules then
 * attaches the level run recorder and either a player or an input recorder, before the first scene
 * loads. After the run, Finish finds those modules again, writes or reports the result and turns
 * it into an exit code. The temporary folder lives as long as the ReplaySetup object.
 */
#include "app/ReplaySetup.h"

#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/replay/ReplayArchive.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/WorldChecksum.h"
#include "game/session/GameHandler.h"
#include "game/session/LevelRunRecorder.h"

namespace aerowisp {
namespace {

namespace fs = std::filesystem;

// A bit in the header's flags, set by AddModules and tested by the constructor, so a replay brings
// the bot back without --bot.
constexpr uint8_t kBotPlayed = 1;
// The game's saved files live here inside the data folder; the log beside them is not state.
constexpr const char* kSavedFolder = "aer";
// Goes into the header of each --record file. At main's fixed step of 1/30 s, 30 frames make one
// simulated second.
constexpr uint32_t kChecksumInterval = 30;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::LevelRunRecorder;
// Sharing LevelRunRecorder's key lets ReplayedMode read the mode from --record files and from
// level run records alike.
constexpr const char* kModeSetting = LevelRunRecorder::kModeSetting;
// Any request of a verified run fails at once, without a network.
constexpr const char* kNoNetwork = "offline:";

// The mode is stored by name, not number, and ReplayedMode turns it back: --mode Normal is mode 2
// and is written as "Normal". Without --mode the map stays empty and the replay uses the default
// mode too.
std::map<std::string, std::string> RecordedSettings(const CommandLine& options) {
  std::map<std::string, std::string> settings;
  if (options.mode) settings[kModeSetting] = kLevelModeNames[*options.mode];
  return settings;
}

// The recorded mode, or none when the run played in the default one.
std::optional<int> ReplayedMode(const std::map<std::string, std::string>& settings) {
  // An unknown setting only earns a warning, whereas an unknown mode further down ends the replay,
  // since the run cannot be played without knowing its mode.
  for (const auto& [name, value] : settings)
    if (name != kModeSetting && name != LevelRunRecorder::kLevelSetting && name != LevelRunRecorder::kDifficultySetting)
      engine::Log::Warning("The replay has a setting \"" + name + "\" that this build does not know; it is left out.");
  const auto mode = settings.find(kModeSetting);
  if (mode == settings.end()) return std::nullopt;
  const auto number = LevelModeByName(mode->second);
  if (!number) throw engine::ReplayError("the replay plays in a mode this build does not know: \"" + mode->second + "\"");
  return number;
}

// A whole number setting of a level run's record; none when the record has no such setting.
std::optional<int32_t> NumberSetting(const engine::Replay& replay, const char* name) {
  const auto found = replay.header.settings.find(name);
  if (found == replay.header.settings.end()) return std::nullopt;
  const std::string& text = found->second;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The sign needs its own test because from_chars accepts a minus for a signed type. "12a" fails
  // as the end is not reached, and "3000000000" as it does not fit 32 bits.
  if (error != std::errc() || end != text.data() + text.size() || value < 0)
    throw engine::ReplayError(std::string("the record's ") + name + " is not a number: \"" + text + "\"");
  return value;
}

// A level run's packed record; refused unless it is whole and names its level and mode.
engine::Replay ReadLevelRecord(const fs::path& file) {
  std::error_code error;
  // The error_code form turns a missing file into a ReplayError, which main catches; the throwing
  // form would raise a filesystem_error that main has no handler for.
  const auto size = fs::file_size(file, error);
  if (error) throw engine::ReplayError("cannot read the record " + file.string() + ": " + error.message());
  // Tested before the buffer is allocated, so a huge file costs no memory.
  if (size > engine::kMaximumReplayBytes)
    throw engine::ReplayError("the record " + file.string() + " is far too large to be one");
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (!in) throw engine::ReplayError("cannot read the record " + file.string());
  try {
    engine::Replay replay = engine::UnpackReplay(bytes);
    // The level must parse as a number here, while the mode need only be present; ReplayedMode
    // judges its value later. FinishVerify relies on both keys existing.
    if (!NumberSetting(replay, LevelRunRecorder::kLevelSetting) || !replay.header.settings.contains(kModeSetting))
      throw engine::ReplayError("it is not a level run's record (it names no level or no mode)");
    return replay;
  } catch (const engine::ReplayError& e) {
    // Also catches the throw just above, so either failure reaches the user with the file's name
    // in front.
    throw engine::ReplayError("the record " + file.string() + " is not readable: " + e.what());
  }
}

// Each later level's seed: drawn from the run itself where it must repeat, else new.
std::function<uint64_t()> LevelSeeds(bool repeatable) {
  // Each range draw fits in 31 bits, so shifting one by 31 keeps the two apart: 1 and 5 combine to
  // 2147483653. Both draws advance the run's own random sequence, so changing their number would
  // shift what the run draws afterwards.
  if (repeatable)
    return [] { return uint64_t(engine::Random::Range(0, INT32_MAX)) << 31 | uint64_t(engine::Random::Range(0, INT32_MAX)); };
  return [] {
    std::random_device device;
    return uint64_t{device()} << 32 | device();
  };
}

// Takes a snapshot of the save folder as it is at the time of the call. Only regular files are
// listed, so empty folders are not recorded.
std::vector<engine::ReplayFileEntry> SavedFiles(const fs::path& dataFolder) {
  std::vector<engine::ReplayFileEntry> files;
  std::error_code error;
  // With the error_code form a missing folder yields an empty range, so a first run without a
  // savegame records no files.
  for (const auto& entry : fs::recursive_directory_iterator(dataFolder / kSavedFolder, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // Paths are kept relative to the data folder, not to the save folder, so they begin with
    // "aer/" and WriteFiles can lay them out under any other root. generic_string keeps forward
    // slashes in the file.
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
  // Two sets are kept because a clash can arrive in either order: "a" followed by "a/b" is found
  // while walking the folders of the second path, "a/b" followed by "a" by the lookup after that
  // walk.
  std::set<fs::path> fileNames, folderNames;
  for (const engine::ReplayFileEntry& file : files) {
    // Normalising first makes different spellings of a path compare equal, so "a/./b" and "a/b"
    // count as the same file.
    const fs::path path = fs::path(file.path).lexically_normal();
    // The count includes the file name: 15 folders and a file make 16 parts and pass, one more
    // folder is refused.
    if (std::distance(path.begin(), path.end()) > static_cast<std::ptrdiff_t>(kDeepestFilePath))
      throw engine::ReplayError("the replay names a file path deeper than " + std::to_string(kDeepestFilePath) +
                                " folders");
    for (const fs::path& part : path)
      if (part.native().size() > kLongestFileName)
        throw engine::ReplayError("the replay names a file name longer than " + std::to_string(kLongestFileName) +
                                  " bytes");
    // Has to come before the loop below: an empty path has no file name and is refused here, while
    // std::next on its end iterator would be invalid.
    if (!path.has_filename()) throw engine::ReplayError("the replay names a folder as a file: \"" + file.path + "\"");
    fs::path folder;
    // Stops before the last part and notes each leading folder: "a/b/c" adds "a" and "a/b".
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
  // The limit works out at 2592000 frames; a replay ending exactly there is still accepted.
  if (replay.lastFrame > kLongestReplayFrames)
    throw engine::ReplayError("the replay ends at frame " + std::to_string(replay.lastFrame) +
                              ", beyond the longest run a replay may hold (" + std::to_string(kLongestReplayFrames) +
                              " frames)");
  CheckFiles(replay.header.files);
}

// Throws at the first failure and leaves what it has written so far; the constructor clears that
// away.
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
  // mkdtemp needs the six X at the end and overwrites them in place, so the string must be
  // writable and afterwards holds the real folder name.
  std::string name = (fs::temp_directory_path() / "aerowisp-replay-XXXXXX").string();
  if (!::mkdtemp(name.data()))
    throw engine::ReplayError("cannot make a folder for the replay in " + fs::temp_directory_path().string() + ": " +
                              std::strerror(errno));
  return name;
}

}  // namespace

// Uses the same macro as VersionText, so --version prints the name that replay headers carry.
const char* BuildVersion() { return AW_BUILD_VERSION; }

// Keeps a reference to the caller's options, which must therefore outlive this object; AddModules
// and Finish read them again later. All checks on the file come before the temporary folder is
// made, so a refused file leaves nothing on disk.
ReplaySetup::ReplaySetup(CommandLine& options) : options_(options) {
  if (!options.replay && !options.verify) return;
  replay_ = options.verify ? ReadLevelRecord(*options.verify) : engine::ReadReplayFile(*options.replay);
  const engine::ReplayHeader& header = replay_->header;
  // The file's values replace what the user typed: --seed, --scene, --bot and --mode have no
  // effect on a replay. A file without a mode clears options.mode, so the default mode applies.
  options.seed = header.seed;
  options.scene = header.scene;
  options.bot = header.flags & kBotPlayed;
  options.mode = ReplayedMode(header.settings);
  NumberSetting(*replay_, LevelRunRecorder::kDifficultySetting);  // a bad one is refused before anything runs
  CheckBounds(*replay_);
  // Comes after the other checks, so a record with bad bounds ends with exit code 2 even when
  // another build made it. A plain replay only warns, because its player can report where the
  // state departs.
  if (header.buildVersion != BuildVersion()) {
    const std::string builds = "recorded by build \"" + header.buildVersion + "\"; this is build \"" + BuildVersion() + "\"";
    if (options.verify) throw OtherBuildError("the record was " + builds + ", and only its own build plays it");
    engine::Log::Warning("The replay was " + builds + ". It plays on and stops where the state no longer matches.");
  }
  if (options.verify) options.apiBase = kNoNetwork;
  replayFolder_ = MakeReplayFolder();
  try {
    WriteFiles(replayFolder_, header.files);
  } catch (...) {
    // A destructor does not run for an object whose constructor throws, so the folder has to be
    // removed here.
    RemoveReplayFolder();
    throw;
  }
  // main copies this into the engine configuration, so the run reads and writes the unpacked
  // files.
  options.dataDir = replayFolder_;
}

ReplaySetup::~ReplaySetup() { RemoveReplayFolder(); }

// Clearing the name makes a second call do nothing. Errors are ignored because this runs in the
// destructor and while another exception is being handled.
void ReplaySetup::RemoveReplayFolder() {
  std::error_code ignored;
  if (!replayFolder_.empty()) fs::remove_all(replayFolder_, ignored);
  replayFolder_.clear();
}

void ReplaySetup::AddModules(engine::Engine& engine, const std::string& firstScene) {
  // Added for ordinary runs, recordings and replays alike. Its later level seeds come from the
  // run's own random generator when the run must repeat.
  engine.AddModule<LevelRunRecorder>(engine, LevelRunRecorder::Settings{
                                                 .buildVersion = BuildVersion(),
                                                 .flags = static_cast<uint8_t>(options_.bot ? kBotPlayed : 0),
                                                 .nextSeed = LevelSeeds(IsRepeatableRun(options_))});
  if (replay_) {
    // Files made by --record hold at most the mode among their settings, so these two assignments
    // take effect for level run records and otherwise leave the game's fields as they are.
    if (const auto difficulty = NumberSetting(*replay_, LevelRunRecorder::kDifficultySetting))
      *GameHandler::selectedLevelDifficulty = *difficulty;
    if (const auto level = NumberSetting(*replay_, LevelRunRecorder::kLevelSetting)) *GameHandler::selectedLevel = *level;
    engine.AddModule<engine::ReplayPlayer>(*replay_);
  } else if (options_.record) {
    // The saved files are read at this point, before the first scene can change them. The scene is
    // stored by its resolved name, so a replay does not depend on the order of the scene list.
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

// Each module is looked up in the engine, and a null result means this run did not use it. A run
// that neither records nor replays passes through and returns 0.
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
  if (options_.verify) return FinishVerify(*player);
  // Checked before finished(), so that a replay which departed from the recorded state returns 3
  // and is not reported as merely stopped.
  if (player->mismatch()) {
    std::fprintf(stderr, "aerowisp: %s; this is build \"%s\"\n", player->mismatch()->c_str(), BuildVersion());
    return 3;
  }
  // Reached when the run ended early without a mismatch, for instance through a --frames value
  // below the recorded length.
  if (!player->finished()) {
    std::fprintf(stderr, "aerowisp: the replay stopped at frame %llu of %llu\n",
                 static_cast<unsigned long long>(player->frame()),
                 static_cast<unsigned long long>(player->replay().lastFrame));
    return 1;
  }
  std::printf("replayed %llu frames, world checksum %s\n", static_cast<unsigned long long>(player->replay().lastFrame),
              engine::ChecksumText(player->finalChecksum()).c_str());
  return 0;
}

// Prints the result line to stdout before judging it, so callers get it for a failed record as
// well; the reason follows on stderr. The at() calls depend on ReadLevelRecord having refused
// records without a level or mode. The score is read from the live game state, so it is the
// replayed score, not one stored in the file.
int ReplaySetup::FinishVerify(const engine::ReplayPlayer& player) {
  const auto& settings = player.replay().header.settings;
  std::printf("level %s, mode %s, score %lld, checksum %s, frames %llu\n",
              settings.at(LevelRunRecorder::kLevelSetting).c_str(), settings.at(kModeSetting).c_str(),
              static_cast<long long>(GameHandler::GetScore()), engine::ChecksumText(player.finalChecksum()).c_str(),
              static_cast<unsigned long long>(player.frame()));
  if (player.mismatch()) {
    std::fprintf(stderr, "aerowisp: %s\n", player.mismatch()->c_str());
    return kNotReproduced;
  }
  // An early stop counts as not reproduced and returns 3 here, where a plain replay returns 1.
  if (!player.finished()) {
    std::fprintf(stderr, "aerowisp: the record stopped at frame %llu of %llu\n",
                 static_cast<unsigned long long>(player.frame()),
                 static_cast<unsigned long long>(player.replay().lastFrame));
    return kNotReproduced;
  }
  return kReproduced;
}

}  // namespace aerowisp
