#pragma once
// Cutting UTF-8 text from outside (a data file, a server) to a length that can be
// shown, without splitting a character.

#include <cstddef>
#include <string_view>

namespace engine {

// The first maxCharacters characters of the text; all of it when it is not longer.
inline std::string_view FirstCharacters(std::string_view text, std::size_t maxCharacters) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool startsACharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (startsACharacter && characters++ == maxCharacters) return text.substr(0, i);
  }
  return text;
}

}  // namespace engine
