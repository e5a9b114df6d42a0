// Drop tables: their order and sorting, the two stages of chance, and the item
// pools found by tag.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ItemTestScene.h"
#include "game/items/DropableItem.h"
#include "game/items/ItemDropper.h"

using TavrelGames::Aerowisp::Items::DropEntry;
using TavrelGames::Aerowisp::Items::ItemDropper;
using TavrelGames::Utilities::PoolSystem;

namespace {

using Table = std::vector<std::pair<std::string, int>>;

// Copies the entries in the order the dropper holds them, so a comparison checks the sorting as
// well as the contents.
Table TableOf(const ItemDropper& dropper) {
  Table table;
  for (const DropEntry& entry : dropper.itemsToDrop) table.emplace_back(entry.kind, entry.percentage);
  return table;
}

// Counts the roots that are switched on, which are the copies in use; empty entries are skipped.
int ActiveCopies(const PoolSystem* pool) {
  int active = 0;
  for (const auto& copy : pool->pooledObjects) active += copy && copy->activeSelf();
  return active;
}

class ItemDropperTest : public aw_test::ItemScene {
 protected:
  // A dropper whose fields are set before its first activation, when the table is built.
  ItemDropper* MakeDropper(const std::function<void(ItemDropper&)>& configure, engine::Vec2 at = {}) {
    engine::GameObject* object = engine.world().CreateObject("Creature");
    // The object stays off while configure runs. On an active object the table would be built from
    // the default fields.
    object->SetActive(false);
    object->transform().SetPosition(at);
    ItemDropper* dropper = object->AddComponent<ItemDropper>();
    configure(*dropper);
    object->SetActive(true);
    return dropper;
  }

  // Each activation draws the randomized percentages and the drop decision again and rebuilds the
  // table.
  static void Reactivate(ItemDropper* dropper) {
    dropper->gameObject().SetActive(false);
    dropper->gameObject().SetActive(true);
  }

