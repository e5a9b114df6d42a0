/*
 * Gathers the conversions behind plain functions. Those for records and Base64 pass straight
 * through to NrbfWriter, NrbfReader and Base64, and errors thrown there reach the caller. The text
 * conversion is done here: it copies each sequence that ValidSequenceLength accepts and replaces
 * what it refuses.
 */
#include "game/persistence/ByteConversions.h"

#include "game/persistence/Base64.h"
#include "game/persistence/NrbfWriter.h"

namespace TavrelGames::Aerowisp::Data {
namespace {

// Length of the valid UTF-8 sequence at the start of the bytes, or 0 when it is not one.
std::size_t ValidSequenceLength(std::span<const uint8_t> b) {
  // The caller must pass at least one byte; the loop in GetJsonStringFromByteArray ensures this.
  const uint8_t lead = b[0];
  if (lead < 0x80) return 1;
  std::size_t length;
  uint32_t codePoint;
  // The leads 0xc0 and 0xc1 could only begin overlong forms, so two-byte sequences need no range
  // check further down.
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, codePoint = lead & 0x1f;
  else if ((lead & 0xf0) == 0xe0) length = 3, codePoint = lead & 0x0f;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, codePoint = lead & 0x07;
  else return 0;
  if (b.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((b[k] & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (b[k] & 0x3f);
  }
  // Refuses overlong forms, surrogates and values past the Unicode range: f4 90 80 80 would give
  // 0x110000.
  if ((length == 3 && (codePoint < 0x800 || (codePoint >= 0xd800 && codePoint <= 0xdfff))) ||
      (length == 4 && (codePoint < 0x10000 || codePoint > 0x10ffff)))
    return 0;
  return length;
}

}  // namespace

std::vector<uint8_t> ObjectToByteArray(const Savegame& obj) { return NrbfWriter::Write(obj); }
std::vector<uint8_t> ObjectToByteArray(const SavegameAsString& obj) { return NrbfWriter::Write(obj); }
StreamRoot ByteArrayToObject(std::span<const uint8_t> arrBytes) { return NrbfReader::Read(arrBytes); }
std::string GetStringFromByteArray(std::span<const uint8_t> b) { return Base64::Encode(b); }
std::vector<uint8_t> GetByteArrayFromString(std::string_view s) { return Base64::Decode(s); }

std::string GetJsonStringFromByteArray(std::span<const uint8_t> b) {
  std::string text;
  text.reserve(b.size());
  while (!b.empty()) {
    const std::size_t length = ValidSequenceLength(b);
    if (length == 0) {
      text += "\xef\xbf\xbd";
      // Skips a single byte so that a valid character right behind is kept: e2 41 becomes U+FFFD
      // and "A", while a cut-off e2 82 becomes two U+FFFD.
      b = b.subspan(1);
    } else {
      text.append(b.begin(), b.begin() + length);
      b = b.subspan(length);
    }
  }
  return text;
}

}  // namespace TavrelGames::Aerowisp::Data
