// Every reference stream reads back to its values, and our writer produces the
// same bytes for those values (apart from the library record).

#include <gtest/gtest.h>

#include "FixtureSupport.h"
#include "game/persistence/ByteConversions.h"

namespace {

using namespace TavrelGames::Aerowisp::Data;
using namespace aerowisp_test;

// Runs each test once per reference stream; the parameter is the stream's name.
class FixtureTest : public testing::TestWithParam<std::string> {};

// Brings both kinds of root to a plain record. A wrapper is decoded one level further, and one
// that yields no savegame throws, so the test fails instead of comparing a default record.
Savegame ReadSavegame(const std::vector<uint8_t>& bytes) {
  StreamRoot root = ByteArrayToObject(bytes);
  if (auto* wrapper = std::get_if<SavegameAsString>(&root)) {
    auto inner = wrapper->GetSaveGame();
    if (!inner) throw std::runtime_error("wrapper without a savegame");
    return *inner;
  }
  return std::get<Savegame>(root);
}

TEST_P(FixtureTest, ReadsBackToItsValues) {
  const Savegame read = ReadSavegame(FixtureBytes(GetParam()));
  const Savegame expected = SavegameFromValues(FixtureValues(GetParam()));
  EXPECT_EQ(read, expected) << "read:     " << read.ToString() << "\nexpected: " << expected.ToString();
}

TEST_P(FixtureTest, WriterMatchesTheReferenceBytes) {
  // The hand-built untyped stream holds b-full's values; we always write member types.
  const std::vector<uint8_t> reference = FixtureBytes(GetParam() == "y-untyped-all-b" ? "b-full" : GetParam());
  const Savegame values = SavegameFromValues(FixtureValues(GetParam()));
  std::vector<uint8_t> ours;
  if (GetParam() == "e-wrapper-b") {
    SavegameAsString wrapper;
    // The wrapper's text is made from the reference bytes, not from our own output. The inner
    // stream's library record is hidden inside that text, where WithoutLibraryRecord cannot cut
    // it, so the name in it has to match already.
    wrapper.savegameasstring = GetStringFromByteArray(FixtureBytes("b-full"));
    ours = ObjectToByteArray(wrapper);
  } else {
    ours = ObjectToByteArray(values);
  }
  EXPECT_EQ(WithoutLibraryRecord(ours), WithoutLibraryRecord(reference));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, testing::ValuesIn(FixtureNames()),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so b-full becomes b_full. Names differing only in that
                           // character would collide.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
