/*
 * Builds the stream in one growing buffer. The root's plain values and texts are written in place,
 * while its maps are written as references and queued; writing a queued map can queue the comparer
 * and its pair array, so objects come out breadth first. Ids are handed out when an object is
 * requested, not when its body is written, so the order of the requests decides the numbers in the
 * stream and must not be changed. A StreamWriter holds the ids, queue and metadata of one stream
 * and serves for one call.
 */
#include "game/persistence/NrbfWriter.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace TavrelGames::Aerowisp::Data::NrbfWriter {
namespace {

using namespace Nrbf;

class ByteSink {
 public:
  void Byte(uint8_t value) { bytes.push_back(value); }
  void Record(RecordType type) { Byte(uint8_t(type)); }
  void Int32(int32_t value) { LittleEndian(uint32_t(value), 4); }
  void Int64(int64_t value) { LittleEndian(uint64_t(value), 8); }
  // Lowest byte first, independent of the machine's byte order: 300 as four bytes is 2C 01 00 00.
  void LittleEndian(uint64_t value, std::size_t size) {
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    for (std::size_t i = 0; i < size; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
  }
  // The length in bytes goes first, seven bits at a time from the low end, with the high bit set
  // while more follow: 300 becomes AC 02. The do loop makes an empty text still write its single 0
  // byte.
  void Text(const std::string& text) {
    uint32_t length = uint32_t(text.size());
    do {
      uint8_t part = length & 0x7f;
      length >>= 7;
      if (length) part |= 0x80;
      Byte(part);
    } while (length);
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::vector<uint8_t> bytes;
};

// The serializer's object numbering: every request counts, except a repeat of
// the object requested just before; pairs written inline take negative numbers.
class IdCounter {
 public:
  // Returns the object's id and whether it is new.
  std::pair<int32_t, bool> Request(int key) {
    if (key == lastKey) return {ids.at(key), false};
    const int32_t current = counter++;
    lastKey = key;
    // For a known key emplace keeps the first id, but the number just drawn stays used up. With
    // three non-empty maps and two texts the maps are 5, 6 and 7 if the texts are 3 and 4; the
    // first map then requests comparer 8 and array 9, and the second map's comparer request
    // returns 8 but uses up 10, so its array is 11.
    auto [slot, isNew] = ids.emplace(key, current);
    return {slot->second, isNew};
  }
  // Draws from the same counter as Request, so if the next number is 14 the pair becomes -14 and
  // the counter moves on to 15.
  int32_t InlineId() { return -counter++; }

 private:
  std::map<int, int32_t> ids;
  int32_t counter = 1;
  // Matches no Key, so the first request cannot take the repeat path and look up an id that does
  // not exist yet.
  int lastKey = -1;
};

// Object keys for the numbering; the empty text is one shared object.
enum Key : int {
  RootKey,
  LibraryKey,
  EmptyTextKey,
  NameKey,
  DownloadCodeKey,
  ComparerKey,
  // Three map keys start here and three array keys follow, both in the order of StreamWriter's
  // maps; the 3 must equal the size of that array. WriteQueued relies on the array keys being the
  // highest.
  FirstMapKey,
  FirstArrayKey = FirstMapKey + 3,
};

// Borrows the entries of a map in the savegame, which must stay unchanged while writing.
// longValues says which pointer is set: scores if true, flags if false.
struct MapView {
  bool longValues;
  int32_t version;
  std::size_t count;
  const std::vector<std::pair<int32_t, bool>>* flags;
  const std::vector<std::pair<int32_t, int64_t>>* scores;
};

class StreamWriter {
 public:
  std::vector<uint8_t> WriteSavegame(const Savegame& savegame) {
    maps = {MapView{false, savegame.levelUnlocked.Version(), savegame.levelUnlocked.Size(),
                    &savegame.levelUnlocked.Entries(), nullptr},
            MapView{true, savegame.highscore.Version(), savegame.highscore.Size(), nullptr,
                    &savegame.highscore.Entries()},
            MapView{false, savegame.currentHighscoreIsUploaded.Version(), savegame.currentHighscoreIsUploaded.Size(),
                    &savegame.currentHighscoreIsUploaded.Entries(), nullptr}};
    // The fixed part is about 2.2 kB; each pair adds at most 21 bytes.
    out.bytes.reserve(2400 + 21 * (maps[0].count + maps[1].count + maps[2].count) + 3 * 256);
    Begin();
    const ClassDefinition& definition = *FindClass(SavegameClassName());
    WriteClassHeader(RecordType::ClassWithMembersAndTypes, rootId, definition, true);
    // Values carry no names, so they must follow exactly the member order that the class header
    // has just announced.
    out.Int32(savegame.Id());
    out.Byte(savegame.PlayedTutorial() ? 1 : 0);
    WriteText(savegame.Name(), NameKey);
    WriteText(savegame.DownloadCode(), DownloadCodeKey);
    out.Int32(savegame.HealthLevel());
    out.Int32(savegame.InvincibilityLevel());
    out.Int32(savegame.WeaponOverheatLevel());
    out.Int32(savegame.WeaponDamageLevel());
    out.Int64(savegame.TotalCollectedScore());
    out.Int64(savegame.TotalEnemiesKilled());
    out.Int64(savegame.SecondsPlayed());
    out.Int32(savegame.Currency());
    // All three maps get their ids before any of them is written, which keeps the numbers
    // consecutive.
    for (int i = 0; i < 3; ++i) WriteReference(FirstMapKey + i);
    while (!pending.empty()) {
      // The entry is copied before pop_front destroys it; WriteQueued may append more entries, and
      // the loop ends once none are left.
      const auto [key, id] = pending.front();
      pending.pop_front();
      WriteQueued(key, id);
    }
    out.Record(RecordType::MessageEnd);
    return std::move(out.bytes);
  }

  std::vector<uint8_t> WriteWrapper(const SavegameAsString& wrapper) {
    Begin();
    const ClassDefinition& definition = *FindClass(SavegameAsStringClassName());
    WriteClassHeader(RecordType::ClassWithMembersAndTypes, rootId, definition, true);
    // The wrapper has a single text, so NameKey can stand for it without clashing.
    WriteText(wrapper.savegameasstring, NameKey);
    out.Record(RecordType::MessageEnd);
    return std::move(out.bytes);
  }

 private:
  void Begin() {
    out.Record(RecordType::SerializedStreamHeader);
    // The header names the root as object 1 before any id has been drawn, so the root must be the
    // counter's first request.
    out.Int32(1);
    out.Int32(-1);
    out.Int32(1);
    out.Int32(0);
    // The root is numbered before the library, so it is 1 and the library 2.
    rootId = ids.Request(RootKey).first;
    libraryId = ids.Request(LibraryKey).first;
    out.Record(RecordType::BinaryLibrary);
    out.Int32(libraryId);
    out.Text(LibraryName);
  }

  void WriteClassHeader(RecordType type, int32_t id, const ClassDefinition& definition, bool withKeyValuePairs) {
    // An empty map is described without its last member, KeyValuePairs, and WriteMap then writes
    // no value for it.
    const std::size_t memberCount = withKeyValuePairs ? definition.members.size() : definition.members.size() - 1;
    out.Record(type);
    out.Int32(id);
    out.Text(definition.name);
    out.Int32(int32_t(memberCount));
    for (std::size_t i = 0; i < memberCount; ++i) out.Text(definition.members[i].name);
    for (std::size_t i = 0; i < memberCount; ++i) out.Byte(uint8_t(definition.members[i].type.kind));
    // Only primitive and system class members have extra type information; the others add nothing
    // here, so the entries do not line up one to one with the members.
    for (std::size_t i = 0; i < memberCount; ++i) {
      const MemberType& type = definition.members[i].type;
      if (type.kind == BinaryType::Primitive) out.Byte(uint8_t(type.primitive));
      if (type.kind == BinaryType::SystemClass) out.Text(type.className);
    }
    if (type == RecordType::ClassWithMembersAndTypes) out.Int32(libraryId);
  }

  // A later object of a class with the same member list refers to the first record's metadata.
  void WriteClassRecord(int32_t id, const ClassDefinition& definition, bool withLast) {
    for (const auto& first : metadata) {
      // Definitions are compared by address, which works because FindClass is the source of all of
      // them.
      if (first.definition != &definition) continue;
      if (first.withLast == withLast) {
        out.Record(RecordType::ClassWithId);
        out.Int32(id);
        // Points at the record that holds the member list. For pairs that is the negative id of
        // the first pair of the class, even if it stands in another map's array.
        out.Int32(first.id);
        return;
      }
      // The same class with a different member list needs a full header. It is not remembered, so
      // later records are still compared with the first: an empty levelUnlocked followed by a
      // filled currentHighscoreIsUploaded takes this path.
      WriteClassHeader(RecordType::SystemClassWithMembersAndTypes, id, definition, withLast);
      return;
    }
    metadata.push_back({&definition, withLast, id});
    WriteClassHeader(RecordType::SystemClassWithMembersAndTypes, id, definition, withLast);
  }

  void WriteText(const std::optional<std::string>& text, int key) {
    if (!text) {
      out.Record(RecordType::ObjectNull);
      return;
    }
    // Sharing goes by key, not by content: two empty texts are one object, but equal non-empty
    // texts in name and downloadCode are written twice.
    auto [id, isNew] = ids.Request(text->empty() ? EmptyTextKey : key);
    if (isNew) {
      out.Record(RecordType::BinaryObjectString);
      out.Int32(id);
      out.Text(*text);
    } else {
      out.Record(RecordType::MemberReference);
      out.Int32(id);
    }
  }

  void WriteReference(int key) {
    auto [id, isNew] = ids.Request(key);
    // Queued on the first request only, so the comparer's body appears once although each map
    // refers to it.
    if (isNew) pending.emplace_back(key, id);
    out.Record(RecordType::MemberReference);
    out.Int32(id);
  }

  // Writing a queued object is not a request of its own.
  void WriteQueued(int key, int32_t id) {
    if (key == ComparerKey) {
      WriteClassRecord(id, *FindClass(ComparerClassName()), true);
    } else if (key >= FirstArrayKey) {
      WritePairArray(id, maps[key - FirstArrayKey]);
    } else {
      WriteMap(id, key - FirstMapKey);
    }
  }

  void WriteMap(int32_t id, int index) {
    const MapView& map = maps[index];
    const bool hasPairs = map.count != 0;
    WriteClassRecord(id, *FindClass(MapClassName(map.longValues)), hasPairs);
    out.Int32(map.version);
    // The comparer is requested before the pair array; swapping the two would change the ids.
    WriteReference(ComparerKey);
    out.Int32(HashSizeFor(map.count));
    if (hasPairs) WriteReference(FirstArrayKey + index);
  }

  void WritePairArray(int32_t id, const MapView& map) {
    out.Record(RecordType::BinaryArray);
    out.Int32(id);
    out.Byte(0);  // single-dimension
    // One dimension, so exactly one length follows.
    out.Int32(1);
    out.Int32(int32_t(map.count));
    out.Byte(uint8_t(BinaryType::SystemClass));
    out.Text(PairClassName(map.longValues));
    const ClassDefinition& pair = *FindClass(PairClassName(map.longValues));
    for (std::size_t i = 0; i < map.count; ++i) {
      // Pairs stand directly in the array as its elements, in the map's insertion order. From the
      // second pair on, a long pair takes 9 bytes of record, 4 of key and 8 of value.
      WriteClassRecord(ids.InlineId(), pair, true);
      if (map.longValues) {
        out.Int32((*map.scores)[i].first);
        out.Int64((*map.scores)[i].second);
      } else {
        out.Int32((*map.flags)[i].first);
        out.Byte((*map.flags)[i].second ? 1 : 0);
      }
    }
  }

  ByteSink out;
  IdCounter ids;
  int32_t rootId = 0;
  int32_t libraryId = 0;
  std::array<MapView, 3> maps{};
  std::deque<std::pair<int, int32_t>> pending;
  struct FirstRecord {
    const ClassDefinition* definition;
    bool withLast;
    int32_t id;
  };
  // Holds at most one entry per class: the first record written for it.
  std::vector<FirstRecord> metadata;
};

}  // namespace

// A fresh writer for each call, since the numbering must start at 1 and the buffer is moved out at
// the end.
std::vector<uint8_t> Write(const Savegame& savegame) { return StreamWriter().WriteSavegame(savegame); }
std::vector<uint8_t> Write(const SavegameAsString& wrapper) { return StreamWriter().WriteWrapper(wrapper); }

}  // namespace TavrelGames::Aerowisp::Data::NrbfWriter
