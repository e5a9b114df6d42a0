/*
 * Chooses the web host and writes it into texts in place of the token.
 */
#include "game/localization/WebHost.h"

#include <cstdlib>
#include <string_view>

#ifndef AW_WEB_HOST
#define AW_WEB_HOST "https://www.aerowisp.invalid"
#endif

namespace TavrelGames::Localization {

std::string WebHost() {
  std::string host = AW_WEB_HOST;
  // An empty environment variable counts as unset and keeps the build setting.
  if (const char* env = std::getenv("AEROWISP_WEB_HOST"); env && *env) host = env;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

std::string WithWebHost(std::string value, const std::string& host) {
  const std::string_view token = kWebHostToken;
  // The search resumes behind the inserted host, so a host that itself contained the token could
  // not cause an endless loop.
  for (size_t at = value.find(token); at != std::string::npos; at = value.find(token, at + host.size()))
    value.replace(at, token.size(), host);
  return value;
}

}  // namespace TavrelGames::Localization
