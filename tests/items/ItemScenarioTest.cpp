// The road of a drop with the real templates: a creature with a drop table that
// must drop is killed, its death animation leaves a pick-up where it died, the
// player touches it and the player's own components apply it.

#include <functional>
#include <string>

#include "ItemTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemy/EnemyHealth.h"
#include "game/items/Coin.h"
#include "game/items/DropableItem.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Character::Controls::WeaponFire;
using TavrelGames::Aerowisp::Character::Enemy::EnemyHealth;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Items::Coin;
using TavrelGames::Aerowisp::Items::DropableItem;
using TavrelGames::Utilities::PoolSystem;

namespace {

const char* const kKinds[] = {"CoinPickUp", "HealthPickUp", "InvinciblePickUp", "ShootPickUp"};

struct DropCase {
  const char* kind;
  const char* dropperFields;  // the creature template's ItemDropper, overridden as a level would
  // Before the touch (hurt the player, say) and the check of what the pick-up did.
  std::function<void(engine::Engine&, engine::GameObject& player)> prepare;
  std::function<void(engine::GameObject& player, const DropableItem& item)> check;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.kind; }

// A floor, the collect effect and a pool of every pick-up kind, as in a level.
class LevelWithPickUps : public aw_test::ItemScene {
 protected:
  LevelWithPickUps() {
    auto* floor = engine.world().CreateObject("Floor");
    floor->SetTag("Ground");
    floor->SetLayer(Layer("Ground"));
    floor->transform().SetPosition(engine::Vec2{0, -0.5f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1});
    MakeCollectEffect();
    for (const char* kind : kKinds)
      pools[kind] = MakePool(std::string(kind) + "ItemPool", std::string("Prefabs/") + kind, 2);
  }

  std::map<std::string, PoolSystem*> pools;
};

class CreatureDrop : public LevelWithPickUps, public ::testing::WithParamInterface<DropCase> {
 protected:
  PoolSystem* CreaturePool(const std::string& dropperFields) {
    const std::string json = R"({"objects": [{"id": 1, "template": "Prefabs/AlienCreatureAI", "overrides": [
        {"component": "TavrelGames.Aerowisp.Items.ItemDropper", "fields": )" + dropperFields + "}]}]}";
    auto* object = engine.world().CreateDetached("Creatures");
    auto* pool = object->AddComponent<PoolSystem>();
    pool->pooledObject = engine::TemplateRef(engine::SceneData::Parse(json, "creature with a drop table"), "creature");
    pool->poolAmount = 1;
    pool->willGrow = false;
    engine.world().Adopt(object);
    return pool;
  }
};

TEST_P(CreatureDrop, LeavesAPickUpWhereItDiedThatThePlayerCollects) {
  const DropCase& c = GetParam();
  engine::GameObject* player = engine::TemplateRef::Load("Prefabs/Player").Instantiate(engine.world(), {-20, 1, 0});
  ASSERT_NE(player, nullptr);
  engine::GameObject* creature = CreaturePool(c.dropperFields)->GetObjectFromPool();
  ASSERT_NE(creature, nullptr);
  creature->transform().SetPosition(engine::Vec2{3, 0});
  creature->SetActive(true);
  engine.StepFrames(10);

  creature->GetComponent<EnemyHealth>()->InfilictDamage(1000, false);
  const int coinsForTheKill = GameHandler::GetCollectedCoins();
  for (int frame = 0; frame < 60 && creature->activeSelf(); ++frame) engine.StepFrames(1);
  ASSERT_FALSE(creature->activeSelf()) << "the death animation ends with Disable";

  engine::GameObject* root = nullptr;
  for (const auto& [kind, pool] : pools)
    for (const auto& copy : pool->pooledObjects)
      if (copy->activeSelf()) {
        EXPECT_EQ(kind, c.kind) << "one pick-up, of the kind the table makes certain";
        root = copy.get();
      }
  ASSERT_NE(root, nullptr) << "a pick-up was dropped";
  EXPECT_EQ(root->transform().position(), creature->transform().position()) << "where the creature died";
  auto* item = root->children().front()->GetComponent<DropableItem>();
  ASSERT_TRUE(item && item->gameObject().activeInHierarchy());
  EXPECT_EQ(item->gameObject().tag(), c.kind);

  if (c.prepare) c.prepare(engine, *player);
  const int coinsBefore = GameHandler::GetCollectedCoins();
  EXPECT_EQ(coinsBefore, coinsForTheKill);
  player->transform().SetPosition(item->transform().position());
  engine.StepFrames(3);
  EXPECT_TRUE(item->collected) << "the player's collider touched the trigger";
  c.check(*player, *item);
  engine.StepFrames(30);
  EXPECT_FALSE(root->activeSelf()) << "back in its pool after the collect animation";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CreatureDrop,
    ::testing::Values(
        DropCase{"CoinPickUp", R"({"chanceToDrop": 100})", nullptr,
                 [](engine::GameObject&, const DropableItem& item) {
                   const int worth = item.GetComponent<Coin>()->value;
                   EXPECT_GT(worth, 0);
                   EXPECT_EQ(GameHandler::GetCollectedCoins(), 1 + worth) << "the kill's coin and the pick-up's";
                 }},
        DropCase{"HealthPickUp", R"({"chanceToDrop": 100, "coin": false, "healthPercentage": 100})",
                 [](engine::Engine& engine, engine::GameObject& player) {
                   player.GetComponent<PlayerHealth>()->InfilictDamage(20, false);
                   engine.StepFrames(60);  // the blink takes the body out of contacts
                 },
                 [](engine::GameObject& player, const DropableItem&) {
                   auto* health = player.GetComponent<PlayerHealth>();
                   ASSERT_GT(health->HealAmount(), 0);
                   EXPECT_EQ(health->currentHealth, health->maximumHealth - 20 + health->HealAmount());
                 }},
        DropCase{"InvinciblePickUp",
                 R"({"chanceToDrop": 100, "coin": false, "health": false, "invinciblePercentage": 100})", nullptr,
                 [](engine::GameObject& player, const DropableItem&) {
                   EXPECT_TRUE(player.GetComponent<PlayerHealth>()->invincible);
                 }},
        DropCase{"ShootPickUp",
                 R"({"chanceToDrop": 100, "coin": false, "health": false, "invinciblePickUp": false,
                     "shootPercentage": 100})",
                 nullptr,
                 [](engine::GameObject& player, const DropableItem&) {
                   EXPECT_TRUE(player.GetComponent<WeaponFire>()->unlimitedShootingPossible);
                 }}));

