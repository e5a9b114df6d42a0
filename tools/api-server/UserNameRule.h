#pragma once
// Which user names the local server accepts.

#include <cstddef>
#include <string_view>

namespace apiserver {

inline constexpr std::size_t kMaxUserNameCharacters = 24;

// 1 to kMaxUserNameCharacters characters of valid UTF-8, no control
// characters, not blank, and free of "Aerowisp" in any case: that word marks
// the default names the server hands out, so a chosen name never collides
// with one.
bool IsAcceptableUserName(std::string_view name);

}  // namespace apiserver
