// The reader's memory follows the size of its input: runs of nulls cannot inflate a
// small stream into a huge graph. Its own program, because it counts every allocation.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>

#include "HeapMeter.h"
#include "StreamBuilder.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/SerializationError.h"

namespace {

using namespace TavrelGames::Aerowisp::Data;
using namespace aerowisp_test;
using Bytes = std::vector<uint8_t>;

constexpr std::size_t MB = 1024 * 1024;

// Unreferenced top-level arrays, one after another up to `size` bytes. `write` puts
// one array and its nulls; `length` is the most elements the array may declare there.
struct BombShape {
  const char* what;
  std::size_t arrayBytes;   // one array record with its nulls
  std::size_t lengthEnd;    // where its length field ends, from the record's start
  std::function<void(Stream&, int32_t id, int32_t length)> write;
};

Bytes Bomb(const BombShape& shape, std::size_t size) {
  Stream stream;
  const std::size_t arrays = (size - stream.bytes.size() - 1) / shape.arrayBytes;
  const std::size_t total = stream.bytes.size() + arrays * shape.arrayBytes + 1;
  for (std::size_t i = 0; i < arrays; ++i)
    shape.write(stream, int32_t(i + 2), int32_t(total - stream.bytes.size() - shape.lengthEnd));
  return stream.End();
}

std::vector<BombShape> BombShapes() {
  return {
      {"object arrays as long as the rest, one null run each", 14, 9,
       [](Stream& s, int32_t id, int32_t length) { s.Byte(16).Int(id).Int(length).Byte(14).Int(length); }},
      {"single-rank arrays of objects, one null run each", 20, 14,
       [](Stream& s, int32_t id, int32_t length) {
         s.Byte(7).Int(id).Byte(0).Int(1).Int(length).Byte(2).Byte(14).Int(length);
       }},
      {"arrays of 255 filled by a short null run", 11, 9,
       [](Stream& s, int32_t id, int32_t length) {
         const uint8_t run = uint8_t(std::min(length, 255));
         s.Byte(16).Int(id).Int(run).Byte(13).Byte(run);
       }},
  };
}

TEST(NrbfMemory, NullRunBombsAreRejectedWithinMemoryLinearInTheInput) {
  for (const BombShape& shape : BombShapes()) {
    for (std::size_t size : {100 * 1024, 1024 * 1024}) {
      const Bytes bomb = Bomb(shape, size);
      std::string error;
      std::size_t peak = 0;
      {
        HeapMeter meter(256 * MB);
        try {
          ByteArrayToObject(bomb);
        } catch (const SerializationError& e) {
          error = e.what();
        } catch (const std::bad_alloc&) {
          error = "ran past 256 MB";
        }
        peak = meter.PeakBytes();
      }
      SCOPED_TRACE(std::string(shape.what) + ", " + std::to_string(size) + " bytes");
      EXPECT_NE(error.find("more values than"), std::string::npos) << error;
      // 16 bytes per value, one value per input byte at most, and the pool's growth.
      EXPECT_LT(peak, 48 * size) << "peak " << peak;
      EXPECT_LT(peak, 64 * MB);
    }
  }
}

TEST(NrbfMemory, ALargeRecordStaysWithinTheBudget) {
  Savegame record;
  record.SetName(std::string("pilot"));
  for (int level = 1; level <= 20000; ++level) {
    record.levelUnlocked.Set(level, level % 2 == 0);
    record.highscore.Set(level, int64_t(level) << 33);
    record.currentHighscoreIsUploaded.Set(level, level % 3 == 0);
  }
  const Bytes stream = ObjectToByteArray(record);
  const StreamRoot read = ByteArrayToObject(stream);
  ASSERT_TRUE(std::holds_alternative<Savegame>(read));
  EXPECT_TRUE(std::get<Savegame>(read) == record);
  EXPECT_EQ(ObjectToByteArray(std::get<Savegame>(read)), stream);
}

}  // namespace
