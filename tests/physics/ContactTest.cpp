// Contact sequences: solid and trigger, begin/stay/end, both sides, kinematic against
// static, layer changes and the simulation switch.

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"

using namespace engine;
using aw_test::ContactProbe;
using aw_test::KinematicMover;

namespace {

class ContactTest : public aw_test::PhysicsScene {
 protected:
  // A small trigger bullet on `layer`, flying right at `speed`, that notes what it meets.
  ContactProbe* TriggerBullet(const std::string& name, Vec2 at, const char* layer, float speed) {
    auto* b = Make(name, at);
    b->SetLayer(Layer(layer));
    auto* circle = b->AddComponent<CircleCollider>();
    circle->SetRadius(0.1f);
    circle->SetTrigger(true);
    Body(b, BodyType::Kinematic, 0);
    b->AddComponent<KinematicMover>()->velocity = {speed, 0};
    return b->AddComponent<ContactProbe>();
  }
};

// The floor's top is at y = 0.5. The crate keeps its default box and is expected to rest near y =
// 1, which puts its underside half a unit below its centre. 60 steps of 0.02 s give 1.2 s for the
// one-unit drop and for more than ten stays afterwards.
TEST_F(ContactTest, DynamicBoxLandsOnStaticFloorBothSidesBeginStayEnd) {
  auto* floor = StaticBox("Floor", {0, 0}, {10, 1});
  auto* crate = Make("Crate", {0, 2});
  crate->AddComponent<BoxCollider>();
  Body(crate, BodyType::Dynamic);
  auto* floorProbe = floor->AddComponent<ContactProbe>();
  auto* crateProbe = crate->AddComponent<ContactProbe>();
  Step(60);
  EXPECT_EQ(floorProbe->Count("CollisionBegin:Crate"), 1u);
  EXPECT_EQ(crateProbe->Count("CollisionBegin:Floor"), 1u);
  EXPECT_GT(crateProbe->Count("CollisionStay:Floor"), 10u);
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
  // Lifting the crate clear in one jump, with no flight in between, makes the very next step the
  // one that must report the end on both sides.
  crate->GetComponent<Rigidbody>()->Teleport({0, 5});
  Step(1);
  EXPECT_EQ(crateProbe->events.back(), "CollisionEnd:Floor");
  EXPECT_EQ(floorProbe->events.back(), "CollisionEnd:Crate");
}

struct ProjectileCase {
  float speed;       // units per second
  bool trigger;      // the projectile's circle is a trigger
  float radius;
};

class KinematicProjectile : public aw_test::PhysicsScene, public ::testing::WithParamInterface<ProjectileCase> {};

// The wall covers x from 4.5 to 5.5. At speed 60 the bullet advances 1.2 per step, more than the
// wall is thick, so the test cannot count on a slow approach with many overlapping steps. The one
// set of checks covers both kinds of circle, with the expected event names built from the case.
TEST_P(KinematicProjectile, MeetsAOneCellStaticWallAtAnySpeed) {
  const ProjectileCase c = GetParam();
  auto* wall = StaticBox("Wall", {5, 0}, {1, 1});
  auto* wallProbe = wall->AddComponent<ContactProbe>();
  auto* bullet = Make("Bullet", {0, 0});
  auto* circle = bullet->AddComponent<CircleCollider>();
  circle->SetRadius(c.radius);
  circle->SetTrigger(c.trigger);
  Body(bullet, BodyType::Kinematic, 0);
  // The probe and the mover sit on the same object as the Rigidbody, which the mover looks up on
  // each physics step.
  bullet->AddComponent<KinematicMover>()->velocity = {c.speed, 0};
  auto* probe = bullet->AddComponent<ContactProbe>();
  // Enough steps to cover 12 units at the given speed. The cast drops the fraction and the extra 2
  // make up for it: at speed 45 the quotient is 13.3, so 15 steps of 0.9 carry a free bullet 13.5
  // units.
  Step(static_cast<int>(12.0f / c.speed / 0.02f) + 2);
  const std::string kind = c.trigger ? "Trigger" : "Collision";
  // Exactly one begin is expected even for the solid bullet, whose mover goes on pushing it at the
  // wall for the rest of the run.
  EXPECT_EQ(probe->Count(kind + "Begin:Wall"), 1u);
  EXPECT_EQ(wallProbe->Count(kind + "Begin:Bullet"), 1u);
  if (!c.trigger) {
    // A solid kinematic projectile ends at the wall.
    EXPECT_LT(bullet->transform().position().x, 4.5f - c.radius + 0.01f);
    // With radius 0.05 the circle touches the wall when its centre is at 4.45, so the accepted
    // range is 4.40 to 4.46. The lower bound catches a bullet that stops well short, the upper one
    // a bullet that sinks in or passes through.
    EXPECT_GT(bullet->transform().position().x, 4.5f - c.radius - 0.05f);
  } else {
    EXPECT_TRUE(probe->Has("TriggerEnd:Wall"));  // it flew on through and left
    EXPECT_GT(bullet->transform().position().x, 6.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, KinematicProjectile,
                         ::testing::Values(ProjectileCase{2, true, 0.05f}, ProjectileCase{20, true, 0.05f},
                                           ProjectileCase{45, true, 0.05f}, ProjectileCase{60, true, 0.05f},
                                           ProjectileCase{60, true, 0.01f}, ProjectileCase{2, false, 0.05f},
                                           ProjectileCase{30, false, 0.05f}, ProjectileCase{60, false, 0.05f},
                                           ProjectileCase{60, false, 0.01f}));

// A trigger bullet (kinematic, triggers only) against each kind of partner it must meet,
// both crossing at speed: begin once on both sides, then end once it has passed.
struct BulletPartnerCase {
  const char* name;
  // Static is a marker for the test body: it then adds neither a Rigidbody nor a mover.
  BodyType partnerBody;     // Static: a bodiless collider
  bool partnerTrigger;
  float partnerSpeed;       // units per second, towards the bullet
};

class TriggerBulletMeets : public aw_test::PhysicsScene, public ::testing::WithParamInterface<BulletPartnerCase> {};

TEST_P(TriggerBulletMeets, EveryKindOfPartnerOnBothSides) {
  const BulletPartnerCase c = GetParam();
  auto* partner = Make("Partner", {6, 0});
  auto* box = partner->AddComponent<BoxCollider>();
  box->SetSize({0.2f, 0.2f});
  box->SetTrigger(c.partnerTrigger);
  // KinematicMover uses its Rigidbody without a null check, so the partner without a body must not
  // get one. It stays at x = 6 instead.
  if (c.partnerBody != BodyType::Static) {
    Body(partner, c.partnerBody, 0)->SetVelocity({-c.partnerSpeed, 0});
    partner->AddComponent<KinematicMover>()->velocity = {-c.partnerSpeed, 0};
  }
  auto* bullet = Make("Bullet", {0, 0});
  auto* circle = bullet->AddComponent<CircleCollider>();
  circle->SetRadius(0.05f);
  circle->SetTrigger(true);
  Body(bullet, BodyType::Kinematic, 0);
  bullet->AddComponent<KinematicMover>()->velocity = {60, 0};
  auto* bulletProbe = bullet->AddComponent<ContactProbe>();
  auto* partnerProbe = partner->AddComponent<ContactProbe>();
  // 20 steps take the bullet to x = 24 if nothing stops it, well past every partner, so the end
  // event has time to arrive.
  Step(20);
  EXPECT_EQ(bulletProbe->Count("TriggerBegin:Partner"), 1u) << c.name;
  EXPECT_EQ(partnerProbe->Count("TriggerBegin:Bullet"), 1u) << c.name;
  // Checking the last event, and not just its presence, also shows that no stay or second begin
  // followed the end.
  EXPECT_EQ(bulletProbe->events.back(), "TriggerEnd:Partner") << c.name;
  EXPECT_EQ(partnerProbe->events.back(), "TriggerEnd:Bullet") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Partners, TriggerBulletMeets,
                         ::testing::Values(BulletPartnerCase{"static trigger", BodyType::Static, true, 0},
                                           BulletPartnerCase{"dynamic solid", BodyType::Dynamic, false, 30},
                                           BulletPartnerCase{"kinematic solid", BodyType::Kinematic, false, 30},
                                           BulletPartnerCase{"kinematic trigger", BodyType::Kinematic, true, 60}));

// The crate's left edge is at x = 0.3 and the circle's default radius reaches beyond it, so the
// shapes overlap from the start. Gravity scale 0 keeps the dynamic crate from falling out of the
// contact while the flag is switched.
TEST_F(ContactTest, BulletSwitchedBetweenTriggerAndSolidEndsOneKindAndBeginsTheOther) {
  auto* crate = Make("Crate", {0.8f, 0});
  crate->AddComponent<BoxCollider>();
  Body(crate, BodyType::Dynamic, 0);
  auto* bullet = Make("Bullet", {0, 0});
  auto* circle = bullet->AddComponent<CircleCollider>();
  circle->SetTrigger(true);
  Body(bullet, BodyType::Kinematic, 0);
  auto* probe = bullet->AddComponent<ContactProbe>();
  Step(2);
  // The whole list is compared, so this fixes the order too: the first step gives only the begin
  // and the second only the stay.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"TriggerBegin:Crate", "TriggerStay:Crate"}));
  // The shapes have not parted, yet the contact changes kind. The trigger contact must be closed
  // and a collision opened, or listeners that pair begins with ends would be left with an open
  // trigger.
  circle->SetTrigger(false);
  Step(2);
  EXPECT_EQ(probe->Count("TriggerEnd:Crate"), 1u);
  EXPECT_EQ(probe->Count("CollisionBegin:Crate"), 1u);
  EXPECT_EQ(probe->events.back(), "CollisionStay:Crate");
  circle->SetTrigger(true);
  Step(1);
  EXPECT_EQ(probe->Count("CollisionEnd:Crate"), 1u);
  // The count runs over the whole test: one begin from the first overlap and one from this switch
  // back.
  EXPECT_EQ(probe->Count("TriggerBegin:Crate"), 2u);
}

// The pickup spans x from 1.5 to 2.5 and the player is 0.25 to each side, so they overlap while
// the player's centre is between 1.25 and 2.75. At 0.05 per step that is roughly from step 25 to
// step 55, which places the two checkpoints at 40 and 80 clearly inside and clearly outside.
TEST_F(ContactTest, TriggerOnStaticObjectMeetsKinematicBodyEnterStayLeave) {
  auto* pickup = StaticBox("Pickup", {2, 0}, {1, 1}, true);
  auto* pickupProbe = pickup->AddComponent<ContactProbe>();
  auto* player = Make("Player", {0, 0});
  player->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
  Body(player, BodyType::Kinematic, 0);
  player->AddComponent<KinematicMover>()->velocity = {2.5f, 0};  // 0.05 per step
  auto* playerProbe = player->AddComponent<ContactProbe>();
  Step(40);  // x = 2: inside
  EXPECT_EQ(playerProbe->Count("TriggerBegin:Pickup"), 1u);
  EXPECT_EQ(pickupProbe->Count("TriggerBegin:Player"), 1u);
  EXPECT_GT(pickupProbe->Count("TriggerStay:Player"), 5u);
  EXPECT_FALSE(pickupProbe->Has("TriggerEnd:Player"));
  Step(40);  // x = 4: out
  EXPECT_EQ(pickupProbe->Count("TriggerEnd:Player"), 1u);
  EXPECT_EQ(playerProbe->Count("TriggerEnd:Pickup"), 1u);
  // One trigger in the pair is enough to make it a trigger contact, although the player's own box
  // is solid.
  EXPECT_FALSE(pickupProbe->Has("CollisionBegin:Player"));
}

TEST_F(ContactTest, StaticTriggerMovedByTransformMeetsStaticGeometry) {
  auto* ground = StaticBox("Ground", {0, 0}, {10, 1});
  auto* bomb = StaticBox("Bomb", {0, 3}, {0.5f, 0.5f}, true);
  auto* bombProbe = bomb->AddComponent<ContactProbe>();
  auto* groundProbe = ground->AddComponent<ContactProbe>();
  Step(2);
  EXPECT_TRUE(bombProbe->events.empty());
  bomb->transform().SetPosition(Vec2{0, 0.6f});
  Step(1);
  EXPECT_EQ(bombProbe->events, std::vector<std::string>{"TriggerBegin:Ground"});
  EXPECT_EQ(groundProbe->events, std::vector<std::string>{"TriggerBegin:Bomb"});
  Step(1);
  EXPECT_EQ(bombProbe->events.back(), "TriggerStay:Ground");
}

// Gravity scale 0 holds the enemy at the centre of the area. A stay is due on every step after the
// first, also for a body at rest, so 5 steps give one begin and 4 stays.
TEST_F(ContactTest, DynamicBodyInTriggerGetsStayEveryStepAndEndWhenColliderIsSwitchedOff) {
  auto* area = StaticBox("Area", {0, 0}, {4, 4}, true);
  auto* areaProbe = area->AddComponent<ContactProbe>();
  auto* enemy = Make("Enemy", {0, 0});
  enemy->AddComponent<CircleCollider>();
  Body(enemy, BodyType::Dynamic, 0);
  Step(5);
  EXPECT_EQ(areaProbe->Count("TriggerBegin:Enemy"), 1u);
  EXPECT_EQ(areaProbe->Count("TriggerStay:Enemy"), 4u);
  area->GetComponent<BoxCollider>()->SetEnabled(false);
  Step(1);
  EXPECT_EQ(areaProbe->events.back(), "TriggerEnd:Enemy");
  // Further steps must add nothing: a stay or another begin from the disabled collider would
  // replace the end as the last event.
  Step(3);
  EXPECT_EQ(areaProbe->events.back(), "TriggerEnd:Enemy");
}

// A zero size leaves the collider enabled but without any area. The open contact still has to be
// closed with an end, just as when a collider is switched off.
TEST_F(ContactTest, BoxResetToZeroSizeEndsItsContacts) {
  auto* area = StaticBox("Trap", {0, 0}, {2, 2}, true);
  auto* probe = area->AddComponent<ContactProbe>();
  auto* player = Make("Player", {0, 0});
  player->AddComponent<BoxCollider>();
  Body(player, BodyType::Kinematic, 0);
  Step(2);
  ASSERT_TRUE(probe->Has("TriggerBegin:Player"));
  area->GetComponent<BoxCollider>()->SetSize({0, 0});
  Step(1);
  EXPECT_EQ(probe->events.back(), "TriggerEnd:Player");
}

// The change is made from inside a physics step, so that same step must already judge the contact
// by the new layer. Steps 1 to 3 give a begin and two stays, and step 4 gives the end in place of
// a third stay.
TEST_F(ContactTest, LayerChangeMidContactEndsInTheSameStep) {
  auto* area = StaticBox("Area", {0, 0}, {4, 4}, true);
  auto* areaProbe = area->AddComponent<ContactProbe>();
  auto* player = Make("Player", {0, 0});
  player->SetLayer(Layer("Player"));
  player->AddComponent<CircleCollider>();
  Body(player, BodyType::Dynamic, 0);

  // Switches the player to "Ghost" (which meets nothing) in its 4th physics step.
  struct Switcher : Component {
    int steps = 0;
    int ghost = 0;
    void OnPhysicsStep() override {
      // The equality makes the switch happen once. The counter is past 4 when the test later puts
      // the player back on its own layer, so that change is not undone.
      if (++steps == 4) gameObject().SetLayer(ghost);
    }
  };
  auto* s = player->AddComponent<Switcher>();
  // The index is handed over before the first step because the local struct has no access to the
  // fixture's Layer().
  s->ghost = Layer("Ghost");
  Step(3);
  EXPECT_EQ(areaProbe->Count("TriggerBegin:Player"), 1u);
  EXPECT_EQ(areaProbe->Count("TriggerStay:Player"), 2u);
  Step(1);
  EXPECT_EQ(areaProbe->events.back(), "TriggerEnd:Player");
  EXPECT_EQ(areaProbe->Count("TriggerStay:Player"), 2u);
  Step(3);
  // Begin, two stays and the end make 4 events; the three steps spent as a ghost must leave the
  // list unchanged.
  EXPECT_EQ(areaProbe->events.size(), 4u);
  player->SetLayer(Layer("Player"));
  Step(1);
  EXPECT_EQ(areaProbe->events.back(), "TriggerBegin:Player");
}

// The player's box spans y from 0.5 to 1.5. It rests on the floor's top at 0.5 and reaches into
// the area, whose lower edge is at 1.1, so one body holds a collision and a trigger contact at the
// same time and the switch has to end both.
TEST_F(ContactTest, SimulationSwitchedOffTakesTheBodyOutOfAllContactsAtOnce) {
  auto* floor = StaticBox("Floor", {0, 0}, {10, 1});
  auto* area = StaticBox("Area", {0, 2.1f}, {2, 2}, true);  // not touching the floor
  auto* floorProbe = floor->AddComponent<ContactProbe>();
  auto* areaProbe = area->AddComponent<ContactProbe>();
  auto* player = Make("Player", {0, 1});
  player->AddComponent<BoxCollider>();
  auto* rb = Body(player, BodyType::Dynamic);
  Step(20);
  ASSERT_TRUE(floorProbe->Has("CollisionStay:Player"));
  ASSERT_TRUE(areaProbe->Has("TriggerStay:Player"));
  rb->SetSimulated(false);
  Step(1);
  EXPECT_EQ(floorProbe->events.back(), "CollisionEnd:Player");
  EXPECT_EQ(areaProbe->events.back(), "TriggerEnd:Player");
  // The sizes are taken after the ends have arrived, so any later event, of whatever kind, makes
  // the comparison fail.
  const size_t f = floorProbe->events.size(), a = areaProbe->events.size();
  const float y = player->transform().position().y;
  Step(10);
  EXPECT_EQ(floorProbe->events.size(), f);
  EXPECT_EQ(areaProbe->events.size(), a);
  // Exact comparison is intended: a body that is not simulated must not be moved at all, even
  // though its gravity scale is 1.
  EXPECT_EQ(player->transform().position().y, y);  // no falling either
  rb->SetSimulated(true);
  Step(1);
  EXPECT_EQ(areaProbe->events.back(), "TriggerBegin:Player");
}

// The body is on the parent and the only collider on the child. With radius 3 the circle's left
// edge is at x = 2 while the enemy is at 5, short of the area's right edge at 1. Moving the parent
// to 3 carries the child along and brings that edge to 0.
TEST_F(ContactTest, ColliderOnChildNotifiesChildAndBodyObject) {
  auto* area = StaticBox("Area", {0, 0}, {2, 2}, true);
  auto* enemy = Make("Enemy", {5, 0});
  Body(enemy, BodyType::Kinematic, 0);
  auto* range = engine.world().CreateObject("Range", enemy);
  range->AddComponent<CircleCollider>()->SetRadius(3);
  auto* enemyProbe = enemy->AddComponent<ContactProbe>();
  auto* rangeProbe = range->AddComponent<ContactProbe>();
  auto* areaProbe = area->AddComponent<ContactProbe>();
  Step(1);
  EXPECT_TRUE(rangeProbe->events.empty());
  enemy->transform().SetPosition(Vec2{3, 0});
  Step(1);
  EXPECT_EQ(rangeProbe->events, std::vector<std::string>{"TriggerBegin:Area"});
  EXPECT_EQ(enemyProbe->events, std::vector<std::string>{"TriggerBegin:Area"});
  // The area hears of the contact once, under the name of the object that holds the collider and
  // not of the one that holds the body.
  EXPECT_EQ(areaProbe->events, std::vector<std::string>{"TriggerBegin:Range"});
}

TEST_F(ContactTest, CollisionNamesTheOtherSide) {
  auto* area = StaticBox("Area", {0, 0}, {2, 2}, true);
  auto* player = Make("Player", {0, 0});
  player->SetTag("Player");
  player->AddComponent<CircleCollider>();
  auto* rb = Body(player, BodyType::Dynamic, 0);
  struct TagProbe : Component {
    std::string tag;
    Rigidbody* body = nullptr;
    Collider* own = nullptr;
    void OnTriggerBegin(const Collision& c) override {
      tag = c.tag();
      body = c.rigidbody;
      // Collision is filled from the receiver's point of view: rigidbody belongs to the object
      // met, while otherCollider is the receiver's own collider, as the last check confirms.
      own = c.otherCollider;
    }
  };
  auto* probe = area->AddComponent<TagProbe>();
  Step(1);
  EXPECT_EQ(probe->tag, "Player");
  EXPECT_EQ(probe->body, rb);
  EXPECT_EQ(probe->own, area->GetComponent<BoxCollider>());
}

// The two sides differ here. The area that stays active is told of the end, while the inactive
// bullet hears nothing, so its list keeps the single begin. Code on a pooled object therefore
// cannot rely on an end event to reset its state.
TEST_F(ContactTest, DeactivatedObjectEndsItsContactsAndGetsNoNotifications) {
  auto* area = StaticBox("Area", {0, 0}, {2, 2}, true);
  auto* areaProbe = area->AddComponent<ContactProbe>();
  auto* bullet = Make("Bullet", {0, 0});
  bullet->AddComponent<CircleCollider>()->SetRadius(0.1f);
  Body(bullet, BodyType::Kinematic, 0);
  auto* bulletProbe = bullet->AddComponent<ContactProbe>();
  Step(1);
  ASSERT_EQ(bulletProbe->events.size(), 1u);
  bullet->SetActive(false);
  Step(1);
  EXPECT_EQ(areaProbe->events.back(), "TriggerEnd:Bullet");
  EXPECT_EQ(bulletProbe->events.size(), 1u);
  // Activation starts a new contact, so a begin comes again although neither object has moved.
  bullet->SetActive(true);
  Step(1);
  EXPECT_EQ(bulletProbe->events.back(), "TriggerBegin:Area");
}

TEST_F(ContactTest, KinematicMovePositionArrivesAtTheTarget) {
  auto* o = Make("Mover", {0, 0});
  o->AddComponent<BoxCollider>();
  auto* rb = Body(o, BodyType::Kinematic);
  // The target is reached within one step whatever the distance. The body keeps gravity scale 1,
  // so the check on y also shows that gravity does not pull a kinematic body down.
  rb->MovePosition({1, 2});
  Step(1);
  EXPECT_NEAR(o->transform().position().x, 1, 1e-4);
  EXPECT_NEAR(o->transform().position().y, 2, 1e-4);
  Step(1);
  EXPECT_NEAR(o->transform().position().x, 1, 1e-4);  // a move lasts one step
}

// A pooled projectile is placed through its transform and then moved from where
// its body says it is, before the physics step has synced the two.
TEST_F(ContactTest, ABodyPlacedThroughItsTransformReportsTheNewPositionAtOnce) {
  // Both kinds of collider go through the same sequence, so placing a body by its transform must
  // work for solid and for trigger-only bodies alike.
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger-only" : "solid");
    auto* o = Make("Shot", {0, 0});
    o->AddComponent<BoxCollider>()->SetTrigger(trigger);
    auto* rb = Body(o, BodyType::Kinematic);
    Step(1);
    o->transform().SetPosition(Vec2{30, 5});
    // No step has run since the transform was set. If the body still answered with its old place,
    // x = 0, the relative move below would aim at 0.5 and pull the shot back from 30.
    EXPECT_NEAR(rb->position().x, 30, 1e-4);
    rb->MovePosition(rb->position() + Vec2{0.5f, 0});
    Step(1);
    EXPECT_NEAR(o->transform().position().x, 30.5f, 1e-4);
    EXPECT_NEAR(o->transform().position().y, 5, 1e-4);
    EXPECT_NEAR(rb->position().x, 30.5f, 1e-4);
  }
}

// 50 steps of 0.02 s make one second, so a velocity of 1 moves the body one unit, with no loss to
// damping. Scale 0 must leave y untouched.
TEST_F(ContactTest, VelocityAndGravityScale) {
  auto* o = Make("Faller", {0, 0});
  o->AddComponent<BoxCollider>();
  auto* rb = Body(o, BodyType::Dynamic, 0);
  rb->SetVelocity({1, 0});
  Step(50);
  EXPECT_NEAR(o->transform().position().x, 1, 1e-3);
  EXPECT_NEAR(o->transform().position().y, 0, 1e-5);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5);
  rb->SetGravityScale(1);
  // The change of scale has to act on a body that is already moving. 10 steps are 0.2 s, so
  // falling faster than 1 takes a downward pull of more than 5 units per second squared.
  Step(10);
  EXPECT_LT(rb->velocity().y, -1);
}

}  // namespace

