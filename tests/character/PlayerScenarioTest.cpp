#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessGame.h"
#include "TestFolder.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/scene/SceneData.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/time/Time.h"
#include "game/character/PlayerHealth.h"
#include "game/character/WeaponFire.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Character::Controls::WeaponFire;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;

namespace {

std::filesystem::path FreshDataFolder() {
  auto folder = aw_test::ProcessTempFolder("aerowisp-character-scenario");
  std::filesystem::remove_all(folder);
  return folder;
}

}  // namespace

// The player from its template flies, fires until the gun locks, is hurt by a bomb
// and dies; the end of the death animation takes it out of the level.
TEST(PlayerScenario, FliesFiresOverheatsIsHurtAndDies) {
  engine::Engine engine({.dataFolder = FreshDataFolder(), .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aw_test::InstallHeadlessGame(engine);
  engine::Time::SetTimeScale(1);
  SavegameHandler::SetHealthLevel(0);
  SavegameHandler::SetOerheatLevel(0);
  *GameHandler::selectedLevel = 4;

  engine::GameObject* player = engine::TemplateRef::Load("Prefabs/Player").Instantiate(engine.world(), {0, 0, 0});
  ASSERT_NE(player, nullptr);
  auto* health = player->GetComponent<PlayerHealth>();
  auto* gun = player->GetComponent<WeaponFire>();
  engine::GameObject* muzzle = player->FindChild("Muzzle");
  ASSERT_TRUE(health && gun && muzzle);
  EXPECT_EQ(health->currentHealth, 50);
  auto& input = *engine.FindModule<engine::InputModule>()->scriptedSource();

  // Up and to the right for a second, firing.
  input.Set({1, 1}, true);
  engine.StepFrames(30);
  const engine::Vec3 moved = player->transform().position();
  EXPECT_NEAR(moved.x, 6, 0.5f);
  EXPECT_NEAR(moved.y, 6, 0.5f);
  EXPECT_TRUE(muzzle->activeSelf());
  EXPECT_EQ(muzzle->GetComponent<engine::Animator>()->currentStateName(), "Firing");

  // Keep firing to the lock.
  engine.StepFrames(4 * 30 + 10);
  EXPECT_TRUE(gun->isCoolingDown);
  EXPECT_FALSE(muzzle->activeSelf());

  // A bomb in level 4 costs 20.
  engine::GameObject* bomb = engine.world().CreateObject("Bomb");
  bomb->SetTag("Bomb");
  bomb->transform().SetPosition(player->transform().position());
  bomb->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  input.Set({}, false);
  engine.StepFrames(2);
  EXPECT_EQ(health->currentHealth, 30);
  engine::Destroy(bomb);
  engine.StepFrames(30);

  // A fatal hit plays the death animation, whose end removes the player.
  health->InfilictDamage(100, false);
  EXPECT_EQ(health->currentHealth, 0);
  engine.StepFrames(2);
  EXPECT_EQ(player->GetComponent<engine::Animator>()->currentStateName(), "Death");
  engine.StepFrames(30);
  EXPECT_FALSE(player->activeSelf());
  const auto roots = engine.world().RootObjects();
  const bool gameOverShown = std::any_of(roots.begin(), roots.end(), [](engine::GameObject* o) {
    return o->name() == "GameOverUi" && o->activeInHierarchy();
  });
  EXPECT_TRUE(gameOverShown) << "the end of the death animation opens the game-over overlay";
}

// A hit the player feels flashes it white and lights the red screen edge of the level's
// overlay at once; the edge is gone half a second later, and a hit the shield takes
// shows neither.
TEST(PlayerScenario, AHitFlashesThePlayerAndLightsTheScreenEdgeWhichFades) {
  engine::Engine engine({.dataFolder = FreshDataFolder(), .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aw_test::InstallHeadlessGame(engine);
  engine::Time::SetTimeScale(1);
  SavegameHandler::SetHealthLevel(0);
  *GameHandler::selectedLevel = 1;
  engine::GameObject* player = engine::TemplateRef::Load("Prefabs/Player").Instantiate(engine.world(), {0, 0, 0});
  engine::GameObject* ui = engine::TemplateRef::Load("Prefabs/LevelUi").Instantiate(engine.world());
  ASSERT_TRUE(player && ui);
  engine::GameObject* edgeObject = ui->FindChild("HurtScreenEdge");
  ASSERT_NE(edgeObject, nullptr);
  auto* edge = edgeObject->GetComponent<engine::UiImage>();
  auto* health = player->GetComponent<PlayerHealth>();
  auto* sprite = player->GetComponent<engine::SpriteRenderer>();
  engine.StepFrames(1);
  EXPECT_EQ(edge->color.a, 0);

  health->InfilictDamage(5, false);
  EXPECT_GT(edge->color.a, 0.5f);
  EXPECT_EQ(sprite->flash, 1);
  engine.StepFrames(15);  // half a second at 30 frames per second
  EXPECT_EQ(edge->color.a, 0);
  EXPECT_EQ(sprite->flash, 0);

  engine.StepFrames(30);  // past the blink
  ASSERT_FALSE(health->invincible);
  health->ActivateInvincibility(1);
  health->InfilictDamage(5, false);
  EXPECT_EQ(edge->color.a, 0);
  EXPECT_EQ(sprite->flash, 0);
}

// Each bullet leaves in the muzzle animation's frame with the biggest flash, so every
// shot is seen to fire.
TEST(PlayerScenario, EachShotLeavesWithTheBiggestMuzzleFlash) {
  engine::Engine engine({.dataFolder = FreshDataFolder(), .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aw_test::InstallHeadlessGame(engine);
  auto controller = engine::Assets::Load<engine::AnimatorController>("Animations/PlayerMuzzle");
  int releases = 0;
  for (const auto& state : controller->states)
    for (const auto& event : state.events) {
      if (event.operation != "ReleaseBullet") continue;
      ++releases;
      auto area = [&](size_t frame) {
        const auto& v = state.frames.at(frame)->visible;
        return v.w * v.h;
      };
      for (size_t frame = 0; frame < state.frames.size(); ++frame) {
        if (frame == static_cast<size_t>(event.frame)) continue;
        EXPECT_GT(area(event.frame), area(frame)) << state.name << " " << frame;
      }
    }
  EXPECT_GT(releases, 0);
}
