/*
 * Reads little-endian integers and length-prefixed texts from a byte range, moving offset past
 * what it has read. Byte, Int32 and Int64 call Need before they touch the data, so a short stream
 * ends in an exception with offset still at the start of the value. Text builds on Byte for its
 * length and checks the content before returning a copy.
 */
#include "game/persistence/ByteCursor.h"

#include "game/persistence/SerializationError.h"

namespace TavrelGames::Aerowisp::Data {
namespace {

bool IsValidUtf8(std::span<const uint8_t> text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] < 0x80) ++i;  // class and member names are ASCII
  while (i < text.size()) {
    const uint8_t lead = text[i];
    std::size_t length;
    uint32_t codePoint;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xe0) == 0xc0) {
      length = 2, codePoint = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3, codePoint = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4, codePoint = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((text[i + k] & 0xc0) != 0x80) return false;
      codePoint = (codePoint << 6) | (text[i + k] & 0x3f);
    }
    // Indexed by sequence length, to refuse overlong forms: c0 80 decodes to 0, which is below the
    // 0x80 required of two bytes.
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
      return false;
    i += length;
  }
  return true;
}

}  // namespace

void ByteCursor::Fail(const std::string& what) const {
  throw SerializationError(what + " at offset " + std::to_string(offset));
}

void ByteCursor::Need(std::size_t count, const char* what) const {
  if (Remaining() < count) Fail(std::string("stream ends inside ") + what);
}

uint8_t ByteCursor::Byte() {
  Need(1, "a record");
  return bytes[offset++];
}

int32_t ByteCursor::Int32() {
  Need(4, "a 32-bit value");
  uint32_t value = 0;
  // The lowest byte comes first: 2c 01 00 00 gives 0x2c + 0x100 = 300. Collecting in an unsigned
  // value keeps the shift into the top bit well defined.
  for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[offset++]) << (8 * i);
  return int32_t(value);
}

int64_t ByteCursor::Int64() {
  Need(8, "a 64-bit value");
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= uint64_t(bytes[offset++]) << (8 * i);
  return int64_t(value);
}

// The length comes in groups of seven bits, lowest first, and a set high bit announces another
// byte: 96 01 means 22 + 128 = 150.
std::string ByteCursor::Text() {
  uint32_t length = 0;
  for (int i = 0;; ++i) {
    if (i == 5) Fail("text length has more than 5 bytes");
    const uint8_t part = Byte();
    // The fifth byte supplies bits 28 and up, so only its lowest three may be set. This also
    // refuses a high bit that would announce a sixth byte.
    if (i == 4 && part > 0x07) Fail("text length exceeds 2^31-1");
    length |= uint32_t(part & 0x7f) << (7 * i);
    if (!(part & 0x80)) break;
  }
  // Checked before the bytes are viewed or copied, so a huge length in a short stream neither
  // reads past the end nor allocates memory.
  Need(length, "a text");
  const auto text = bytes.subspan(offset, length);
  // Tested before offset moves on, so the error names the position of the text's first byte.
  if (!IsValidUtf8(text)) Fail("text is not valid UTF-8");
  offset += length;
  return std::string(text.begin(), text.end());
}

}  // namespace TavrelGames::Aerowisp::Data