// A resting trigger bullet meets the level only through the level's own changes: each
// change of a static collider must reach what bullets are tested against.
struct StaticChangeCase {
  const char* name;
  // Plain function pointers, so the lambdas in the case list cannot capture anything and get the
  // wall and its box as arguments.
  void (*reach)(GameObject& wall, BoxCollider& box);   // puts the wall over the bullet
  void (*leave)(GameObject& wall, BoxCollider& box);   // takes it away again
};

class StaticChangeMeetsBullet : public aw_test::PhysicsScene, public ::testing::WithParamInterface<StaticChangeCase> {};

// The bullet covers x from -0.1 to 0.1 and does not move, while the wall starts at 4.5. Each
// change must therefore be noticed from the static side, and in the very next step.
TEST_P(StaticChangeMeetsBullet, BeginsAndEndsInTheStepOfTheChange) {
  const StaticChangeCase c = GetParam();
  auto* wall = StaticBox("Wall", {5, 0}, {1, 1});
  auto* box = wall->GetComponent<BoxCollider>();
  auto* bullet = Make("Bullet", {0, 0});
  auto* circle = bullet->AddComponent<CircleCollider>();
  circle->SetRadius(0.1f);
  circle->SetTrigger(true);
  Body(bullet, BodyType::Kinematic, 0);
  auto* probe = bullet->AddComponent<ContactProbe>();
  // The bullet first rests for two steps without contact, so the begin that follows can come only
  // from the change to the wall.
  Step(2);
  ASSERT_TRUE(probe->events.empty()) << c.name;
  c.reach(*wall, *box);
  Step(1);
  EXPECT_EQ(probe->events, std::vector<std::string>{"TriggerBegin:Wall"}) << c.name;
  c.leave(*wall, *box);
  Step(1);
  EXPECT_EQ(probe->events.back(), "TriggerEnd:Wall") << c.name;
}

