// The start scene's name and transfer-code panels typed into as a player does:
// opened by a click, the field has the keyboard at once, keeps every character
// over longer than the logo time, no key reaches the game (P would pause, Space
// fire, WASD move), the start-up waits while the panel is open (an id answer
// included) and goes on once it is closed.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PlayerInput.h"
#include "StartUpGame.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "game/api/ReedemCodeUI.h"
#include "game/api/UsernameRegistrationUI.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/StartUp.h"
#include "tests/api/LocalApiServer.h"

using aw_startup_test::FreshDataFolder;
using aw_startup_test::StartUpGame;
using TavrelGames::API::RedeemCode::ReedemCodeUI;
using TavrelGames::API::UsernameRegistration::UsernameRegistrationUI;

namespace {

struct PanelCase {
  const char* name;    // of the test case
  const char* opener;  // the start scene's button that opens it
  const char* typed;
  engine::UiInputField* (*field)(StartUpGame&);
  engine::GameObject* (*panel)(StartUpGame&);
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

const PanelCase kPanels[] = {
    {"NamePanel", "Choose Name Button", "Pilot Swiftwind",
     [](StartUpGame& g) { return g.Only<UsernameRegistrationUI>()->nameInputField.get(); },
     [](StartUpGame& g) { return g.Only<UsernameRegistrationUI>()->myPanel.get(); }},
    {"TransferCodePanel", "Restore Savegame Button", "PW-SDA 2027-X",
     [](StartUpGame& g) { return g.Only<ReedemCodeUI>()->inputField.get(); },
     [](StartUpGame& g) { return g.Only<ReedemCodeUI>()->myPanel.get(); }},
};

class PanelTypingTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelTypingTest, TheFieldKeepsEveryKeyTheStartUpWaitsAndTheGameSeesNone) {
  const PanelCase& c = GetParam();
  testing_api::LocalApiServer server;
  StartUpGame game(FreshDataFolder("aw-panel-typing"), server.BaseUrl());
  game.Start("Start");
  std::vector<std::string> loaded;
  game.engine->scenes().AddSceneLoadedListener([&](const engine::SceneInfo& s) { loaded.push_back(s.name); });
  game.StepSeconds(1);

  aw_test::ClickAt(*game.Get<engine::UiButton>(c.opener));
  game.engine->StepFrames(1);
  engine::GameObject* panel = c.panel(game);
  ASSERT_TRUE(panel->activeInHierarchy());
  engine::UiInputField* field = c.field(game);
  EXPECT_TRUE(field->focused()) << "the field has the keyboard as soon as the panel opens";

  // A key about every 0.8 s: the last one comes well after the logo time.
  const double opened = engine::Time::TimeSinceStart();
  bool gameSawAKey = false;
  const auto stepWatching = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      game.engine->StepFrames(1);
      const engine::InputPlayer& input = engine::Input::Player(0);
      gameSawAKey = gameSawAKey || input.GetButton("Pause") || input.GetButton("Fire") ||
                    input.GetAxisPair("MoveHorizontal", "MoveVertical") != engine::Vec2{};
    }
  };
  for (const char* ch = c.typed; *ch; ++ch) {
    aw_test::TypeCharacter(*ch);
    stepWatching(25);
  }
  ASSERT_GT(engine::Time::TimeSinceStart() - opened, 9.0);
  EXPECT_EQ(field->text(), c.typed);
  EXPECT_FALSE(gameSawAKey) << "a key typed into the field reached the game";
  ASSERT_TRUE(loaded.empty()) << "a scene loaded under the open panel: " << loaded.front();
  EXPECT_EQ(game.Scene(), "Start");
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  // Closed, the start-up goes on: a new player is sent to the tutorial.
  engine::GameObject* close = aw_test::FindInHierarchy(*panel, "Close Button", /*activeOnly=*/true);
  ASSERT_NE(close, nullptr);
  const engine::Ref<engine::GameObject> closing(panel);
  aw_test::ClickAt(*close->GetComponent<engine::UiButton>());
  game.engine->StepFrames(1);
  // The tutorial may load in this very frame and take the start scene's panel with it.
  EXPECT_TRUE(!closing || !closing->activeInHierarchy());
  ASSERT_TRUE(game.StepUntilScene("Tutorial"));
  EXPECT_EQ(loaded, std::vector<std::string>{"Tutorial"});
}

// The logo's end asked for an id and the player opened a panel before the answer came.
TEST(PanelTyping, AnIdAnswerArrivingWhileAPanelIsOpenWaitsForItToClose) {
  testing_api::LocalApiServer server;
  StartUpGame game(FreshDataFolder("aw-panel-typing"), server.BaseUrl());
  game.Start("Start");
  game.engine->StepFrames(1);
  aw_test::ClickAt(*game.Get<engine::UiButton>("Choose Name Button"));
  auto* startUp = game.Only<TavrelGames::Aerowisp::StartUp>();
  ASSERT_NE(startUp, nullptr);
  const std::string id = R"({"id":7,"name":"Aerowisp7"})";
  startUp->GetIdSuccess({id.begin(), id.end()});
  game.StepSeconds(3);
  EXPECT_EQ(game.Scene(), "Start");
  EXPECT_EQ(TavrelGames::Aerowisp::Data::SavegameHandler::GetUserId(), 7) << "the answer itself is kept";
  aw_test::PressKey(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(game.StepUntilScene("Tutorial"));
}

// A new player who picks a free name on the start scene can send it: the panel asks the
// server for their id at once, and Confirm works as soon as the name is found free.
TEST(PanelTyping, ANewPlayersFreeNameIsConfirmedAndTheTutorialFollows) {
  testing_api::LocalApiServer server;
  StartUpGame game(FreshDataFolder("aw-panel-typing"), server.BaseUrl());
  game.Start("Start");
  game.StepSeconds(1);
  aw_test::ClickAt(*game.Get<engine::UiButton>("Choose Name Button"));
  game.engine->StepFrames(1);
  for (const char* ch = "Pilot Swiftwind"; *ch; ++ch) {
    aw_test::TypeCharacter(*ch);
    game.engine->StepFrames(3);
  }
  engine::UiButton* confirm = game.Only<UsernameRegistrationUI>()->submitNameButton.get();
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return confirm->interactable; })) << "Confirm stays unusable for a free name";
  EXPECT_EQ(game.Scene(), "Start") << "the id answer waits for the open panel";

  aw_test::ClickAt(*confirm);
  ASSERT_TRUE(game.StepUntilScene("Tutorial"));
  using TavrelGames::Aerowisp::Data::SavegameHandler;
  ASSERT_TRUE(SavegameHandler::IsUserRegistered());
  EXPECT_EQ(SavegameHandler::GetUsername(), "Pilot Swiftwind");
  EXPECT_FALSE(server.Store().NameAvailable("Pilot Swiftwind"));
  EXPECT_EQ(server.Store().SetName(SavegameHandler::GetUserId(), "Pilot Swiftwind"),
            apiserver::ApiStore::SetNameResult::Stored) << "the name is held for the player's own id";
}

INSTANTIATE_TEST_SUITE_P(StartScene, PanelTypingTest, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
