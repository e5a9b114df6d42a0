#pragma once
// Posts a record to BASEURL + "/" + the apiPath of its settings, with Basic
// authorisation when the settings ask for it.

#include <memory>
#include <string>

#include "engine/data/Assets.h"
#include "game/api/BaseApiCaller.h"
#include "game/api/RawDataUploaderSettings.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::API {

class RawDataUploader : public BaseApiCaller {
 public:
  static constexpr const char* TypeName = "TavrelGames.API.RawDataUploader";
  static void Reflect(engine::TypeBuilder& t);

  // A settings resource by path (see RawDataUploaderSettings.h).
  engine::AssetRef<RawDataUploaderSettings> setting;

  // JSON body, "application/json"; logs "Error Uploading data." on failure.
  template <engine::JsonRecord T>
  void UploadData(const T& objectToUpload, DoOnSuccess doOnSuccess, DoOnError doOnFail) {
    if (!HasSetting(doOnFail)) return;
    auto request = JsonRequest(objectToUpload, GenerateApiUrl(BASEURL(), setting->apiPath));
    if (setting->useAuthentication) request.headers.emplace_back(AUTHORIZATIONHEADER, GenerateBaseAuth());
    StartRoutine(SendRequest(std::move(request), "Error Uploading data.", std::move(doOnSuccess), std::move(doOnFail)));
  }

 protected:
  // The Authorization header value for the configured credentials.
  virtual std::string GenerateBaseAuth();

 private:
  // Without settings there is no address: logged, and reported as UNKNOWNERROR.
  bool HasSetting(const DoOnError& doOnFail);
};

}  // namespace TavrelGames::API