// The first case puts the wall over x from -0.2 to 0.8. The others widen it to 11 around x = 5, so
// it reaches from -0.5 to 10.5.
INSTANTIATE_TEST_SUITE_P(
    Changes, StaticChangeMeetsBullet,
    ::testing::Values(
        StaticChangeCase{"moved by its transform", [](GameObject& w, BoxCollider&) { w.transform().SetPosition(Vec2{0.3f, 0}); },
                         [](GameObject& w, BoxCollider&) { w.transform().SetPosition(Vec2{-5, 0}); }},
        StaticChangeCase{"grown and shrunk", [](GameObject&, BoxCollider& b) { b.SetSize({11, 1}); },
                         [](GameObject&, BoxCollider& b) { b.SetSize({1, 1}); }},
        StaticChangeCase{"switched on and off",
                         [](GameObject& w, BoxCollider& b) {
                           // Size and position are set while the collider is off, so enabling it
                           // has to bring in the current values and not those from before it was
                           // switched off.
                           b.SetEnabled(false);
                           b.SetSize({11, 1});
                           w.transform().SetPosition(Vec2{5, 0});
                           b.SetEnabled(true);
                         },
                         [](GameObject&, BoxCollider& b) { b.SetEnabled(false); }}));

// Sets its kinematic body's velocity each step and turns back at the first solid contact,
// as a flier bouncing between walls does.
class BouncingMover : public Component {
 public:
  Vec2 velocity;
  int turns = 0;
  void OnPhysicsStep() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
  void OnCollisionBegin(const Collision&) override {
    velocity = -velocity;
    ++turns;
  }
};

