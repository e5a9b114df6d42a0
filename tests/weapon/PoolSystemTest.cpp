/*
 * Checks how a pool makes, hands out, reuses and limits its copies, what it reports for bad data,
 * and which tag belongs to which projectile type. GetObjectFromPool hands out an inactive copy and
 * leaves it inactive; the borrower takes it by activating it and gives it back by deactivating it.
 * The active flag is thus what marks a copy as in use, and Borrow plays the borrower for the
 * tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "game/weapon/PoolSystem.h"
#include "game/weapon/PoolType.h"
#include "game/weapon/WeaponRegistry.h"

using TavrelGames::Utilities::PoolSystem;

namespace {

// The resource folder points at the tests' own resources, so that paths such as Prefabs/Shot
// resolve there.
class PoolTest : public ::testing::Test {
 protected:
  PoolTest()
      : engine_({.dataFolder = aw_test::ProcessTempFolder("aerowisp-weapon-tests"),
                 .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
                 .loadProjectSettings = false,
                 .logToFile = false}) {}

  // A pool configured before it is created, as scene data would do.
  PoolSystem* MakePool(const std::function<void(PoolSystem&)>& configure) {
    // Detached until configured: Adopt is the moment the pool reads its fields and makes its
    // advance copies.
    auto* object = engine_.world().CreateDetached("Pool");
    auto* pool = object->AddComponent<PoolSystem>();
    configure(*pool);
    engine_.world().Adopt(object);
    return pool;
  }

  // Takes copies and activates them, as users do, until the pool gives none or `limit` is reached.
  static int Borrow(PoolSystem& pool, int limit) {
    int taken = 0;
    while (taken < limit) {
      engine::GameObject* copy = pool.GetObjectFromPool();
      if (!copy) break;
      EXPECT_FALSE(copy->activeSelf()) << "handed out inactive";
      // Without this the pool would offer the same copy again and the loop would count one object
      // up to the limit.
      copy->SetActive(true);
      ++taken;
    }
    return taken;
  }

  engine::Engine engine_;
};

}  // namespace

TEST_F(PoolTest, SingleTemplateGrowthRules) {
  struct Case {
    const char* what;
    bool willGrow, limit;
    // maximum matters only when limit is set, requests is the most Borrow tries to take, and
    // expectMade counts the whole list, advance copies included.
    int maximum, requests, expectGiven, expectMade;
  };
  // With 20 made in advance, 25 requests add 5 when growth is open. A maximum of 30 stops 40
  // requests after 10 more. A maximum of 5 lies below the 20 already made: none are removed and
  // none added.
  const Case cases[] = {
      {"defaults grow by one per request", true, false, 100, 25, 25, 25},
      {"no growth stops at the pool amount", false, false, 100, 25, 20, 20},
      {"a limit caps growth", true, true, 30, 40, 30, 30},
      {"a limit below the amount still keeps the amount", true, true, 5, 25, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoolSystem* pool = MakePool([&](PoolSystem& p) {
      p.pooledObject = engine::TemplateRef::Load("Prefabs/Shot");
      p.willGrow = c.willGrow;
      p.limitPoolSize = c.limit;
      p.maximumPoolAmountAllowed = c.maximum;
    });
    // 20 is the default poolAmount, as the cases leave that field alone.
    EXPECT_EQ(pool->pooledObjects.size(), 20u) << "made in advance";
    EXPECT_EQ(Borrow(*pool, c.requests), c.expectGiven);
    EXPECT_EQ(static_cast<int>(pool->pooledObjects.size()), c.expectMade);
  }
}

TEST_F(PoolTest, ACopyThatDeactivatesItselfIsHandedOutAgain) {
  PoolSystem* pool = MakePool([](PoolSystem& p) {
    p.pooledObject = engine::TemplateRef::Load("Prefabs/Shot");
    p.willGrow = false;
  });
  ASSERT_EQ(Borrow(*pool, 100), 20);
  EXPECT_EQ(pool->GetObjectFromPool(), nullptr);
  // Copy 7 is an arbitrary pick from the middle; being inactive is enough for the pool to find it,
  // with no call to hand it back.
  engine::GameObject* returned = pool->pooledObjects[7].get();
  returned->SetActive(false);
  EXPECT_EQ(pool->GetObjectFromPool(), returned);
  EXPECT_EQ(pool->GetObjectFromPool(), returned) << "the same copy until it is activated";
}

// Entry 0 stays in the list as an empty reference and is not replaced. No frame passes between
// Destroy and the request, so the skip has to work at once. When the surviving copy is active too,
// the pool of two has nothing left.
TEST_F(PoolTest, ADestroyedCopyIsSkippedButStillCountsTowardsTheLimit) {
  PoolSystem* pool = MakePool([](PoolSystem& p) {
    p.pooledObject = engine::TemplateRef::Load("Prefabs/Shot");
    p.poolAmount = 2;
    p.willGrow = false;
  });
  engine::Destroy(pool->pooledObjects[0].get());
  engine::GameObject* copy = pool->GetObjectFromPool();
  EXPECT_EQ(copy, pool->pooledObjects[1].get());
  copy->SetActive(true);
  EXPECT_EQ(pool->GetObjectFromPool(), nullptr);
}

// This mode makes one copy per template at the start, not poolAmount copies. It then grows on
// demand although willGrow is false: 40 requests add 37 to the first 3.
TEST_F(PoolTest, MultiTemplatePoolStartsWithOneCopyEachAndGrowsFromRandomTemplates) {
  PoolSystem* pool = MakePool([](PoolSystem& p) {
    p.multiObjectPool = true;
    p.willGrow = false;  // not consulted in this mode
    for (const char* name : {"Prefabs/A", "Prefabs/B", "Prefabs/C"})
      p.objectsPrefabToPool.push_back(engine::TemplateRef::Load(name));
  });
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  std::set<std::string> names;
  for (const auto& copy : pool->pooledObjects) names.insert(copy->name());
  EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Borrow(*pool, 40), 40);
  EXPECT_EQ(pool->pooledObjects.size(), 40u);
  names.clear();
  for (const auto& copy : pool->pooledObjects) names.insert(copy->name());
  EXPECT_EQ(names.size(), 3u) << "grown copies come from all templates";

  // With no templates there is nothing to choose from, and the request must give null.
  PoolSystem* empty = MakePool([](PoolSystem& p) { p.multiObjectPool = true; });
  EXPECT_EQ(empty->GetObjectFromPool(), nullptr);
}

TEST_F(PoolTest, BadPoolDataIsADataErrorNamingTheTemplate) {
  // The prefabs' component names can be resolved only once these types are registered; otherwise
  // loading would not get as far as the errors tested here.
  TavrelGames::Aerowisp::Weapon::RegisterWeaponTypes(engine::TypeRegistry::Global());
  const std::pair<const char*, std::vector<const char*>> cases[] = {
      {"Prefabs/HugePool", {"HugePool.json", "\"poolAmount\"", "2000000000 is outside 0 to 10000"}},
      {"Prefabs/SelfPool", {"SelfPool.json", "nest too deep"}},
  };
  for (const auto& [path, mentions] : cases) {
    SCOPED_TRACE(path);
    try {
      engine::TemplateRef::Load(path).Instantiate(engine_.world());
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      for (const char* piece : mentions) EXPECT_NE(std::string(e.what()).find(piece), std::string::npos) << e.what();
    }
    // A frame is stepped first so that any destruction waiting for the end of a frame is done. The
    // failed Instantiate must then have left no objects behind.
    engine_.StepFrames(1);
    EXPECT_EQ(engine_.world().ObjectCount(), 0u);
  }
}

// Scenes and spawners meet through these strings, so they must match exactly. The tag cannot be
// built from the type's name: PurpleToxicShot uses DarkToxicShotPool.
TEST(PoolType, TagsOfTheProjectilePools) {
  using TavrelGames::Aerowisp::Weapon::PoolType;
  using TavrelGames::Aerowisp::Weapon::PoolTypeMethods;
  EXPECT_EQ(PoolTypeMethods::GetPoolTag(PoolType::Bomb), "BombPool");
  EXPECT_EQ(PoolTypeMethods::GetPoolTag(PoolType::ElectroBall), "ElectroBallPool");
  EXPECT_EQ(PoolTypeMethods::GetPoolTag(PoolType::PlayerBullet), "PlayerBulletPool");
  EXPECT_EQ(PoolTypeMethods::GetPoolTag(PoolType::PurpleToxicShot), "DarkToxicShotPool");
  // The cast gives a value that is none of the four types above; the lookup must still return
  // instead of throwing.
  EXPECT_EQ(PoolTypeMethods::GetPoolTag(static_cast<PoolType>(4)), "");
}