// The player's box and its ground check both overlap a pick-up right under it.
TEST_F(LevelWithPickUps, AHealthPickUpTouchedByTwoOfThePlayersCollidersHealsOnce) {
  engine::GameObject* player = engine::TemplateRef::Load("Prefabs/Player").Instantiate(engine.world(), {-20, 1, 0});
  auto* health = player->GetComponent<PlayerHealth>();
  health->InfilictDamage(20, false);
  engine.StepFrames(60);  // the blink takes the body out of contacts
  const int hurt = health->currentHealth;

  engine::GameObject* root = pools["HealthPickUp"]->GetObjectFromPool();
  root->transform().SetPosition(engine::Vec2{0, 0.5f});
  root->SetActive(true);
  engine::GameObject* collectable = root->children().front();
  collectable->SetActive(true);
  player->transform().SetPosition(collectable->transform().position().xy() + engine::Vec2{0, 0.7f});
  engine.StepFrames(3);

  ASSERT_TRUE(collectable->GetComponent<DropableItem>()->collected);
  EXPECT_EQ(health->currentHealth, hurt + health->HealAmount());
}


// The player's ground check is an untagged child collider below its box: a pick-up it
// meets is not collected, so it must not be applied either, however often the check
// passes over it. The box touching it collects and applies it, once.
struct SensorCase {
  const char* kind;
  // How many times the pick-up's effect shows on the player (health: heals counted).
  std::function<int(engine::GameObject& player, int hurtHealth)> applied;
};

void PrintTo(const SensorCase& c, std::ostream* os) { *os << c.kind; }

class GroundCheckOverPickUp : public LevelWithPickUps, public ::testing::WithParamInterface<SensorCase> {};

TEST_P(GroundCheckOverPickUp, AppliesNothingUntilThePlayersBoxCollectsIt) {
  const SensorCase& c = GetParam();
  engine::GameObject* player = engine::TemplateRef::Load("Prefabs/Player").Instantiate(engine.world(), {-20, 1, 0});
  auto* health = player->GetComponent<PlayerHealth>();
  health->InfilictDamage(20, false);
  engine.StepFrames(60);  // the blink takes the body out of contacts
  const int hurt = health->currentHealth;

  engine::GameObject* root = pools[c.kind]->GetObjectFromPool();
  root->transform().SetPosition(engine::Vec2{0, 0.5f});
  root->SetActive(true);
  engine::GameObject* collectable = root->children().front();
  collectable->SetActive(true);
  auto* item = collectable->GetComponent<DropableItem>();
  item->shouldDisapperAfterTime = false;
  const engine::Vec2 at = collectable->transform().position().xy();

  // Only the ground check (0.7 below the centre, 0.15 high) reaches the pick-up's
  // circle of 0.4; the box (0.65 below) stays clear of it.
  for (int pass = 0; pass < 6; ++pass) {
    player->transform().SetPosition(at + engine::Vec2{0, 1.1f});
    engine.StepFrames(2);
    player->transform().SetPosition(at + engine::Vec2{0, 3});
    engine.StepFrames(2);
  }
  EXPECT_FALSE(item->collected);
  EXPECT_EQ(c.applied(*player, hurt), 0) << "nothing applied through the ground check";

  player->transform().SetPosition(at);
  engine.StepFrames(3);
  EXPECT_TRUE(item->collected);
  EXPECT_EQ(c.applied(*player, hurt), 1) << "applied once when collected";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GroundCheckOverPickUp,
    ::testing::Values(SensorCase{"HealthPickUp",
                                 [](engine::GameObject& player, int hurt) {
                                   auto* health = player.GetComponent<PlayerHealth>();
                                   return (health->currentHealth - hurt) / health->HealAmount();
                                 }},
                      SensorCase{"InvinciblePickUp",
                                 [](engine::GameObject& player, int) {
                                   return player.GetComponent<PlayerHealth>()->invincible ? 1 : 0;
                                 }},
                      SensorCase{"ShootPickUp", [](engine::GameObject& player, int) {
                                   return player.GetComponent<WeaponFire>()->unlimitedShootingPossible ? 1 : 0;
                                 }}));

}  // namespace