// A solid kinematic body stopped at a static wall leaves it again, straight back or at a
// slant, and slides along a wall it rests on (it is held only while it presses into it).
TEST_F(ContactTest, AKinematicBodyStoppedAtAWallLeavesItAndSlidesAlongIt) {
  struct Case {
    Vec2 velocity;
    BouncingMover* mover = nullptr;
    ContactProbe* probe = nullptr;
  };
  std::vector<Case> cases = {{{4, 0}}, {{4, 1.5f}}, {{40, 0}}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const float y = 40.0f * i;  // each case on a wall of its own
    StaticBox("Wall", {3, y}, {1, 20});
    auto* mover = Make("Mover", {0, y});
    mover->AddComponent<BoxCollider>()->SetSize({0.6f, 0.45f});
    Body(mover, BodyType::Kinematic, 0);
    cases[i].mover = mover->AddComponent<BouncingMover>();
    cases[i].mover->velocity = cases[i].velocity;
    cases[i].probe = mover->AddComponent<ContactProbe>();
  }
  Step(static_cast<int>(2.2f / 4 / 0.02f) + 3);
  for (const Case& c : cases) ASSERT_EQ(c.mover->turns, 1) << c.velocity.x << " reached the wall";
  Step(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity.y);
    EXPECT_TRUE(c.probe->Has("CollisionEnd:Wall")) << "left it";
    EXPECT_LT(c.mover->transform().position().x, 2.2f - 0.2f) << "on its way back";
  }

  // Resting against a wall, it slides along it and stays in touch.
  StaticBox("Wall", {3, -40}, {1, 20});
  auto* slider = Make("Slider", {2.5f - 0.3f, -40});
  slider->AddComponent<BoxCollider>()->SetSize({0.6f, 0.45f});
  Body(slider, BodyType::Kinematic, 0);
  slider->AddComponent<KinematicMover>()->velocity = {0, 2};
  auto* probe = slider->AddComponent<ContactProbe>();
  Step(25);
  EXPECT_NEAR(slider->transform().position().y, -40 + 1.0f, 0.05f) << "not held at the wall";
  EXPECT_NEAR(slider->transform().position().x, 2.2f, 0.01f);
  EXPECT_TRUE(probe->Has("CollisionBegin:Wall"));
  EXPECT_FALSE(probe->Has("CollisionEnd:Wall")) << "still touching it";
}

