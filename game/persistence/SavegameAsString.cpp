/*
 * Converts a Savegame to stream bytes and then to text, and undoes both steps in reverse order.
 */
#include "game/persistence/SavegameAsString.h"

#include "game/persistence/ByteConversions.h"
#include "game/persistence/SerializationError.h"

namespace TavrelGames::Aerowisp::Data {

SavegameAsString::SavegameAsString(const Savegame& savegame)
    : savegameasstring(GetStringFromByteArray(ObjectToByteArray(savegame))) {}

std::optional<Savegame> SavegameAsString::GetSaveGame() const {
  // A wrapper without text throws; nullopt is kept for a valid stream with another root type.
  if (!savegameasstring) throw SerializationError("the savegame wrapper holds no text");
  auto root = ByteArrayToObject(GetByteArrayFromString(*savegameasstring));
  if (auto* savegame = std::get_if<Savegame>(&root)) return std::move(*savegame);
  return std::nullopt;
}

}  // namespace TavrelGames::Aerowisp::Data
