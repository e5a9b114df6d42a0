/*
 * Flies a player by scripted stick input and checks its travel, its facing and the angle handed to
 * the gun, then covers the jetpack operations, the ground sensor and the velocity-driven
 * mirroring. Movement cases each build a player, set the stick, step the scene and destroy the
 * player before the next one. One test skips the input and calls the physics step itself to see
 * the effect of a single step.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "game/character/CharacterMovement.h"
#include "game/character/Flip.h"
#include "game/character/GroundCheck.h"
#include "game/weapon/BulletSpawner.h"
#include "tests/character/CharacterTestScene.h"

using TavrelGames::Aerowisp::Character::Flip;
using TavrelGames::Aerowisp::Character::Controls::CharacterMovement;
using TavrelGames::Aerowisp::Character::Controls::GroundCheck;
using TavrelGames::Aerowisp::Weapon::BulletSpawner;

namespace {

// Keeps the player and its bullet spawner at hand, since the effects of movement are read from
// both.
class MovementTest : public ::testing::Test {
 protected:
  CharacterMovement* MakePlayer(bool facingRight = true) {
    player_ = scene_.world().CreateDetached("Player");
    player_->AddComponent<engine::Rigidbody>();
    player_->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f});
    player_->AddComponent<engine::CharacterController>();
    auto* muzzle = scene_.world().CreateObject("Muzzle", player_);
    // The muzzle is inactive and the movement is never handed its spawner, yet the gun angle is
    // expected there, so the movement has to reach a spawner on an inactive child.
    muzzle->SetActive(false);
    spawner_ = muzzle->AddComponent<BulletSpawner>();
    auto* movement = player_->AddComponent<CharacterMovement>();
    // Set before Adopt, so the movement starts with the facing the case asks for.
    movement->facingRight = facingRight;
    scene_.world().Adopt(player_);
    return movement;
  }

  engine::Vec2 Position() const { return player_->transform().position().xy(); }

  CharacterTestScene scene_;
  engine::GameObject* player_ = nullptr;
  BulletSpawner* spawner_ = nullptr;
};

}  // namespace

TEST_F(MovementTest, FliesWithoutGravityAtTheAxisSpeeds) {
  struct Case {
    engine::Vec2 stick;
    float xSpeed, ySpeed;
    engine::Vec2 expectAfterOneSecond;
  };
  // Distance is stick times speed on each axis separately: in the last case 0.5 * 4 = 2 across and
  // 1 * 2 = 2 up. The first case shows that a centred stick hovers.
  const Case cases[] = {
      {{0, 0}, 1, 1, {0, 0}},
      {{1, 0}, 1, 1, {1, 0}},
      {{0, -1}, 1, 1, {0, -1}},
      {{0.5f, 1}, 4, 2, {2, 2}},
  };
  for (const Case& c : cases) {
    CharacterMovement* movement = MakePlayer();
    movement->xMovmentSpeed = c.xSpeed;
    movement->yMovementSpeed = c.ySpeed;
    const engine::Vec2 start = Position();
    scene_.input().Set(c.stick, false);
    scene_.Step();  // the axes are read in the frame, used from the next step on
    // The second is measured from here, so the frame that only reads the stick does not shorten
    // the distance.
    const engine::Vec2 from = Position();
    scene_.StepSeconds(1.0f);
    EXPECT_NEAR(Position().x - from.x, c.expectAfterOneSecond.x, 0.05f);
    EXPECT_NEAR(Position().y - from.y, c.expectAfterOneSecond.y, 0.05f);
    EXPECT_LE(std::abs(from.y - start.y), 0.05f) << "no falling";
    // Removed, with a frame run after it, so the next case's player does not start inside this
    // one's collider.
    engine::Destroy(player_);
    scene_.Step();
  }
}

TEST_F(MovementTest, FacingAndGunFollowTheHorizontalDisplacement) {
  struct Case {
    const char* what;
    bool startRight;
    float stickX;
    bool expectRight;
    float expectScaleX, expectDegree;
  };
  // A full stick moves 0.02 per physics step, so half moves 0.01 and must not turn, while 0.6
  // moves 0.012 and must. The scale is mirrored by a turn, not derived from the facing: a player
  // that starts facing left has scale 1 and goes to -1 when it turns right. The gun angle does
  // follow the facing, and is 180 for a left-facing player that never turned.
  const Case cases[] = {
      {"turning left", true, -1, false, -1, 180},
      {"turning right", false, 1, true, -1, 0},
      {"half deflection keeps facing right", true, -0.5f, true, 1, 0},
      {"half deflection keeps facing left", false, 0.5f, false, 1, 180},
      {"just over half turns", true, -0.6f, false, -1, 180},
  };
  for (const Case& c : cases) {
    CharacterMovement* movement = MakePlayer(c.startRight);
    scene_.input().Set({c.stickX, 0}, false);
    scene_.StepSeconds(0.5f);
    EXPECT_EQ(movement->facingRight, c.expectRight) << c.what;
    EXPECT_FLOAT_EQ(player_->transform().localScale().x, c.expectScaleX) << c.what;
    EXPECT_FLOAT_EQ(spawner_->degreeToFire, c.expectDegree) << c.what;
    engine::Destroy(player_);
    scene_.Step();
  }
}

TEST_F(MovementTest, TurningSetsTheGunAngleBeforeTheMove) {
  CharacterMovement* movement = MakePlayer(true);
  // Written straight into the movement, so one call to the physics step is enough and no frame has
  // to read the stick first.
  movement->inputVector = {-1, 0};
  const float x = Position().x;
  movement->OnPhysicsStep();
  EXPECT_FLOAT_EQ(spawner_->degreeToFire, 180);
  // One step of 0.02 s at speed 1 covers 0.02, so the step that turns the player also moves it.
  EXPECT_NEAR(Position().x, x - 0.02f, 1e-4f);
}

TEST_F(MovementTest, JetpackSoundStartsOnceAndStops) {
  CharacterMovement* movement = MakePlayer();
  // The operations are called by name, and true means one was found. Without a clip the start is
  // accepted but must not leave the jetpack marked as playing.
  EXPECT_TRUE(player_->CallOperation("PlayJetPackSound"));
  EXPECT_FALSE(movement->jetpackPlaying()) << "no clip set";
  EXPECT_TRUE(player_->CallOperation("StopJetpackSound"));
}

TEST(GroundCheckTest, LeavingOneOfTwoGroundsClearsGrounded) {
  CharacterTestScene scene;
  auto* sensor = scene.world().CreateDetached("Feet");
  sensor->AddComponent<engine::Rigidbody>()->SetGravityScale(0);
  sensor->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  auto* animator = sensor->AddComponent<engine::Animator>();
  sensor->AddComponent<GroundCheck>()->animator = animator;
  scene.world().Adopt(sensor);

  auto* left = scene.TaggedArea("Ground", {-0.4f, 0});
  // The areas are made solid here, leaving the sensor as the only trigger in its contacts with the
  // ground.
  left->GetComponent<engine::BoxCollider>()->SetTrigger(false);
  auto* right = scene.TaggedArea("Ground", {0.4f, 0});
  right->GetComponent<engine::BoxCollider>()->SetTrigger(false);
  scene.TaggedArea("Bullet", {0, 0});
  scene.Step(2);
  EXPECT_TRUE(animator->GetBool("grounded"));
  sensor->GetComponent<engine::Rigidbody>()->Teleport({1.0f, 0});  // off the left ground, still on the right
  scene.Step(2);
  // The flag is not a count of grounds: leaving one clears it even though the other is still
  // touched.
  EXPECT_FALSE(animator->GetBool("grounded"));
}

TEST(FlipTest, MirrorsByVelocityAndRemovesItselfWithoutABody) {
  CharacterTestScene scene;
  auto* creature = scene.world().CreateDetached("Creature");
  auto* body = creature->AddComponent<engine::Rigidbody>();
  body->SetGravityScale(0);
  creature->AddComponent<Flip>()->rigidbody = body;
  scene.world().Adopt(creature);
  body->SetVelocity({-1, 0});
  scene.Step(2);
  EXPECT_FALSE(creature->GetComponent<Flip>()->lookingRight);
  EXPECT_FLOAT_EQ(creature->transform().localScale().x, -1);

  // Has neither a body nor an assigned one. The object itself stays after the step, and only the
  // component is gone.
  auto* bodiless = scene.world().CreateObject("Bodiless");
  bodiless->AddComponent<Flip>();
  scene.Step();
  EXPECT_EQ(bodiless->GetComponent<Flip>(), nullptr);
}
