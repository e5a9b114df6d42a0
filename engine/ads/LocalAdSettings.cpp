#include "engine/ads/LocalAdSettings.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

LocalAdSettings LocalAdSettings::FromEnvironment() {
  LocalAdSettings settings;
  const char* value = std::getenv("AEROWISP_ADS_MODE");
  // Unset and empty both mean the defaults. The match below is exact, so "Offline" with a capital
  // is warned about and runs as online.
  if (!value || !*value) return settings;
  const std::string mode = value;
  if (mode == "online")
    settings.mode = LocalAdMode::Online;
  else if (mode == "offline")
    settings.mode = LocalAdMode::Offline;
  else if (mode == "fail")
    settings.mode = LocalAdMode::Fail;
  else
    Log::Warning("[Ads] AEROWISP_ADS_MODE \"" + mode + "\" is not online, offline or fail; using online.");
  return settings;
}

}  // namespace engine
