/*
 * Turns the bytes of a stream into a Savegame or a SavegameAsString. Read parses them into a graph
 * of objects linked by id; a Builder then starts at the root and follows references down through
 * maps, pair arrays and pairs, checking the kind of an object before using its contents. The
 * builder only reads the graph and copies texts and numbers out of it, so the result outlives it.
 * A failed check throws SerializationError, and no partly filled record reaches the caller.
 */
#include "game/persistence/NrbfReader.h"

#include <type_traits>

#include "game/persistence/NrbfGraph.h"
#include "game/persistence/SerializationError.h"

namespace TavrelGames::Aerowisp::Data::NrbfReader {
namespace {

using namespace Nrbf;

// Being noreturn lets Root end in a call to it, and lets a check be followed directly by the use
// of what it checked.
[[noreturn]] void Fail(const std::string& what) { throw SerializationError(what); }

// Which member of its class a value belongs to, by position in the class definition.
std::size_t MemberIndex(const ClassLayout& layout, std::size_t slot) {
  // The layout's pointers point into the definition's own member array, so the distance from its
  // start is the member's position. If a record lists only members 0 and 2 of the definition, slot
  // 1 gives 2.
  return std::size_t(layout.members[slot] - layout.definition->members.data());
}

class Builder {
 public:
  explicit Builder(const Graph& graph) : graph(graph) {}

  StreamRoot Root() {
    const GraphObject& root = Object(graph.rootId, "the root");
    if (root.kind == GraphObject::Kind::Class) {
      if (root.layout->definition->kind == KnownClass::Savegame) return BuildSavegame(root);
      if (root.layout->definition->kind == KnownClass::SavegameAsString) return BuildWrapper(root);
    }
    Fail("the root object is not a savegame record");
  }

 private:
  // `what` and `detail` name the value in errors; they are joined only when one is raised.
  const GraphObject& Object(int32_t id, const std::string& what, const char* detail = "") const {
    const GraphObject* found = graph.Find(id);
    if (!found) Fail(what + detail + " (object " + std::to_string(id) + ") is not in the stream");
    return *found;
  }

  const GraphObject& ClassObject(const Value& value, KnownClass kind, const std::string& what,
                                 const char* detail = "") const {
    if (value.kind != Value::Kind::Reference) Fail(what + detail + " is null");
    const GraphObject& object = Object(value.id, what, detail);
    // The object kind is tested first because layout is set for class objects only; a text or an
    // array has none to look into.
    if (object.kind != GraphObject::Kind::Class || object.layout->definition->kind != kind)
      Fail(what + detail + " refers to an object of the wrong type");
    return object;
  }

  std::optional<std::string> Text(const Value& value, const std::string& what) const {
    // A null stays distinct from an empty text: it becomes nullopt, which WriteText later writes
    // as a null again.
    if (value.kind == Value::Kind::Null) return std::nullopt;
    const GraphObject& object = Object(value.id, what);
    if (object.kind != GraphObject::Kind::String) Fail(what + " refers to an object that is not a text");
    return object.text;
  }

  Savegame BuildSavegame(const GraphObject& root) const {
    // Members the stream lacks keep the record's initial values.
    Savegame savegame;
    for (std::size_t slot = 0; slot < root.values.size(); ++slot) {
      const Value& value = root.values[slot];
      const auto number = value.number;
      // Switching on the definition's position instead of the slot keeps values in the right
      // fields when a record lists fewer members. The case numbers must follow the definition's
      // order, which is also the order WriteSavegame writes in.
      switch (MemberIndex(*root.layout, slot)) {
        case 0: savegame.SetId(int32_t(number)); break;
        case 1: savegame.SetPlayedTutorial(number != 0); break;
        case 2: savegame.SetName(Text(value, "name")); break;
        case 3: savegame.SetDownloadCode(Text(value, "downloadCode")); break;
        case 4: savegame.SetHealthLevel(int32_t(number)); break;
        case 5: savegame.SetInvincibilityLevel(int32_t(number)); break;
        case 6: savegame.SetWeaponOverheatLevel(int32_t(number)); break;
        case 7: savegame.SetWeaponDamageLevel(int32_t(number)); break;
        case 8: savegame.SetTotalCollectedScore(number); break;
        case 9: savegame.SetTotalEnemiesKilled(number); break;
        case 10: savegame.SetSecondsPlayed(number); break;
        case 11: savegame.SetCurrency(int32_t(number)); break;
        // A map listed as null fails in ClassObject, whereas a map the record does not list stays
        // empty with Version 0.
        case 12: savegame.levelUnlocked = BuildMap<bool>(value, "levelUnlocked"); break;
        case 13: savegame.highscore = BuildMap<int64_t>(value, "highscore"); break;
        case 14: savegame.currentHighscoreIsUploaded = BuildMap<bool>(value, "currentHighscoreIsUploaded"); break;
      }
    }
    return savegame;
  }

