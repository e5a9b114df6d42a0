#pragma once
// Uploader settings: the endpoint path and whether uploads carry Basic
// authorisation. The credentials are not part of the asset: they come from
// the environment (AEROWISP_UPLOADER_USER, AEROWISP_UPLOADER_PASSWORD) or,
// failing that, from the build settings of the same names, and are empty
// unless configured. They are never logged.

#include <string>

#include "game/api/ApiSettings.h"

namespace TavrelGames::API {

class RawDataUploaderSettings : public ApiSettings {
 public:
  bool useAuthentication = false;

  static std::string UserName();
  static std::string Password();
};

}  // namespace TavrelGames::API
