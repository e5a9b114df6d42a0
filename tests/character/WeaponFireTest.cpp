/*
 * Follows the gun through its heat cycle: firing heats it, passing the capacity locks it, and not
 * firing cools it four times as fast as it heats. The muzzle object's active state is the sign
 * that the gun is firing, and heat is measured in seconds of fire. Tests hold or release the
 * scripted trigger, which keeps its state until it is set again, and step the scene until the
 * muzzle changes or a time has passed.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "game/character/WeaponFire.h"
#include "game/persistence/SavegameHandler.h"
#include "tests/character/CharacterTestScene.h"

using TavrelGames::Aerowisp::Character::Controls::WeaponFire;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::UI::RectTransformBar;

namespace {

// Keeps the objects that show the gun's state: the muzzle, the player's sprite and the
// unlimited-shooting icon.
class WeaponFireTest : public ::testing::Test {
 protected:
  RectTransformBar* MakeBar(const char* name) {
    auto* object = scene_.world().CreateObject(name);
    object->AddComponent<engine::UiRect>()->sizeDelta = {10, 8};
    return object->AddComponent<RectTransformBar>();
  }

  WeaponFire* MakeGun(int overheatLevel = 0) {
    // Saved before the gun is built, because the capacity and bar width are worked out from it
    // during setup.
    SavegameHandler::SetOerheatLevel(overheatLevel);
    auto* icon = scene_.world().CreateObject("UnlimitedShootingIcon");
    icon_ = icon->AddComponent<engine::UiImage>();
    player_ = scene_.world().CreateDetached("Player");
    player_->SetTag("Player");
    player_->AddComponent<engine::Rigidbody>()->SetBodyType(engine::BodyType::Kinematic);
    player_->AddComponent<engine::BoxCollider>();
    sprite_ = player_->AddComponent<engine::SpriteRenderer>();
    // A colour other than white, so the check after the flashing can tell a restored colour from a
    // plain reset to white.
    sprite_->color = {0.5f, 0.5f, 0.5f, 1};
    muzzle_ = scene_.world().CreateObject("Muzzle", player_);
    muzzle_->SetActive(false);
    auto* gun = player_->AddComponent<WeaponFire>();
    gun->muzzle = muzzle_;
    gun->spriteRenderer = sprite_;
    gun->overheatIndicatorBackground = MakeBar("OverheatBarBackground");
    gun->overheatIndicator = MakeBar("OverheatBar");
    gun->unlimitiedShootingIndicator = icon_;
    scene_.world().Adopt(player_);
    return gun;
  }

  // Frames until the muzzle's state changes (or `limit` seconds), in seconds.
  float SecondsUntilMuzzle(bool active, float limit = 20) {
    float elapsed = 0;
    // Returns 0 if the muzzle is already in the wanted state. The limit keeps a gun that never
    // changes from hanging the test, and at 20 s it lies above the largest capacity used here,
    // 12.06 s.
    while (muzzle_->activeSelf() != active && elapsed < limit) {
      scene_.Step();
      elapsed += scene_.frameSeconds();
    }
    return elapsed;
  }

  CharacterTestScene scene_;
  engine::GameObject* player_ = nullptr;
  engine::GameObject* muzzle_ = nullptr;
  engine::SpriteRenderer* sprite_ = nullptr;
  engine::UiImage* icon_ = nullptr;
};

}  // namespace

TEST_F(WeaponFireTest, OverheatLevelSetsCapacityAndLockTime) {
  struct Case {
    int level;
    float expectCapacity, expectBackground;
  };
  // The bar background gets 18 of width per second of capacity: 5 * 18 = 90 and 12.06 * 18 =
  // 217.1.
  const Case cases[] = {{0, 5.0f, 90.0f}, {10, 12.06f, 217.1f}};
  for (const Case& c : cases) {
    WeaponFire* gun = MakeGun(c.level);
    EXPECT_NEAR(gun->timeToOverheat, c.expectCapacity, 0.01f) << c.level;
    EXPECT_NEAR(gun->overheatIndicatorBackground->bar->sizeDelta.x, c.expectBackground, 0.2f) << c.level;

    scene_.input().Set({}, true);
    scene_.Step();
    ASSERT_TRUE(muzzle_->activeSelf());
    // The frame stepped just above already fired, so its length is added.
    const float fired = scene_.frameSeconds() + SecondsUntilMuzzle(false);
    EXPECT_GT(fired, c.expectCapacity) << "fires for just over the capacity";
    EXPECT_LT(fired, c.expectCapacity + 0.1f);
    EXPECT_TRUE(gun->isCoolingDown);
    // Held throughout: locked until the heat is gone (capacity / cool-down rate 4).
    const float locked = SecondsUntilMuzzle(true);
    // 5 s of heat are gone after 1.25 s, and 12.06 s after about 3 s.
    EXPECT_NEAR(locked, c.expectCapacity / 4, 0.1f) << c.level;
    EXPECT_FALSE(gun->isCoolingDown);
    scene_.input().Set({}, false);
    scene_.Step();
  }
}

TEST_F(WeaponFireTest, ReleasingBelowCapacityCoolsWithoutLock) {
  WeaponFire* gun = MakeGun();
  scene_.input().Set({}, true);
  scene_.StepSeconds(2.0f);
  EXPECT_NEAR(gun->tmpShootingTime, 2.0f, 0.05f);
  // The indicator uses the same scale as its background: 2 s * 18 = 36.
  EXPECT_NEAR(gun->overheatIndicator->bar->sizeDelta.x, 36.0f, 1.0f);
  scene_.input().Set({}, false);
  scene_.Step();
  EXPECT_FALSE(muzzle_->activeSelf());
  scene_.input().Set({}, true);
  scene_.Step();
  EXPECT_TRUE(muzzle_->activeSelf()) << "no lock below the capacity";
  scene_.input().Set({}, false);
  // Cooling at 4 per second takes 2 s of heat to about 0.2 in 0.45 s. The next 0.1 s would take
  // off 0.4, so the heat must stop at exactly 0.
  scene_.StepSeconds(0.45f);
  EXPECT_GT(gun->tmpShootingTime, 0);
  scene_.StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(gun->tmpShootingTime, 0);
}

TEST_F(WeaponFireTest, UnlimitedShootingKeepsTheGunCoolAndIsNotExtended) {
  WeaponFire* gun = MakeGun();
  EXPECT_FALSE(icon_->enabled());
  scene_.input().Set({}, true);
  // Just short of the 5 s capacity: without the pick-up the gun would lock about 0.1 s later, so a
  // muzzle still active 2 s on shows that no heat is added.
  scene_.StepSeconds(4.9f);
  scene_.TaggedArea("ShootPickUp", {0, 0});
  scene_.Step(2);
  EXPECT_TRUE(gun->unlimitedShootingPossible);
  EXPECT_TRUE(icon_->enabled());
  EXPECT_FLOAT_EQ(gun->tmpShootingTime, 0);
  scene_.StepSeconds(2.0f);
  gun->ShootUnlimited();  // a second pick-up
  EXPECT_TRUE(muzzle_->activeSelf());
  EXPECT_FLOAT_EQ(gun->tmpShootingTime, 0);
  EXPECT_FLOAT_EQ(gun->overheatIndicator->bar->sizeDelta.x, 0);
  EXPECT_FALSE(sprite_->color == (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "flashing";
  // Had the second pick-up restarted the period, it would run for nearly 2 s more, and the checks
  // below would still find it active.
  scene_.StepSeconds(3.1f);  // 5 s after the first pick-up
  EXPECT_FALSE(gun->unlimitedShootingPossible);
  EXPECT_FALSE(icon_->enabled());
  EXPECT_EQ(sprite_->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  scene_.StepSeconds(1.0f);
  // The period ended 0.17 s before the last second began.
  EXPECT_NEAR(gun->tmpShootingTime, 1.17f, 0.05f) << "heating again";
}
