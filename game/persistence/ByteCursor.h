#pragma once
// Bounded little-endian reading over untrusted bytes; every overrun throws SerializationError.

#include <cstdint>
#include <span>
#include <string>

namespace TavrelGames::Aerowisp::Data {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const uint8_t> bytes) : bytes(bytes) {}

  uint8_t Byte();
  int32_t Int32();
  int64_t Int64();
  // A length-prefixed UTF-8 text (7-bit groups, at most 5 length bytes).
  std::string Text();

  std::size_t Remaining() const { return bytes.size() - offset; }
  bool AtEnd() const { return offset == bytes.size(); }

  // Throws SerializationError naming the current offset.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  void Need(std::size_t count, const char* what) const;

  std::span<const uint8_t> bytes;
  std::size_t offset = 0;
};

}  // namespace TavrelGames::Aerowisp::Data
