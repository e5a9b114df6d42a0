#include "game/api/RawDataUploader.h"

#include "engine/core/Log.h"

namespace TavrelGames::API {

std::string RawDataUploader::GenerateBaseAuth() {
  return CreateBaseAuthenticationCredentials(RawDataUploaderSettings::UserName(), RawDataUploaderSettings::Password());
}

bool RawDataUploader::HasSetting(const DoOnError& doOnFail) {
  if (setting) return true;
  engine::Log::Error("RawDataUploader has no settings; nothing was uploaded");
  if (doOnFail) doOnFail(TavrelApiError::UNKNOWNERROR);
  return false;
}

}  // namespace TavrelGames::API
