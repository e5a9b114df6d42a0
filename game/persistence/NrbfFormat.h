#pragma once
// Record and type codes of the binary object stream, and the names of the
// classes a savegame stream is made of.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TavrelGames::Aerowisp::Data::Nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t { None = 0, Boolean = 1, Int32 = 8, Int64 = 9 };

// The declared type of one member: a primitive, a string, or a class by name.
struct MemberType {
  BinaryType kind = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
  std::string className;

  bool operator==(const MemberType&) const = default;
};

struct MemberDefinition {
  std::string name;
  MemberType type;
};

// The classes a savegame stream may hold; anything else is rejected.
enum class KnownClass { Savegame, SavegameAsString, BoolMap, LongMap, Comparer, BoolPair, LongPair };

struct ClassDefinition {
  KnownClass kind;
  std::string name;
  std::vector<MemberDefinition> members;
};

const std::string& SavegameClassName();
const std::string& SavegameAsStringClassName();
const std::string& MapClassName(bool longValues);
const std::string& PairClassName(bool longValues);
const std::string& PairArrayClassName(bool longValues);
const std::string& ComparerClassName();

// The definition of an allowed class, or nullptr for any other name.
const ClassDefinition* FindClass(std::string_view name);
// The definition of a member of an allowed class, or nullptr.
const MemberDefinition* FindMember(const ClassDefinition& definition, std::string_view member);

// The bucket count a map of this many entries has grown to: 0 when it never held one.
int32_t HashSizeFor(std::size_t entries);

}  // namespace TavrelGames::Aerowisp::Data::Nrbf
