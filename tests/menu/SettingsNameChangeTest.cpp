// The name change in the main menu's settings, played with mouse and keyboard
// events against the reference server: the panel on screen answers, its own name
// is never called taken, the first change away from the default name is free and
// every later one costs a thousand coins, and the server and the savegame file
// both hold the new name.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "MenuGame.h"
#include "PlayerInput.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/localization/Manager.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/settings/SettingsMenu.h"
#include "tests/api/LocalApiServer.h"

using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Localization::Manager;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;
using SetNameResult = apiserver::ApiStore::SetNameResult;

namespace {

class SettingsNameChangeTest : public ::testing::Test {
 protected:
  SettingsNameChangeTest() : game(server.BaseUrl()) {}

  void SetUp() override {
    game.Start("MainMenu");
    ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::IsUserRegistered(); })) << "the menu gets an identity";
    OpenSettings();
  }
  void OpenSettings() {
    aw_test::ClickAt(*game.Get<engine::UiButton>("Settings Button"));
    game.engine->StepFrames(1);
    settings = game.Only<TavrelGames::Aerowisp::UI::SettingsMenu>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->gameObject().activeInHierarchy());
    ASSERT_TRUE(AwaitServer());
  }
  // A widget of the settings panel as the player sees it.
  template <class T>
  T& Shown(const char* name) const {
    engine::GameObject* found = aw_test::FindInHierarchy(settings->gameObject(), name, /*activeOnly=*/true);
    if (!found) throw std::runtime_error(std::string("the settings show no ") + name);
    return *found->GetComponent<T>();
  }
  engine::UiInputField& NameField() const { return Shown<engine::UiInputField>("Name Input"); }
  const std::string& NameInfo() const { return Shown<engine::UiText>("Name Info").text; }
  engine::UiButton& ChangeName() const { return Shown<engine::UiButton>("Change Name Button"); }
  const std::string& Cost() const { return Shown<engine::UiText>("Cost").text; }

  bool Waiting() const {
    auto it = UiHandler::Instance()->uis.find(UiType::InternetConnection);
    return it != UiHandler::Instance()->uis.end() && it->second && it->second->activeSelf();
  }
  bool AwaitServer() { return game.StepUntil([&] { return !Waiting(); }); }
  // Clicks the name field, deletes what it holds and types `name`, a key a frame.
  void TypeName(const std::string& name) {
    aw_test::ClickAt(NameField());
    ASSERT_TRUE(NameField().focused());
    for (std::size_t n = NameField().text().size(); n > 0; --n) aw_test::PressKey(SDL_SCANCODE_BACKSPACE);
    for (char c : name) {
      aw_test::TypeCharacter(c);
      game.engine->StepFrames(1);
      ASSERT_TRUE(settings->gameObject().activeInHierarchy()) << "typing '" << c << "' closed the settings";
    }
    ASSERT_EQ(NameField().text(), name);
    ASSERT_TRUE(AwaitServer()) << name;
  }
  std::optional<std::string> SavedName() const {
    std::ifstream in(aw_startup_test::SavegameFile(game.engine->config().dataFolder), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto root = TavrelGames::Aerowisp::Data::ByteArrayToObject(bytes);
    return std::holds_alternative<Savegame>(root) ? std::get<Savegame>(root).Name() : std::nullopt;
  }
  // The server holds `name` for this player: nobody else may take it, the player may set it again.
  void ExpectServerHolds(const std::string& name) {
    EXPECT_FALSE(server.Store().NameAvailable(name)) << name;
    EXPECT_EQ(server.Store().SetName(server.Store().CreateUser().id, name), SetNameResult::NotAvailable) << name;
    EXPECT_EQ(server.Store().SetName(SavegameHandler::GetUserId(), name), SetNameResult::Stored) << name;
  }

  testing_api::LocalApiServer server;
  aw_menu_test::MenuGame game;
  TavrelGames::Aerowisp::UI::SettingsMenu* settings = nullptr;
};

TEST_F(SettingsNameChangeTest, AFreeFirstChangeThenAPaidOneReachTheServerAndTheSavegame) {
  const std::string defaultName = SavegameHandler::GetUsername();
  const int coins = SavegameHandler::GetCoins();
  ASSERT_LT(coins, 1000);
  EXPECT_EQ(NameField().text(), defaultName);
  EXPECT_EQ(NameInfo(), "") << "the player's own name is not reported as taken";
  EXPECT_FALSE(ChangeName().interactable);
  EXPECT_EQ(Cost(), "0");

  TypeName("Pixel Pilot");  // P is the pause key and Space the fire key: both are text here
  EXPECT_EQ(NameInfo(), Manager::GetLocalizedValue("usernameIsAvailable"));
  ASSERT_TRUE(ChangeName().interactable) << "the first change from the default name is free";
  aw_test::ClickAt(ChangeName());
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::GetUsername() == "Pixel Pilot"; }));
  ASSERT_TRUE(AwaitServer());
  EXPECT_EQ(NameInfo(), Manager::GetLocalizedValue("usernameSuccessfullyChanged"));
  EXPECT_EQ(SavegameHandler::GetCoins(), coins);
  EXPECT_EQ(SavedName(), std::optional<std::string>("Pixel Pilot"));
  EXPECT_EQ(Cost(), "1000");
  ExpectServerHolds("Pixel Pilot");

  TypeName("Cloud Hopper");
  EXPECT_EQ(NameInfo(), Manager::GetLocalizedValue("usernameIsAvailable"));
  EXPECT_FALSE(ChangeName().interactable) << coins << " coins do not pay for a second change";

  SavegameHandler::AddCoins(1000 - coins);
  TypeName("Cloud Hoppe");
  TypeName("Cloud Hopper");
  ASSERT_TRUE(ChangeName().interactable);
  aw_test::ClickAt(ChangeName());
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::GetUsername() == "Cloud Hopper"; }));
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  EXPECT_EQ(SavedName(), std::optional<std::string>("Cloud Hopper"));
  ExpectServerHolds("Cloud Hopper");
  EXPECT_TRUE(server.Store().NameAvailable("Pixel Pilot")) << "the old name is free again";
}

TEST_F(SettingsNameChangeTest, OpenedAgainThePanelShowsTheOwnNameWithoutAnError) {
  TypeName("Nightglider");
  aw_test::ClickAt(ChangeName());
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::GetUsername() == "Nightglider"; }));
  TypeName("Half typed");

  aw_test::ClickAt(Shown<engine::UiButton>("Close Button"));
  game.engine->StepFrames(1);
  ASSERT_FALSE(settings->gameObject().activeInHierarchy());
  OpenSettings();
  EXPECT_EQ(NameField().text(), "Nightglider");
  EXPECT_EQ(NameInfo(), "");
  EXPECT_FALSE(ChangeName().interactable);
  EXPECT_EQ(Cost(), "1000");

  TypeName("Nightglide");
  TypeName("Nightglider");  // retyped: its own, so neither taken nor free
  EXPECT_EQ(NameInfo(), "");
  EXPECT_FALSE(ChangeName().interactable);
}

}  // namespace
