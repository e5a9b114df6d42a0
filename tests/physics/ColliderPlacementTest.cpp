// Where a collider's fixtures sit: child colliders follow their place and rotation
// relative to the body; a body added later takes the collider over; a body removed leaves
// its colliders where they are, and a collider that loses its own body goes over to the
// parent's.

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

// A collider whose own body is removed goes over to the body up its hierarchy, at the
// next sync, before the removed body's end of frame.
TEST_F(ColliderPlacementTest, ColliderLosingItsOwnBodyIsCarriedByTheParentsBody) {
  auto* ship = Make("Ship", {0, 0});
  auto* shipBody = Body(ship, BodyType::Kinematic, 0);
  auto* pod = engine.world().CreateObject("Pod", ship);
  pod->transform().SetLocalPosition({2, 0});
  auto* box = pod->AddComponent<BoxCollider>();
  box->SetSize({0.4f, 0.4f});
  auto* podBody = Body(pod, BodyType::Kinematic, 0);
  Step(1);
  ASSERT_EQ(box->attachedRigidbody(), podBody);
  engine::Destroy(podBody);
  physics->SyncColliders();
  EXPECT_EQ(box->attachedRigidbody(), shipBody);
  Step(1);
  shipBody->SetVelocity({0, 2});
  Step(25);  // 0.5 s
  EXPECT_EQ(physics->OverlapPoint({2, 1}), box);
  EXPECT_FALSE(physics->OverlapPoint({2, 0}));
}

TEST_F(ColliderPlacementTest, BodiesRemovedInOneStepLeaveTheirCollidersBehindAndTheOthersCarried) {
  // Six ships, each a hull and a wing on a child, rising out of a trigger zone; every
  // other ship loses its body in the same step.
  auto* zone = StaticBox("Zone", {7, 0}, {20, 3}, true);
  auto* zoneProbe = zone->AddComponent<aw_test::ContactProbe>();
  struct Ship {
    GameObject* hull;
    BoxCollider* hullBox;
    BoxCollider* wingBox;
    Rigidbody* body;
  };
  std::vector<Ship> ships;
  for (int i = 0; i < 6; ++i) {
    auto* hull = Make("Ship " + std::to_string(i), {3.0f * i, 0});
    auto* hullBox = hull->AddComponent<BoxCollider>();
    auto* wing = engine.world().CreateObject("Wing " + std::to_string(i), hull);
    auto* wingBox = wing->AddComponent<BoxCollider>();
    wingBox->SetSize({0.4f, 0.4f});
    wingBox->SetOffset({1, 0});
    ships.push_back({hull, hullBox, wingBox, Body(hull, BodyType::Kinematic, 0)});
  }
  Step(1);
  for (Ship& s : ships) s.body->SetVelocity({0, 2});
  Step(10);  // 0.2 s: still inside the zone
  for (size_t i = 0; i < ships.size(); i += 2) engine::Destroy(ships[i].body);
  Step(1);
  std::vector<float> leftAt;
  for (const Ship& s : ships) leftAt.push_back(s.hull->transform().position().y);
  Step(60);  // 1.2 s: the carried ships are out of the zone
  for (size_t i = 0; i < ships.size(); ++i) {
    SCOPED_TRACE(i);
    const Ship& s = ships[i];
    const bool removed = i % 2 == 0;
    const Vec2 at = s.hull->transform().position().xy();
    EXPECT_EQ(s.hullBox->attachedRigidbody(), removed ? nullptr : s.body);
    EXPECT_EQ(s.wingBox->attachedRigidbody(), removed ? nullptr : s.body);
    EXPECT_EQ(physics->OverlapPoint(at, kAllLayers, true), s.hullBox);
    EXPECT_EQ(physics->OverlapPoint(at + Vec2{1, 0}, kAllLayers, true), s.wingBox);
    if (removed) {
      EXPECT_FLOAT_EQ(at.y, leftAt[i]);
    } else {
      EXPECT_GT(at.y, leftAt[i] + 2);
      EXPECT_FALSE(physics->OverlapPoint({at.x, leftAt[i]}, kAllLayers, true));
    }
    const std::string hull = s.hull->name(), wing = "Wing " + std::to_string(i);
    EXPECT_EQ(zoneProbe->Count("TriggerBegin:" + hull), 1u);
    EXPECT_EQ(zoneProbe->Count("TriggerBegin:" + wing), 1u);
    EXPECT_EQ(zoneProbe->Count("TriggerEnd:" + hull), removed ? 0u : 1u);
    EXPECT_EQ(zoneProbe->Count("TriggerEnd:" + wing), removed ? 0u : 1u);
  }
  // Nothing of the removed bodies is left behind for the colliders' own destruction.
  for (const Ship& s : ships) engine::Destroy(s.hull);
  Step(2);
  EXPECT_EQ(physics->touchingPairCount(), 0u);
}

}  // namespace
