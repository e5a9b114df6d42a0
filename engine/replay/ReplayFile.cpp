/*
 * Converts a Replay to and from its binary form and moves that form to and from disk. A header is
 * followed by tagged records in frame order: input changes, checksums and one end record. Writer
 * and Reader mirror each other call by call, so a change to the layout has to be made in both
 * EncodeReplay and DecodeReplay. The decoder treats its bytes as possibly damaged and throws
 * ReplayError at the first thing that does not fit.
 */
#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr char kMagic[4] = {'A', 'W', 'R', 'P'};
// Bits of one byte: both buttons held are stored as 3.
constexpr uint8_t kFire = 1, kPause = 2;
constexpr char kInputRecord = 'I', kChecksumRecord = 'C', kEndRecord = 'E';
constexpr uint64_t kMaximumFileMegabytes = kMaximumReplayBytes >> 20;
// Counts read from a file are held to these two limits before anything is read in a loop.
constexpr uint64_t kMaximumFiles = 64;
constexpr uint64_t kMaximumSettings = 64;

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Writes the low `bytes` bytes of v, lowest first, whatever the machine's own byte order.
  void Fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // The loop tests at the end so that 0 still writes one byte.
  void Varint(uint64_t v) {
    do {
      const uint8_t low = v & 0x7f;
      v >>= 7;
      U8(low | (v ? 0x80 : 0));
    } while (v);
  }
  void F32(float v) { Fixed(std::bit_cast<uint32_t>(v), 4); }
  void Bytes(const std::string& s) {
    Varint(s.size());
    out_ += s;
  }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

// Reads what Writer wrote. `what` names the part being read, for the error message. It holds a
// reference to the input, which must outlive it.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  uint8_t U8(const char* what) {
    if (at_ >= in_.size()) throw ReplayError(std::string("the file ends inside ") + what);
    return static_cast<uint8_t>(in_[at_++]);
  }
  uint64_t Fixed(int bytes, const char* what) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{U8(what)} << (8 * i);
    return v;
  }
  // Gives up after ten bytes (shifts 0 to 63), so a run of continuation bits cannot shift past 64
  // bits. AC 02 gives 44 + (2 << 7) = 300.
  uint64_t Varint(const char* what) {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t byte = U8(what);
      v |= uint64_t{byte & 0x7fu} << shift;
      if (!(byte & 0x80)) return v;
    }
    throw ReplayError(std::string("a number that is too long in ") + what);
  }
  float F32(const char* what) { return std::bit_cast<float>(static_cast<uint32_t>(Fixed(4, what))); }
  std::string Bytes(const char* what) {
    const uint64_t size = Varint(what);
    // Compared with what is left rather than as at_ + size, which a huge size could wrap round.
    // at_ never passes the end, so the subtraction cannot go below zero.
    if (size > in_.size() - at_) throw ReplayError(std::string("the file ends inside ") + what);
    std::string s = in_.substr(at_, size);
    at_ += size;
    return s;
  }
  bool AtEnd() const { return at_ == in_.size(); }

 private:
  const std::string& in_;
  size_t at_ = 0;
};


}  // namespace

// Compares the floats by their bits: 0 and -0 count as different, and a NaN equals an identical
// NaN. The encoder drops only changes that are the same to the last bit.
bool SameInput(const InputValues& a, const InputValues& b) {
  return std::bit_cast<uint32_t>(a.move.x) == std::bit_cast<uint32_t>(b.move.x) &&
         std::bit_cast<uint32_t>(a.move.y) == std::bit_cast<uint32_t>(b.move.y) && a.fire == b.fire &&
         a.pause == b.pause;
}

// Finds the first change after the frame and steps back one. With changes at 10 and 20, frame 9
// gets default input, 10 to 19 the first change, and 20 onwards the second. The list must be
// sorted by frame; of several changes on one frame the last counts.
InputValues Replay::InputAt(uint64_t frame) const {
  auto after = std::upper_bound(input.begin(), input.end(), frame,
                                [](uint64_t f, const ReplayInputChange& change) { return f < change.frame; });
  return after == input.begin() ? InputValues{} : std::prev(after)->values;
}

