/*
 * Builds the value of an HTTP Basic Authorization header: the user, a colon and the password,
 * encoded as Base64.
 */
#include "tools/api-server/BasicAuthorization.h"

#include <cstdint>

namespace apiserver {

std::string BasicAuthorization(const std::string& user, const std::string& password) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::string text = user + ":" + password;
  std::string encoded;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    // Three bytes become four 6-bit digits: "a:b" is 0x613A62, digits 24, 19, 41, 34, giving
    // "YTpi". The casts keep bytes above 127 from turning negative.
    std::uint32_t group = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size()) group |= static_cast<unsigned char>(text[i + 1]) << 8;
    if (i + 2 < text.size()) group |= static_cast<unsigned char>(text[i + 2]);
    encoded += kAlphabet[(group >> 18) & 63];
    encoded += kAlphabet[(group >> 12) & 63];
    // Missing bytes are padded, so "a:" gives "YTo=".
    encoded += i + 1 < text.size() ? kAlphabet[(group >> 6) & 63] : '=';
    encoded += i + 2 < text.size() ? kAlphabet[group & 63] : '=';
  }
  return "Basic " + encoded;
}

}  // namespace apiserver