  // Health pick-ups only, always dropped.
  static void AlwaysHealth(ItemDropper& d) {
    // Both stages are certain here: the decision draw is at most 100, and so is the draw against
    // the health entry.
    d.chanceToDrop = 100;
    d.coin = d.invinciblePickUp = d.shootPickUp = false;
    d.healthPercentage = 100;
  }
};

struct OrderCase {
  const char* what;
  std::function<void(ItemDropper&)> configure;
  Table expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class DropTableOrder : public ItemDropperTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DropTableOrder, HoldsTheEnabledKindsMostLikelyFirst) {
  ItemDropper* dropper = MakeDropper(GetParam().configure);
  EXPECT_EQ(TableOf(*dropper), GetParam().expected);
}

// In the last case the invincibility entry keeps its default of 5, so the changed percentages 90,
// 50 and 10 have to sort ahead of it.
INSTANTIATE_TEST_SUITE_P(
    Tables, DropTableOrder,
    ::testing::Values(
        OrderCase{"defaults", [](ItemDropper&) {},
                  {{"CoinPickUp", 100}, {"HealthPickUp", 20}, {"InvinciblePickUp", 5}, {"ShootPickUp", 1}}},
        OrderCase{"coins off",
                  [](ItemDropper& d) { d.coin = false; },
                  {{"HealthPickUp", 20}, {"InvinciblePickUp", 5}, {"ShootPickUp", 1}}},
        OrderCase{"everything off",
                  [](ItemDropper& d) { d.coin = d.health = d.invinciblePickUp = d.shootPickUp = false; },
                  {}},
        OrderCase{"sorted against the table order",
                  [](ItemDropper& d) {
                    d.coinPercentage = 10;
                    d.healthPercentage = 50;
                    d.shootPercentage = 90;
                  },
                  {{"ShootPickUp", 90}, {"HealthPickUp", 50}, {"CoinPickUp", 10}, {"InvinciblePickUp", 5}}}));

struct RandomizeCase {
  const char* what;
  std::function<void(ItemDropper&)> configure;
  // Who receives the draws from 0..100, in order ("chanceToDrop" or a kind).
  std::vector<std::string> drawnFor;
};

void PrintTo(const RandomizeCase& c, std::ostream* os) { *os << c.what; }

class RandomizedPercentages : public ItemDropperTest, public ::testing::WithParamInterface<RandomizeCase> {};

// The draws come in the order drop chance, coin, health, invincibility, shooting,
// only for enabled kinds; then the table is sorted and the drop decided.
TEST_P(RandomizedPercentages, AreDrawnInKindOrderAtEachActivationAndResorted) {
  const RandomizeCase& c = GetParam();
  ItemDropper* dropper = MakeDropper(c.configure);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // The same seed is used twice: first to record the numbers, then to let the dropper draw them
    // itself. One draw too many or too few in the dropper would shift all the numbers after it.
    engine::Random::Seed(seed);
    std::vector<int> drawn;
    for (size_t i = 0; i < c.drawnFor.size(); ++i) drawn.push_back(engine::Random::Range(0, 101));
    // The decision is drawn last and from 1..100, unlike the percentages, which come from 0..100.
    const int decision = engine::Random::Range(1, 101);
    engine::Random::Seed(seed);
    // The dropper was already activated once in MakeDropper, so each round also shows that old
    // entries are replaced and not added to.
    Reactivate(dropper);
    const Table table = TableOf(*dropper);
    for (size_t i = 0; i < c.drawnFor.size(); ++i) {
      // The drop chance is a field of the dropper and has no entry in the table.
      if (c.drawnFor[i] == "chanceToDrop") {
        EXPECT_EQ(dropper->chanceToDrop, drawn[i]);
        continue;
      }
      const auto entry =
          std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == c.drawnFor[i]; });
      // An assertion, because the entry is dereferenced on the next line.
      ASSERT_NE(entry, table.end()) << c.drawnFor[i];
      EXPECT_EQ(entry->second, drawn[i]) << c.drawnFor[i];
    }
    // With a strict comparison, equal percentages pass in either order, which random draws can
    // produce.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const auto& a, const auto& b) { return a.second > b.second; }));
    // Uses the chance as it stands after activation, since it may just have been drawn. With a
    // chance of 40, a decision of 40 drops and 41 does not.
    EXPECT_EQ(dropper->dropItemThisRound, decision <= dropper->chanceToDrop);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, RandomizedPercentages,
    ::testing::Values(
        RandomizeCase{"everything randomized",
                      [](ItemDropper& d) {
                        d.randomizeDropChance = d.randomizeCoinChance = d.randomizeHealthChance = true;
                        d.randomizeInvincibleChance = d.randomizeShootChance = true;
                      },
                      {"chanceToDrop", "CoinPickUp", "HealthPickUp", "InvinciblePickUp", "ShootPickUp"}},
        RandomizeCase{"a disabled kind draws nothing",
                      [](ItemDropper& d) {
                        // Health is randomized but disabled, so the first number must go to
                        // invincibility. Coins stay enabled without being randomized and take no
                        // number either.
                        d.health = false;
                        d.randomizeHealthChance = d.randomizeInvincibleChance = d.randomizeShootChance = true;
                      },
                      {"InvinciblePickUp", "ShootPickUp"}}));

struct ChanceCase {
  int chanceToDrop;
  int expectedDropping;  // of 300 activations
};

void PrintTo(const ChanceCase& c, std::ostream* os) { *os << "chanceToDrop " << c.chanceToDrop; }

class ChanceToDrop : public ItemDropperTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(ChanceToDrop, DecidesAtActivationWhetherTheNextDeathDrops) {
  MakeCollectEffect();
  PoolSystem* pool = MakePool("HealthPickUpItemPool", "Prefabs/HealthPickUp", 1);
  ItemDropper* dropper = MakeDropper([](ItemDropper& d) {
    AlwaysHealth(d);
    // Has to follow AlwaysHealth, which sets the chance to 100.
    d.chanceToDrop = GetParam().chanceToDrop;
  });
  // The activation inside MakeDropper counts as the first of the 300, so the loop starts at 1.
  int dropping = dropper->dropItemThisRound;
  for (int i = 1; i < 300; ++i) {
    Reactivate(dropper);
    dropping += dropper->dropItemThisRound;
  }
  // The decision is drawn from 1..100, so a chance of 0 can never succeed and a chance of 100 can
  // never fail. The counts are therefore exact for any seed.
  EXPECT_EQ(dropping, GetParam().expectedDropping);
  dropper->DropItem();
  // The table would always yield health, so an empty pool at chance 0 shows that the first stage
  // alone prevents the drop.
  EXPECT_EQ(ActiveCopies(pool), GetParam().chanceToDrop ? 1 : 0) << "whatever the table says";
}

