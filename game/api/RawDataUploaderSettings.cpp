#include "game/api/RawDataUploaderSettings.h"

#include <cstdlib>

#ifndef AW_UPLOADER_USER
#define AW_UPLOADER_USER ""
#endif
#ifndef AW_UPLOADER_PASSWORD
#define AW_UPLOADER_PASSWORD ""
#endif

namespace TavrelGames::API {

namespace {

std::string Setting(const char* environmentName, const char* buildValue) {
  const char* value = std::getenv(environmentName);
  return value ? value : buildValue;
}

}  // namespace

std::string RawDataUploaderSettings::UserName() { return Setting("AEROWISP_UPLOADER_USER", AW_UPLOADER_USER); }

std::string RawDataUploaderSettings::Password() {
  return Setting("AEROWISP_UPLOADER_PASSWORD", AW_UPLOADER_PASSWORD);
}

}  // namespace TavrelGames::API
