// The packed replay: a long run packs small and unpacks to what was packed; anything
// else is refused with a reason, and a stream never inflates past its claimed length.

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "engine/replay/ReplayArchive.h"

namespace {

// Five minutes of a player on keys, steering every few frames; checksums every 30 frames.
engine::Replay LongRun() {
  engine::Replay replay;
  replay.header = {.buildVersion = "0.1.0 abc123", .seed = 7, .scene = "3", .settings = {{"level", "3"}},
                   .files = {{"aer/savegame.xxx", std::string(3000, '\x11')}}};
  for (uint64_t frame = 0; frame < 9000; frame += 3)
    replay.input.push_back({frame, {{float(frame / 3 % 3) - 1.0f, float(frame / 7 % 2)}, frame % 90 < 60, false}});
  for (uint64_t frame = 30; frame < 9000; frame += 30) replay.checksums.push_back({frame, frame * 0x9e3779b97f4a7c15ULL});
  replay.checksums.push_back({9000, 42});
  replay.lastFrame = 9000;
  return replay;
}

std::string UnpackError(const std::string& packed) {
  try {
    engine::UnpackReplay(packed);
  } catch (const engine::ReplayError& e) {
    return e.what();
  }
  return "";
}

// "AWRZ", a claimed length, and `content` deflated.
std::string Packed(uint32_t claimed, const std::string& content) {
  uLongf size = compressBound(content.size());
  std::string stream(size, '\0');
  compress2(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
            content.size(), 9);
  stream.resize(size);
  std::string out = "AWRZ";
  for (int i = 0; i < 4; ++i) out += static_cast<char>(claimed >> (8 * i));
  return out + stream;
}

}  // namespace

TEST(ReplayArchive, ALongRunPacksToAFractionAndUnpacksToTheSameReplay) {
  const engine::Replay run = LongRun();
  const std::string encoded = engine::EncodeReplay(run);
  const std::string packed = engine::PackReplay(run);
  EXPECT_LT(packed.size(), encoded.size() / 2) << encoded.size() << " bytes packed to " << packed.size();
  EXPECT_EQ(engine::EncodeReplay(engine::UnpackReplay(packed)), encoded);
}

TEST(ReplayArchive, WhatIsNotAWholePackedReplayIsRefusedWithTheReason) {
  const std::string encoded = engine::EncodeReplay(LongRun());
  const std::string good = engine::PackReplay(LongRun());
  const auto size = static_cast<uint32_t>(encoded.size());
  struct Case {
    const char* what;
    std::string packed;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not a packed replay"},
      {"an unpacked replay", encoded, "not a packed replay"},
      {"a length past the limit", Packed((16u << 20) + 1, ""), "claims 16777217 bytes"},
      {"cut short", good.substr(0, good.size() / 2), "damaged"},
      {"bytes after the stream", good + "x", "damaged"},
      {"claiming less than it holds", Packed(size - 1, encoded), "damaged"},
      {"claiming more than it holds", Packed(size + 1, encoded), "damaged"},
      // 16 MB of zeros deflate to some 16 KB: a stream may not inflate past its claim.
      {"a stream far larger than its claim", Packed(1000, std::string(16u << 20, '\0')), "damaged"},
      {"a whole stream of something else", Packed(5, "hello"), "not a replay file"},
  };
  for (const Case& c : cases)
    EXPECT_NE(UnpackError(c.packed).find(c.reason), std::string::npos) << c.what << ": \"" << UnpackError(c.packed) << "\"";
}
