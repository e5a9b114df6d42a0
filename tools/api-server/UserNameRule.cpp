#include "tools/api-server/UserNameRule.h"

#include <utf8proc.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

namespace apiserver {

namespace {

// The code points of well-formed UTF-8 (RFC 3629), or nothing.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t point = 0;
    // The lowest point that needs this length. A result below it is an overlong form: E0 80 80
    // decodes to 0, under 0x800.
    char32_t smallest = 0;
    if (lead < 0x80) {
      length = 1, point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, point = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, point = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, point = lead & 0x07, smallest = 0x10000;
    } else {
      return std::nullopt;  // continuation byte, C0/C1 or F5..FF
    }
    // Checked before the loop below reads ahead, so a character cut off at the end never leads
    // past the text.
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return std::nullopt;
      // Each continuation byte adds six bits: for C3 9C the lead leaves 0x03, and (0x03 << 6) |
      // 0x1C gives 0xDC, "Ü".
      point = (point << 6) | (next & 0x3F);
    }
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    points.push_back(point);
    i += length;
  }
  return points;
}

// Format characters (zero-width space and joiners, direction marks, soft hyphen) are
// invisible: "Jos\u200be" would pass for "Jose".
bool IsFormat(char32_t point) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(point)) == UTF8PROC_CATEGORY_CF;
}

bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

}  // namespace

bool IsWellFormedUtf8(std::string_view text) { return DecodeUtf8(text).has_value(); }

std::string UserNameKey(std::string_view name) {
  if (!IsWellFormedUtf8(name)) {
    std::string key(name);
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
  }
  // NFKC with case folding and without default-ignorable characters (utf8proc_NFKC_Casefold,
  // with a length so a NUL inside cannot cut the name short).
  utf8proc_uint8_t* folded = nullptr;
  const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
                                   static_cast<utf8proc_ssize_t>(name.size()), &folded,
                                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT |
                                                                  UTF8PROC_CASEFOLD | UTF8PROC_IGNORE));
  if (length < 0) throw std::runtime_error(std::string("cannot fold a user name: ") + utf8proc_errmsg(length));
  std::string key(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
  std::free(folded);
  return key;
}

bool IsAcceptableUserName(std::string_view name) {
  const auto points = DecodeUtf8(name);
  if (!points || points->empty() || points->size() > kMaxUserNameCharacters) return false;
  for (const char32_t point : *points)
    if (IsControl(point) || IsFormat(point)) return false;
  // The key is what other names are compared by: a name of other spaces only is blank too,
  // and a full-width "ＡＥＲＯＷＩＳＰ" folds to the default word.
  const std::string key = UserNameKey(name);
  return key.find_first_not_of(' ') != std::string::npos && key.find("aerowisp") == std::string::npos;
}

}  // namespace apiserver
