// The fliers: following and bouncing fliers' heading, turns and speeds, and the bomb
// dropper's drop schedule, release rules and path-agent switching.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/nav/DestinationSetter.h"
#include "engine/nav/PathAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/AlienFlyEnemy.h"
#include "game/enemy/EnemyHealth.h"
#include "game/enemy/PlayerFollow.h"
#include "game/enemy/StupidFly.h"
#include "game/enemy/TransformGetter.h"
#include "tests/enemy/EnemyTestScene.h"

using TavrelGames::Aerowisp::Character::Enemy::AlienFlyEnemy;
using TavrelGames::Aerowisp::Character::Enemy::EnemyHealth;
using TavrelGames::Aerowisp::Character::Enemy::PlayerFollow;
using TavrelGames::Aerowisp::Character::Enemy::Alien::AlienFly::StupidFly;
using TavrelGames::Utilities::PoolSystem;

namespace {

// Sets what the template would (the body, the speed) and reads the protected speeds.
template <class Base>
struct SpeedProbe : Base {
  void Configure(engine::Rigidbody* body, float speed) {
    this->body = body;
    this->xSpeed = speed;
  }
  float speed() const { return this->xSpeed; }
  float initial() const { return this->initialSpeed; }
};
using FollowProbe = SpeedProbe<PlayerFollow>;
using StupidProbe = SpeedProbe<StupidFly>;

constexpr const char* kBombTemplate = R"({"objects": [{"id": 1, "name": "Bomb", "components": []}]})";

// "drop" is never consumed, so the test sees whether it is set.
constexpr const char* kDropController = R"({"parameters": [{"name": "drop", "type": "trigger"}, {"name": "die", "type": "trigger"}],
  "defaultState": "Hover", "states": [{"name": "Hover", "frames": [], "loop": true}], "transitions": []})";

class FlierTest : public aw_test::EnemyScene {
 protected:
  FlierTest() {
    engine::ProjectSettings::SetCurrent(engine::ProjectSettings::Parse(
        R"({"tags": ["Player", "Ground", "AlienFly", "BombPool", "Bullet"], "layers": ["Default", "Enemy"]})", "test"));
    TransformGetter::myTransform = nullptr;
  }

  engine::GameObject* Player(engine::Vec2 at) {
    auto* player = engine.world().CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(at);
    return player;
  }

  engine::GameObject* Wall(const char* name, const char* tag, float x) {
    auto* wall = engine.world().CreateObject(name);
    if (*tag) wall->SetTag(tag);
    wall->transform().SetPosition(engine::Vec2{x, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, 6});
    return wall;
  }

  // A weightless flier with a box and a dynamic body, `configure` run before it is created.
  template <class T>
  T* Flier(engine::Vec2 at, float speed, const std::function<void(T&)>& configure = {}) {
    return MakeWith<T>("Flier", [&](T& f) {
      auto& o = f.gameObject();
      o.template AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f});
      auto* body = o.template AddComponent<engine::Rigidbody>();
      body->SetGravityScale(0);
      body->SetFreezeRotation(true);
      f.Configure(body, speed);
      if (configure) configure(f);
    }, at);
  }

  struct Dropper {
    AlienFlyEnemy* fly;
    engine::Animator* animator;
    engine::PathAgent* agent;
    EnemyHealth* health;
  };
  // A bomb dropper with its agent, destination setter, health and a "drop" trigger.
  Dropper MakeDropper(const std::function<void(AlienFlyEnemy&)>& configure = {}) {
    Dropper d{};
    d.fly = MakeWith<AlienFlyEnemy>("Dropper", [&](AlienFlyEnemy& f) {
      auto& o = f.gameObject();
      d.animator = o.AddComponent<engine::Animator>();
      d.animator->SetController(engine::AnimatorController::Parse(kDropController, "test"));
      o.AddComponent<engine::DestinationSetter>();
      d.agent = o.AddComponent<engine::PathAgent>();
      d.health = o.AddComponent<EnemyHealth>();
      auto* hover = engine.world().CreateObject("Hover", &o);
      f.HoverAudioObject = hover;
      if (configure) configure(f);
    }, {4, 6});
    engine.StepFrames(1);  // its start step finds the pool
    return d;
  }

  static void Respawn(engine::GameObject& o) {
    o.SetActive(false);
    o.SetActive(true);
  }
};

}  // namespace

