/*
 * Picks the advertising game identifier from the environment or the build setting and checks its
 * form without rejecting it.
 */
#include "game/ads/AdSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

#ifndef AW_ADS_GAME_ID
#define AW_ADS_GAME_ID "0000000"
#endif

namespace TavrelGames::Monetization::Ads {

std::string AdSettings::GameId() {
  const char* value = std::getenv("AEROWISP_ADS_GAME_ID");
  // A variable that is set but empty counts as unset, so the build setting applies.
  const std::string id = value && *value ? value : AW_ADS_GAME_ID;
  const bool sevenDigits =
      id.size() == 7 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
  if (!sevenDigits) engine::Log::Warning("[Ads] The advertising game identifier is not 7 decimal digits.");
  return id;
}

}  // namespace TavrelGames::Monetization::Ads
