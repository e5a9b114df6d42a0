// The uploader settings as a resource: what a good file gives, and the clear
// errors for the bad ones.

#include <gtest/gtest.h>

#include <string>

#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"
#include "game/api/RawDataUploaderSettings.h"

using TavrelGames::API::RawDataUploaderSettings;

TEST(UploaderSettings, AGoodFileGivesItsPathAndCredentialsFlag) {
  const auto settings = RawDataUploaderSettings::Parse(R"({"apiPath": "redeemcode", "useAuthentication": true})", "s");
  EXPECT_EQ(settings->apiPath, "redeemcode");
  EXPECT_TRUE(settings->useAuthentication);
  EXPECT_FALSE(RawDataUploaderSettings::Parse(R"({"apiPath": "x", "extra": 1})", "s")->useAuthentication);
}

TEST(UploaderSettings, BadFilesAreRejectedNamingTheFile) {
  const char* bad[] = {
      "",                                               // not JSON
      "[]",                                             // not an object
      R"({"useAuthentication": false})",                // no path: requests would go to the bare base URL
      R"({"apiPath": ""})",
      R"({"apiPath": "/redeemcode"})",                  // the base URL already ends without a slash
      R"({"apiPath": 5})",
      R"({"apiPath": "redeemcode", "useAuthentication": "yes"})",
  };
  for (const char* text : bad) {
    try {
      RawDataUploaderSettings::Parse(text, "API/Broken");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const engine::DataError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("API/Broken: ")) << e.what();
    }
  }
}

TEST(UploaderSettings, TheShippedTransferSettingsLoadByPath) {
  engine::Platform::SetResourceFolder(AW_ASSET_DIR);
  RawDataUploaderSettings::RegisterAssetLoader();
  const auto settings = engine::Assets::Load<RawDataUploaderSettings>("API/RedeemCodeUploaderSettings");
  EXPECT_EQ(settings->apiPath, "redeemcode");
  EXPECT_FALSE(settings->useAuthentication);
  EXPECT_THROW(engine::Assets::Load<RawDataUploaderSettings>("API/Missing"), engine::DataError);
}
