/*
 * Moves a kinematic character by explicit Move calls and checks where it stops, what it slides
 * along and what it passes through. Each test builds its obstacles and character, runs a physics
 * step, then moves and reads back the position or the contacts. The character is a 1 by 1 box, so
 * its centre comes to rest about 0.5 short of a blocking face.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/CharacterController.h"

using namespace engine;

namespace {

class ControllerTest : public aw_test::PhysicsScene {
 protected:
  CharacterController* Character(Vec2 at) {
    auto* o = Make("Character", at);
    o->AddComponent<BoxCollider>()->SetSize({1, 1});
    Body(o, BodyType::Kinematic, 0);
    return o->AddComponent<CharacterController>();
  }
};

TEST_F(ControllerTest, MovesFreelyWithoutGravity) {
  auto* c = Character({0, 0});
  Step(1);
  c->Move(Vec2{0.5f, 0.25f});
  EXPECT_NEAR(c->transform().position().x, 0.5f, 1e-5);
  EXPECT_NEAR(c->transform().position().y, 0.25f, 1e-5);
  // With no further Move, ten steps must not make it fall.
  Step(10);
  EXPECT_NEAR(c->transform().position().y, 0.25f, 1e-5);
  EXPECT_FALSE(c->collisionState().Any());
}

TEST_F(ControllerTest, SlidesAlongAWall) {
  StaticBox("Wall", {2, 0}, {1, 20});  // left face at x = 1.5
  auto* c = Character({0, 0});
  Step(1);
  // Asks for 4 to the right and 2 up in all; the wall allows 1.5 - 0.5 = 1 to the right, and the
  // climb goes through in full.
  for (int i = 0; i < 20; ++i) c->Move(Vec2{0.2f, 0.1f});
  EXPECT_NEAR(c->transform().position().x, 1.0f, 0.03f);  // stopped at the wall
  EXPECT_NEAR(c->transform().position().y, 2.0f, 1e-4);   // but kept climbing
  EXPECT_TRUE(c->collisionState().right);
}

TEST_F(ControllerTest, StopsAtACeilingAndSlidesAlongIt) {
  StaticBox("Ceiling", {0, 3}, {20, 1});  // lower face at y = 2.5
  auto* c = Character({0, 0});
  Step(1);
  // Asks for 6 up and 3 to the right; the ceiling allows 2.5 - 0.5 = 2 up.
  for (int i = 0; i < 30; ++i) c->Move(Vec2{0.1f, 0.2f});
  EXPECT_NEAR(c->transform().position().y, 2.0f, 0.03f);
  EXPECT_NEAR(c->transform().position().x, 3.0f, 1e-4);
  EXPECT_TRUE(c->collisionState().above);
}

TEST_F(ControllerTest, TriggersAndMaskedLayersDoNotBlock) {
  StaticBox("Sensor", {2, 0}, {1, 1}, true);
  auto* ghostWall = StaticBox("GhostWall", {4, 0}, {1, 1});
  ghostWall->SetLayer(Layer("Enemy"));
  auto* c = Character({0, 0});
  // A set bit makes a layer block, so clearing this one opens the wall at x = 4.
  c->platformMask = ~(1u << Layer("Enemy"));
  Step(1);
  c->Move(Vec2{6, 0});
  EXPECT_NEAR(c->transform().position().x, 6.0f, 1e-4);
}

TEST_F(ControllerTest, MoveOnAPhysicsStepMeetsTriggerAreas) {
  auto* area = StaticBox("Area", {3, 0}, {1, 1}, true);
  auto* probe = area->AddComponent<aw_test::ContactProbe>();
  auto* c = Character({0, 0});
  struct Driver : Component {
    void OnPhysicsStep() override { GetComponent<CharacterController>()->Move(Vec2{0.1f, 0}); }
  };
  c->gameObject().AddComponent<Driver>();
  // 30 steps of 0.1 bring the centre to x = 3, the middle of the area. The overlap lasts for many
  // steps but begins once.
  Step(30);
  EXPECT_EQ(probe->Count("TriggerBegin:Character"), 1u);
}

}  // namespace