// Expects input and checksums each sorted by frame, since the decoder refuses a frame lower than
// the one before it.
std::string EncodeReplay(const Replay& replay) {
  Writer w;
  for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
  w.Fixed(ReplayHeader::kFormatVersion, 2);
  w.Bytes(replay.header.buildVersion);
  w.Fixed(replay.header.seed, 8);
  w.Bytes(replay.header.scene);
  w.Fixed(replay.header.checksumInterval, 4);
  w.U8(replay.header.flags);
  w.Varint(replay.header.settings.size());
  for (const auto& [name, value] : replay.header.settings) {
    w.Bytes(name);
    w.Bytes(value);
  }
  w.Varint(replay.header.files.size());
  for (const ReplayFileEntry& file : replay.header.files) {
    w.Bytes(file.path);
    w.Bytes(file.content);
  }
  // Input and checksums in frame order; input first within a frame.
  InputValues last;
  auto checksum = replay.checksums.begin();
  // Moves one shared position forward through the checksums. The comparison is strict, so with a
  // change at frame 5 and checksums at 4, 5 and 6 of a longer replay, the order is 4, the input of
  // 5, then 5 and 6.
  auto writeChecksumsBefore = [&](uint64_t frame) {
    for (; checksum != replay.checksums.end() && checksum->frame < frame; ++checksum) {
      if (checksum->frame == replay.lastFrame) continue;  // the end record carries it
      w.U8(kChecksumRecord);
      w.Varint(checksum->frame);
      w.Fixed(checksum->checksum, 8);
    }
  };
  for (const ReplayInputChange& change : replay.input) {
    writeChecksumsBefore(change.frame);
    if (SameInput(change.values, last)) continue;
    last = change.values;
    w.U8(kInputRecord);
    w.Varint(change.frame);
    w.U8((change.values.fire ? kFire : 0) | (change.values.pause ? kPause : 0));
    w.F32(change.values.move.x);
    w.F32(change.values.move.y);
  }
  // Writes the checksums that follow the last input change.
  writeChecksumsBefore(UINT64_MAX);
  w.U8(kEndRecord);
  w.Varint(replay.lastFrame);
  // Without a checksum for the last frame a 0 is written, and DecodeReplay returns it as an
  // ordinary entry.
  const bool endsWithChecksum = !replay.checksums.empty() && replay.checksums.back().frame == replay.lastFrame;
  w.Fixed(endsWithChecksum ? replay.checksums.back().checksum : 0, 8);
  return std::move(w.out());
}

