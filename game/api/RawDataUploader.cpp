/*
 * Holds the non-template half of the uploader: UploadData first asks HasSetting, then takes the
 * header value from GenerateBaseAuth when authentication is on.
 */
#include "game/api/RawDataUploader.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::API {

void RawDataUploader::Reflect(engine::TypeBuilder& t) { t.Field("setting", &RawDataUploader::setting); }

std::string RawDataUploader::GenerateBaseAuth() {
  return CreateBaseAuthenticationCredentials(RawDataUploaderSettings::UserName(), RawDataUploaderSettings::Password());
}

bool RawDataUploader::HasSetting(const DoOnError& doOnFail) {
  if (setting) return true;
  engine::Log::Error("RawDataUploader has no settings; nothing was uploaded");
  // Runs inside the UploadData call itself, not in a later frame.
  if (doOnFail) doOnFail(TavrelApiError::UNKNOWNERROR);
  return false;
}

}  // namespace TavrelGames::API
