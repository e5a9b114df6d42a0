// Fuzz entry for the savegame stream reader: any input must give a record or a
// clean SerializationError, and a record that was read must survive a write and
// a second read unchanged.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/persistence/ByteConversions.h"
#include "game/persistence/SerializationError.h"

namespace {

using namespace TavrelGames::Aerowisp::Data;

template <class T>
void ExpectRoundTrip(const T& record) {
  const StreamRoot again = ByteArrayToObject(ObjectToByteArray(record));
  const T* same = std::get_if<T>(&again);
  if (!same || !(*same == record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const StreamRoot root = ByteArrayToObject(std::span<const uint8_t>(data, size));
    if (const auto* savegame = std::get_if<Savegame>(&root)) {
      ExpectRoundTrip(*savegame);
    } else {
      const auto& wrapper = std::get<SavegameAsString>(root);
      ExpectRoundTrip(wrapper);
      try {
        if (auto inner = wrapper.GetSaveGame()) ExpectRoundTrip(*inner);
      } catch (const SerializationError&) {
      }
    }
  } catch (const SerializationError&) {
  }
  return 0;
}
