#pragma once
// The host of the game's web pages (the legal pages the language files link to).
// The language files write it as "{webHost}"; the deployment chooses it.

#include <string>

namespace TavrelGames::Localization {

inline constexpr const char* kWebHostToken = "{webHost}";

// Scheme and host without a trailing slash. Precedence: the AEROWISP_WEB_HOST
// environment variable, then the build setting AW_WEB_HOST.
std::string WebHost();

// `value` with every kWebHostToken replaced by `host`.
std::string WithWebHost(std::string value, const std::string& host);

}  // namespace TavrelGames::Localization
