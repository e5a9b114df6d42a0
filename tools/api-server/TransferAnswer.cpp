/*
 * Parses the file and lets the type of its root record decide whether the bytes get wrapped or
 * pass through.
 */
#include "tools/api-server/TransferAnswer.h"

#include "game/persistence/ByteConversions.h"
#include "game/persistence/SerializationError.h"

namespace apiserver {

std::vector<std::uint8_t> TransferAnswerFromFile(std::span<const std::uint8_t> fileBytes) {
  using namespace TavrelGames::Aerowisp::Data;
  const StreamRoot root = ByteArrayToObject(fileBytes);
  if (const auto* savegame = std::get_if<Savegame>(&root)) return ObjectToByteArray(SavegameAsString(*savegame));
  if (!std::get<SavegameAsString>(root).GetSaveGame())
    throw SerializationError("the transfer stream does not hold a savegame");
  // The original bytes are returned, not a new serialization; parsing them served only as the
  // check.
  return {fileBytes.begin(), fileBytes.end()};
}

}  // namespace apiserver
