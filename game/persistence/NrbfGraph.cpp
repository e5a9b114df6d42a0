/*
 * Turns the bytes of an object stream into a Graph of objects that refer to each other by id.
 * Parser reads the records in one forward pass, recursing into nested classes and arrays, while
 * the values of all objects go into one shared pool and class layouts are remembered for later
 * records. References may point forward, so they are collected and checked once the end marker is
 * read. After that the objects get their spans into the pool, and Graph::Find can look them up in
 * the sorted id index. Input that breaks a rule ends in an exception, so no partial graph is
 * returned.
 */
#include "game/persistence/NrbfGraph.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "game/persistence/ByteCursor.h"
#include "game/persistence/SerializationError.h"

namespace TavrelGames::Aerowisp::Data::Nrbf {
namespace {

// A savegame nests at most root -> map -> pair array -> pair.
constexpr int maxDepth = 8;

std::string Describe(const MemberType& type) {
  switch (type.kind) {
    case BinaryType::Primitive: return "primitive " + std::to_string(int(type.primitive));
    case BinaryType::String: return "string";
    case BinaryType::Object: return "object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return "class '" + type.className + "'";
    default: return "kind " + std::to_string(int(type.kind));
  }
}

// Good for a single Run, which uses up the input and moves the graph out.
class Parser {
 public:
  // Every value takes at least one byte of input, except in a run of nulls; the runs
  // may not stretch the graph past one value per byte, so memory stays linear in the
  // input (a few runs of nulls in many arrays would otherwise fill gigabytes).
  explicit Parser(std::span<const uint8_t> bytes) : in(bytes), valueBudget(bytes.size()) {
    // A savegame averages about seven bytes per value.
    graph.valuePool.reserve(bytes.size() / 6);
    graph.objects.reserve(bytes.size() / 16);
  }

  Graph Run() {
    if (in.Byte() != uint8_t(RecordType::SerializedStreamHeader)) in.Fail("stream does not start with a header");
    graph.rootId = in.Int32();
    in.Int32();  // header id, unused
    const int32_t major = in.Int32();
    const int32_t minor = in.Int32();
    if (major != 1 || minor != 0)
      in.Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
      // The enum has a fixed underlying type, so any byte can be cast; codes without a case end in
      // Unexpected.
      const auto type = RecordType(in.Byte());
      if (type == RecordType::MessageEnd) break;
      switch (type) {
        case RecordType::BinaryLibrary: ReadLibrary(); break;
        case RecordType::BinaryObjectString: ReadString(); break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: ReadClass(type, 0); break;
        case RecordType::BinaryArray:
        case RecordType::ArraySingleObject: ReadArray(type, 0); break;
        default: Unexpected(type);
      }
    }
    if (!in.AtEnd()) in.Fail("data after the end of the stream");
    // Find does a binary search in this index, so it has to be built before the references are
    // checked.
    IndexObjects();
    for (int32_t id : references)
      if (!graph.Find(id)) throw SerializationError("reference to object " + std::to_string(id) + ", which the stream does not contain");
    // The pool no longer grows, so the objects can point into it.
    for (GraphObject& object : graph.objects)
      object.values = std::span<const Value>(graph.valuePool).subspan(object.firstValue, object.valueCount);
    // A member is not moved implicitly on return. A copy would have spans that still point into
    // this parser's pool, which is destroyed soon after.
    return std::move(graph);
  }

 private:
  [[noreturn]] void Unexpected(RecordType type) {
    in.Fail("unexpected record type " + std::to_string(int(type)));
  }

  // Sets aside the object's values in the pool, all null; the object's span is pointed
  // at them once parsing ends. Objects nested in its values go after them.
  void AllocateValues(GraphObject& object, std::size_t count) {
    // The pool never exceeds the budget, so the subtraction cannot wrap. With 100 input bytes and
    // 90 values in the pool, a request for 11 more fails before memory is taken.
    if (count > valueBudget - graph.valuePool.size())
      in.Fail("the stream holds more values than its " + std::to_string(valueBudget) + " bytes can carry");
    // Kept as an index because a later resize may move the pool.
    object.firstValue = graph.valuePool.size();
    object.valueCount = count;
    graph.valuePool.resize(graph.valuePool.size() + count, Value{});
  }

