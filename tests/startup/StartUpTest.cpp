// The start scene's decision: logo time, then the main menu for a known player, or
// the id request and the tutorial for a new one, whatever the server answers.

#include <gtest/gtest.h>

#include <string>

#include "StartUpGame.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/StartUp.h"
#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"

using aw_startup_test::FreshDataFolder;
using aw_startup_test::SavegameFile;
using aw_startup_test::StartUpGame;
using TavrelGames::Aerowisp::StartUp;
using TavrelGames::Aerowisp::Data::SavegameHandler;

namespace {

// Starts the game against a dead address, a working server and a server with a useless answer, and
// follows it to the next scene. Two of the tests end the first game and start a second one on the
// same data folder, because what was saved decides where the next start leads. The helper builds
// an address on an unused local port, so requests fail at the connection.
std::string Unreachable() { return "http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/v2"; }

TEST(StartUp, WithoutNetworkTheTutorialFollowsTheLogoAndTheNextStartGoesToTheMainMenu) {
  const auto data = FreshDataFolder();
  {
    StartUpGame game(data, Unreachable());
    game.Start("Start");
    ASSERT_NE(game.Only<StartUp>(), nullptr);
    // 7.5 seconds are 225 steps at 30 a second, just short of the 240 that make up 8 seconds.
    game.StepSeconds(7.5f);
    EXPECT_EQ(game.Scene(), "Start") << "the logo stays for 8 seconds";
    ASSERT_TRUE(game.StepUntilScene("Tutorial"));
    EXPECT_TRUE(SavegameHandler::PlayedTutorial());
    EXPECT_FALSE(SavegameHandler::IsUserRegistered());
  }
  // The first game has ended with its block, so the second one can know the player only from this
  // file.
  ASSERT_TRUE(std::filesystem::exists(SavegameFile(data)));
  StartUpGame again(data, Unreachable());
  again.Start("Start");
  // The main menu follows although there is still no id: having played the tutorial is enough to
  // count as known.
  ASSERT_TRUE(again.StepUntilScene("MainMenu"));
  EXPECT_FALSE(SavegameHandler::IsUserRegistered()) << "still without a user id";
}

TEST(StartUp, WithTheServerTheSavegameGetsItsIdAndDefaultNameBeforeTheTutorial) {
  testing_api::LocalApiServer server;
  const auto data = FreshDataFolder();
  // Declared outside the block because the second game is compared with it after the first one is
  // gone.
  std::int32_t idWhenTutorialLoaded = -1;
  {
    StartUpGame game(data, server.BaseUrl());
    game.Start("Start");
    std::string nameWhenTutorialLoaded;
    // Takes id and name at the moment the tutorial is loaded. Read after the wait, they could also
    // have arrived later, and the order would not be proven.
    game.engine->scenes().AddSceneLoadedListener([&](const engine::SceneInfo& scene) {
      if (scene.name != "Tutorial") return;
      idWhenTutorialLoaded = SavegameHandler::GetUserId();
      nameWhenTutorialLoaded = SavegameHandler::GetUsername();
    });
    ASSERT_TRUE(game.StepUntilScene("Tutorial"));
    EXPECT_GT(idWhenTutorialLoaded, 0);
    EXPECT_NE(nameWhenTutorialLoaded.find("Aerowisp"), std::string::npos) << nameWhenTutorialLoaded;
    EXPECT_TRUE(SavegameHandler::PlayedTutorial());
  }
  // The file holds it too: the next start knows the player.
  StartUpGame again(data, server.BaseUrl());
  again.Start("Start");
  ASSERT_TRUE(again.StepUntilScene("MainMenu"));
  EXPECT_EQ(SavegameHandler::GetUserId(), idWhenTutorialLoaded);
}

TEST(StartUp, AnIdAnswerThatIsNotAnIdStillLeadsToTheTutorialUnregistered) {
  testing_peer::TestPeer peer;  // answers "ok" to every request under /any
  StartUpGame game(FreshDataFolder(), peer.Url("/any/v2"));
  game.Start("Start");
  ASSERT_TRUE(game.StepUntilScene("Tutorial"));
  // The id was asked for and answered, so it is the content of the answer that leaves the player
  // unregistered.
  EXPECT_EQ(peer.Last().target, "/any/v2/getid");
  EXPECT_FALSE(SavegameHandler::IsUserRegistered());
  EXPECT_TRUE(SavegameHandler::PlayedTutorial());
}

}  // namespace
