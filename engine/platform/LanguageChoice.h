#pragma once
// The device's languages in the order the user prefers them, as two-letter codes.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Platform {

// "de_AT.UTF-8:fr:en" -> {"de", "fr", "en"}: each entry cut to its language, lower
// case; "C", "POSIX" and empty entries dropped, repeats kept once.
std::vector<std::string> LanguageCodes(std::string_view colonSeparatedList);

// The first of `preferred` that is in `known`; else `fallback`.
std::string FirstKnownLanguage(const std::vector<std::string>& preferred, std::initializer_list<std::string_view> known,
                               std::string_view fallback);

}  // namespace engine::Platform