// Several contacts in one step reach the game in pair order (ends first), not in
// the order of a hash map, which differs between C++ libraries.
TEST_F(ContactTest, ContactsOfOneStepArriveEndsFirstThenInTheOrderTheCollidersWereMade) {
  auto* visitor = Make("Visitor", {0, 0});
  visitor->AddComponent<BoxCollider>();
  Body(visitor, BodyType::Dynamic, 0);
  auto* probe = visitor->AddComponent<ContactProbe>();
  std::vector<std::string> left, right;
  for (int i = 0; i < 6; ++i) {
    left.push_back("L" + std::to_string(i));
    StaticBox(left.back(), {0, 0}, {2, 2}, true);
  }
  for (int i = 0; i < 6; ++i) {
    right.push_back("R" + std::to_string(i));
    StaticBox(right.back(), {20, 0}, {2, 2}, true);
  }
  auto moments = [&](const char* moment, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(std::string(moment) + ":" + n);
    return out;
  };

  Step(1);
  EXPECT_EQ(probe->events, moments("TriggerBegin", left));
  probe->events.clear();
  visitor->GetComponent<Rigidbody>()->Teleport({20, 0});
  Step(1);
  auto expected = moments("TriggerEnd", left);
  for (const auto& e : moments("TriggerBegin", right)) expected.push_back(e);
  EXPECT_EQ(probe->events, expected);
}