// Reads the header, then records until the end record, which must be the last thing in the bytes.
Replay DecodeReplay(const std::string& bytes) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    throw ReplayError("this is not a replay file");
  Reader r(bytes);
  // Already compared above; this only moves the reader past it.
  for (size_t i = 0; i < sizeof kMagic; ++i) r.U8("the magic");
  Replay replay;
  const auto version = static_cast<uint16_t>(r.Fixed(2, "the header"));
  if (version < ReplayHeader::kOldestFormatVersion || version > ReplayHeader::kFormatVersion)
    throw ReplayError("replay format version " + std::to_string(version) + " is not known to this build (it reads " +
                      std::to_string(ReplayHeader::kOldestFormatVersion) + " to " +
                      std::to_string(ReplayHeader::kFormatVersion) + ")");
  ReplayHeader& header = replay.header;
  header.buildVersion = r.Bytes("the header");
  header.seed = r.Fixed(8, "the header");
  header.scene = r.Bytes("the header");
  header.checksumInterval = static_cast<uint32_t>(r.Fixed(4, "the header"));
  header.flags = r.U8("the header");
  // Format versions below 2 have no settings block, so nothing may be read for it.
  const uint64_t settingCount = version >= 2 ? r.Varint("the header") : 0;
  if (settingCount > kMaximumSettings)
    throw ReplayError("the header lists " + std::to_string(settingCount) + " settings");
  for (uint64_t i = 0; i < settingCount; ++i) {
    std::string name = r.Bytes("the header's settings");
    // emplace keeps the first value and reports false for a repeated name.
    if (!header.settings.emplace(std::move(name), r.Bytes("the header's settings")).second)
      throw ReplayError("the header names a setting twice");
  }
  const uint64_t fileCount = r.Varint("the header");
  if (fileCount > kMaximumFiles) throw ReplayError("the header lists " + std::to_string(fileCount) + " files");
  for (uint64_t i = 0; i < fileCount; ++i) {
    ReplayFileEntry file;
    file.path = r.Bytes("the header's files");
    const std::filesystem::path path(file.path);
    // Tested part by part: "a/../b" is refused even though it would stay inside, while a name such
    // as "a..b" passes.
    const bool inside = !path.empty() && path.is_relative() &&
                        std::none_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
    if (!inside) throw ReplayError("the header names a file outside the data folder: \"" + file.path + "\"");
    file.content = r.Bytes("the header's files");
    header.files.push_back(std::move(file));
  }

  uint64_t previousFrame = 0;
  // All record kinds share previousFrame, so frames may not go backwards across kinds either.
  // Equal frames are allowed, because input and a checksum can fall on the same one.
  auto nextFrame = [&](const char* what) {
    const uint64_t frame = r.Varint(what);
    if (frame < previousFrame)
      throw ReplayError("frame " + std::to_string(frame) + " comes after frame " + std::to_string(previousFrame));
    previousFrame = frame;
    return frame;
  };
  for (;;) {
    const char tag = static_cast<char>(r.U8("the records (the end record is missing)"));
    if (tag == kInputRecord) {
      ReplayInputChange change;
      change.frame = nextFrame("an input record");
      const uint8_t buttons = r.U8("an input record");
      change.values.fire = buttons & kFire;
      change.values.pause = buttons & kPause;
      // Braces evaluate from left to right, so x is read before y, as the encoder wrote them.
      change.values.move = {r.F32("an input record"), r.F32("an input record")};
      // Written as a negated <= so that a NaN, for which each comparison is false, is refused as
      // well.
      if (!(std::abs(change.values.move.x) <= 1) || !(std::abs(change.values.move.y) <= 1))
        throw ReplayError("the input of frame " + std::to_string(change.frame) + " moves outside -1..1");
      replay.input.push_back(change);
    } else if (tag == kChecksumRecord) {
      const uint64_t frame = nextFrame("a checksum record");
      replay.checksums.push_back({frame, r.Fixed(8, "a checksum record")});
    } else if (tag == kEndRecord) {
      replay.lastFrame = nextFrame("the end record");
      replay.checksums.push_back({replay.lastFrame, r.Fixed(8, "the end record")});
      break;
    } else {
      throw ReplayError("an unknown record (byte " + std::to_string(static_cast<unsigned char>(tag)) + ")");
    }
  }
  if (!r.AtEnd()) throw ReplayError("there are bytes after the end record");
  return replay;
}

void WriteReplayFile(const std::filesystem::path& file, const Replay& replay) {
  // Encoded before the file is opened, as opening it empties an existing one.
  const std::string bytes = EncodeReplay(replay);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test so that a failure while flushing the last bytes is noticed too.
  out.close();
  if (!out) throw ReplayError("cannot write the replay file " + file.string());
}

Replay ReadReplayFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) throw ReplayError("cannot read the replay file " + file.string() + ": " + error.message());
  // Checked before the buffer below is reserved at the file's size.
  if (size > kMaximumReplayBytes) throw ReplayError("the replay file " + file.string() + " is far too large (more than " +
                      std::to_string(kMaximumFileMegabytes) + " MB)");
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // Also catches a file that could not be opened or has become shorter since its size was taken.
  if (!in) throw ReplayError("cannot read the replay file " + file.string());
  try {
    return DecodeReplay(bytes);
  } catch (const ReplayError& e) {
    // Adds the file's name, which DecodeReplay does not know, to its message.
    throw ReplayError("the replay file " + file.string() + " is damaged: " + e.what());
  }
}

}  // namespace engine