  SavegameAsString BuildWrapper(const GraphObject& root) const {
    SavegameAsString wrapper;
    if (!root.values.empty()) wrapper.savegameasstring = Text(root.values[0], "savegameasstring");
    return wrapper;
  }

  // V selects the map and pair classes that are accepted: int64_t the long ones, bool the others.
  template <class V>
  OrderedMap<int32_t, V> BuildMap(const Value& reference, const std::string& field) const {
    constexpr bool longValues = std::is_same_v<V, int64_t>;
    const GraphObject& map = ClassObject(reference, longValues ? KnownClass::LongMap : KnownClass::BoolMap, field);
    // Optionals tell a member that is missing from one that is stored as 0.
    std::optional<int32_t> version, hashSize;
    const GraphObject* pairs = nullptr;
    for (std::size_t slot = 0; slot < map.values.size(); ++slot) {
      const Value& value = map.values[slot];
      switch (MemberIndex(*map.layout, slot)) {
        case 0: version = int32_t(value.number); break;
        case 1:
          // The comparer is checked for its class and then dropped, as OrderedMap has no use for
          // it.
          if (value.kind != Value::Kind::Null) ClassObject(value, KnownClass::Comparer, field, ".Comparer");
          break;
        case 2: hashSize = int32_t(value.number); break;
        case 3:
          if (value.kind != Value::Kind::Null) pairs = &PairArray(value, longValues, field);
          break;
      }
    }
    if (!version || !hashSize) Fail(field + " lacks its Version or HashSize");
    if (*hashSize < 0) Fail(field + " has a negative HashSize");
    // HashSize is a table size, which the writer derives from the count, so it is not compared
    // with the number of pairs, only zero against non-zero.
    if (*hashSize != 0 && !pairs) Fail(field + " has a HashSize but no KeyValuePairs");
    if (*hashSize == 0 && pairs && !pairs->values.empty()) Fail(field + " has pairs but HashSize 0");

    OrderedMap<int32_t, V> result;
    if (pairs) {
      // Sizes the index once for all pairs: 20 pairs ask for 40 slots and get 64, so no rehash
      // happens in the loop.
      result.Reserve(pairs->values.size());
      const KnownClass pairKind = longValues ? KnownClass::LongPair : KnownClass::BoolPair;
      for (const Value& element : pairs->values) {
        const GraphObject& pair = ClassObject(element, pairKind, field, " pair");
        std::optional<int32_t> key;
        std::optional<V> stored;
        for (std::size_t slot = 0; slot < pair.values.size(); ++slot) {
          if (MemberIndex(*pair.layout, slot) == 0)
            key = int32_t(pair.values[slot].number);
          else
            stored = V(pair.values[slot].number);
        }
        if (!key || !stored) Fail(field + " has a pair without key or value");
        // Restore refuses a key that is already there, so a duplicate ends the read instead of
        // overwriting the earlier value.
        if (!result.Restore(*key, *stored)) Fail(field + " repeats the key " + std::to_string(*key));
      }
    }
    // Restore does not count, so the stream's counter is taken over as it is: two pairs stored
    // with Version 5 give a map of size 2 and Version 5.
    result.SetVersion(*version);
    return result;
  }

  const GraphObject& PairArray(const Value& value, bool longValues, const std::string& field) const {
    const GraphObject& array = Object(value.id, field, ".KeyValuePairs");
    if (array.kind != GraphObject::Kind::Array) Fail(field + ".KeyValuePairs is not an array");
    const KnownClass pairKind = longValues ? KnownClass::LongPair : KnownClass::BoolPair;
    // An array declared as plain object has no elementClass and passes here; BuildMap checks the
    // class of each element anyway.
    if (array.elementClass && array.elementClass->kind != pairKind) Fail(field + ".KeyValuePairs holds the wrong pair type");
    return array;
  }

  // Not owned: the graph must outlive the builder, as the local one in Read does.
  const Graph& graph;
};

}  // namespace

StreamRoot Read(std::span<const uint8_t> bytes) {
  const Graph graph = ParseGraph(bytes);
  return Builder(graph).Root();
}

}  // namespace TavrelGames::Aerowisp::Data::NrbfReader
