#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TavrelGames::Aerowisp::Data::Base64 {

std::string Encode(std::span<const uint8_t> bytes);
// White space inside the text is ignored; anything else that is not Base64 throws SerializationError.
std::vector<uint8_t> Decode(std::string_view text);

}  // namespace TavrelGames::Aerowisp::Data::Base64
