/*
 * Converts between bytes and Base64 text, three bytes to four characters of 6 bits each. Encode
 * handles the full groups first and then pads what is left. Decode drops white space, sets the
 * padding aside and shifts the remaining characters through a bit buffer that releases a byte
 * whenever it holds eight bits. The alphabet and SextetOf mirror each other and must change
 * together.
 */
#include "game/persistence/Base64.h"

#include "game/persistence/SerializationError.h"

namespace TavrelGames::Aerowisp::Data::Base64 {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
  std::string text;
  // The integer division rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    // The bytes 77, 97, 110 split into 19, 22, 5, 46, which gives "TWFu".
    for (int shift = 18; shift >= 0; shift -= 6) text += alphabet[(group >> shift) & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (rest == 2) group |= uint32_t(bytes[i + 1]) << 8;
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    // One left-over byte gives two characters and "==", two give three and "="; the single byte 77
    // becomes "TQ==".
    text += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::vector<uint8_t> Decode(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsWhiteSpace(c)) compact += c;
  if (compact.size() % 4 != 0) throw SerializationError("Base64 text length is not a multiple of 4");
  // At most two signs count as padding. A third, or one further forward, stays in the data and is
  // refused as an invalid character.
  std::size_t padding = 0;
  while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;

  std::vector<uint8_t> bytes;
  bytes.reserve(compact.size() / 4 * 3);
  const std::size_t dataLength = compact.size() - padding;
  uint32_t group = 0;
  int bits = 0;
  for (std::size_t i = 0; i < dataLength; ++i) {
    const int sextet = SextetOf(compact[i]);
    if (sextet < 0) throw SerializationError("Base64 text has an invalid character at position " + std::to_string(i));
    group = (group << 6) | uint32_t(sextet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The cast drops the bits of earlier bytes still in group. For "TQ==" the 12 bits yield the
      // byte 77, and the last 4 are ignored.
      bytes.push_back(uint8_t(group >> bits));
    }
  }
  // One data character in the last group carries too few bits for a byte.
  if (dataLength % 4 == 1) throw SerializationError("Base64 text ends in a truncated group");
  return bytes;
}

}  // namespace TavrelGames::Aerowisp::Data::Base64
