// The stream we write has the shape of the serializer's: HashSize per entry count,
// shared empty texts, metadata written once per class, Version carried through.

#include <gtest/gtest.h>

#include "game/persistence/ByteConversions.h"
#include "game/persistence/NrbfGraph.h"
#include "game/persistence/SerializationError.h"

namespace {

using namespace TavrelGames::Aerowisp::Data;
using Nrbf::Graph;
using Nrbf::GraphObject;

// Fills all three maps with keys 1 to count, one Set per key, so each map's Version equals count
// as well.
Savegame WithEntries(int count) {
  Savegame s;
  for (int level = 1; level <= count; ++level) {
    s.levelUnlocked.Set(level, level % 2 == 0);
    s.highscore.Set(level, int64_t(level) * 1000);
    s.currentHighscoreIsUploaded.Set(level, true);
  }
  return s;
}

// Finds a member by name, since names sit in the layout and values in the object, matched by
// index. A reference is followed to its target, which must exist in the graph; for a value held
// inline the owning object itself is returned.
const GraphObject& Member(const Graph& graph, const GraphObject& object, const std::string& name) {
  for (std::size_t i = 0; i < object.values.size(); ++i)
    if (object.layout->members[i]->name == name) {
      const auto& value = object.values[i];
      return value.kind == Nrbf::Value::Kind::Reference ? *graph.Find(value.id) : object;
    }
  throw std::runtime_error("no member " + name);
}

// An absent member gives nullopt, which lets callers tell a missing member from a zero.
std::optional<int64_t> Number(const GraphObject& object, const std::string& name) {
  for (std::size_t i = 0; i < object.values.size(); ++i)
    if (object.layout->members[i]->name == name) return object.values[i].number;
  return std::nullopt;
}

TEST(NrbfShape, HashSizeFollowsTheEntryCount) {
  // Capacity grows in jumps that at least double: 3 entries fit in 3, the fourth moves to 7, the
  // eighth to 17, and 18 entries need 37.
  const std::vector<std::pair<int, int64_t>> cases{{0, 0}, {1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 17}, {18, 37}, {100, 197}};
  for (const auto& [entries, hashSize] : cases) {
    const auto bytes = ObjectToByteArray(WithEntries(entries));
    const Graph graph = Nrbf::ParseGraph(bytes);
    const GraphObject& root = *graph.Find(graph.rootId);
    for (const char* map : {"levelUnlocked", "highscore", "currentHighscoreIsUploaded"}) {
      const GraphObject& written = Member(graph, root, map);
      EXPECT_EQ(Number(written, "HashSize"), hashSize) << entries << " entries, " << map;
      // An empty map leaves the KeyValuePairs member out altogether instead of writing a null or
      // an empty array.
      EXPECT_EQ(Number(written, "KeyValuePairs").has_value(), entries != 0) << entries << " entries, " << map;
    }
  }
  // Asks the function directly, which covers a large count without building a record of that size.
  EXPECT_EQ(Nrbf::HashSizeFor(920), 1931);
}

TEST(NrbfShape, EmptyTextsShareOneStringRecordAndEqualTextsDoNot) {
  struct Case {
    std::optional<std::string> name, code;
    bool shared;
  };
  for (const auto& [name, code, shared] : std::vector<Case>{{"", "", true}, {"pilot", "pilot", false}, {"", "x", false}}) {
    Savegame s;
    s.SetName(name);
    s.SetDownloadCode(code);
    const Graph graph = Nrbf::ParseGraph(ObjectToByteArray(s));
    const GraphObject& root = *graph.Find(graph.rootId);
    // Values 2 and 3 are the name and the download code. Comparing object ids shows whether both
    // refer to one string record; two equal texts such as pilot still get one each.
    EXPECT_EQ(root.values[2].id == root.values[3].id, shared) << *name << "/" << *code;
  }
}

TEST(NrbfShape, MetadataIsWrittenOncePerClassAndMemberList) {
  // Full class records: root, bool map, long map, comparer, and the pair classes in use.
  Savegame mixed;
  mixed.currentHighscoreIsUploaded.Set(1, true);  // first bool map empty, the third not
  // An empty record needs 4. Three entries per map add the bool pair and the long pair, giving 6.
  // The mixed record adds only the bool pair, but its filled bool map has KeyValuePairs and the
  // empty one does not, so the two member lists need separate records, again giving 6.
  const std::vector<std::pair<Savegame, std::size_t>> cases{{Savegame{}, 4}, {WithEntries(3), 6}, {mixed, 6}};
  for (const auto& [record, fullRecords] : cases)
    EXPECT_EQ(Nrbf::ParseGraph(ObjectToByteArray(record)).layouts.size(), fullRecords) << record.ToString();
}

TEST(NrbfShape, RoundTripKeepsValuesOrderAndVersion) {
  Savegame s = WithEntries(18);
  s.levelUnlocked.Set(1, true);  // an overwrite counts in Version but adds no entry
  s.highscore.Set(50, -5);
  s.SetName(std::string("Jürgen 飛行 🚀"));
  // A missing text must come back missing, not as an empty one.
  s.SetDownloadCode(std::nullopt);
  const StreamRoot back = ByteArrayToObject(ObjectToByteArray(s));
  const Savegame& read = std::get<Savegame>(back);
  EXPECT_EQ(read, s);
  // 18 insertions and one overwrite make 19, while the map still has 18 entries.
  EXPECT_EQ(read.levelUnlocked.Version(), 19);
  // The key added last must be read back last, since entries keep their insertion order.
  EXPECT_EQ(read.highscore.Entries().back(), (std::pair<int32_t, int64_t>{50, -5}));
}

TEST(Savegame, TextFormAndCharacterLevels) {
  Savegame s;
  EXPECT_EQ(s.GetCurrentCharacterLevel(), 0);
  EXPECT_EQ(Savegame::GetPossibleMaximumCharacterLevel(), 321);
  s.levelUnlocked.Set(1, true);
  s.highscore.Set(1, 500);
  s.SetHealthLevel(3);
  s.SetWeaponOverheatLevel(25);
  // Levels start at 1 and count only above that: health 3 adds 2 and overheat 25 adds 24, which
  // makes 26. This is also why a new record gives 0.
  EXPECT_EQ(s.GetCurrentCharacterLevel(), 26);
  EXPECT_EQ(s.ToString(),
            " Name:  DownloadCode:  Healthlevel: 3 INVLevel: 1 WeaponOverheatLevel: 25 WaeponDamageLevel: 1"
            " Currency: 100 TotalCollectedScore: 0 Total Killed Enemies: 0 Level: 1 Unlocked: TrueHighscore in 1: 500");
}

TEST(ByteConversions, Base64MatchesTheStandardAlphabetAndPadding) {
  // The lengths cover no padding, one and two padding characters, and the last case produces both
  // + and /.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="}};
  for (const auto& [plain, encoded] : cases) {
    const std::vector<uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(GetStringFromByteArray(bytes), encoded);
    EXPECT_EQ(GetByteArrayFromString(encoded), bytes);
  }
  // Spaces, tabs and line breaks are skipped wherever they stand, so wrapped text decodes too.
  EXPECT_EQ(GetByteArrayFromString(" Zm9v\r\nYg==\t"), (std::vector<uint8_t>{'f', 'o', 'o', 'b'}));
  // In order: a length that is not a multiple of four, a character outside the alphabet, too much
  // padding, padding at the front, and data after padding.
  for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "=Zm9", "Zg=A"})
    EXPECT_THROW(GetByteArrayFromString(bad), SerializationError) << bad;
}

TEST(ByteConversions, Utf8TextKeepsValidSequencesAndReplacesBrokenOnes) {
  const std::string valid = "{\"name\":\"Jürgen 🚀\"}";
  EXPECT_EQ(GetJsonStringFromByteArray(std::vector<uint8_t>(valid.begin(), valid.end())), valid);
  // Each broken byte gets its own replacement character: one for 0xff, and two for the cut
  // sequence 0xe2 0x82. The valid b between them is kept.
  EXPECT_EQ(GetJsonStringFromByteArray(std::vector<uint8_t>{'a', 0xff, 'b', 0xe2, 0x82}), "a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
