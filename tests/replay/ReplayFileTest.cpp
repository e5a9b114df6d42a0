// The replay file: what is written reads back, and whatever else arrives is refused
// with a reason, never read past its end.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "TestFolder.h"
#include "engine/replay/ReplayFile.h"

namespace {

engine::Replay SampleReplay() {
  engine::Replay replay;
  // The file content gets its length of 9 spelled out because it starts with a zero byte; built
  // from the bare literal, the string would end there and come out empty.
  replay.header = {.buildVersion = "0.1.0 abc123",
                   .seed = 0x0123456789abcdefULL,
                   .scene = "1",
                   .checksumInterval = 30,
                   .flags = 1,
                   .settings = {{"mode", "Escape"}},
                   .files = {{"aer/savegame.xxx", std::string("\0\1binary\xff", 9)}}};
  // Frames rise from one change to the next, with gaps from 1 up to 99,800, and the last change
  // returns to neutral input.
  replay.input = {{3, {{1.0f, -0.25f}, true, false}},
                  {4, {{1.0f, -0.25f}, false, false}},
                  {200, {{-0.1f, 0.0f}, false, true}},
                  {100000, {}}};
  // The last checksum sits on lastFrame although 100001 is no multiple of the interval of 30, so
  // the sample also covers a run that ends between two regular checks.
  replay.checksums = {{30, 0x1111}, {60, 0xfedcba9876543210ULL}, {100001, 0x2222}};
  replay.lastFrame = 100001;
  return replay;
}

// The size checks are ASSERTs because the loops index both lists by the length of `a`; a mismatch
// leaves this helper before `b` could be read past its end. The caller carries on after such a
// failure.
void ExpectSame(const engine::Replay& a, const engine::Replay& b) {
  EXPECT_EQ(a.header.buildVersion, b.header.buildVersion);
  EXPECT_EQ(a.header.seed, b.header.seed);
  EXPECT_EQ(a.header.scene, b.header.scene);
  EXPECT_EQ(a.header.checksumInterval, b.header.checksumInterval);
  EXPECT_EQ(a.header.flags, b.header.flags);
  EXPECT_EQ(a.header.settings, b.header.settings);
  ASSERT_EQ(a.header.files.size(), b.header.files.size());
  for (size_t i = 0; i < a.header.files.size(); ++i) {
    EXPECT_EQ(a.header.files[i].path, b.header.files[i].path);
    EXPECT_EQ(a.header.files[i].content, b.header.files[i].content);
  }
  ASSERT_EQ(a.input.size(), b.input.size());
  for (size_t i = 0; i < a.input.size(); ++i) {
    EXPECT_EQ(a.input[i].frame, b.input[i].frame);
    EXPECT_TRUE(engine::SameInput(a.input[i].values, b.input[i].values)) << "change " << i;
  }
  ASSERT_EQ(a.checksums.size(), b.checksums.size());
  for (size_t i = 0; i < a.checksums.size(); ++i) {
    EXPECT_EQ(a.checksums[i].frame, b.checksums[i].frame);
    EXPECT_EQ(a.checksums[i].checksum, b.checksums[i].checksum);
  }
  EXPECT_EQ(a.lastFrame, b.lastFrame);
}

std::string Encoded() { return engine::EncodeReplay(SampleReplay()); }

// The encoded sample with `count` bytes at `offset` replaced.
std::string Patched(size_t offset, std::string bytes) {
  std::string file = Encoded();
  // As many bytes go out as come in, so everything behind the patch keeps its offset. The patch
  // has to lie inside the file: near the end it would lengthen it, and an offset past the end
  // throws std::out_of_range.
  file.replace(offset, bytes.size(), bytes);
  return file;
}

// Gives the reason for a refusal, or an empty string when the bytes decode. Only ReplayError
// counts as a refusal; another exception passes through and fails the calling test.
std::string DecodeError(const std::string& bytes) {
  try {
    engine::DecodeReplay(bytes);
  } catch (const engine::ReplayError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackAndStaysSmall) {
  const engine::Replay replay = SampleReplay();
  const std::string bytes = engine::EncodeReplay(replay);
  ExpectSame(engine::DecodeReplay(bytes), replay);
  // Four input changes and three checksums over 100,000 frames: the header and some 80 bytes.
  EXPECT_LT(bytes.size(), 160u);

  const auto folder = aw_test::ProcessTempFolder("aerowisp-replay-file");
  std::filesystem::create_directories(folder);
  engine::WriteReplayFile(folder / "run.awreplay", replay);
  ExpectSame(engine::ReadReplayFile(folder / "run.awreplay"), replay);
  std::filesystem::remove_all(folder);
}

// Written by a build of format version 1, which had no settings in its header.
TEST(ReplayFile, AFileOfTheFirstFormatStillReads) {
  // The old file is a literal because EncodeReplay writes settings, which that format lacks. The
  // length of 72 is needed since the data contains zero bytes, at which the string would otherwise
  // stop.
  const std::string version1(
      "\x41\x57\x52\x50\x01\x00\x09\x30\x2e\x31\x2e\x30\x20\x6f\x6c\x64\x07\x00\x00\x00\x00\x00\x00\x00"
      "\x01\x31\x1e\x00\x00\x00\x01\x01\x05\x61\x65\x72\x2f\x61\x02\x78\x79\x49\x03\x01\x00\x00\x80\x3f"
      "\x00\x00\x00\xbf\x43\x1e\x11\x11\x00\x00\x00\x00\x00\x00\x45\x28\x22\x22\x00\x00\x00\x00\x00\x00",
      72);
  engine::Replay expected;
  // Settings stay unset here, so ExpectSame also demands that a version 1 file reads back with
  // none.
  expected.header = {.buildVersion = "0.1.0 old", .seed = 7, .scene = "1", .checksumInterval = 30, .flags = 1,
                     .files = {{"aer/a", "xy"}}};
  expected.input = {{3, {{1.0f, -0.5f}, true, false}}};
  expected.checksums = {{30, 0x1111}, {40, 0x2222}};
  expected.lastFrame = 40;
  ExpectSame(engine::DecodeReplay(version1), expected);
}

TEST(ReplayFile, AnInputHoldsUntilTheNextChange) {
  const engine::Replay replay = SampleReplay();
  struct Case {
    uint64_t frame;
    float x;
    bool fire;
    bool pause;
  };
  // The frames sit on both sides of the sample's changes: 2 and 3, 199 and 200, 99999 and 100000.
  // Before the first change, at frames 0 and 2, the input is neutral.
  for (const Case& c : {Case{0, 0, false, false}, Case{2, 0, false, false}, Case{3, 1.0f, true, false},
                        Case{4, 1.0f, false, false}, Case{199, 1.0f, false, false}, Case{200, -0.1f, false, true},
                        Case{99999, -0.1f, false, true}, Case{100000, 0, false, false}}) {
    const engine::InputValues v = replay.InputAt(c.frame);
    EXPECT_EQ(v.move.x, c.x) << "frame " << c.frame;
    EXPECT_EQ(v.fire, c.fire) << "frame " << c.frame;
    EXPECT_EQ(v.pause, c.pause) << "frame " << c.frame;
  }
}

TEST(ReplayFile, EveryCutShortFileIsRefused) {
  const std::string bytes = Encoded();
  // The loop runs from the empty file to one byte short of the whole, so losing just the last byte
  // must be refused too. The full length is left out because it decodes.
  for (size_t size = 0; size < bytes.size(); ++size)
    EXPECT_NE(DecodeError(bytes.substr(0, size)), "") << "cut to " << size << " bytes";
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheReason) {
  const std::string good = Encoded();
  // The version takes two bytes, low byte first: patching in 03 00 is reported as version 3. The
  // next field therefore starts at byte 6, where the case with the overlong length patches.
  const size_t versionAt = 4;
  const size_t firstRecord = good.find('I', 40);
  ASSERT_NE(firstRecord, std::string::npos);
  engine::Replay backwards = SampleReplay();
  // EncodeReplay writes these falling frames as they are; it is the decoder that has to notice
  // frame 30 following frame 60.
  backwards.checksums = {{60, 1}, {30, 2}, {100001, 3}};
  engine::Replay outside = SampleReplay();
  outside.header.files = {{"../escape", "x"}};
  engine::Replay absolute = SampleReplay();
  // This needs a case of its own because it contains no "..": joining a folder with an absolute
  // path through std::filesystem drops the folder and leaves just the absolute path.
  absolute.header.files = {{"/tmp/escape", "x"}};
  engine::Replay twice = SampleReplay();
  twice.header.settings = {{"mode", "Arena"}, {"node", "Normal"}};
  std::string twiceBytes = engine::EncodeReplay(twice);
  // The repeat is made in the encoded bytes. "node" and "mode" are equally long, so changing one
  // letter gives two settings named "mode" and leaves the lengths and offsets around them valid.
  twiceBytes[twiceBytes.find("node")] = 'm';
  engine::Replay wild = SampleReplay();
  // NaN compares false with both limits, so a range check that only asks whether x is below -1 or
  // above 1 would let it through.
  wild.input[0].values.move.x = std::numeric_limits<float>::quiet_NaN();

  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"another file", "PNG\x89 and more", "not a replay file"},
      {"a later format", Patched(versionAt, std::string("\x03\x00", 2)), "format version 3"},
      {"format version 0", Patched(versionAt, std::string("\x00\x00", 2)), "format version 0"},
      {"a setting named twice", twiceBytes, "a setting twice"},
      {"an unknown record", Patched(firstRecord, "Z"), "unknown record"},
      {"bytes after the end", good + "E", "after the end record"},
      {"frames going backwards", engine::EncodeReplay(backwards), "comes after frame 60"},
      {"a file outside the data folder", engine::EncodeReplay(outside), "outside the data folder"},
      {"an absolute file path", engine::EncodeReplay(absolute), "outside the data folder"},
      {"input that is not a number", engine::EncodeReplay(wild), "outside -1..1"},
      {"a length far past the end", Patched(6, "\xff\xff\xff\xff\x0f"), "ends inside"},
  };
  // A file that decodes gives an empty error, which contains none of the reasons, so wrongly
  // accepting a damaged file fails here just as a wrong reason does.
  for (const Case& c : cases) EXPECT_NE(DecodeError(c.bytes).find(c.reason), std::string::npos)
      << c.what << ": \"" << DecodeError(c.bytes) << "\"";
}

