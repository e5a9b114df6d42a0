/*
 * Checks rays, points and boxes against colliders at known places, so that each expected hit and
 * distance can be worked out by hand. Tests that never step the engine call SyncColliders() after
 * placing objects and before the first query; the moving bullet is queried after real steps
 * instead. The last argument leaves triggers out when true, but its default differs: rays skip
 * triggers unless told otherwise, while overlap queries include them.
 */
#include "PhysicsTestScene.h"

using namespace engine;

namespace {

class QueryTest : public aw_test::PhysicsScene {};

TEST_F(QueryTest, RaycastFindsTheFirstSolidHitAndHonoursMaskAndTriggers) {
  StaticBox("Near", {3, 0}, {1, 1});
  StaticBox("Far", {6, 0}, {1, 1});
  StaticBox("Sensor", {1.5f, 0}, {1, 1}, true);
  auto* enemyWall = StaticBox("EnemyWall", {2, 0}, {0.2f, 1});
  enemyWall->SetLayer(Layer("Enemy"));
  physics->SyncColliders();
  // The mask clears only the Enemy bit. EnemyWall, whose face is at x = 1.9, is passed over, and
  // the ray stops at Near's left face at 2.5.
  auto hit = physics->Raycast({0, 0}, {1, 0}, 10, ~(1u << Layer("Enemy")));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "Near");
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4);
  // With triggers included, the sensor's face at x = 1 comes before EnemyWall's at 1.9.
  auto withTriggers = physics->Raycast({0, 0}, {1, 0}, 10, kAllLayers, false);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->gameObject->name(), "Sensor");
  EXPECT_EQ(physics->Raycast({0, 0}, {1, 0}, 10)->gameObject->name(), "EnemyWall");
  EXPECT_FALSE(physics->Raycast({0, 0}, {-1, 0}, 10));
  // The length limits the ray: the nearest solid left by the mask is 2.5 away, beyond the 1.0
  // allowed.
  EXPECT_FALSE(physics->Raycast({0, 0}, {1, 0}, 1.0f, ~(1u << Layer("Enemy"))));
}

TEST_F(QueryTest, OverlapPointAndBox) {
  StaticBox("A", {0, 0}, {1, 1});
  StaticBox("B", {3, 0}, {1, 1}, true);
  physics->SyncColliders();
  ASSERT_TRUE(physics->OverlapPoint({0.2f, 0.2f}));
  EXPECT_EQ(physics->OverlapPoint({0.2f, 0.2f})->gameObject().name(), "A");
  EXPECT_FALSE(physics->OverlapPoint({1.5f, 0}));
  EXPECT_FALSE(physics->OverlapPoint({3, 0}, kAllLayers, true));
  // This box spans x from -0.5 to 3.5 and meets both. The next one, from 1 to 2, fits in the gap
  // between A's edge at 0.5 and B's at 2.5.
  EXPECT_EQ(physics->OverlapBox({1.5f, 0}, {4, 0.5f}).size(), 2u);
  EXPECT_EQ(physics->OverlapBox({1.5f, 0}, {1, 0.5f}).size(), 0u);
  EXPECT_EQ(physics->OverlapBox({1.5f, 0}, {4, 0.5f}, kAllLayers, true).size(), 1u);
}

TEST_F(QueryTest, QueriesSeeATriggerBulletWhereItsMoveEnded) {
  auto* bullet = Make("Bullet", {0, 0});
  auto* circle = bullet->AddComponent<CircleCollider>();
  circle->SetRadius(0.25f);
  circle->SetTrigger(true);
  Body(bullet, BodyType::Kinematic, 0)->SetVelocity({50, 0});
  // Two steps of 0.02 s at speed 50 cover 2 units.
  Step(2);  // at x = 2
  EXPECT_FALSE(physics->OverlapPoint({0, 0}));
  ASSERT_TRUE(physics->OverlapPoint({2, 0}));
  EXPECT_EQ(physics->OverlapPoint({2, 0})->gameObject().name(), "Bullet");
  EXPECT_EQ(physics->OverlapBox({2.5f, 0}, {1, 1}).size(), 1u);
  EXPECT_TRUE(physics->OverlapBox({2, 0}, {1, 1}, kAllLayers, true).empty());
  auto hit = physics->Raycast({0, 0}, {1, 0}, 10, kAllLayers, false);
  ASSERT_TRUE(hit);
  // The near side of the circle is at 2 - 0.25 = 1.75.
  EXPECT_NEAR(hit->distance, 1.75f, 1e-3);
  EXPECT_FALSE(physics->Raycast({0, 0}, {1, 0}, 10));
}

}  // namespace
