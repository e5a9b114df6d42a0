/*
 * Decodes names into code points, and builds both the acceptance check and the comparison key on
 * that one decoder. Text that decodes is folded point by point and encoded again; text that does
 * not is refused as a name but still gets a key. The only state kept between calls is the locale,
 * created on first use.
 */
#include "tools/api-server/UserNameRule.h"

#include <locale.h>
#include <wctype.h>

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

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The C.UTF-8 locale carries the full Unicode case tables; built into glibc
// since 2.35, so a missing one is a broken installation, not a choice.
locale_t UnicodeLocale() {
  // Created once, even with several threads calling, and kept for the life of the process. A
  // failed attempt is kept too, so every later call throws as well.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!locale) throw std::runtime_error("the C.UTF-8 locale is missing; names cannot be compared");
  return locale;
}

// Upper then lower folds letters that lower alone keeps apart (final sigma, the Kelvin sign).
char32_t Fold(char32_t point) {
  const locale_t locale = UnicodeLocale();
  return static_cast<char32_t>(towlower_l(towupper_l(static_cast<wint_t>(point), locale), locale));
}

bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

}  // namespace

bool IsWellFormedUtf8(std::string_view text) { return DecodeUtf8(text).has_value(); }

std::string UserNameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  const auto points = DecodeUtf8(name);
  if (!points) {
    for (const char c : name) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
  }
  for (const char32_t point : *points) AppendUtf8(key, Fold(point));
  return key;
}

bool IsAcceptableUserName(std::string_view name) {
  const auto points = DecodeUtf8(name);
  // The limit counts code points, not bytes: 24 times "ü" is 48 bytes and still fits.
  if (!points || points->empty() || points->size() > kMaxUserNameCharacters) return false;
  bool blank = true;
  for (const char32_t point : *points) {
    if (IsControl(point)) return false;
    if (point != ' ') blank = false;
  }
  // The key is already folded, so the word has to be in lower case here to match a name in any
  // case.
  return !blank && UserNameKey(name).find("aerowisp") == std::string::npos;
}

}  // namespace apiserver
