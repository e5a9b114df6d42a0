/*
 * Checks percent-encoding on single-byte, multi-byte and control input: letters, digits and - . _
 * ~ pass unchanged, and each other tested byte becomes a percent sign with two uppercase hex
 * digits.
 */
#include "engine/net/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncodingTest, KeepsOnlyUnreservedCharacters) {
  // The row with \0 passes its length of 3, since the string would otherwise end at the zero byte.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"pilot 7", "pilot%207"},
      {"a&b#c", "a%26b%23c"},
      {"=+?/%", "%3D%2B%3F%2F%25"},
      {"\xC3\xA4", "%C3%A4"},
      {std::string("\0\x1F\x7F", 3), "%00%1F%7F"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(engine::PercentEncode(text), encoded) << text;
}

}  // namespace
