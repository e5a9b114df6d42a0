// Normal-mode rounds: the round list switched at level start and at each boss's
// going, the player put back, the round's enemies one frame later, and the cases
// in which nothing may happen.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/time/Time.h"
#include "game/session/BossEnemy.h"
#include "game/session/GameHandler.h"
#include "game/session/NormalMode.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::GameMode::BossEnemy;
using TavrelGames::Aerowisp::GameMode::NormalMode;
using TavrelGames::Aerowisp::UI::LevelMode;

namespace {

// Runs the round logic in a real engine, with a spawner that records each call instead of creating
// enemies. Rounds() attaches a NormalMode whose first frame plays round 1, and later rounds start
// when a boss is deactivated or when a test calls NextNormalRound directly. A new round moves the
// player at once but calls the spawner only as the frame is stepped, so tests step a frame before
// they read spawns_. Boss() must come before Kill(), since a boss's first deactivation starts no
// round.
class NormalModeTest : public ::testing::Test {
 protected:
  NormalModeTest()
      : engine_({.dataFolder = aw_test::ProcessTempFolder("aerowisp-normal-mode-tests"),
                 .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
                 .logToFile = false}) {
    engine_.scenes().LoadSceneNow("Level");
    GameHandler::SetLevelMode(LevelMode::Normal);
    player_ = engine_.world().CreateObject("Player");
    // Far from the spawn position (2, 5) used in Rounds(), so an x of 30 shows that the player was
    // not moved.
    player_->transform().SetPosition(engine::Vec2{30, 8});
    GameHandler::PlayerObject = player_;
    // The player's x is read at the moment of the call, which lets a test prove that the move came
    // before the spawn.
    GameHandler::SetRoundSpawner(this, [this](int32_t levelIncrease) {
      spawns_.push_back({levelIncrease, player_->transform().position().x});
    });
  }

  // The level's round list, started as a level starts it; a nullptr entry is an empty one.
  NormalMode* Rounds(std::vector<engine::GameObject*> entries) {
    // Created detached so that the fields are filled in before Adopt puts the object into the
    // world; round 1 then already sees the list and the spawn position.
    auto* object = engine_.world().CreateDetached("Rounds");
    auto* rounds = object->AddComponent<NormalMode>();
    rounds->spawnPosition = {2, 5, 0};
    rounds->levelIncreasePerRound = 3;
    for (engine::GameObject* e : entries) rounds->objectsToActivate.emplace_back(e);
    engine_.world().Adopt(object);
    engine_.StepFrames(1);  // it first runs: round 1
    return rounds;
  }

  // The starting state matters because a round flips its entry: an inactive object is switched on
  // and an active one off.
  engine::GameObject* Entry(const char* name, bool active) {
    auto* o = engine_.world().CreateObject(name);
    o->SetActive(active);
    return o;
  }

  // A boss as a pool makes it: built active and put away at once, then spawned.
  engine::GameObject* Boss() {
    auto* boss = engine_.world().CreateObject("Boss");
    boss->AddComponent<BossEnemy>();
    // Uses up the first deactivation, which starts no round. Without it the first Kill() would
    // have no effect.
    boss->SetActive(false);
    boss->SetActive(true);
    engine_.StepFrames(1);
    return boss;
  }

  // The boss goes, and the frame ends.
  void Kill(engine::GameObject* boss) {
    boss->SetActive(false);
    // The spawner is called during this frame, so spawns_ is up to date when Kill() returns.
    engine_.StepFrames(1);
    boss->SetActive(true);  // spawned again for the next round
    engine_.StepFrames(1);
  }

  struct Spawn {
    int32_t levelIncrease;
    float playerX;  // where the player was when the enemies came
  };

  engine::Engine engine_;
  engine::GameObject* player_ = nullptr;
  std::vector<Spawn> spawns_;
};

}  // namespace

