#pragma once
// Writes the binary object stream of a savegame or of its transfer wrapper,
// byte for byte as the platform's serializer does (apart from the library text):
// its object numbering, string sharing and per-class metadata reuse.

#include <cstdint>
#include <vector>

#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameAsString.h"

namespace TavrelGames::Aerowisp::Data::NrbfWriter {

// The module name written in the library record.
inline constexpr const char* LibraryName = "Aerowisp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> Write(const Savegame& savegame);
std::vector<uint8_t> Write(const SavegameAsString& wrapper);

}  // namespace TavrelGames::Aerowisp::Data::NrbfWriter
