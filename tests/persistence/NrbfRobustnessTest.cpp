// The reader faces bytes from disk and from the network: every input must give a
// record or a clean SerializationError.

#include <gtest/gtest.h>

#include <algorithm>

#include "FixtureSupport.h"
#include "StreamBuilder.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/NrbfFormat.h"
#include "game/persistence/SerializationError.h"

namespace {

using namespace TavrelGames::Aerowisp::Data;
using namespace aerowisp_test;
using Bytes = std::vector<uint8_t>;

// Reads the bytes; a record that comes out must write and read back unchanged.
// Returns the error text, or "" for a record.
std::string ReadOutcome(const Bytes& bytes) {
  // Only SerializationError is turned into text. Another exception leaves this function and fails
  // the calling test, which is how an unclean error shows up.
  try {
    const StreamRoot root = ByteArrayToObject(bytes);
    // The visit writes whichever record class was read, so wrappers take the same round trip as
    // plain records.
    const StreamRoot again = std::visit([](const auto& r) { return ByteArrayToObject(ObjectToByteArray(r)); }, root);
    EXPECT_TRUE(root == again);
    return "";
  } catch (const SerializationError& error) {
    return error.what();
  }
}

TEST(NrbfRobustness, EveryPrefixOfEveryFixtureIsACleanError) {
  for (const auto& name : FixtureNames()) {
    const Bytes full = FixtureBytes(name);
    // The length stops one short of the full size, since the whole stream is valid and must not be
    // counted as a cut.
    for (std::size_t length = 0; length < full.size(); ++length) {
      const std::string outcome = ReadOutcome(Bytes(full.begin(), full.begin() + std::ptrdiff_t(length)));
      ASSERT_FALSE(outcome.empty()) << name << " cut at " << length << " was accepted";
    }
  }
}

TEST(NrbfRobustness, SingleByteCorruptionsGiveARecordOrACleanError) {
  int rejected = 0, accepted = 0;
  for (const char* name : {"a-default", "b-full", "y-untyped-all-b"}) {
    const Bytes original = FixtureBytes(name);
    for (std::size_t offset = 0; offset < original.size(); ++offset) {
      // The masks flip the lowest bit, the top bit and all bits: 0x05 becomes 0x04, 0x85 and 0xfa.
      // XOR with a nonzero mask changes the byte in every case.
      for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xff)}) {
        Bytes corrupt = original;
        corrupt[offset] ^= mask;
        (ReadOutcome(corrupt).empty() ? accepted : rejected)++;
      }
    }
  }
  // Flips inside values (levels, coins, text bytes) stay valid records; flips in structure do not.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(rejected, 0);
}

// Overwrites in place from the first match, so the stream keeps its size and later bytes keep
// their offsets. The replacement may be longer than the pattern if it fits in the rest: the pair
// array sample matches only the low byte 3 of the length, then writes all four bytes to make it
// 2147483647.
Bytes Replace(Bytes bytes, const Bytes& from, const Bytes& to) {
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  // Without this check a changed fixture would make the copy start at the end of the buffer.
  if (at == bytes.end()) throw std::runtime_error("pattern not in fixture");
  std::copy(to.begin(), to.end(), at);
  return bytes;
}

// One damaged stream with the part of the error text it must cause, so that a rejection for some
// other reason does not pass.
struct Malformed {
  const char* what;
  Bytes bytes;
  const char* expectedError;
};