// Round 1 flips entry 0 and the first two kills flip entries 1 and 2. The third kill starts round
// 4, which has no entry, yet it still moves the player and spawns.
TEST_F(NormalModeTest, EntriesSwitchAtLevelStartAndAtEachBossAndTheRoundsGoOnPastTheList) {
  engine::GameObject* gate = Entry("Gate", false);
  engine::GameObject* wall = Entry("Wall", true);
  engine::GameObject* bridge = Entry("Bridge", false);
  NormalMode* rounds = Rounds({gate, wall, bridge});
  EXPECT_TRUE(gate->activeSelf()) << "entry 0 at level start";
  EXPECT_EQ(player_->transform().position().x, 30) << "the first round does not move the player";
  EXPECT_TRUE(spawns_.empty()) << "nor spawns";

  engine::GameObject* boss = Boss();
  Kill(boss);
  EXPECT_FALSE(wall->activeSelf()) << "entry 1: switched off, it was on";
  EXPECT_EQ(player_->transform().position().xy(), (engine::Vec2{2, 5}));
  Kill(boss);
  EXPECT_TRUE(bridge->activeSelf());
  // The second kill left the player at x 2. Moving it away makes the 2 recorded by the third spawn
  // proof of a new move.
  player_->transform().SetPosition(engine::Vec2{40, 8});
  Kill(boss);
  EXPECT_EQ(rounds->currentRound, 4);
  EXPECT_TRUE(gate->activeSelf() && !wall->activeSelf() && bridge->activeSelf()) << "past the list: nothing switched";
  ASSERT_EQ(spawns_.size(), 3u);
  // The increase is passed unchanged for each round; it does not add up to 9 by the third spawn.
  EXPECT_EQ(spawns_[2].levelIncrease, 3);
  EXPECT_EQ(spawns_[2].playerX, 2) << "the enemies come after the player was put back";
}

TEST_F(NormalModeTest, AnEmptyEntryIsSkippedButItsRoundStillCounts) {
  engine::GameObject* later = Entry("Later", false);
  NormalMode* rounds = Rounds({nullptr, later});
  EXPECT_EQ(rounds->currentRound, 1);
  // Round 2 takes entry 1, so the empty entry 0 must have used up round 1.
  Kill(Boss());
  EXPECT_TRUE(later->activeSelf());
}

TEST_F(NormalModeTest, TheRoundsEnemiesComeAtTheEndOfTheFrameInWhichThePlayerWasMoved) {
  Rounds({});
  // Called directly, without a boss, so the state between the move and the spawn can be checked
  // before a frame passes.
  GameHandler::NextNormalRound();
  EXPECT_EQ(player_->transform().position().xy(), (engine::Vec2{2, 5}));
  EXPECT_TRUE(spawns_.empty());
  engine_.StepFrames(1);
  ASSERT_EQ(spawns_.size(), 1u);
}

TEST_F(NormalModeTest, ABossStartsNoRoundOnItsFirstDeactivationOrOutsideNormalMode) {
  Rounds({});
  auto* boss = engine_.world().CreateObject("Boss");
  boss->AddComponent<BossEnemy>();
  boss->SetActive(false);  // its pool putting it away
  engine_.StepFrames(1);
  EXPECT_TRUE(spawns_.empty());

  // In each of these modes a boss goes through the same steps that start a round in Normal mode,
  // and neither a spawn nor a move may follow.
  for (LevelMode mode : {LevelMode::Arena, LevelMode::Intervall, LevelMode::Escape}) {
    GameHandler::SetLevelMode(mode);
    Kill(Boss());
    EXPECT_TRUE(spawns_.empty()) << static_cast<int>(mode);
    EXPECT_EQ(player_->transform().position().x, 30) << static_cast<int>(mode);
  }
}

TEST_F(NormalModeTest, NothingHappensWithoutThePlayerTheRoundsOrWhenTheBossLeavesWithItsScene) {
  NormalMode* rounds = Rounds({});
  engine::GameObject* boss = Boss();
  // Destroyed while still active, as when a scene is torn down; this must not count as a kill.
  engine_.world().Destroy(boss);
  engine_.StepFrames(1);
  EXPECT_TRUE(spawns_.empty()) << "destroyed, not killed";

  engine_.world().Destroy(&rounds->gameObject());
  engine_.StepFrames(1);
  GameHandler::NextNormalRound();
  engine_.StepFrames(1);
  EXPECT_TRUE(spawns_.empty()) << "the rounds of a level that is gone";
  EXPECT_EQ(player_->transform().position().x, 30);

  // A fresh round list is set up so that the missing player is the only reason left for nothing to
  // happen.
  Rounds({});
  engine_.world().Destroy(player_);
  engine_.StepFrames(1);
  GameHandler::NextNormalRound();
  engine_.StepFrames(1);
  EXPECT_TRUE(spawns_.empty()) << "no player";
}
