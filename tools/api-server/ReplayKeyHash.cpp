/*
 * Hashes the key's characters as they stand, with no hex decoding first, and spells the digest out
 * in hex.
 */
#include "tools/api-server/ReplayKeyHash.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace apiserver {

std::string ReplayKeyHash(std::string_view key) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x3a gives '3', then 'a'.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace apiserver