  // Repeated ids are not noticed here but in IndexObjects. An object is inserted after its nested
  // objects, so the order in graph.objects is not the order in which the records begin.
  void Insert(int32_t id, GraphObject&& object) {
    if (id == 0) in.Fail("object id 0 is not valid");
    object.id = id;
    graph.objects.push_back(std::move(object));
  }

  void IndexObjects() {
    graph.byId.reserve(graph.objects.size());
    for (uint32_t i = 0; i < graph.objects.size(); ++i) graph.byId.emplace_back(graph.objects[i].id, i);
    // Sorting brings equal ids next to each other, so comparing neighbors finds every duplicate.
    std::sort(graph.byId.begin(), graph.byId.end());
    for (std::size_t i = 1; i < graph.byId.size(); ++i)
      if (graph.byId[i].first == graph.byId[i - 1].first)
        throw SerializationError("object id " + std::to_string(graph.byId[i].first) + " is defined twice");
  }

  void ReadLibrary() {
    const int32_t id = in.Int32();
    in.Text();  // the module name; classes are matched by name alone
    if (!libraries.insert(id).second) in.Fail("library id " + std::to_string(id) + " is defined twice");
  }

  void RequireLibrary(int32_t id) {
    if (!libraries.count(id)) in.Fail("library id " + std::to_string(id) + " was not defined before");
  }

  int32_t ReadString() {
    const int32_t id = in.Int32();
    GraphObject object;
    object.kind = GraphObject::Kind::String;
    object.text = in.Text();
    Insert(id, std::move(object));
    return id;
  }

  // Reads a count and rejects it before anything is allocated for it. The sign is tested first,
  // since a negative number cast to size_t would be huge. With 20 bytes left, 20 passes and 21
  // fails, even for an array that a short run of nulls could fill.
  int32_t Count(const char* what) {
    const int32_t count = in.Int32();
    if (count < 0 || std::size_t(count) > in.Remaining())
      in.Fail(std::string(what) + " " + std::to_string(count) + " does not fit the stream");
    return count;
  }

  // Reads the extra data that follows a kind code, which differs by kind; strings, objects and the
  // string and object arrays have none. Skipping a kind that has some would shift all later reads.
  MemberType ReadTypeInfo(BinaryType kind) {
    MemberType type{kind, PrimitiveType::None, {}};
    switch (kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: type.primitive = PrimitiveType(in.Byte()); break;
      case BinaryType::SystemClass: type.className = in.Text(); break;
      case BinaryType::Class:
        type.className = in.Text();
        RequireLibrary(in.Int32());
        break;
      default: break;
    }
    return type;
  }

