#pragma once
// The records of a binary object stream, parsed but not yet turned into records:
// objects by id, with member values that are primitives, nulls or ids.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace TavrelGames::Aerowisp::Data::Nrbf {

struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  int64_t number = 0;  // Int32, Int64 or Boolean (0/1) for a primitive
  int32_t id = 0;      // the object a reference names
};

// One class record's member list, matched to the allowed class it names.
struct ClassLayout {
  const ClassDefinition* definition = nullptr;
  std::vector<const MemberDefinition*> members;  // in record order
};

struct GraphObject {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  const ClassLayout* layout = nullptr;                // Class
  std::vector<Value> values;                          // Class: per member; Array: per element
  std::string text;                                   // String
  const ClassDefinition* elementClass = nullptr;      // Array: declared element class, nullptr for object
};

struct Graph {
  int32_t rootId = 0;
  std::deque<ClassLayout> layouts;
  std::unordered_map<int32_t, GraphObject> objects;
};

// Parses a whole stream. Only the classes of a savegame stream are accepted; every
// count and length is bounded by the input, nesting is limited, and every reference
// must name an object of the stream. Throws SerializationError.
Graph ParseGraph(std::span<const uint8_t> bytes);

}  // namespace TavrelGames::Aerowisp::Data::Nrbf
