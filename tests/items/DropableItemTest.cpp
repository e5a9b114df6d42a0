// The collectable of the real pick-up templates: lifetime and its speed-ups,
// collection with effect, sound and animation, removal, and reuse from the pool.

#include "ItemTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider.h"
#include "game/items/Coin.h"
#include "game/items/DropableItem.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Items::Coin;
using TavrelGames::Aerowisp::Items::DropableItem;
using TavrelGames::Utilities::PoolSystem;

namespace {

// Length of one frame in seconds, used as the tolerance wherever an event can only be seen at the
// next frame.
constexpr float kFrame = 1.0f / 30;

class DropableItemTest : public aw_test::ItemScene {
 protected:
  // What a drop does: the pooled root placed and activated, then its collectable.
  static DropableItem* Release(PoolSystem* pool, engine::Vec2 at = {0, 0}) {
    engine::GameObject* root = pool->GetObjectFromPool();
    // The pool gives null when it has no free copy, and callers assert on the result before using
    // it.
    if (!root) return nullptr;
    root->transform().SetPosition(at);
    root->SetActive(true);
    // Removal switches off the collectable as well as its root, so activating the root alone would
    // not bring a reused item back.
    root->children().front()->SetActive(true);
    return root->children().front()->GetComponent<DropableItem>();
  }

  // Both own flags are checked: activeSelf ignores the parent, so an item left on under an
  // inactive root does not count as removed.
  static bool Removed(const DropableItem* item) {
    return !item->gameObject().activeSelf() && !item->gameObject().parent()->activeSelf();
  }

  // Puts the player on the item; the contact begins in the next physics step.
  void Touch(engine::GameObject* player, const DropableItem* item) {
    player->transform().SetPosition(item->transform().position());
    engine.StepFrames(1);
  }
};

struct LifetimeCase {
  float timeToDisappear;
};

void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << "timeToDisappear " << c.timeToDisappear; }

class ItemLifetime : public DropableItemTest, public ::testing::WithParamInterface<LifetimeCase> {};

// Each change comes in the first frame past its moment, one change a frame at most.
TEST_P(ItemLifetime, SpeedsTheAnimationUpTwiceThenRemovesTheItem) {
  // The effect has to exist before the item is released, or the item reports an error about the
  // missing object.
  MakeCollectEffect();
  PoolSystem* pool = MakePool("HealthPickUpItemPool", "Prefabs/HealthPickUp", 1);
  DropableItem* item = Release(pool);
  ASSERT_NE(item, nullptr);
  const float lifetime = GetParam().timeToDisappear;
  // Changed after activation but before any frame has run, so the whole life is measured against
  // the new value.
  item->timeToDisappear = lifetime;
  engine::Animator* animator = item->animator.get();
  const float initial = animator->speed;

  float firstAt = -1, secondAt = -1, removedAt = -1;
  float previousTimer = 0;
  // One second more than the lifetime, at 30 frames a second: 180 frames for 5 s. An item that is
  // never removed ends the loop and fails the assertion on removedAt.
  for (int frame = 0; frame < (lifetime + 1) * 30 && removedAt < 0; ++frame) {
    const float speedBefore = animator->speed;
    engine.StepFrames(1);
    // Comparing the speed around a single frame dates each change to that frame. Two changes in
    // one frame would appear as a factor of 2.8 and match neither expected factor.
    if (animator->speed != speedBefore) {
      EXPECT_TRUE(firstAt < 0 || secondAt < 0) << "two speed-ups only";
      EXPECT_FLOAT_EQ(animator->speed, speedBefore * (firstAt < 0 ? 1.4f : 2.0f));
      (firstAt < 0 ? firstAt : secondAt) = item->tmpTImer;
    }
    // The timer can still be read here, because removal deactivates the pooled copy and does not
    // destroy it.
    if (Removed(item)) removedAt = item->tmpTImer;
    EXPECT_FALSE(previousTimer == item->tmpTImer && !Removed(item)) << "the timer runs every frame";
    previousTimer = item->tmpTImer;
  }
  ASSERT_GT(secondAt, 0);
  EXPECT_GT(firstAt, lifetime / 2.2f);
  EXPECT_LE(firstAt, std::max(lifetime / 2.2f + kFrame, kFrame) + 1e-4f);
  EXPECT_GT(secondAt, lifetime / 1.5f);
  EXPECT_GT(secondAt, firstAt);
  // Each change can be held up by the one before it. For 0.1 s the moments are about 0.045 and
  // 0.067, less than a frame apart, so the second may come up to one frame after the first. For 5
  // s they are about 2.27 and 3.33, and the held-up case does not arise.
  EXPECT_LE(secondAt, std::max(lifetime / 1.5f, firstAt) + kFrame + 1e-4f);
  ASSERT_GT(removedAt, 0) << "gone at the end of its lifetime";
  // The small allowance covers rounding in the summed frame times.
  EXPECT_GE(removedAt, lifetime - 1e-4f);
  EXPECT_GT(removedAt, secondAt);
  EXPECT_LE(removedAt, std::max(lifetime, secondAt) + kFrame + 1e-4f);
  EXPECT_FLOAT_EQ(animator->speed, initial * 2.8f);
  // The pool holds one copy, so getting it back proves that removal freed it.
  EXPECT_EQ(pool->GetObjectFromPool(), item->gameObject().parent()) << "free in its pool again";
}

