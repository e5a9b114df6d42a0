#pragma once
// The transfer wrapper: a savegame stream as Base64 text.

#include <optional>
#include <string>

#include "game/persistence/Savegame.h"

namespace TavrelGames::Aerowisp::Data {

class SavegameAsString {
 public:
  // An empty wrapper (no text), as read from a stream.
  SavegameAsString() = default;
  // Wraps the stream of the record.
  explicit SavegameAsString(const Savegame& savegame);

  // The wrapped record, or nothing when the stream's root is not a Savegame.
  // Throws SerializationError for text that is not Base64 or a stream that is not valid.
  std::optional<Savegame> GetSaveGame() const;

  bool operator==(const SavegameAsString&) const = default;

  std::optional<std::string> savegameasstring;
};

}  // namespace TavrelGames::Aerowisp::Data
