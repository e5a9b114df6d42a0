#pragma once
// The records of a binary object stream, parsed but not yet turned into records:
// objects by id, with member values that are primitives, nulls or ids.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace TavrelGames::Aerowisp::Data::Nrbf {

// Value{} is a null.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind;
  int32_t id;      // the object a reference names
  int64_t number;  // Int32, Int64 or Boolean (0/1) for a primitive
};
static_assert(sizeof(Value) == 16, "a stream may hold one value per byte: keep them small");

// One class record's member list, matched to the allowed class it names.
struct ClassLayout {
  const ClassDefinition* definition = nullptr;
  std::vector<const MemberDefinition*> members;  // in record order
};

struct GraphObject {
  enum class Kind : uint8_t { Class, String, Array };
  int32_t id = 0;
  Kind kind = Kind::Class;
  const ClassLayout* layout = nullptr;            // Class
  std::span<const Value> values;                  // Class: per member; Array: per element
  std::string text;                               // String
  const ClassDefinition* elementClass = nullptr;  // Array: declared element class, nullptr for object
  std::size_t firstValue = 0, valueCount = 0;     // where values lie in the graph's value pool
};

struct Graph {
  Graph() = default;
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;

  // The object with the id, or nullptr.
  const GraphObject* Find(int32_t id) const;

  int32_t rootId = 0;
  std::deque<ClassLayout> layouts;
  std::vector<GraphObject> objects;  // in stream order
  std::vector<std::pair<int32_t, uint32_t>> byId;  // (id, index into objects), sorted by id
  std::vector<Value> valuePool;  // all member and element values, one allocation for the stream
};

// Parses a whole stream. Only the classes of a savegame stream are accepted; every
// count and length is bounded by the input, the graph holds at most one value per
// input byte (runs of nulls included), nesting is limited, and every reference must
// name an object of the stream. Throws SerializationError.
Graph ParseGraph(std::span<const uint8_t> bytes);

}  // namespace TavrelGames::Aerowisp::Data::Nrbf