// Trigger bullets crossing walls made far apart, some before the first step and some
// after (the level's grid must take in each, however far out): each bullet meets its
// own wall once, and only that one.
TEST_F(ContactTest, TriggerBulletsMeetWallsMadeFarApartBeforeAndAfterTheFirstStep) {
  struct Case {
    Vec2 wall;
    bool later;
    ContactProbe* probe = nullptr;
  };
  std::vector<Case> cases = {{{0, 0}, false},        {{-300, 40}, false},    {{5000, -7000}, false},
                             {{-9000, 9000}, false}, {{30, 2}, true},        {{-40000, -3}, true},
                             {{2.5f, 1.5f}, true}};
  auto make = [&](size_t i) {
    Case& c = cases[i];
    StaticBox("Wall" + std::to_string(i), c.wall, {1, 1});
    auto* bullet = Make("Bullet", c.wall - Vec2{3.05f, 0});
    auto* circle = bullet->AddComponent<CircleCollider>();
    circle->SetRadius(0.1f);
    circle->SetTrigger(true);
    Body(bullet, BodyType::Kinematic, 0);
    bullet->AddComponent<KinematicMover>()->velocity = {20, 0};
    c.probe = bullet->AddComponent<ContactProbe>();
  };
  for (size_t i = 0; i < cases.size(); ++i)
    if (!cases[i].later) make(i);
  Step(3);
  for (size_t i = 0; i < cases.size(); ++i)
    if (cases[i].later) make(i);
  Step(25);
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string wall = "Wall" + std::to_string(i);
    EXPECT_EQ(cases[i].probe->events, (std::vector<std::string>{"TriggerBegin:" + wall, "TriggerStay:" + wall,
                                                                 "TriggerStay:" + wall, "TriggerEnd:" + wall}))
        << wall;
  }
}