// Where the player is at start, and whether the flier may turn, decide its heading:
// it starts to the right and turns (mirrored) only toward a player on its left.
TEST_F(FlierTest, AFollowerHeadsForThePlayerOnlyWhenItMayTurn) {
  struct Case {
    const char* what;
    bool withPlayer;
    float playerX;
    bool canTurn, moves;
    float velocity, scaleX;
  };
  const Case cases[] = {
      {"player on the right", true, 10, true, true, 3, 1},
      {"player on the left", true, -10, true, true, -3, -1},
      {"player at the same x, held in place", true, 0, true, false, 0, 1},
      {"cannot turn", true, -10, false, true, 3, 1},
      {"no player", false, -10, true, true, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* player = c.withPlayer ? Player({c.playerX, 0}) : nullptr;
    auto* flier = Flier<FollowProbe>({0, 0}, 3, [&](FollowProbe& f) {
      f.canTurn = c.canTurn;
      f.canMoveAlongXAxis = c.moves;
    });
    engine.StepFrames(3);
    EXPECT_NEAR(flier->GetComponent<engine::Rigidbody>()->velocity().x, c.velocity, 1e-4);
    EXPECT_FLOAT_EQ(flier->transform().localScale().x, c.scaleX);
    engine::Destroy(&flier->gameObject());
    if (player) engine::Destroy(player);
    engine.StepFrames(1);
  }
}

TEST_F(FlierTest, AFollowerTurnsEachTimeThePlayerPassesItAndLeavesTheVerticalToPhysics) {
  engine::GameObject* player = Player({5, 0});
  auto* flier = Flier<FollowProbe>({0, 0}, 2);
  auto* body = flier->GetComponent<engine::Rigidbody>();
  engine.StepFrames(2);
  body->SetVelocity({body->velocity().x, 1.5f});  // a push from outside
  std::vector<float> headings;
  for (float x : {-5.0f, 5.0f, -5.0f}) {
    player->transform().SetPosition(engine::Vec2{flier->transform().position().x + x, 0});
    engine.StepFrames(2);
    headings.push_back(body->velocity().x);
    EXPECT_NEAR(body->velocity().y, 1.5f, 1e-3) << "the vertical speed is kept";
  }
  EXPECT_EQ(headings, (std::vector<float>{-2, 2, -2}));
  EXPECT_FLOAT_EQ(flier->transform().localScale().x, -1) << "mirrored three times";
}

TEST_F(FlierTest, AFollowerCanBeHeldOnItsHorizontalAxisAndItsVerticalSettingIsNotApplied) {
  auto* flier = Flier<FollowProbe>({0, 0}, 4, [](FollowProbe& f) {
    f.canMoveAlongXAxis = false;
    f.canMoveAlongYAxis = true;
  });
  engine.StepFrames(5);
  const engine::Vec2 v = flier->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_FLOAT_EQ(v.x, 0);
  EXPECT_FLOAT_EQ(v.y, 0);
}

// Deactivated the speed is 0; reactivated it is the initial speed again, or a new draw.
TEST_F(FlierTest, AReusedFollowerGetsItsInitialOrANewlyDrawnSpeed) {
  auto* fixed = Flier<FollowProbe>({0, 0}, 3);
  auto* drawn = Flier<FollowProbe>({0, 3}, 3, [](FollowProbe& f) {
    f.randomizeXSpeedForEachClone = true;
    f.minXSpeed = 2;
    f.maxXSpeed = 8;
  });
  std::vector<float> draws;
  for (int life = 0; life < 6; ++life) {
    fixed->gameObject().SetActive(false);
    drawn->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(fixed->speed(), 0);
    EXPECT_FLOAT_EQ(drawn->speed(), 0);
    fixed->gameObject().SetActive(true);
    drawn->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(fixed->speed(), 3);
    EXPECT_GE(drawn->speed(), 2);
    EXPECT_LE(drawn->speed(), 8);
    EXPECT_FLOAT_EQ(drawn->speed(), drawn->initial());
    draws.push_back(drawn->speed());
  }
  EXPECT_NE(draws.front(), draws.back()) << "a new draw at each activation";
  fixed->Stop();
  EXPECT_FLOAT_EQ(fixed->speed(), 0);
}

// Between two ground walls the fly goes back and forth; touching the player, an
// untagged wall or a trigger does not turn it, and it never mirrors.
TEST_F(FlierTest, AStupidFlyTurnsAtGroundAndOtherFliesOnly) {
  Player({-20, 0});  // ignored: it never looks for the player
  Wall("Left Ground", "Ground", -3);
  Wall("Right Fly", "AlienFly", 3);
  auto* fly = Flier<StupidProbe>({0, 0}, 4);
  auto* body = fly->GetComponent<engine::Rigidbody>();
  std::vector<float> headings;
  for (int frame = 0; frame < 120; ++frame) {
    engine.StepFrames(1);
    const float v = body->velocity().x;  // 0 for a moment at a wall
    if (v != 0 && (headings.empty() || (v > 0) != (headings.back() > 0))) headings.push_back(v);
  }
  ASSERT_GE(headings.size(), 4u) << "bounced at both walls, twice";
  for (size_t i = 0; i < headings.size(); ++i) EXPECT_NEAR(headings[i], i % 2 ? -4 : 4, 1e-3) << i;
  EXPECT_FLOAT_EQ(fly->transform().localScale().x, 1);
  EXPECT_LT(std::abs(fly->transform().position().x), 2.8f) << "stays between the walls";

  auto* untagged = Flier<StupidProbe>({0, 10}, 4);
  auto* plain = Wall("Plain", "", 2);
  plain->transform().SetPosition(engine::Vec2{2, 10});
  auto* trigger = Wall("Trigger", "Ground", -2);
  trigger->transform().SetPosition(engine::Vec2{0.8f, 10});
  trigger->GetComponent<engine::BoxCollider>()->SetTrigger(true);
  engine.StepFrames(40);
  const float pressed = untagged->transform().position().x;
  EXPECT_NEAR(pressed, 1.2f, 0.05f) << "through the trigger, against the plain wall";
  engine.StepFrames(20);
  EXPECT_NEAR(untagged->transform().position().x, pressed, 0.01f) << "still pushing right";
}

TEST_F(FlierTest, AStupidFlyTouchingTheGroundTwiceFliesOnAsBefore) {
  auto* fly = Flier<StupidProbe>({0, 0}, 4);
  auto* ground = Wall("Ground", "Ground", 20);
  engine::Collision touch;
  touch.gameObject = ground;
  fly->OnCollisionBegin(touch);
  fly->OnCollisionBegin(touch);
  engine.StepFrames(2);
  EXPECT_NEAR(fly->GetComponent<engine::Rigidbody>()->velocity().x, 4, 1e-4);
}

// The interval is drawn once per copy, within its closed range; reuse keeps it.
TEST_F(FlierTest, TheDropIntervalIsDrawnOncePerCopy) {
  struct Case {
    bool randomize;
    float min, max, fixed;
  };
  const Case cases[] = {{true, 2, 5, 4}, {true, 3, 3, 4}, {false, 2, 5, 4.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "randomize " << c.randomize << " in " << c.min << ".." << c.max);
    Dropper d = MakeDropper([&](AlienFlyEnemy& f) {
      f.randomizeDropInterval = c.randomize;
      f.minDropInterval = c.min;
      f.maxDropInterval = c.max;
      f.dropBombInterval = c.fixed;
    });
    const float drawn = d.fly->dropBombInterval;
    if (c.randomize) {
      EXPECT_GE(drawn, c.min);
      EXPECT_LE(drawn, c.max);
    } else {
      EXPECT_FLOAT_EQ(drawn, c.fixed);
    }
    for (int life = 0; life < 3; ++life) Respawn(d.fly->gameObject());
    EXPECT_FLOAT_EQ(d.fly->dropBombInterval, drawn);
  }
}

// The drop animation starts 1 s after activation and then every interval; a start
// while one is under way is ignored; deactivation cancels the schedule.
TEST_F(FlierTest, DropsStartOnTheirScheduleOneAtATimeAndEndWithTheCopy) {
  Dropper d = MakeDropper([](AlienFlyEnemy& f) {
    f.randomizeDropInterval = false;
    f.dropBombInterval = 2;
  });
  engine.StepFrames(27);  // 0.93 s since activation
  EXPECT_FALSE(d.fly->currentlyDroppingBomb);
  engine.StepFrames(3);
  ASSERT_TRUE(d.fly->currentlyDroppingBomb);
  EXPECT_TRUE(d.animator->IsTriggerSet("drop"));
  d.animator->ResetTrigger("drop");
  d.fly->DropBombAnimation();
  EXPECT_FALSE(d.animator->IsTriggerSet("drop")) << "one drop at a time";
  d.fly->BombDropped();
  EXPECT_FALSE(d.fly->currentlyDroppingBomb);
  engine.StepFrames(57);  // 2.9 s
  EXPECT_FALSE(d.fly->currentlyDroppingBomb);
  engine.StepFrames(3);
  EXPECT_TRUE(d.fly->currentlyDroppingBomb) << "the next period";

  d.fly->gameObject().SetActive(false);
  EXPECT_FALSE(d.fly->IsCallPending("DropBombAnimation"));
  EXPECT_FALSE(d.fly->HoverAudioObject->activeSelf());
  d.fly->gameObject().SetActive(true);
  EXPECT_FALSE(d.fly->currentlyDroppingBomb);
  EXPECT_FALSE(d.animator->IsTriggerSet("drop"));
  EXPECT_TRUE(d.fly->HoverAudioObject->activeSelf());
  EXPECT_TRUE(d.fly->IsCallPending("DropBombAnimation"));
}

// A release places the bomb at the offsets, activates it and resets "drop"; in a solid
// contact, or with the pool empty, nothing is released and "drop" stays set.
TEST_F(FlierTest, ABombIsReleasedAtTheOffsetsUnlessTheFlierTouchesSomethingOrThePoolIsEmpty) {
  PoolSystem* bombs = MakePool(kBombTemplate, "BombPool", 1);
  Dropper d = MakeDropper([](AlienFlyEnemy& f) {
    f.xOffset = 0.25f;
    f.yOffset = -0.75f;
  });
  ASSERT_EQ(d.fly->bombPool.get(), bombs);
  engine::GameObject* bomb = bombs->pooledObjects.front().get();
  auto* wall = Wall("Wall", "Ground", 40);
  engine::Collision touch;
  touch.gameObject = wall;
  auto* player = Player({40, 0});
  engine::Collision playerTouch;
  playerTouch.gameObject = player;

  d.fly->OnCollisionBegin(touch);
  d.fly->OnCollisionBegin(playerTouch);
  d.fly->OnCollisionEnd(playerTouch);
  EXPECT_TRUE(d.fly->currentlyColliding) << "still against the wall";
  d.animator->SetTrigger("drop");
  d.fly->DropBomb();
  EXPECT_FALSE(bomb->activeSelf());
  EXPECT_TRUE(d.animator->IsTriggerSet("drop"));

  d.fly->OnCollisionEnd(touch);
  EXPECT_FALSE(d.fly->currentlyColliding);
  d.fly->DropBomb();
  ASSERT_TRUE(bomb->activeSelf());
  const engine::Vec3 at = d.fly->transform().position();
  EXPECT_FLOAT_EQ(bomb->transform().position().x, at.x + 0.25f);
  EXPECT_FLOAT_EQ(bomb->transform().position().y, at.y - 0.75f);
  EXPECT_FALSE(d.animator->IsTriggerSet("drop"));

  d.animator->SetTrigger("drop");
  d.fly->DropBomb();  // the only bomb is out
  EXPECT_TRUE(d.animator->IsTriggerSet("drop"));
}

TEST_F(FlierTest, AReactivatedFlierIsNotCollidingWithWhatItTouchedBefore) {
  Dropper d = MakeDropper();
  engine::Collision touch;
  touch.gameObject = Wall("Wall", "Ground", 40);
  d.fly->OnCollisionBegin(touch);
  Respawn(d.fly->gameObject());  // its contacts ended unheard while it was away
  EXPECT_FALSE(d.fly->currentlyColliding);
  d.fly->OnCollisionBegin(touch);
  d.fly->OnCollisionEnd(touch);
  EXPECT_FALSE(d.fly->currentlyColliding);
}

// The target is the latest TransformGetter's object, set once per copy; the agent may
// move from each activation until the death.
TEST_F(FlierTest, TheAgentHeadsForTheTransformGetterAndStopsAtDeath) {
  EXPECT_EQ(TransformGetter::GetTargetTransform(), nullptr);
  Dropper lost = MakeDropper();
  EXPECT_EQ(lost.fly->destinationSetter->targetObject(), nullptr) << "no TransformGetter yet";

  MakeWith<TransformGetter>("First Target", [](TransformGetter&) {});
  auto* second = MakeWith<TransformGetter>("Second Target", [](TransformGetter&) {});
  Dropper d = MakeDropper();
  EXPECT_EQ(d.fly->destinationSetter->targetObject(), &second->gameObject());
  EXPECT_TRUE(d.agent->canMove);

  d.health->InfilictDamage(d.health->currentHealth, false);
  EXPECT_FALSE(d.agent->canMove);
  Respawn(d.fly->gameObject());
  EXPECT_TRUE(d.agent->canMove);

  engine::Destroy(&second->gameObject());
  engine.StepFrames(1);
  EXPECT_EQ(TransformGetter::GetTargetTransform(), nullptr) << "gone with its object";
}

TEST_F(FlierTest, WithoutAgentOrHealthTheFlierStillSchedulesItsDrops) {
  auto* fly = MakeWith<AlienFlyEnemy>("Bare", [](AlienFlyEnemy& f) {
    f.randomizeDropInterval = false;
    f.dropBombInterval = 1;
  });
  engine.StepFrames(31);
  EXPECT_TRUE(fly->currentlyDroppingBomb);
  fly->DropBomb();  // no pool, no animator: nothing happens
  EXPECT_FALSE(fly->path);
}
