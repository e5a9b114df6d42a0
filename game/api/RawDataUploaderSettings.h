#pragma once
// Uploader settings: the endpoint path and whether uploads carry Basic
// authorisation. The credentials are not part of the asset: they come from
// the environment (AEROWISP_UPLOADER_USER, AEROWISP_UPLOADER_PASSWORD) or,
// failing that, from the build settings of the same names, and are empty
// unless configured. They are never logged.
//
// Scene data names a settings file by resource path ("API/RedeemCodeUploaderSettings"):
// a JSON object {"apiPath": "redeemcode", "useAuthentication": false}.

#include <memory>
#include <string>

#include "game/api/ApiSettings.h"

namespace TavrelGames::API {

class RawDataUploaderSettings : public ApiSettings {
 public:
  bool useAuthentication = false;

  static std::string UserName();
  static std::string Password();

  // Reads a settings file; throws engine::DataError naming `source` for a bad one.
  static std::shared_ptr<RawDataUploaderSettings> Parse(const std::string& text, const std::string& source);
  // Lets scene fields of type engine::AssetRef<RawDataUploaderSettings> load by path.
  static void RegisterAssetLoader();
};

}  // namespace TavrelGames::API