// Trigger bullets meet each other only where their layers collide: here A and B meet,
// but neither meets its own kind.
TEST_F(ContactTest, TriggerBulletsMeetEachOtherAsTheirLayersSay) {
  ProjectSettings::SetCurrent(ProjectSettings::Parse(
      R"({"layers": ["Default", "A", "B"], "ignoredCollisions": [["A", "A"], ["B", "B"]]})", "test"));
  auto bullet = [&](const std::string& name, Vec2 at, const char* layer, float speed) {
    return TriggerBullet(name, at, layer, speed);
  };
  auto* a1 = bullet("A1", {0, 0}, "A", 20);
  auto* a2 = bullet("A2", {2, 0}, "A", -20);
  auto* a3 = bullet("A3", {0, 5}, "A", 20);
  auto* b1 = bullet("B1", {2, 5}, "B", -20);
  Step(10);
  EXPECT_TRUE(a1->events.empty());
  EXPECT_TRUE(a2->events.empty());
  EXPECT_EQ(a3->Count("TriggerBegin:B1"), 1u);
  EXPECT_EQ(b1->Count("TriggerBegin:A3"), 1u);
}

// A trigger bullet in flight is moved outside Box2D; given back to it (made solid, made
// dynamic), it goes on from where it had got to.
TEST_F(ContactTest, ATriggerBulletGivenBackToBox2DGoesOnFromWhereItIs) {
  struct Case {
    const char* name;
    void (*change)(CircleCollider& circle, Rigidbody& body);
  };
  const Case cases[] = {{"made solid", [](CircleCollider& c, Rigidbody&) { c.SetTrigger(false); }},
                        {"made dynamic", [](CircleCollider&, Rigidbody& b) { b.SetBodyType(BodyType::Dynamic); }}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float y = 10.0f * i;
    auto* bullet = Make("Bullet", {0, y});
    auto* circle = bullet->AddComponent<CircleCollider>();
    circle->SetRadius(0.1f);
    circle->SetTrigger(true);
    auto* body = Body(bullet, BodyType::Kinematic, 0);
    body->SetVelocity({10, 0});
    Step(5);
    ASSERT_NEAR(body->position().x, 1.0f, 1e-4) << cases[i].name;
    cases[i].change(*circle, *body);
    Step(1);
    EXPECT_NEAR(body->position().x, 1.2f, 1e-4) << cases[i].name;
    EXPECT_NEAR(bullet->transform().position().x, 1.2f, 1e-4) << cases[i].name;
    EXPECT_NEAR(body->position().y, y, 1e-4) << cases[i].name;
  }
}

// A fast trigger bullet passing a round trigger at the side: it meets it when its path comes
// within the two radii, even where no step ends near it, and not when it passes further out.
TEST_F(ContactTest, FastTriggerBulletMeetsARoundTriggerItGrazesOnTheWay) {
  struct Case {
    float offset;  // of the path from the round trigger's centre; the radii add up to 0.6
    bool meets;
    ContactProbe* probe = nullptr;
  };
  std::vector<Case> cases = {{0, true}, {0.3f, true}, {0.58f, true}, {0.62f, false}, {0.8f, false}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const float y = 5.0f * i;
    auto* zone = Make("Zone", {0, y});
    auto* round = zone->AddComponent<CircleCollider>();
    round->SetRadius(0.5f);
    round->SetTrigger(true);
    auto* bullet = Make("Bullet", {-3.05f, y + cases[i].offset});  // ends steps at -0.65 and 0.55
    auto* circle = bullet->AddComponent<CircleCollider>();
    circle->SetRadius(0.1f);
    circle->SetTrigger(true);
    Body(bullet, BodyType::Kinematic, 0);
    bullet->AddComponent<KinematicMover>()->velocity = {60, 0};
    cases[i].probe = bullet->AddComponent<ContactProbe>();
  }
  Step(6);
  for (const Case& c : cases) EXPECT_EQ(c.probe->Count("TriggerBegin:Zone"), c.meets ? 1u : 0u) << c.offset;
}