INSTANTIATE_TEST_SUITE_P(Chances, ChanceToDrop, ::testing::Values(ChanceCase{0, 0}, ChanceCase{100, 300}));

struct ChoiceCase {
  const char* what;
  std::function<void(ItemDropper&)> configure;
  std::vector<int> draws;  // of 0..100 at the drop, in order
  const char* dropped;     // nullptr: nothing
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class DropChoice : public ItemDropperTest, public ::testing::WithParamInterface<ChoiceCase> {};

// An entry is taken when its draw is at most its percentage; the walk stops there.
TEST_P(DropChoice, TakesTheFirstEntryWhoseDrawIsWithinItsPercentage) {
  const ChoiceCase& c = GetParam();
  MakeCollectEffect();
  std::vector<PoolSystem*> pools;
  // Every kind gets its own pool, so a drop of the wrong kind is seen as well as a missing one.
  for (const char* kind : {"CoinPickUp", "HealthPickUp", "InvinciblePickUp", "ShootPickUp"})
    pools.push_back(MakePool(std::string(kind) + "ItemPool", std::string("Prefabs/") + kind, 1));
  ItemDropper* dropper = MakeDropper([&](ItemDropper& d) {
    // Lets the first stage always pass, leaving the result to the table and the draws.
    d.chanceToDrop = 100;
    c.configure(d);
  });
  // Comes after MakeDropper, because activation takes a number for the decision. Seeding earlier
  // would give DropItem a shifted sequence.
  SeedWhere([&] {
    // A case without draws accepts the first seed, as an empty table takes no numbers.
    for (int draw : c.draws)
      if (engine::Random::Range(0, 101) != draw) return false;
    return true;
  });
  dropper->DropItem();
  for (PoolSystem* pool : pools) {
    // When nothing should drop, the null name makes this false for each pool, so all of them must
    // stay unused.
    const bool expected = c.dropped && pool->gameObject().tag() == std::string(c.dropped) + "ItemPool";
    EXPECT_EQ(ActiveCopies(pool), expected ? 1 : 0) << pool->gameObject().tag();
  }
}

// Leaves health as the only entry, so a single draw decides between a health pick-up and nothing.
void HealthAt(ItemDropper& d, int percentage) {
  d.coin = d.invinciblePickUp = d.shootPickUp = false;
  d.healthPercentage = percentage;
}

// Each entry visited gets a draw of its own. Where every entry fails, the table is health 20 and
// shooting 1, and the draws 21 and 2 each miss by one. With the defaults, coins at 100 accept even
// a draw of 100, so the entries behind them are never reached.
INSTANTIATE_TEST_SUITE_P(
    Draws, DropChoice,
    ::testing::Values(
        ChoiceCase{"0 percent, draw 0", [](ItemDropper& d) { HealthAt(d, 0); }, {0}, "HealthPickUp"},
        ChoiceCase{"0 percent, draw 1", [](ItemDropper& d) { HealthAt(d, 0); }, {1}, nullptr},
        ChoiceCase{"37 percent, draw 37", [](ItemDropper& d) { HealthAt(d, 37); }, {37}, "HealthPickUp"},
        ChoiceCase{"37 percent, draw 38", [](ItemDropper& d) { HealthAt(d, 37); }, {38}, nullptr},
        ChoiceCase{"100 percent, draw 100", [](ItemDropper& d) { HealthAt(d, 100); }, {100}, "HealthPickUp"},
        ChoiceCase{"coins first at 100 percent", [](ItemDropper&) {}, {100}, "CoinPickUp"},
        ChoiceCase{"the first entry fails, the second takes it",
                   [](ItemDropper& d) {
                     // Gives the order health 50, shooting 40, invincibility 5. The draw 51 misses
                     // health, 40 just meets shooting, and invincibility is not drawn for.
                     d.coin = false;
                     d.healthPercentage = 50;
                     d.shootPercentage = 40;
                   },
                   {51, 40}, "ShootPickUp"},
        ChoiceCase{"every entry fails",
                   [](ItemDropper& d) { d.coin = d.invinciblePickUp = false; },
                   {21, 2}, nullptr},
        ChoiceCase{"an empty table",
                   [](ItemDropper& d) { d.coin = d.health = d.invinciblePickUp = d.shootPickUp = false; },
                   {}, nullptr}));

TEST_F(ItemDropperTest, APoolIsFoundByTagPlacedAtTheDropperAndRemembered) {
  MakeCollectEffect();
  PoolSystem* pool = MakePool("HealthPickUpItemPool", "Prefabs/HealthPickUp", 2);
  ItemDropper* dropper = MakeDropper(AlwaysHealth, {4, 2});
  dropper->DropItem();
  ASSERT_EQ(ActiveCopies(pool), 1);
  engine::GameObject* root = pool->pooledObjects.front().get();
  ASSERT_TRUE(root->activeSelf());
  EXPECT_EQ(root->transform().position(), (engine::Vec3{4, 2, 0}));
  // activeInHierarchy needs the root and the child both switched on, so a drop that activated only
  // the root would fail here.
  EXPECT_TRUE(root->children().front()->activeInHierarchy()) << "and its collectable";

  // With the tag gone, a new search would find no pool and report an error, so a second active
  // copy proves the reference was kept.
  pool->gameObject().SetTag("Untagged");
  dropper->DropItem();
  EXPECT_EQ(ActiveCopies(pool), 2) << "the remembered pool, not a new look-up";
  EXPECT_TRUE(errors.empty());

  // Both copies are in use now, so the pool has nothing to give and the drop ends without an
  // error.
  dropper->DropItem();
  EXPECT_EQ(ActiveCopies(pool), 2) << "no free pick-up: nothing";
  EXPECT_TRUE(errors.empty());
}

TEST_F(ItemDropperTest, WithoutAPoolNothingIsDroppedAndOnlyAMissingObjectIsReported) {
  ItemDropper* dropper = MakeDropper(AlwaysHealth);
  // The error message names the dropper by its tag, not the pool it looked for.
  dropper->gameObject().SetTag("AlienFly");
  dropper->DropItem();
  dropper->DropItem();
  // A failed search is not remembered: each drop searches again and reports again.
  ASSERT_EQ(errors.size(), 2u) << "on every drop";
  EXPECT_EQ(errors[0], "Could not find itempool for AlienFly!");

  // The search by tag now succeeds, but the object found has no PoolSystem, so no third error is
  // added.
  engine.world().CreateObject("Not a pool")->SetTag("HealthPickUpItemPool");
  dropper->DropItem();
  EXPECT_EQ(errors.size(), 2u) << "an object without a pool drops nothing, silently";
}

// The pools of a level go with it; a dropper of the next level must not reach for them.
TEST_F(ItemDropperTest, APoolOfALevelThatIsGoneIsLookedUpAgain) {
  MakeCollectEffect();
  PoolSystem* firstLevel = MakePool("HealthPickUpItemPool", "Prefabs/HealthPickUp", 2);
  // Makes the first level's pool known through a successful drop, which is what the second level
  // must not fall back on.
  MakeDropper(AlwaysHealth)->DropItem();
  ASSERT_EQ(ActiveCopies(firstLevel), 1);
  // This takes the pool, its copies and the dropper away, so firstLevel must not be used from here
  // on.
  engine.world().DestroySceneObjects();
  engine.StepFrames(1);

  // The effect went with the first level as well; without a new one the released item would report
  // an error and fail the last check.
  MakeCollectEffect();
  PoolSystem* secondLevel = MakePool("HealthPickUpItemPool", "Prefabs/HealthPickUp", 2);
  // This is a new dropper, so the test also covers anything remembered beyond a single dropper's
  // life.
  MakeDropper(AlwaysHealth)->DropItem();
  EXPECT_EQ(ActiveCopies(secondLevel), 1);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
