#include "tools/api-server/UserNameRule.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace apiserver {

namespace {

// Counts the characters of UTF-8 text; false when the text is not valid UTF-8.
bool CountUtf8(std::string_view text, std::size_t& characters) {
  characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    if (length == 2 && lead < 0xC2) return false;  // overlong
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    i += length;
  }
  return true;
}

}  // namespace

bool IsAcceptableUserName(std::string_view name) {
  std::size_t characters = 0;
  if (!CountUtf8(name, characters) || characters == 0 || characters > kMaxUserNameCharacters) return false;
  bool blank = true;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte != ' ') blank = false;
  }
  if (blank) return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("aerowisp") == std::string::npos;
}

}  // namespace apiserver
