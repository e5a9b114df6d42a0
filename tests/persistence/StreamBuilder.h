#pragma once
// A tiny stream builder for graphs the serializer would never write.

#include <cstdint>
#include <string>
#include <vector>

namespace aerowisp_test {

struct Stream {
  Stream() { Byte(0).Int(1).Int(-1).Int(1).Int(0); }  // header: root 1, version 1.0
  std::vector<uint8_t> bytes;
  Stream& Byte(uint8_t b) { return bytes.push_back(b), *this; }
  Stream& Int(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
  }
  Stream& Text(const std::string& t) {
    Byte(uint8_t(t.size()));  // short texts only
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
  Stream& LongText(const std::string& t) {
    Byte(uint8_t(t.size() | 0x80)).Byte(uint8_t(t.size() >> 7));
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
  std::vector<uint8_t> End() { return Byte(11), bytes; }
};

}  // namespace aerowisp_test