// 0.1 s: both speed-up moments and the end fall into the first four frames.
INSTANTIATE_TEST_SUITE_P(Lifetimes, ItemLifetime,
                         ::testing::Values(LifetimeCase{5}, LifetimeCase{1.5f}, LifetimeCase{0.1f}));

TEST_F(DropableItemTest, WithoutALifetimeItStaysUntilCollectedAtItsOwnSpeed) {
  MakeCollectEffect();
  DropableItem* item = Release(MakePool("ShootPickUpItemPool", "Prefabs/ShootPickUp", 1));
  ASSERT_NE(item, nullptr);
  item->shouldDisapperAfterTime = false;
  const float speed = item->animator->speed;
  // Three lifetimes pass, well beyond both speed-up moments and the normal end.
  StepSeconds(item->timeToDisappear * 3);
  EXPECT_FALSE(Removed(item));
  EXPECT_EQ(item->animator->speed, speed);
  item->Disable();
  EXPECT_TRUE(Removed(item)) << "Disable removes it";
}

// Collected just before its lifetime ends: the lifetime check leaves it, the collect
// animation's AnimationEnd removes it once the sound has played out.
TEST_F(DropableItemTest, ACollectedItemOutlivesItsLifetimeUntilItsSoundHasEnded) {
  engine::ParticleBurst* effect = MakeCollectEffect();
  DropableItem* item = Release(MakePool("HealthPickUpItemPool", "Prefabs/HealthPickUp", 1), {3, 2});
  ASSERT_NE(item, nullptr);
  engine::GameObject* player = MakePlayer();
  // 0.15 s is four and a half frames, enough for the contact step to collect the item before its
  // lifetime runs out.
  StepSeconds(item->timeToDisappear - 0.15f);
  ASSERT_FALSE(Removed(item));

  Touch(player, item);
  ASSERT_TRUE(item->collected);
  EXPECT_FALSE(item->pickUpCollider->enabled());
  EXPECT_EQ(effect->startColor, item->startColor);
  EXPECT_EQ(effect->gradient, item->lifetimeModule);
  EXPECT_FALSE(item->lifetimeModule.empty()) << "the template gives the kind's colours";
  EXPECT_EQ(effect->AliveCount(), static_cast<size_t>(effect->count)) << "one burst";
  ASSERT_TRUE(item->audioSource->isPlaying());
  // The timer goes on after collection, so the difference between two readings measures how long
  // the collected item stayed.
  const float collectedAt = item->tmpTImer;
  const float soundSeconds = item->collectClip->lengthSeconds();

  float removedAt = -1;
  // Two seconds at most for the sound and the animation to finish.
  for (int frame = 0; frame < 60 && removedAt < 0; ++frame) {
    engine.StepFrames(1);
    if (Removed(item)) removedAt = item->tmpTImer;
  }
  ASSERT_GT(removedAt, 0) << "the collect animation removes it";
  EXPECT_GT(removedAt, item->timeToDisappear) << "outlived its lifetime";
  // Removal may come up to one frame before the sound's nominal length and up to two after it,
  // since timer, sound and animation are only compared at frame steps.
  EXPECT_GE(removedAt - collectedAt, soundSeconds - kFrame);
  EXPECT_LE(removedAt - collectedAt, soundSeconds + 2 * kFrame);
}

