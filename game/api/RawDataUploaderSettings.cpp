/*
 * Loads the uploader's settings from a JSON resource, while the credentials come from the
 * environment or the build settings. RegisterAssetLoader installs a loader that reads the text and
 * hands it to Parse, which checks the path and builds the shared settings object; a missing
 * resource, bad JSON or an unusable path surfaces as DataError. UserName and Password are looked
 * up again on each call.
 */
#include "game/api/RawDataUploaderSettings.h"

#include <cstdlib>
#include <tuple>

#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Platform.h"

#ifndef AW_UPLOADER_USER
#define AW_UPLOADER_USER ""
#endif
#ifndef AW_UPLOADER_PASSWORD
#define AW_UPLOADER_PASSWORD ""
#endif

namespace TavrelGames::API {

namespace {

// A variable that is set but empty still wins over the build value; only an unset one falls back.
std::string Setting(const char* environmentName, const char* buildValue) {
  const char* value = std::getenv(environmentName);
  return value ? value : buildValue;
}

struct SettingsFile {
  std::string apiPath;
  bool useAuthentication = false;

  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("apiPath", &SettingsFile::apiPath),
                      engine::JsonField("useAuthentication", &SettingsFile::useAuthentication)};
  }
};

}  // namespace

std::string RawDataUploaderSettings::UserName() { return Setting("AEROWISP_UPLOADER_USER", AW_UPLOADER_USER); }

std::string RawDataUploaderSettings::Password() {
  return Setting("AEROWISP_UPLOADER_PASSWORD", AW_UPLOADER_PASSWORD);
}

std::shared_ptr<RawDataUploaderSettings> RawDataUploaderSettings::Parse(const std::string& text,
                                                                        const std::string& source) {
  SettingsFile file;
  try {
    file = engine::FromJson<SettingsFile>(text);
  } catch (const engine::JsonError& e) {
    // Rethrown as DataError with the source in front, so loading fails with one error type and the
    // message names the resource.
    throw engine::DataError(source + ": " + e.what());
  }
  // Without a path every request would go to the bare base URL.
  if (file.apiPath.empty()) throw engine::DataError(source + ": the uploader settings need an apiPath");
  // GenerateApiUrl inserts its own slash, so "/upload" would yield "base//upload". The empty check
  // above must come first, as front() needs a character.
  if (file.apiPath.front() == '/') throw engine::DataError(source + ": apiPath is relative to the base URL, without a leading slash");
  auto settings = std::make_shared<RawDataUploaderSettings>();
  settings->apiPath = std::move(file.apiPath);
  settings->useAuthentication = file.useAuthentication;
  return settings;
}

void RawDataUploaderSettings::RegisterAssetLoader() {
  engine::Assets::RegisterLoader<RawDataUploaderSettings>([](const std::string& path) {
    const auto text = engine::Platform::ReadResourceText(path);
    if (!text) throw engine::DataError("no uploader settings \"" + path + "\"");
    return Parse(*text, path);
  });
}

}  // namespace TavrelGames::API
