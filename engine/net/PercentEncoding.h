#pragma once
// Percent-encoding of one URL query or form value.

#include <string>
#include <string_view>

namespace engine {

// Keeps the unreserved characters (A-Z a-z 0-9 - . _ ~) and writes every other
// byte as %XX, so spaces, "&", "#", "=" and "+" arrive as part of the value.
std::string PercentEncode(std::string_view text);

}  // namespace engine
