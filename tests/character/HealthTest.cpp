/*
 * Exercises the base health component through a minimal subclass: damage and death, reactivation,
 * percentage healing, contact tags, the shield and the blink. The fixture builds a creature
 * detached, configures it and adopts it into the world, which fills its health; tests then call
 * the health directly or lay tagged areas over the creature and step the scene. Creatures from
 * earlier cases stay in the scene, and the fixture's pointers follow the newest one. The blink
 * test makes its own scene because it counts frames at a fixed 60 per second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/character/Health.h"
#include "tests/character/CharacterTestScene.h"

using TavrelGames::Aerowisp::Character::Health;

namespace {

// The smallest concrete health: a fixed maximum and a shield of plain waiting.
class ProbeHealth : public Health {
 public:
  int maximum = 10;
  int CalculateMaximumHealth() override { return maximum; }
  float CalculateInvincibilityTime() override { return 1; }
  // Holds only the flag for the given time and touches neither layer nor sprite, so the tests see
  // the base class's handling of the flag alone.
  engine::Routine InvinicibleTime(float time) override {
    invincible = true;
    co_await engine::WaitSeconds(time);
    invincible = false;
  }
  // Starts the blink without a hit, so health and death handling stay out of the tests that use
  // it.
  void StartBlink() { StartRoutine(Blink()); }
};

class HealthTest : public ::testing::Test {
 protected:
  // A body with the health on layer 1, built as scene data would configure it.
  ProbeHealth* MakeHealth(int maximum, engine::Vec2 at = {0, 0}) {
    object_ = scene_.world().CreateDetached("Creature");
    object_->SetLayer(1);
    object_->transform().SetPosition(at);
    // Without gravity the body stays where it was placed, and so keeps overlapping the areas laid
    // at the same point.
    object_->AddComponent<engine::Rigidbody>()->SetGravityScale(0);
    object_->AddComponent<engine::BoxCollider>();
    renderer_ = object_->AddComponent<engine::SpriteRenderer>();
    auto* health = object_->AddComponent<ProbeHealth>();
    // Must come before Adopt: the tests expect full health right after it, with no step in
    // between, so the maximum has to be known by then.
    health->maximum = maximum;
    scene_.world().Adopt(object_);
    return health;
  }

  CharacterTestScene scene_;
  engine::GameObject* object_ = nullptr;
  engine::SpriteRenderer* renderer_ = nullptr;
};

}  // namespace

TEST_F(HealthTest, DamageKillsAtZeroAndCountsDeaths) {
  struct Case {
    const char* what;
    std::vector<int> hits;
    int expectHealth, expectDeaths;
  };
  // The 25-point hit must leave 0, not -15. In the last case two more hits follow the fatal one,
  // and both the counter and the announcements must still stand at 1.
  const Case cases[] = {
      {"a hit to exactly zero kills", {10}, 0, 1},
      {"a hit below zero kills", {25}, 0, 1},
      {"hits add up", {3, 4}, 3, 0},
      {"the last point kills", {9, 1}, 0, 1},
      {"a hit on the dead changes nothing", {10, 5, 5}, 0, 1},
  };
  for (const Case& c : cases) {
    ProbeHealth* health = MakeHealth(10);
    int announced = 0;
    // The listener holds a reference to a local of this iteration, so a health from an earlier
    // case must not be killed later on.
    health->DoOnDeath.Add(this, [&] { ++announced; });
    for (int hit : c.hits) health->InfilictDamage(hit, false);
    EXPECT_EQ(health->currentHealth, c.expectHealth) << c.what;
    EXPECT_EQ(health->deathCounter, c.expectDeaths) << c.what;
    EXPECT_EQ(announced, c.expectDeaths) << c.what;
    EXPECT_EQ(object_->layer(), c.expectDeaths ? 0 : 1) << c.what << ": the dead go to the Default layer";
  }
}

TEST_F(HealthTest, DeathListenersRunInOrderAndEachActivationRestores) {
  ProbeHealth* health = MakeHealth(10);
  std::vector<int> order;
  health->DoOnDeath.Add(&order, [&] { order.push_back(1); });
  health->DoOnDeath.Add(this, [&] { order.push_back(2); });
  for (int life = 0; life < 3; ++life) {
    // Each hit is fatal only because the previous round reactivated the creature; a hit on the
    // dead would neither count nor call the listeners. The counter and the listeners outlast the
    // reactivation, while health and layer are restored by it.
    health->InfilictDamage(10, false);
    object_->SetActive(false);
    object_->SetActive(true);
    EXPECT_EQ(health->currentHealth, 10);
    EXPECT_EQ(object_->layer(), 1);
  }
  EXPECT_EQ(health->deathCounter, 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(HealthTest, HealAmountIsATruncatedPercentOfTheMaximum) {
  struct Case {
    int maximum, percent, expectHeal;
  };
  // Integer percent, rounded down: 5% of 50 is 2.5 and heals 2, 5% of 150 is 7.5 and heals 7, 5%
  // of 10 is 0.5 and heals nothing.
  const Case cases[] = {{50, 5, 2}, {150, 5, 7}, {100, 5, 5}, {10, 5, 0}, {200, 30, 60}};
  for (const Case& c : cases) {
    ProbeHealth* health = MakeHealth(c.maximum);
    health->healthToHeal = c.percent;
    // The second life catches a percentage overwritten by its own result: 5% of 50 gives 2, and 2%
    // of 50 would then give 1.
    for (int life = 0; life < 2; ++life) {
      object_->SetActive(false);
      object_->SetActive(true);
      EXPECT_EQ(health->HealAmount(), c.expectHeal) << c.maximum << " at " << c.percent << "%, life " << life;
      EXPECT_EQ(health->healthToHeal, c.percent);
    }
  }
}

TEST_F(HealthTest, HealNeverPassesTheMaximum) {
  ProbeHealth* health = MakeHealth(50);
  health->InfilictDamage(1, false);
  // The heal is 2 here: 49 + 2 is capped at 50, while further down 40 + 2 reaches 42 uncapped.
  health->AddHealth(health->HealAmount());
  EXPECT_EQ(health->currentHealth, 50);
  health->InfilictDamage(10, false);
  health->AddHealth(health->HealAmount());
  EXPECT_EQ(health->currentHealth, 42);
}

TEST_F(HealthTest, ContactTagsChooseTheReaction) {
  struct Case {
    const char* tag;
    int expectLost;
  };
  // Each harmful tag gets its own amount, so a tag wired to the wrong damage field shows up as a
  // wrong loss.
  const Case cases[] = {{"Bullet", 1}, {"Laser", 2}, {"Bomb", 3}, {"ElectroBall", 4},
                        {"ToxicShot", 5}, {"WoodtrapSpike", 6}, {"Ground", 0}};
  float x = 0;
  for (const Case& c : cases) {
    x += 10;  // each case far from the others
    ProbeHealth* health = MakeHealth(100, {x, 0});
    health->damagePerBullet = 1;
    health->damagePerLaserShot = 2;
    health->damagePerBomb = 3;
    health->damagePerElectroBall = 4;
    health->damagePerToxicShot = 5;
    health->damagePerWoodTrapWithSpikes = 6;
    scene_.TaggedArea(c.tag, {x, 0});
    scene_.Step(2);
    EXPECT_EQ(100 - health->currentHealth, c.expectLost) << c.tag;
  }
}

TEST_F(HealthTest, PickUpsHealAndShieldThroughContacts) {
  ProbeHealth* health = MakeHealth(100);
  object_->SetTag("Player");  // pick-ups act only on the collider that collects them
  // Makes room for the heal: 100 - 20 + 5 = 85.
  health->InfilictDamage(20, false);
  scene_.TaggedArea("HealthPickUp", {0, 0});
  scene_.TaggedArea("InvinciblePickUp", {0, 0});
  scene_.Step(2);
  EXPECT_EQ(health->currentHealth, 85);
  EXPECT_TRUE(health->invincible);
  health->InfilictDamage(50, false);
  EXPECT_EQ(health->currentHealth, 85) << "ignored while invincible";
}

TEST_F(HealthTest, PickUpsMetByAColliderNotTaggedPlayerDoNothing) {
  ProbeHealth* health = MakeHealth(100);
  health->InfilictDamage(20, false);
  scene_.TaggedArea("HealthPickUp", {0, 0});
  scene_.TaggedArea("InvinciblePickUp", {0, 0});
  scene_.Step(2);
  EXPECT_EQ(health->currentHealth, 80);
  EXPECT_FALSE(health->invincible);
}

TEST_F(HealthTest, ShieldDoesNotStartWhileInvincible) {
  ProbeHealth* health = MakeHealth(100);
  health->StartBlink();
  // The blink has already set the flag, so the flag could not show whether a shield began; an
  // unchanged routine count does.
  const size_t running = health->RunningRoutineCount();
  health->ActivateInvincibility(5);
  EXPECT_EQ(health->RunningRoutineCount(), running);
}

TEST(HealthBlink, AlternatesTintEveryFiveFramesThenRestores) {
  CharacterTestScene scene(1.0f / 60);
  auto* object = scene.world().CreateDetached("Creature");
  object->SetLayer(1);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  auto* health = object->AddComponent<ProbeHealth>();
  scene.world().Adopt(object);

  int tints = 0;
  // Read before the blink starts, so a tint applied at its very start counts as a change.
  engine::Color last = renderer->color;
  health->StartBlink();
  std::vector<float> brightness;
  // Ends with the blink; the 120-frame cap, over twice the blink's length, keeps a blink that
  // never ends from hanging the test.
  for (int frame = 0; frame < 120 && health->invincible; ++frame) {
    EXPECT_EQ(object->layer(), 0);
    if (!(renderer->color == last)) {
      ++tints;
      brightness.push_back(renderer->color.r);
    }
    last = renderer->color;
    scene.Step();
  }
  EXPECT_FALSE(health->invincible);
  EXPECT_EQ(object->layer(), 1);
  EXPECT_EQ(renderer->color, engine::Color::White());
  // 0.9 s at 60 frames per second is 54 frames: a tint every 5th frame, 11 in all.
  EXPECT_NEAR(tints, 11, 1);
  ASSERT_GE(brightness.size(), 2u);
  EXPECT_FLOAT_EQ(brightness[0], 0.7f);
  EXPECT_FLOAT_EQ(brightness[1], 1.0f);
}