TEST(ReplayFile, AMissingFileIsAClearError) {
  try {
    engine::ReadReplayFile(aw_test::ProcessTempFolder("aerowisp-no-such-replay") / "none.awreplay");
    FAIL() << "a missing file read";
  } catch (const engine::ReplayError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot read the replay file"), std::string::npos) << e.what();
  }
}

// Hours of input that changes every frame fit in 16 MB; a larger file is refused by
// its size, before it is read into memory.
TEST(ReplayFile, AFileFarLargerThanAnyRunIsRefusedUnread) {
  const std::filesystem::path folder = aw_test::ProcessTempFolder("aerowisp-large-replay");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "large.awreplay";
  // The file starts out as a valid replay, so its size is what the test changes about it.
  engine::WriteReplayFile(file, engine::Replay{.checksums = {{1, 0}}, .lastFrame = 1});
  // One byte over the limit: 16 << 20 is 16,777,216, and the file becomes 16,777,217 bytes long.
  std::filesystem::resize_file(file, (16u << 20) + 1);  // sparse: costs the test no disk
  try {
    engine::ReadReplayFile(file);
    // ADD_FAILURE lets the test go on to remove the folder below; FAIL would return at once and
    // leave the large file behind.
    ADD_FAILURE() << "a file over 16 MB was read";
  } catch (const engine::ReplayError& e) {
    // The wording matters: the added zeros would also be grounds for refusal once the content was
    // decoded, so only this message shows that the size was what stopped it.
    EXPECT_NE(std::string(e.what()).find("is far too large (more than 16 MB)"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(folder);
}

TEST(ReplayFile, EverySingleByteCorruptionReadsOrIsRefused) {
  const std::string good = Encoded();
  for (size_t at = 0; at < good.size(); ++at)
    for (int value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      // A fresh copy each time keeps the damage to a single byte.
      std::string bad = good;
      bad[at] = static_cast<char>(value);
      // Any other exception fails the test; a read past the end fails it under the sanitizers.
      try {
        // The result is ignored because both outcomes are right: a changed byte inside a checksum,
        // for instance, can still give a well-formed replay with another value.
        engine::DecodeReplay(bad);
      } catch (const engine::ReplayError&) {
      }
    }
}
