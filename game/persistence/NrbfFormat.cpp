/*
 * Holds the table of classes and members that a savegame stream may contain, and the exact names
 * they carry there. The name functions build their strings once and return references to them; the
 * table is assembled from those same strings, so a name asked for directly and one looked up by
 * FindClass cannot drift apart. Lookups return pointers into that static table, which callers may
 * keep and compare. HashSizeFor stands apart from it and replays the growth of a map to get its
 * bucket count.
 */
#include "game/persistence/NrbfFormat.h"

#include <array>

namespace TavrelGames::Aerowisp::Data::Nrbf {
namespace {

// The assembly details are part of the name. FindClass compares whole strings, so a type argument
// with another version or culture text is not recognized.
std::string Qualified(const std::string& type) {
  return "System." + type + ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
}

// The key type is Int32 in both variants and longValues changes just the second argument: false
// gives a name ending in the Boolean type, true one ending in Int64.
std::string Generic(const std::string& name, bool longValues) {
  return "System.Collections.Generic." + name + "`2[[" + Qualified("Int32") + "],[" +
         Qualified(longValues ? "Int64" : "Boolean") + "]]";
}

// The class name stays empty here and the primitive stays None for classes, because MemberType
// equality compares all three fields.
MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}}; }
MemberType SystemClass(const std::string& name) { return {BinaryType::SystemClass, PrimitiveType::None, name}; }

ClassDefinition MapDefinition(bool longValues) {
  return {longValues ? KnownClass::LongMap : KnownClass::BoolMap,
          MapClassName(longValues),
          {{"Version", Primitive(PrimitiveType::Int32)},
           {"Comparer", SystemClass(ComparerClassName())},
           {"HashSize", Primitive(PrimitiveType::Int32)},
           {"KeyValuePairs", SystemClass(PairArrayClassName(longValues))}}};
}

ClassDefinition PairDefinition(bool longValues) {
  return {longValues ? KnownClass::LongPair : KnownClass::BoolPair,
          PairClassName(longValues),
          {{"key", Primitive(PrimitiveType::Int32)},
           {"value", Primitive(longValues ? PrimitiveType::Int64 : PrimitiveType::Boolean)}}};
}

// Built on first use and constant afterwards, so the addresses of its entries stay valid for the
// rest of the program. The member names and types here decide what the parser accepts and how it
// reads each value; changing one changes which existing streams can be loaded.
const std::vector<ClassDefinition>& Definitions() {
  static const std::vector<ClassDefinition> definitions = [] {
    const MemberType int32 = Primitive(PrimitiveType::Int32);
    const MemberType int64 = Primitive(PrimitiveType::Int64);
    const MemberType text{BinaryType::String, PrimitiveType::None, {}};
    const MemberType boolMap = SystemClass(MapClassName(false));
    return std::vector<ClassDefinition>{
        {KnownClass::Savegame,
         SavegameClassName(),
         {{"id", int32},
          {"playedTutorial", Primitive(PrimitiveType::Boolean)},
          {"name", text},
          {"downloadCode", text},
          {"healthLevel", int32},
          {"invincibilityLevel", int32},
          {"weaponOverheatLevel", int32},
          {"weaponDamageLevel", int32},
          {"totalCollectedScore", int64},
          {"totalEnemiesKilled", int64},
          {"secondsPlayed", int64},
          {"currency", int32},
          {"levelUnlocked", boolMap},
          {"highscore", SystemClass(MapClassName(true))},
          {"currentHighscoreIsUploaded", boolMap}}},
        {KnownClass::SavegameAsString, SavegameAsStringClassName(), {{"savegameasstring", text}}},
        MapDefinition(false),
        MapDefinition(true),
        {KnownClass::Comparer, ComparerClassName(), {}},
        PairDefinition(false),
        PairDefinition(true),
    };
  }();
  return definitions;
}

}  // namespace

const std::string& SavegameClassName() {
  static const std::string name = "TavrelGames.Aerowisp.Data.Savegame";
  return name;
}

const std::string& SavegameAsStringClassName() {
  static const std::string name = "TavrelGames.Aerowisp.Data.SavegameAsString";
  return name;
}

const std::string& MapClassName(bool longValues) {
  static const std::array<std::string, 2> names{Generic("Dictionary", false), Generic("Dictionary", true)};
  // The flag serves as the index, false being 0 and true 1, so the Boolean name must come first in
  // the array; the pair functions below rely on the same order.
  return names[longValues];
}

const std::string& PairClassName(bool longValues) {
  static const std::array<std::string, 2> names{Generic("KeyValuePair", false), Generic("KeyValuePair", true)};
  return names[longValues];
}

const std::string& PairArrayClassName(bool longValues) {
  static const std::array<std::string, 2> names{PairClassName(false) + "[]", PairClassName(true) + "[]"};
  return names[longValues];
}

const std::string& ComparerClassName() {
  static const std::string name =
      "System.Collections.Generic.GenericEqualityComparer`1[[" + Qualified("Int32") + "]]";
  return name;
}

// The match is exact and case-sensitive.
const ClassDefinition* FindClass(std::string_view name) {
  for (const auto& definition : Definitions())
    if (definition.name == name) return &definition;
  return nullptr;
}

// Equal names yield the same address, which lets a caller detect a repeated member by comparing
// pointers.
const MemberDefinition* FindMember(const ClassDefinition& definition, std::string_view member) {
  for (const auto& candidate : definition.members)
    if (candidate.name == member) return &candidate;
  return nullptr;
}

int32_t HashSizeFor(std::size_t entries) {
  if (entries == 0) return 0;
  // The platform's map starts at 3 buckets and, when full, grows to the first
  // prime of its table that is at least twice the old size.
  static constexpr std::array<int64_t, 72> primes{
      3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
      131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
      1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
      12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
      108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
      968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
  auto primeAtLeast = [](int64_t minimum) {
    for (int64_t prime : primes)
      if (prime >= minimum) return prime;
    // Reached when the table is exhausted, that is for a minimum above 7199369. Setting the lowest
    // bit starts the search at an odd number, and the step of 2 keeps it odd, so trial division
    // needs odd divisors alone.
    for (int64_t candidate = minimum | 1;; candidate += 2) {
      bool isPrime = true;
      for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
        if (candidate % divisor == 0) {
          isPrime = false;
          break;
        }
      if (isPrime) return candidate;
    }
  };
  // Grows step by step because the result depends on the sizes passed through. For 8 entries the
  // size goes from 3 to 7 (first prime of at least 6), then to 17 (at least 14); jumping straight
  // to the first prime that holds 8 would give 11.
  int64_t size = 3;
  while (size < int64_t(entries)) size = primeAtLeast(2 * size);
  return int32_t(size);
}

}  // namespace TavrelGames::Aerowisp::Data::Nrbf