// The same copy, used again after a collection: everything per-life starts afresh,
// and it can be collected and removed again.
TEST_F(DropableItemTest, AReusedItemStartsAgainFromTheTemplate) {
  MakeCollectEffect();
  PoolSystem* pool = MakePool("InvinciblePickUpItemPool", "Prefabs/InvinciblePickUp", 1);
  engine::GameObject* player = MakePlayer();
  DropableItem* item = Release(pool);
  ASSERT_NE(item, nullptr);
  // Read before any frame runs, while the animator still has the template's speed.
  const float templateSpeed = item->animator->speed;
  // 0.8 of the lifetime lies past both moments, 1/2.2 (about 0.45) and 1/1.5 (about 0.67), but
  // before removal.
  StepSeconds(item->timeToDisappear * 0.8f);  // both speed-ups
  ASSERT_TRUE(item->speedUpTwice);
  Touch(player, item);
  ASSERT_TRUE(item->collected);
  // The player must be away before the next release, or the reused item would be touched at once.
  player->transform().SetPosition(engine::Vec2{-50, -50});
  StepSeconds(1);
  ASSERT_TRUE(Removed(item));

  // The second life shows that a used copy is reset, the third that a copy already reset once can
  // go through it again.
  for (int life = 2; life <= 3; ++life) {
    SCOPED_TRACE(life);
    ASSERT_EQ(Release(pool), item) << "the pool hands out the same copy";
    // No frame has run since Release, so these checks show that activation itself does the reset.
    EXPECT_EQ(item->tmpTImer, 0);
    EXPECT_FALSE(item->collected);
    EXPECT_FALSE(item->speedUpOnce || item->speedUpTwice);
    // Without a reset the speed would carry over the factor of 2.8 from the earlier life.
    EXPECT_EQ(item->animator->speed, templateSpeed);
    EXPECT_TRUE(item->pickUpCollider->enabled());
    EXPECT_EQ(item->animator->currentStateName(), "Idle");
    // A trigger left set would start the collect animation on an item nobody has touched.
    EXPECT_FALSE(item->animator->IsTriggerSet(DropableItem::animatorCollectTrigger));
    engine.StepFrames(1);
    Touch(player, item);
    EXPECT_TRUE(item->collected);
    player->transform().SetPosition(engine::Vec2{-50, -50});
    StepSeconds(1);
    EXPECT_TRUE(Removed(item)) << "the collect animation plays again";
  }
}

// A player's colliders each report the contact; the coin pick-up counts one.
TEST_F(DropableItemTest, TwoPlayerCollidersEnteringTogetherCollectOnce) {
  engine::ParticleBurst* effect = MakeCollectEffect();
  DropableItem* item = Release(MakePool("CoinPickUpItemPool", "Prefabs/CoinPickUp", 1));
  ASSERT_NE(item, nullptr);
  // The worth is drawn at activation and can be 1, 10 or 1000, so it is read from the coin instead
  // of assumed. Counting both contacts would credit twice this number.
  const int worth = item->GetComponent<Coin>()->value;
  ASSERT_GT(worth, 0);
  engine::GameObject* player = MakePlayer({{-0.1f, 0}, {0.1f, 0}});
  Touch(player, item);
  EXPECT_TRUE(item->collected);
  EXPECT_EQ(GameHandler::GetCollectedCoins(), worth);
  EXPECT_EQ(effect->AliveCount(), static_cast<size_t>(effect->count)) << "one burst";
}

TEST_F(DropableItemTest, WithoutTheCollectEffectObjectItSaysSoAndIsStillCollected) {
  DropableItem* item = Release(MakePool("HealthPickUpItemPool", "Prefabs/HealthPickUp", 1));
  ASSERT_NE(item, nullptr);
  // The error is already there after release, with no frame run and no contact made.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"HealthParticle\""), std::string::npos) << errors[0];
  Touch(MakePlayer(), item);
  EXPECT_TRUE(item->collected);
  StepSeconds(1);
  EXPECT_TRUE(Removed(item));
}

// Scene data that leaves the references out: the item takes its own parts and its parent.
TEST_F(DropableItemTest, UnsetReferencesMeanTheItemsOwnPartsAndItsParent) {
  MakeCollectEffect();
  engine::GameObject* root = engine.world().CreateObject("Root");
  engine::GameObject* child = engine.world().CreateObject("Item", root);
  // The collider is added before the item, because the references are checked right after the item
  // is added, without a frame in between.
  auto* trigger = child->AddComponent<engine::CircleCollider>();
  auto* item = child->AddComponent<DropableItem>();
  EXPECT_EQ(item->pickUpCollider.get(), trigger);
  EXPECT_EQ(item->parentObject.get(), root);
  item->Disable();
  EXPECT_TRUE(Removed(item));
}

TEST_F(DropableItemTest, WithoutAnAnimationControllerItSaysSoAtStart) {
  MakeCollectEffect();
  engine::GameObject* object = engine.world().CreateObject("Bare item");
  object->AddComponent<DropableItem>();
  // The missing controller is reported only in the first frame, unlike the missing effect, which
  // is reported on release.
  EXPECT_TRUE(errors.empty()) << "not before its start";
  engine.StepFrames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("animation controller is not set"), std::string::npos) << errors[0];
}

}  // namespace
