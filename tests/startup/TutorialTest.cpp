// The tutorial: its end trigger, and the whole first start from a new data folder
// (logo, id from the server, tutorial flown to its end, main menu).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "StartUpGame.h"
#include "engine/analytics/Analytics.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/LoadMainMenuOnContact.h"
#include "tests/api/LocalApiServer.h"

using aw_startup_test::FreshDataFolder;
using aw_startup_test::StartUpGame;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;

namespace {

// Flies right at a height that clears the tutorial's low wall, then low along the
// floor, rocking between the crate rows, firing all the while.
class TutorialPilot : public engine::InputSource {
 public:
  // Works out the input from the player's present position and stores it for Read. While there is
  // no player, as in the logo scene, the clock runs on and the values stay as they were.
  void Update(float seconds) override {
    clock += seconds;
    const engine::GameObject* player = GameHandler::PlayerObject.get();
    if (!player) return;
    const engine::Vec3 at = player->transform().position();
    float height = at.x < 26 ? 12.5f : 6.0f;
    if (at.x > 55 && at.x < 70) height = std::fmod(clock, 2.0f) < 1.0f ? 5.4f : 6.5f;
    // The stick's push shrinks near the target: 1.5 or more below it gives the full 1, while 0.3
    // below gives 0.2. The clamp keeps larger distances within the stick's range.
    values = {.move = {1, std::clamp((height - at.y) / 1.5f, -1.0f, 1.0f)}, .fire = true};
  }
  engine::InputValues Read() const override { return values; }

 private:
  float clock = 0;
  engine::InputValues values;
};

// Gives the matching events in the order they were sent. The list is shared by the whole process,
// so each test clears it before it starts a game.
std::vector<std::string> Events(const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& e : engine::Analytics::SentEvents())
    if (e.starts_with(prefix)) found.push_back(e);
  return found;
}

TEST(Tutorial, TheEndTriggerLoadsTheMainMenuOnceForThePlayerOnly) {
  engine::Analytics::ClearSentEvents();
  StartUpGame game(FreshDataFolder("aw-tutorial"), "http://127.0.0.1:9/v2");
  game.Start("Tutorial");
  EXPECT_EQ(Events("Tutorial"), std::vector<std::string>{"TutorialStart tutorialId=firstStartUp"});
  auto* end = game.Only<LoadMainMenuOnContact>();
  ASSERT_NE(end, nullptr);
  ASSERT_TRUE(end->loadingScene);
  EXPECT_FALSE(end->loadingScene->activeSelf());
  int menuLoads = 0;
  game.engine->scenes().AddSceneLoadedListener([&](const engine::SceneInfo& s) { menuLoads += s.name == "MainMenu"; });

  // The stranger has to come first. Once the player has touched the trigger the flag is set, and
  // it could no longer show that others are ignored.
  engine::GameObject* stranger = game.engine->world().CreateObject("stranger");
  end->OnTriggerBegin(engine::Collision{.gameObject = stranger});
  EXPECT_FALSE(end->loadingtriggered) << "only the player ends the tutorial";
  engine::Collision touch{.gameObject = GameHandler::PlayerObject.get()};
  end->OnTriggerBegin(touch);
  // A second touch before any frame has run must start neither another load nor another completion
  // event.
  end->OnTriggerBegin(touch);
  EXPECT_TRUE(end->loadingScene->activeSelf());
  ASSERT_TRUE(game.StepUntilScene("MainMenu"));
  // Further frames give a second load the chance to happen before the loads are counted.
  game.engine->StepFrames(5);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(Events("TutorialComplete"), std::vector<std::string>{"TutorialComplete tutorialId=firstStartUp"});
}

TEST(Tutorial, AFirstStartGoesFromTheLogoThroughTheTutorialToTheMainMenu) {
  testing_api::LocalApiServer server;
  engine::Analytics::ClearSentEvents();
  StartUpGame game(FreshDataFolder("aw-first-start"), server.BaseUrl());
  // The pilot is in place before the first scene starts, so it can steer as soon as the tutorial
  // has a player.
  engine::Input::Player(0).AddSource<TutorialPilot>();
  game.Start("Start");
  ASSERT_TRUE(game.StepUntilScene("Tutorial"));
  EXPECT_TRUE(SavegameHandler::IsUserRegistered());
  EXPECT_GE(engine::Time::TimeSinceStart(), 8.0) << "the logo's time";
  const double tutorialStart = engine::Time::TimeSinceStart();
  // The flight needs more than the default limit of 30 seconds. The wider one lets a slow flight
  // finish, and the check on simulated time below then judges it.
  ASSERT_TRUE(game.StepUntilScene("MainMenu", std::chrono::seconds(120)))
      << "the player stopped at x = " << (GameHandler::PlayerObject ? GameHandler::PlayerObject->transform().position().x : -1);
  const double tutorialSeconds = engine::Time::TimeSinceStart() - tutorialStart;
  EXPECT_LT(tutorialSeconds, 90) << "about a minute";
  std::printf("tutorial flown in %.1f simulated seconds\n", tutorialSeconds);
  // The prefix matches start and completion alike, so this also shows that each was sent once and
  // in this order.
  EXPECT_EQ(Events("Tutorial"), (std::vector<std::string>{"TutorialStart tutorialId=firstStartUp",
                                                          "TutorialComplete tutorialId=firstStartUp"}));
}

}  // namespace
