/*
 * Turns the packed bytes of a recorded run into a WatchedRecord. ReadWatchedRecord unpacks the
 * replay first, because the later steps read its header: level and scene are matched against the
 * requested level, then mode, difficulty and starting savegame are taken from it. The helpers
 * reject unusable values by throwing engine::ReplayError, so the caller gets a filled record or an
 * exception. The holder and score keep their defaults here.
 */
#include "game/watch/WatchedRecord.h"

#include <charconv>
#include <span>
#include <variant>

#include "engine/core/Log.h"
#include "engine/replay/ReplayArchive.h"
#include "game/persistence/ByteConversions.h"
#include "game/session/LevelRunRecorder.h"

namespace TavrelGames::Aerowisp::Watch {
namespace {

using Data::LevelRunRecorder;

// The returned reference points into the replay's own settings, so the replay must outlive it and
// keep the entry.
const std::string& Setting(const engine::Replay& replay, const std::string& name) {
  const auto found = replay.header.settings.find(name);
  if (found == replay.header.settings.end()) throw engine::ReplayError("the record names no " + name);
  return found->second;
}

// Records from before the difficulty was noted played at the fresh start's, 0.
std::int32_t Difficulty(const engine::Replay& replay) {
  const auto found = replay.header.settings.find(LevelRunRecorder::kDifficultySetting);
  if (found == replay.header.settings.end()) return 0;
  std::int32_t difficulty = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), difficulty);
  // The whole text has to be one non-negative number. "2x" parses as 2 but stops before the end,
  // an empty text and one too large for 32 bits set an error, and "-1" parses but fails the sign
  // test.
  if (error != std::errc() || end != text.data() + text.size() || difficulty < 0)
    throw engine::ReplayError("the record names the difficulty \"" + text + "\"");
  return difficulty;
}

UI::LevelMode ModeNamed(const std::string& name) {
  if (const auto mode = UI::LevelModeByName(name)) return static_cast<UI::LevelMode>(*mode);
  throw engine::ReplayError("the record plays in a mode this build does not know: \"" + name + "\"");
}

// The progress the run started from; a record without one started from a new savegame.
Data::Savegame StandIn(const engine::Replay& replay) {
  Data::Savegame standIn;
  // Should several entries carry the savegame path, the last one wins, since each overwrites
  // standIn.
  for (const engine::ReplayFileEntry& file : replay.header.files) {
    if (file.path != LevelRunRecorder::kSavegameFile) {
      engine::Log::Warning("The record carries a file the level does not read: \"" + file.path + "\"");
      continue;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.content.data());
    try {
      auto root = Data::ByteArrayToObject(std::span(bytes, file.content.size()));
      auto* savegame = std::get_if<Data::Savegame>(&root);
      if (!savegame) throw engine::ReplayError("the record's savegame holds another kind of record");
      standIn = std::move(*savegame);
    } catch (const std::exception& error) {
      throw engine::ReplayError(std::string("the record's savegame does not read: ") + error.what());
    }
  }
  // Whatever the file says, nothing of the watched run may reach the online lists.
  standIn.SetId(-1);
  return standIn;
}

}  // namespace

WatchedRecord ReadWatchedRecord(const std::string& packed, std::int32_t level) {
  WatchedRecord record;
  record.replay = engine::UnpackReplay(packed);
  const std::string levelName = std::to_string(level);
  const std::string& recordedLevel = Setting(record.replay, LevelRunRecorder::kLevelSetting);
  // Setting and scene are compared as text, and both must match: for level 12 both have to read
  // "12", so "012" is refused.
  if (recordedLevel != levelName || record.replay.header.scene != levelName)
    throw engine::ReplayError("the record plays level " + recordedLevel + " in scene \"" +
                              record.replay.header.scene + "\", not level " + levelName);
  record.level = level;
  record.mode = ModeNamed(Setting(record.replay, LevelRunRecorder::kModeSetting));
  record.difficulty = Difficulty(record.replay);
  record.standIn = StandIn(record.replay);
  return record;
}

}  // namespace TavrelGames::Aerowisp::Watch
