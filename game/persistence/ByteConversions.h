#pragma once
// The byte conversions the web API client and the savegame share: record <-> stream,
// bytes <-> Base64, bytes -> UTF-8 text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/NrbfReader.h"

namespace TavrelGames::Aerowisp::Data {

// The binary object stream of the record.
std::vector<uint8_t> ObjectToByteArray(const Savegame& obj);
std::vector<uint8_t> ObjectToByteArray(const SavegameAsString& obj);
// The root record of the stream; throws SerializationError for a stream that is not valid.
StreamRoot ByteArrayToObject(std::span<const uint8_t> arrBytes);
// Standard Base64 text of the bytes.
std::string GetStringFromByteArray(std::span<const uint8_t> b);
// The bytes of Base64 text (white space ignored); throws SerializationError for text that is not Base64.
std::vector<uint8_t> GetByteArrayFromString(std::string_view s);
// The bytes as UTF-8 text; invalid sequences become U+FFFD.
std::string GetJsonStringFromByteArray(std::span<const uint8_t> b);

}  // namespace TavrelGames::Aerowisp::Data
