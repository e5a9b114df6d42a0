/*
 * Turns an enemy's level into the damage its touch does and the reward its death pays. Creation
 * hooks the reward onto the health component's death event and saves the template's points; each
 * activation then recomputes points and contact damage from the level and death count that
 * component holds. Contact passes the damage to the player's health, and Disable tells the spawner
 * before the object goes inactive.
 */
#include "game/enemy/BaseEnemy.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "game/core/Util.h"
#include "game/enemy/EnemySpawner.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void BaseEnemy::Reflect(engine::TypeBuilder& t) {
  t.Field("baseDamageToPlayer", &BaseEnemy::baseDamageToPlayer)
      .Field("damagePerLevel", &BaseEnemy::damagePerLevel)
      .Field("damagePerDifficulty", &BaseEnemy::damagePerDifficulty)
      .Field("maxDamageToPlayer", &BaseEnemy::maxDamageToPlayer)
      .Field("points", &BaseEnemy::points)
      .Field("coinReward", &BaseEnemy::coinReward)
      .Field("pointIndicator", &BaseEnemy::pointIndicator)
      .Field("enemyHealth", &BaseEnemy::enemyHealth)
      .Field("itemDropper", &BaseEnemy::itemDropper)
      .Operation("Disable", &BaseEnemy::Disable)
      .Operation("DropItemIfItemDropper", &BaseEnemy::DropItemIfItemDropper);
}

void BaseEnemy::OnCreate() {
  if (!enemyHealth) enemyHealth = GetComponent<EnemyHealth>();
  if (enemyHealth) enemyHealth->DoOnDeath.Add(this, [this] { CreditKill(); });
  if (!itemDropper) itemDropper = GetComponent<Items::ItemDropper>();
  // OnActivate overwrites points, so the base is kept apart; scaling points from its own last
  // value would compound with each reuse.
  _basepoints = points;
  levelDifficultyDamageMultiplier = *Data::GameHandler::selectedLevelDifficulty;
}

void BaseEnemy::OnActivate() {
  if (!enemyHealth) return;
  const int level = enemyHealth->currentHealthLevel;
  const int deaths = enemyHealth->deathCounter;
  // The inner division is between integers, the outer one in double and then truncated. With base
  // 10, level 3 and 20 deaths, (3 + 20 + 2) / 25 gives 1, so a kill is worth 11.
  points = _basepoints + static_cast<int>((level + deaths + _basepoints / 5) / 25.0);
  damageToPlayerOnContact = std::min(maxDamageToPlayer, CalculateDamageToPlayerOnContact(level, levelDifficultyDamageMultiplier));
}

int BaseEnemy::CalculateDamageToPlayerOnContact(int level, int difficulty) const {
  return Utilities::Util::CalculateDamageDealtToPlayer(baseDamageToPlayer, level, damagePerLevel, difficulty,
                                                      damagePerDifficulty);
}

void BaseEnemy::IncreaseLevel(int amount) {
  // The lookup is repeated so that the call also works before OnCreate has filled the reference.
  // Points and contact damage follow the new level only at the next activation.
  if (!enemyHealth) enemyHealth = GetComponent<EnemyHealth>();
  if (enemyHealth) enemyHealth->IncreaseLevel(amount);
}

void BaseEnemy::Disable() {
  if (enemySpawnerSpawnedFrom) enemySpawnerSpawnedFrom->EnemyDied(&gameObject());
  gameObject().SetActive(false);
}

void BaseEnemy::DropItemIfItemDropper() {
  if (itemDropper) itemDropper->DropItem();
}

void BaseEnemy::OnCollisionBegin(const engine::Collision& collision) {
  if (!collision.CompareTag("Player")) return;
  if (!playerHealth) playerHealth = collision.GetComponent<PlayerHealth>();
  if (playerHealth) playerHealth->InfilictDamage(damageToPlayerOnContact, false);
}

void BaseEnemy::CreditKill() {
  const int multiplier = PlayerHealth::GetPointsMultiplier();
  // Widened before the multiplication, so the product is formed in 64 bits; the score receives it
  // whole, the indicator as a 32-bit value.
  const int64_t worth = static_cast<int64_t>(points) * multiplier;
  Data::GameHandler::AddScore(worth);
  if (pointIndicator)
    pointIndicator->ShowPoints(static_cast<int32_t>(worth), transform().position(), transform().localScale().x);
  Data::GameHandler::AddCoin(coinReward);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy
