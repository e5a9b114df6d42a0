#pragma once
// The game headless with an English device, a fresh savegame and nothing left to
// count on the coin display; helpers to set the savegame before a shop opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HeadlessGame.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneData.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/shop/CurrencyDisplay.h"

namespace shop_test {

using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::CurrencyDisplay;

inline engine::EngineConfig Config() {
  const auto data = aw_test::ProcessTempFolder("aw_shop_tests");
  std::filesystem::remove_all(data);
  return {.fixedFrameSeconds = 1.0f / 30, .dataFolder = data, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}

class ShopFixture : public testing::Test {
 protected:
  ShopFixture() { engine::Platform::SetSystemLanguage("en"); }
  ~ShopFixture() override { engine::Platform::SetSystemLanguage(""); }
  void SetUp() override {
    aw_test::InstallHeadlessGame(engine);
    engine.scenes().LoadSceneNow("Blank");
  }

  static void SetCoins(int32_t coins) {
    SavegameHandler::RemoveCoins(SavegameHandler::GetCoins());
    SavegameHandler::AddCoins(coins);
  }
  // A copy of a packaged template, active.
  engine::GameObject& Place(const std::string& prefab) {
    return *engine::TemplateRef::Load(prefab).Instantiate(engine.world());
  }

  engine::Engine engine{Config()};
};

}  // namespace shop_test
