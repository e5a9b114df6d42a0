// A clip read for its length only (nobody hears it) has the length its decoded samples
// have, read from the WAV file's headers: the game's own sounds, and files with the
// layouts a WAV writer may choose.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavLayout.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Low byte first, as WAV fields are stored: 44100 (0xAC44) goes out as 44 then AC. Put32 keeps the
// same order by writing its low half first.
void Put16(std::string& out, uint16_t v) { out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
// The size field counts the body without its padding, so a 7-byte body is announced as 7 but takes
// 8 bytes. A nonzero claimedSize replaces only the announced number; the bytes written stay the
// same.
void Chunk(std::string& out, const char* id, const std::string& body, uint32_t claimedSize = 0) {
  out += id;
  Put32(out, claimedSize ? claimedSize : static_cast<uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
}

// The cases below use designated initialisers, which must follow the declaration order of these
// fields, so reordering them breaks the build.
struct WavShape {
  uint16_t encoding = 1, channels = 2, bits = 16;
  uint32_t freq = 44100;
  uint32_t frames = 1000;
  bool oddChunkBeforeData = false;  // a "LIST" chunk of odd size, padded
  uint32_t claimedDataBytes = 0;    // a data size past the end of the file (0: the true one)
};

std::string Wav(const WavShape& shape) {
  std::string format;
  Put16(format, shape.encoding);
  Put16(format, shape.channels);
  Put32(format, shape.freq);
  // Bytes per second, then bytes per frame: 176400 and 4 for the defaults. Multiplying before
  // dividing matters for 4-bit samples, where bits / 8 alone would be 0.
  Put32(format, shape.freq * shape.channels * shape.bits / 8);
  Put16(format, static_cast<uint16_t>(shape.channels * shape.bits / 8));
  Put16(format, shape.bits);
  std::string body = "WAVE";
  Chunk(body, "fmt ", format);
  if (shape.oddChunkBeforeData) Chunk(body, "LIST", "INFOabc");
  std::string samples(shape.frames * shape.channels * shape.bits / 8, '\0');
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(i * 7);
  Chunk(body, "data", samples, shape.claimedDataBytes);
  std::string file;
  // The outer chunk is built last because its size covers the whole body. It stays true even when
  // the data chunk claims too much.
  Chunk(file, "RIFF", body);
  return file;
}

class ClipLength : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The resource folder is set through a static call and would outlast the fixture, so it is
    // reset before the next test.
    Platform::SetResourceFolder({});
    fs::remove_all(folder_);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(folder_ / (name + ".wav"), std::ios::binary) << bytes;
    return (folder_ / (name + ".wav")).string();
  }
  fs::path folder_ = aw_test::ProcessTempFolder("aw-clip-length");
};

TEST_F(ClipLength, TheGamesSoundsHaveTheLengthOfTheirDecodedSamples) {
  Platform::SetResourceFolder(AW_ASSET_DIR);
  int sounds = 0;
  for (const auto& entry : fs::recursive_directory_iterator(AW_ASSET_DIR)) {
    if (entry.path().extension() != ".wav") continue;
    // Clips are loaded by their path below the asset folder, without the extension.
    const std::string path = fs::relative(entry.path(), AW_ASSET_DIR).replace_extension().string();
    SCOPED_TRACE(path);
    // Without this check, a length obtained by decoding the whole file would also satisfy the
    // comparison below.
    ASSERT_TRUE(ReadWavLayout(entry.path().string())) << "read from its headers";
    EXPECT_EQ(AudioClip::LoadLength(path)->frames(), AudioClip::Load(path)->frames());
    ++sounds;
  }
  // Guards against a walk that finds no sounds and so passes without comparing anything.
  EXPECT_GT(sounds, 10);
}

TEST_F(ClipLength, EachPcmLayoutHasTheLengthOfItsDecodedSamples) {
  Platform::SetResourceFolder(folder_);
  const struct {
    const char* name;
    WavShape shape;
  } cases[] = {{"stereo16", {}},
               {"mono8", {.channels = 1, .bits = 8, .freq = 11025, .frames = 777}},
               {"float", {.encoding = 3, .bits = 32, .freq = 48000, .frames = 4321}},
               {"int32", {.channels = 1, .bits = 32, .freq = 22050, .frames = 999}},
               {"padded", {.channels = 1, .frames = 501, .oddChunkBeforeData = true}},
               {"cut", {.frames = 600, .claimedDataBytes = 600 * 4 + 4000}}};  // counts what is there
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Write(c.name, Wav(c.shape));
    const auto layout = ReadWavLayout(file);
    ASSERT_TRUE(layout);
    // The padding byte must not be counted: mono8 has 777 data bytes though 778 are written. For
    // "cut" the header claims 6400 and 2400 are expected.
    EXPECT_EQ(layout->dataBytes, c.shape.frames * c.shape.channels * c.shape.bits / 8);
    EXPECT_EQ(AudioClip::LoadLength(c.name)->frames(), AudioClip::Load(c.name)->frames());
  }
}

TEST_F(ClipLength, OtherEncodingsAndBrokenFilesAreLeftToTheFullRead) {
  std::string noData = Wav({});
  // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36.
  noData.resize(36);  // the format chunk, and nothing after it
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"adpcm", Wav({.encoding = 2, .bits = 4})},
               {"24-bit", Wav({.bits = 24})},
               {"no channels", Wav({.channels = 0})},
               {"not a wav", "RIFX this is not it"},
               {"empty", ""},
               {"no data chunk", noData}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadWavLayout(Write("broken", c.bytes)));
  }
  EXPECT_FALSE(ReadWavLayout((folder_ / "absent.wav").string()));
}

}  // namespace
