/*
 * Checks PlayerHealth on a player assembled in code: its hit points, damage table, blink, shield,
 * points multiplier and death. The health level and the selected level are static state read while
 * the player enters the world, so a test sets them before MakePlayer and can check the outcome
 * without stepping a frame. Hits come either straight from InfilictDamage or from a tagged trigger
 * area laid over the player, which needs frames to be noticed. Time-dependent effects are then
 * followed by stepping the scene in seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/ui/UiRect.h"
#include "game/character/PlayerHealth.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "tests/character/CharacterTestScene.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::UI::RectTransformBar;

namespace {

class PlayerHealthTest : public ::testing::Test {
 protected:

  // The rect goes on before the bar component. Its height of 8 is what the bar must leave alone
  // when it changes the width.
  RectTransformBar* MakeBar(const char* name) {
    auto* object = scene_.world().CreateObject(name);
    object->AddComponent<engine::UiRect>()->sizeDelta = {100, 8};
    return object->AddComponent<RectTransformBar>();
  }

  // The player as the template wires it: body, bars, shield slot with ten frames, camera.
  PlayerHealth* MakePlayer() {
    healthBar_ = MakeBar("HealthBar");
    background_ = MakeBar("HealthBarBackground");
    auto* camera = scene_.world().CreateObject("Camera");
    camera->AddComponent<engine::FollowCamera>();
    noise_ = camera->AddComponent<engine::CameraNoise>();

    // Kept detached while components and references are filled in; Adopt puts the finished player
    // into the world, so the bars, shield and camera must be set before that call.
    player_ = scene_.world().CreateDetached("Player");
    player_->SetTag("Player");
    // The layer the tests expect back once a blink, a shield or a death is over.
    player_->SetLayer(1);
    rigidbody_ = player_->AddComponent<engine::Rigidbody>();
    // Without gravity the player stays at the origin, where the tests place their trigger areas.
    rigidbody_->SetGravityScale(0);
    player_->AddComponent<engine::BoxCollider>();
    player_->AddComponent<engine::SpriteRenderer>();
    auto* shield = scene_.world().CreateObject("Shield", player_);
    auto* health = player_->AddComponent<PlayerHealth>();
    health->healthBar = healthBar_;
    health->healthbarBakckground = background_;
    health->shieldRenderer = shield->AddComponent<engine::SpriteRenderer>();
    // The sprites carry only a path, shield0 to shield9, which is enough for ShieldShown to tell
    // them apart.
    for (int i = 0; i < 10; ++i) {
      auto frame = std::make_shared<engine::Sprite>();
      frame->path = "shield" + std::to_string(i);
      health->shieldframes.push_back({frame->path, frame});
    }
    health->VirtualCamera = camera->GetComponent<engine::FollowCamera>();
    scene_.world().Adopt(player_);
    return health;
  }

  // Path of the shield sprite now shown, or "none" when the renderer has no sprite.
  std::string ShieldShown(const PlayerHealth& health) const {
    return health.shieldRenderer->sprite ? health.shieldRenderer->sprite.path : "none";
  }

  CharacterTestScene scene_;
  // Owned by the world in scene_. MakePlayer sets these anew, so after several calls they point at
  // the latest player's parts.
  engine::GameObject* player_ = nullptr;
  engine::Rigidbody* rigidbody_ = nullptr;
  engine::CameraNoise* noise_ = nullptr;
  RectTransformBar* healthBar_ = nullptr;
  RectTransformBar* background_ = nullptr;
};

float Width(const RectTransformBar& bar) { return bar.bar->sizeDelta.x; }

}  // namespace

TEST_F(PlayerHealthTest, HealthLevelSetsHitPointsAndBarWidths) {
  struct Case {
    int level, expectHitPoints;
    float expectBar;
  };
  // 50 hit points plus 50 per level, and 0.2 units of bar per hit point: level 3 gives 200 points
  // and a width of 40.
  const Case cases[] = {{0, 50, 10}, {1, 100, 20}, {3, 200, 40}};
  for (const Case& c : cases) {
    SavegameHandler::SetHealthLevel(c.level);
    PlayerHealth* health = MakePlayer();
    EXPECT_EQ(health->currentHealth, c.expectHitPoints) << c.level;
    EXPECT_EQ(health->maximumHealth, c.expectHitPoints) << c.level;
    EXPECT_FLOAT_EQ(Width(*background_), c.expectBar) << c.level;
    EXPECT_FLOAT_EQ(Width(*healthBar_), c.expectBar) << c.level;
    EXPECT_FLOAT_EQ(healthBar_->bar->sizeDelta.y, 8) << "the height stays";
    // Earlier players are still in the world, so the handler has to point at the newest one.
    EXPECT_EQ(GameHandler::PlayerObject.get(), player_);
  }
}

TEST_F(PlayerHealthTest, DamageFollowsTheLevelNumber) {
  struct Case {
    int level;
    int bullet, laser, bomb, electroBall;
  };
  // Bullet, laser, bomb and electro ball cost 1, 2, 5 and 3 times the level: a bomb in level 4
  // costs 20. Level 0 counts as level 1, so hits there still hurt.
  const Case cases[] = {{0, 1, 2, 5, 3}, {1, 1, 2, 5, 3}, {4, 4, 8, 20, 12}};
  for (const Case& c : cases) {
    *GameHandler::selectedLevel = c.level;
    PlayerHealth* health = MakePlayer();
    EXPECT_EQ(health->damagePerBullet, c.bullet) << c.level;
    EXPECT_EQ(health->damagePerLaserShot, c.laser) << c.level;
    EXPECT_EQ(health->damagePerBomb, c.bomb) << c.level;
    EXPECT_EQ(health->damagePerElectroBall, c.electroBall) << c.level;
    EXPECT_EQ(health->damagePerToxicShot, 1);
    EXPECT_EQ(health->damagePerWoodTrapWithSpikes, 30);
  }
}

TEST_F(PlayerHealthTest, BombInLevelFourCostsTwentyAndShakesABulletDoesNot) {
  *GameHandler::selectedLevel = 4;
  // Health level 1 gives 100 hit points: the bullet takes 4 and leaves 96, the bomb takes 20 and
  // leaves 76.
  SavegameHandler::SetHealthLevel(1);
  PlayerHealth* health = MakePlayer();
  scene_.Step();
  auto* bullet = scene_.TaggedArea("Bullet", {0, 0});
  scene_.Step(2);
  EXPECT_EQ(health->currentHealth, 96);
  EXPECT_FLOAT_EQ(noise_->amplitudeGain(), 0);
  EXPECT_FLOAT_EQ(Width(*healthBar_), 96 * 0.2f);
  // Removed before the blink ends, or the bullet's area could hit again as soon as the body is
  // back in contacts.
  engine::Destroy(bullet);
  scene_.StepSeconds(1.0f);  // past the blink
  scene_.TaggedArea("Bomb", {0, 0});
  scene_.Step(2);
  EXPECT_EQ(health->currentHealth, 76);
  EXPECT_FLOAT_EQ(noise_->amplitudeGain(), 1.2f);
  scene_.StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(noise_->amplitudeGain(), 0);
}

TEST_F(PlayerHealthTest, BlinkTakesTheBodyOutOfContactsForItsLength) {
  PlayerHealth* health = MakePlayer();
  health->InfilictDamage(1, false);
  EXPECT_FALSE(rigidbody_->simulated());
  EXPECT_TRUE(health->invincible);
  // Still blinking after 0.8 s, over by 1.0 s.
  scene_.StepSeconds(0.8f);
  EXPECT_FALSE(rigidbody_->simulated());
  scene_.StepSeconds(0.2f);
  EXPECT_TRUE(rigidbody_->simulated());
  EXPECT_FALSE(health->invincible);
  EXPECT_EQ(player_->layer(), 1);
}

TEST_F(PlayerHealthTest, MultiplierTopsOutAtNinetyNineAndHitsResetIt) {
  PlayerHealth* health = MakePlayer();
  EXPECT_EQ(PlayerHealth::GetPointsMultiplier(), 1);
  struct Case {
    int kills, expect;
  };
  // The kills add up across the rows: 1 + 1 is 2, 2 + 97 is 99, and further kills change nothing.
  const Case cases[] = {{1, 2}, {97, 99}, {1, 99}, {50, 99}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.kills; ++i) PlayerHealth::IncreasePointsMultiplier();
    EXPECT_EQ(PlayerHealth::GetPointsMultiplier(), c.expect);
  }
  health->ActivateInvincibility(5);
  health->InfilictDamage(1, false);
  EXPECT_EQ(PlayerHealth::GetPointsMultiplier(), 99) << "a hit on the shield is ignored";
  // Outlasts the 5 s shield, so the next hit counts and resets the multiplier.
  scene_.StepSeconds(5.2f);
  health->InfilictDamage(1, false);
  EXPECT_EQ(PlayerHealth::GetPointsMultiplier(), 1);
}

TEST_F(PlayerHealthTest, ShieldFramesCountDownOverTheDuration) {
  PlayerHealth* health = MakePlayer();  // invincibility level 0: 5 s
  ASSERT_FLOAT_EQ(health->invincibilityTime, 5);
  health->ActivateInvincibility(health->invincibilityTime);
  // Seconds into the shield and the frame then shown.
  struct Sample {
    float at;
    const char* expect;
  };
  // Ten frames over 5 s last 0.5 s each, starting from shield8: at 2.25 s four slots have passed,
  // which leaves shield4. The count stops at shield0 for the last slot. Samples lie off the slot
  // borders, so rounding to whole frames does not matter.
  const Sample samples[] = {{0.25f, "shield8"}, {0.75f, "shield7"}, {1.25f, "shield6"}, {2.25f, "shield4"},
                            {3.75f, "shield1"}, {4.25f, "shield0"}, {4.9f, "shield0"}, {5.2f, "none"}};
  float now = 0;
  for (const Sample& s : samples) {
    // Times count from the start of the shield, so only the difference is stepped and the samples
    // must stay in ascending order.
    scene_.StepSeconds(s.at - now);
    now = s.at;
    EXPECT_EQ(ShieldShown(*health), s.expect) << "at " << s.at << " s";
  }
  EXPECT_FALSE(health->invincible);
  EXPECT_EQ(player_->layer(), 1);
}

TEST_F(PlayerHealthTest, InvincibilityPickUpWhileBlinkingGivesNoShield) {
  PlayerHealth* health = MakePlayer();
  health->InfilictDamage(1, false);
  health->ActivateInvincibility(5);
  // Long enough for the blink to end, but a shield of 5 s would still be running had it been
  // accepted.
  scene_.StepSeconds(1.0f);
  EXPECT_FALSE(health->invincible);
  EXPECT_EQ(ShieldShown(*health), "none");
}

TEST_F(PlayerHealthTest, DeathStopsTheClockAndTheAnimationEndRemovesThePlayer) {
  PlayerHealth* health = MakePlayer();
  GameHandler::ResetTimer();
  scene_.StepSeconds(1.0f);
  health->InfilictDamage(1000, false);
  // Damage beyond the 50 hit points stops at 0 instead of going negative.
  EXPECT_EQ(health->currentHealth, 0);
  EXPECT_EQ(health->deathCounter, 1);
  scene_.StepSeconds(0.5f);
  // Half a second more has passed since the death, yet the end time stays at the moment of the
  // fatal hit.
  EXPECT_NEAR(GameHandler::GetEndTime(), 1.0f, 0.05f);
  // This player has no Animator, so the test calls by name the operation that ends the death
  // animation.
  EXPECT_TRUE(player_->CallOperation("DieAnimationDone"));
  EXPECT_FALSE(player_->activeSelf());
  player_->SetActive(true);  // continuing after game over
  EXPECT_EQ(health->currentHealth, 50);
  EXPECT_EQ(player_->layer(), 1);
  EXPECT_TRUE(rigidbody_->simulated());
}
