#pragma once
// The advertising service's game identifier (7 decimal digits), a deployment
// setting: the environment variable AEROWISP_ADS_GAME_ID, failing that the
// build setting AW_ADS_GAME_ID (a placeholder unless configured).

#include <string>

namespace TavrelGames::Monetization::Ads {

class AdSettings {
 public:
  // Logs a warning when the value is not 7 decimal digits, and returns it all the same.
  static std::string GameId();
};

}  // namespace TavrelGames::Monetization::Ads
