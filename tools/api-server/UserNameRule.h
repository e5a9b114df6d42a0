#pragma once
// Which user names the server accepts, and the key under which two names
// count as the same.

#include <cstddef>
#include <string>
#include <string_view>

namespace apiserver {

inline constexpr std::size_t kMaxUserNameCharacters = 24;

// 1 to kMaxUserNameCharacters characters of well-formed UTF-8 (no overlong
// forms, no surrogates, nothing above U+10FFFF), no control and no format
// characters (zero-width space, joiners, direction marks), not blank, and
// free of "Aerowisp" in any case or width: that word marks the default names
// the server hands out, so a chosen name never collides with one.
bool IsAcceptableUserName(std::string_view name);

// No overlong forms, no surrogates, nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view text);

// The key two names are compared by: NFKC with Unicode case folding, without
// default-ignorable characters, so "PILOT_Ü" and "pilot_ü", "José" composed
// and decomposed, and "straße" and "STRASSE" share one. Text that is not
// well-formed UTF-8 keeps its bytes, with ASCII letters lowered.
std::string UserNameKey(std::string_view name);

}  // namespace apiserver