std::vector<Malformed> MalformedStreams() {
  // The patterns below depend on the object ids and record order of these two fixtures, and the
  // first match must be the intended one.
  const Bytes full = FixtureBytes("b-full");
  const Bytes fresh = FixtureBytes("a-default");
  Stream deep;
  // Each array has one element, which is the next array, so the loop builds 40 levels; the null
  // after it fills the innermost one.
  for (int i = 0; i < 40; ++i) deep.Byte(16).Int(10 + i).Int(1);
  deep.Byte(10);
  Stream nullRun;
  // The array has room for one element, but the run claims five nulls.
  nullRun.Byte(16).Int(1).Int(1).Byte(13).Byte(5);
  Stream comparerRoot;
  // The comparer is a class that the savegame graph does contain, so this is rejected for its
  // place as root and not for its name.
  comparerRoot.Byte(4).Int(1).LongText(Nrbf::ComparerClassName()).Int(0);
  Stream otherClass;
  otherClass.Byte(12).Int(2).Text("Evil").Byte(5).Int(1).Text("System.Diagnostics.Process").Int(0).Int(2);
  // One member more than the record class has, with room in the stream for its names.
  Stream extraMember;
  extraMember.Byte(12).Int(2).Text("x").Byte(3).Int(1).Text(Nrbf::SavegameClassName()).Int(16);
  for (int i = 0; i < 16; ++i) extraMember.Text("id");
  return {
      {"a class outside the savegame graph", otherClass.End(), "not part of a savegame"},
      {"the root is the comparer", comparerRoot.End(), "not a savegame record"},
      {"a class with more members than it has", extraMember.End(), "declares 16 members, but has 15"},
      {"arrays nested without end", deep.End(), "nested too deeply"},
      {"a null run past the array's end", nullRun.End(), "past the end"},
      {"an object id defined twice", Replace(full, {6, 4, 0, 0, 0, 4, 'A'}, {6, 3, 0, 0, 0, 4, 'A'}), "defined twice"},
      {"a reference to a missing object", Replace(full, {9, 5, 0, 0, 0}, {9, 99, 0, 0, 0}), "does not contain"},
      {"a bool map field naming the long map", Replace(full, {9, 5, 0, 0, 0}, {9, 6, 0, 0, 0}), "wrong type"},
      {"a map field naming the root (a cycle)", Replace(full, {9, 5, 0, 0, 0}, {9, 1, 0, 0, 0}), "wrong type"},
      {"a map whose pairs are the map itself", Replace(full, {9, 9, 0, 0, 0}, {9, 5, 0, 0, 0}), "not an array"},
      {"a pair array longer than the stream", Replace(full, {7, 9, 0, 0, 0, 0, 1, 0, 0, 0, 3}, {7, 9, 0, 0, 0, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}), "does not fit"},
      {"a repeated key", Replace(full, {1, 0xf1, 0xff, 0xff, 0xff, 0xf2, 0xff, 0xff, 0xff, 2}, {1, 0xf1, 0xff, 0xff, 0xff, 0xf2, 0xff, 0xff, 0xff, 1}), "repeats the key"},
      {"a HashSize without pairs", Replace(fresh, {9, 7, 0, 0, 0, 0, 0, 0, 0}, {9, 7, 0, 0, 0, 3, 0, 0, 0}), "no KeyValuePairs"},
      {"pairs with HashSize 0", Replace(full, {9, 8, 0, 0, 0, 3, 0, 0, 0, 9, 9}, {9, 8, 0, 0, 0, 0, 0, 0, 0, 9, 9}), "HashSize 0"},
      {"data after the end record", [&] { Bytes b = full; b.push_back(0); return b; }(), "after the end"},
      {"a member declared with another type", Replace(full, {8, 1, 8, 8, 8, 8, 9}, {8, 9, 8, 8, 8, 8, 9}), "declared as"},
  };
}

TEST(NrbfRobustness, MalformedGraphsAreRejectedWithAReason) {
  for (const auto& sample : MalformedStreams()) {
    const std::string outcome = ReadOutcome(sample.bytes);
    // Accepted streams give an empty outcome, which contains none of the expected texts, so
    // acceptance fails here too.
    EXPECT_NE(outcome.find(sample.expectedError), std::string::npos)
        << sample.what << ": got \"" << outcome << "\", expected \"" << sample.expectedError << "\"";
  }
}

// GetSaveGame decodes a single level. The outer text is a valid stream, but its root is another
// wrapper, so the result is empty rather than an exception or a recursive unwrap.
TEST(NrbfRobustness, AWrapperAroundAWrapperYieldsNothing) {
  SavegameAsString inner(Savegame{});
  SavegameAsString outer;
  outer.savegameasstring = GetStringFromByteArray(ObjectToByteArray(inner));
  EXPECT_FALSE(outer.GetSaveGame().has_value());
  EXPECT_TRUE(inner.GetSaveGame().has_value());
}

// Three ways to fail: text that is not Base64, valid Base64 holding a stream that stops after five
// bytes, and a wrapper whose text was never set.
TEST(NrbfRobustness, AWrapperWithBrokenTextFails) {
  SavegameAsString notBase64;
  notBase64.savegameasstring = "***";
  EXPECT_THROW(notBase64.GetSaveGame(), SerializationError);
  SavegameAsString truncated;
  truncated.savegameasstring = GetStringFromByteArray(Bytes{0, 1, 0, 0, 0});
  EXPECT_THROW(truncated.GetSaveGame(), SerializationError);
  EXPECT_THROW(SavegameAsString().GetSaveGame(), SerializationError);
}

}  // namespace
