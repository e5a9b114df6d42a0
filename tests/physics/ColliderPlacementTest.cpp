// Where a collider's fixtures sit: child colliders follow their place and rotation
// relative to the body; a body added later takes the collider over.

#include "PhysicsTestScene.h"

using namespace engine;

namespace {

class ColliderPlacementTest : public aw_test::PhysicsScene {};

TEST_F(ColliderPlacementTest, ChildColliderTurnedRelativeToItsBodyTurnsItsShape) {
  auto* ship = Make("Ship", {0, 0});
  Body(ship, BodyType::Kinematic, 0);
  auto* arm = engine.world().CreateObject("Arm", ship);
  auto* box = arm->AddComponent<BoxCollider>();
  box->SetSize({1, 0.2f});
  box->SetOffset({1.5f, 0});
  Step(1);
  ASSERT_TRUE(physics->OverlapPoint({1.5f, 0}));
  arm->transform().SetLocalRotation(90);
  physics->SyncColliders();
  EXPECT_FALSE(physics->OverlapPoint({1.5f, 0}));
  ASSERT_TRUE(physics->OverlapPoint({0, 1.5f}));
  EXPECT_EQ(physics->OverlapPoint({0, 1.5f}), box);
}

TEST_F(ColliderPlacementTest, BodyAddedLaterCarriesTheCollider) {
  auto* crate = Make("Crate", {0, 5});
  auto* box = crate->AddComponent<BoxCollider>();
  Step(2);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* rb = Body(crate, BodyType::Dynamic);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  Step(20);
  EXPECT_LT(crate->transform().position().y, 4.5f);
  EXPECT_EQ(physics->OverlapPoint(crate->transform().position().xy()), box);
  EXPECT_FALSE(physics->OverlapPoint({0, 5}));
}

}  // namespace