// Two blocks that are one collider, as a tile layer's merged rectangles are.
class TwoBlocks : public Collider {
 public:
  void BuildShapes(std::vector<ColliderShape>& out) const override {
    out.push_back({ColliderShape::Kind::Box, {2.5f, 0.5f}, {0.5f, 0.5f}});
    out.push_back({ColliderShape::Kind::Box, {4.5f, 0.5f}, {0.5f, 0.5f}});
  }
};

// A fast trigger bullet crossing both blocks of one collider in one step meets the collider
// once, at the block it reached first (the one the level's cells list second).
TEST_F(ContactTest, FastBulletCrossingTwoBlocksOfOneColliderInOneStepMeetsTheFirstOnItsWay) {
  struct PointProbe : Component {
    std::vector<Vec2> points;
    void OnTriggerBegin(const Collision& c) override { points.push_back(c.point); }
  };
  Make("Ground", {0, 0})->AddComponent<TwoBlocks>();
  auto* bullet = Make("Bullet", {5.5f, 0.5f});
  auto* circle = bullet->AddComponent<CircleCollider>();
  circle->SetRadius(0.1f);
  circle->SetTrigger(true);
  Body(bullet, BodyType::Kinematic, 0);
  bullet->AddComponent<KinematicMover>()->velocity = {-200, 0};  // 4 units a step, to x 1.5
  auto* probe = bullet->AddComponent<PointProbe>();
  Step(1);
  ASSERT_EQ(probe->points.size(), 1u);
  EXPECT_NEAR(probe->points[0].x, 5.0f, 0.02f) << "the right face of the block at x 4..5";
  EXPECT_NEAR(probe->points[0].y, 0.5f, 0.02f);
}

// Enough trigger bullets that their pairs are found through grids of boxes, not pair by
// pair: each meets the body or the bullet it was sent at, and nothing else.
TEST_F(ContactTest, ManyTriggerBulletsEachMeetWhatTheyWereSentAt) {
  ProjectSettings::SetCurrent(ProjectSettings::Parse(
      R"({"layers": ["Default", "A", "B"], "ignoredCollisions": [["A", "A"], ["B", "B"]]})", "test"));
  struct Shot {
    ContactProbe* probe;
    std::string target;
  };
  std::vector<Shot> shots;
  auto bullet = [&](const std::string& name, Vec2 at, const char* layer, float speed, const std::string& target) {
    shots.push_back({TriggerBullet(name, at, layer, speed), target});
  };
  for (int i = 0; i < 40; ++i) {  // bodies Box2D moves, a bullet from each side
    const std::string body = "M" + std::to_string(i);
    auto* o = Make(body, {4.0f * i, 0});
    o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
    Body(o, BodyType::Dynamic, 0);
    bullet("L" + std::to_string(i), {4.0f * i - 1.5f, 0.1f}, "A", 20, body);
    bullet("R" + std::to_string(i), {4.0f * i + 1.5f, -0.1f}, "A", -20, body);
  }
  for (int j = 0; j < 70; ++j) {  // bullets meeting bullets head on
    const std::string a = "A" + std::to_string(j), b = "B" + std::to_string(j);
    bullet(a, {3.0f * j, 20}, "A", 20, b);
    bullet(b, {3.0f * j + 1, 20}, "B", -20, a);
  }
  Step(4);
  for (const Shot& s : shots) {
    ASSERT_FALSE(s.probe->events.empty()) << s.probe->gameObject().name() << " met nothing";
    EXPECT_EQ(s.probe->events.front(), "TriggerBegin:" + s.target) << s.probe->gameObject().name();
    EXPECT_EQ(s.probe->Count("TriggerBegin:" + s.target), 1u) << s.probe->gameObject().name();
    for (const std::string& e : s.probe->events)
      EXPECT_EQ(e.substr(e.find(':') + 1), s.target) << s.probe->gameObject().name() << ": " << e;
  }
}

// A bullet's object placed at no number (a fault of the game) meets nothing, and the step
// goes on for every other bullet; a move or a velocity that is no number is refused with an
// error, and the bullet goes on as it was.
TEST_F(ContactTest, ABulletAtNoNumberMeetsNothingAndAMoveToNoNumberIsRefused) {
  std::vector<std::string> errors;
  Log::SetListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  StaticBox("Wall", {5, 0}, {1, 1});
  auto bullet = [&](const char* name, float y) {
    auto* b = Make(name, {3, y});
    auto* circle = b->AddComponent<CircleCollider>();
    circle->SetRadius(0.1f);
    circle->SetTrigger(true);
    auto* body = Body(b, BodyType::Kinematic, 0);
    body->SetVelocity({20, 0});
    return std::pair{body, b->AddComponent<ContactProbe>()};
  };
  auto [lostBody, lost] = bullet("Lost", 0.3f);
  auto [movedBody, moved] = bullet("Moved", 0);
  auto [good, goodProbe] = bullet("Good", -0.3f);
  Step(1);
  const float nan = std::nanf("");
  lostBody->gameObject().transform().SetPosition(Vec2{nan, nan});
  movedBody->MovePosition({nan, 0});
  movedBody->SetVelocity({20, nan});
  Step(10);
  Log::SetListener({});
  EXPECT_TRUE(lost->events.empty());
  EXPECT_EQ(moved->Count("TriggerBegin:Wall"), 1u);
  EXPECT_EQ(goodProbe->Count("TriggerBegin:Wall"), 1u);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Rigidbody on \"Moved\": MovePosition to a place that is not a number, ignored.",
                        "Rigidbody on \"Moved\": SetVelocity to a velocity that is not a number, ignored."}));
}
