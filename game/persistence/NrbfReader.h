#pragma once
// Reads a savegame stream or a transfer-wrapper stream into its record.

#include <cstdint>
#include <span>
#include <variant>

#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameAsString.h"

namespace TavrelGames::Aerowisp::Data {

// The root object of a stream: one of the two record classes.
using StreamRoot = std::variant<Savegame, SavegameAsString>;

namespace NrbfReader {

// Throws SerializationError for anything that is not a well-formed stream of
// exactly the savegame graph (or of the wrapper).
StreamRoot Read(std::span<const uint8_t> bytes);

}  // namespace NrbfReader
}  // namespace TavrelGames::Aerowisp::Data