  // Reads the name, the member names, the optional types and the optional library id, in stream
  // order. The layout keeps the members in the order of the stream, which may differ from the
  // definition and may omit some, because the values follow in that same order.
  const ClassLayout& ReadLayout(RecordType type, int32_t id) {
    const std::string name = in.Text();
    const ClassDefinition* definition = FindClass(name);
    if (!definition) in.Fail("class '" + name + "' is not part of a savegame stream");
    const int32_t count = Count("member count");
    if (std::size_t(count) > definition->members.size())
      in.Fail("class '" + name + "' declares " + std::to_string(count) + " members, but has " +
              std::to_string(definition->members.size()));
    ClassLayout layout{definition, {}};
    for (int32_t i = 0; i < count; ++i) {
      const std::string member = in.Text();
      const MemberDefinition* found = FindMember(*definition, member);
      if (!found) in.Fail("class '" + name + "' has no member '" + member + "'");
      for (const MemberDefinition* earlier : layout.members)
        if (earlier == found) in.Fail("member '" + member + "' appears twice");
      layout.members.push_back(found);
    }
    if (type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes) {
      // All kind codes come before the first extra type data, hence the two passes.
      std::vector<BinaryType> kinds;
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = in.Byte();
        if (kind > uint8_t(BinaryType::PrimitiveArray)) in.Fail("unknown member type " + std::to_string(kind));
        kinds.push_back(BinaryType(kind));
      }
      for (int32_t i = 0; i < count; ++i) {
        const MemberType declared = ReadTypeInfo(kinds[i]);
        const MemberType& expected = layout.members[i]->type;
        // A member declared as a plain object may stand for a string or class, since its value is
        // a record that names its own type. Primitives are excluded because they are stored raw:
        // "id" declared as an object would otherwise be read as four bare bytes.
        const bool compatible =
            declared == expected || (declared.kind == BinaryType::Object && expected.kind != BinaryType::Primitive);
        if (!compatible)
          in.Fail("member '" + layout.members[i]->name + "' is declared as " + Describe(declared) + ", expected " +
                  Describe(expected));
      }
    }
    if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) RequireLibrary(in.Int32());
    graph.layouts.push_back(std::move(layout));
    // Registered before the members are read, so nested objects can already use this layout
    // through ClassWithId. The address is kept here and in the objects, so graph.layouts must not
    // relocate its elements when it grows.
    metadata[id] = &graph.layouts.back();
    return graph.layouts.back();
  }

  int32_t ReadClass(RecordType type, int depth) {
    // The root is at depth 0, so a pair inside its map is at depth 3. The limit also bounds the
    // recursion, which hostile nesting could otherwise drive until the stack overflows.
    if (depth > maxDepth) in.Fail("objects are nested too deeply");
    const int32_t id = in.Int32();
    const ClassLayout* layout;
    if (type == RecordType::ClassWithId) {
      const int32_t metadataId = in.Int32();
      auto found = metadata.find(metadataId);
      if (found == metadata.end()) in.Fail("class metadata " + std::to_string(metadataId) + " was not defined before");
      layout = found->second;
    } else {
      // Stops a second layout from replacing the first under the same id; ids shared by other
      // objects are caught in IndexObjects.
      if (metadata.count(id)) in.Fail("object id " + std::to_string(id) + " is defined twice");
      layout = &ReadLayout(type, id);
    }
    GraphObject object;
    object.layout = layout;
    // Reserved before the members are read, so this object's values stay contiguous and those of
    // nested objects follow behind them.
    AllocateValues(object, layout->members.size());
    for (std::size_t i = 0; i < layout->members.size(); ++i) {
      // Read first: nested objects grow the pool.
      const Value value = ReadMember(layout->members[i]->type, depth);
      graph.valuePool[object.firstValue + i] = value;
    }
    Insert(id, std::move(object));
    return id;
  }

  // Primitives have no record byte in front, so their width comes from the definition alone. Other
  // members are full records, and a run of nulls is refused there because it could cover more than
  // this one member.
  Value ReadMember(const MemberType& type, int depth) {
    if (type.kind != BinaryType::Primitive) return ReadValueRecord(depth, nullptr);
    Value value{Value::Kind::Primitive, 0, 0};
    switch (type.primitive) {
      case PrimitiveType::Int32: value.number = in.Int32(); break;
      case PrimitiveType::Int64: value.number = in.Int64(); break;
      // Booleans land here; any nonzero byte becomes 1.
      default: value.number = in.Byte() != 0; break;
    }
    return value;
  }

  // One value record; libraries before it are read along. With nullRun set, a run
  // of nulls is allowed and its length stored there.
  Value ReadValueRecord(int depth, int32_t* nullRun) {
    // Loops just to step over libraries; the other cases return or throw.
    for (;;) {
      const auto type = RecordType(in.Byte());
      switch (type) {
        case RecordType::BinaryLibrary: ReadLibrary(); continue;
        case RecordType::BinaryObjectString: return {Value::Kind::Reference, ReadString(), 0};
        case RecordType::MemberReference: {
          const int32_t id = in.Int32();
          // Not resolved yet, as the target may come later in the stream.
          references.push_back(id);
          return {Value::Kind::Reference, id, 0};
        }
        case RecordType::ObjectNull: return {};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          if (!nullRun) Unexpected(type);
          *nullRun = type == RecordType::ObjectNullMultiple256 ? in.Byte() : in.Int32();
          return {};
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: return {Value::Kind::Reference, ReadClass(type, depth + 1), 0};
        case RecordType::BinaryArray:
        case RecordType::ArraySingleObject: return {Value::Kind::Reference, ReadArray(type, depth + 1), 0};
        default: Unexpected(type);
      }
    }
  }

  // Both array forms share the filling loop. A BinaryArray also states its element type, which
  // must be one of the two pair classes or plain object; the other form has a length alone, so no
  // element class is set for it.
  int32_t ReadArray(RecordType type, int depth) {
    if (depth > maxDepth) in.Fail("objects are nested too deeply");
    const int32_t id = in.Int32();
    GraphObject object;
    object.kind = GraphObject::Kind::Array;
    int32_t length;
    if (type == RecordType::BinaryArray) {
      if (in.Byte() != 0) in.Fail("only single-dimension arrays are part of a savegame stream");
      if (in.Int32() != 1) in.Fail("array rank is not 1");
      length = Count("array length");
      const auto kind = BinaryType(in.Byte());
      if (kind == BinaryType::SystemClass || kind == BinaryType::Class) {
        const MemberType element = ReadTypeInfo(kind);
        object.elementClass = FindClass(element.className);
        const bool isPair = object.elementClass && (object.elementClass->kind == KnownClass::BoolPair ||
                                                    object.elementClass->kind == KnownClass::LongPair);
        if (!isPair) in.Fail("array of '" + element.className + "' is not part of a savegame stream");
      } else if (kind != BinaryType::Object) {
        in.Fail("array of element kind " + std::to_string(int(kind)) + " is not part of a savegame stream");
      }
    } else {
      length = Count("array length");
    }
    AllocateValues(object, std::size_t(length));
    for (std::size_t filled = 0; filled < std::size_t(length);) {
      // Keeps -1 when a single value was read; a run of nulls overwrites it with its length.
      int32_t nullRun = -1;
      const Value element = ReadValueRecord(depth, &nullRun);
      if (nullRun == -1) {
        graph.valuePool[object.firstValue + filled++] = element;
        continue;
      }
      // With length 5 and one slot filled, a run of 3 moves on to slot 4, while a run of 5 fails
      // because four slots are left.
      if (nullRun < 1 || std::size_t(nullRun) > std::size_t(length) - filled)
        in.Fail("null run goes past the end of the array");
      filled += std::size_t(nullRun);  // the slots are null already
    }
    Insert(id, std::move(object));
    return id;
  }

  ByteCursor in;
  const std::size_t valueBudget;
  Graph graph;
  // Layouts by the id of the class record that introduced them.
  std::unordered_map<int32_t, const ClassLayout*> metadata;
  std::unordered_set<int32_t> libraries;
  // Ids from reference records, checked in Run against the finished index.
  std::vector<int32_t> references;
};

}  // namespace

const GraphObject* Graph::Find(int32_t id) const {
  // Index 0 is the smallest possible second part, so the search lands on the entry with this id if
  // there is one. In (1,2), (4,0), (7,1), looking for 4 gives objects[0]; looking for 5 lands on
  // 7, and the id test turns that into nullptr.
  auto found = std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, uint32_t(0)));
  return found != byId.end() && found->first == id ? &objects[found->second] : nullptr;
}

Graph ParseGraph(std::span<const uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace TavrelGames::Aerowisp::Data::Nrbf
