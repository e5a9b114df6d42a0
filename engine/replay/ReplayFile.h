#pragma once
// The replay file: what a run needs to be played again. A header (magic, format
// version, the recording build's version, seed, first scene, the host's settings,
// the files the run started from), then the input of player 0 as changes only, and checksums of the
// world's state every `checksumInterval` frames and at the last frame.
//
// Little-endian throughout; numbers that grow (frames, lengths) are LEB128 varints,
// and a str or bytes field is a varint length followed by that many bytes.
//   "AWRP" u16 formatVersion  str buildVersion  u64 seed  str scene  u32 checksumInterval
//   u8 flags  varint settingCount { str name  str value }  varint fileCount { str path  bytes content }
// Format version 1 had no settings; it still reads, with none.
//   records: 'I' varint frame u8 buttons f32 x f32 y   (input from this frame on)
//            'C' varint frame u64 checksum
//            'E' varint lastFrame u64 checksum           (ends the file)

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/input/Input.h"

namespace engine {

// Far above any real run (input that changes in every frame takes 14 bytes a frame,
// some 11 hours at 30 frames a second); a larger replay is damaged or hostile, and
// reading it would take several times its size in memory.
inline constexpr uint64_t kMaximumReplayBytes = uint64_t{16} << 20;

// A replay file that cannot be read, with what is wrong with it.
class ReplayError : public DataError {
 public:
  using DataError::DataError;
};

struct ReplayFileEntry {
  std::string path;  // relative to the data folder
  std::string content;
};

struct ReplayHeader {
  static constexpr uint16_t kFormatVersion = 2;
  static constexpr uint16_t kOldestFormatVersion = 1;
  std::string buildVersion;
  uint64_t seed = 0;
  std::string scene;
  uint32_t checksumInterval = 30;
  uint8_t flags = 0;                   // the host's own switches (e.g. who played)
  std::map<std::string, std::string> settings;  // the host's own options by name (e.g. a game mode)
  std::vector<ReplayFileEntry> files;  // the data folder as the run found it
};

struct ReplayInputChange {
  uint64_t frame = 0;  // these values hold from this frame until the next change
  InputValues values;
};

struct ReplayChecksum {
  uint64_t frame = 0;
  uint64_t checksum = 0;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayInputChange> input;   // frames ascending
  std::vector<ReplayChecksum> checksums;  // frames ascending, the last one is the final frame's
  uint64_t lastFrame = 0;

  // Player 0's values in `frame` (zero before the first change).
  InputValues InputAt(uint64_t frame) const;
};

// Bit for bit: a replay must reproduce the very values it recorded.
bool SameInput(const InputValues& a, const InputValues& b);

std::string EncodeReplay(const Replay& replay);
// Throws ReplayError for anything that is not a complete replay of a known format version.
Replay DecodeReplay(const std::string& bytes);

void WriteReplayFile(const std::filesystem::path& file, const Replay& replay);  // throws ReplayError
Replay ReadReplayFile(const std::filesystem::path& file);                        // throws ReplayError

}  // namespace engine
