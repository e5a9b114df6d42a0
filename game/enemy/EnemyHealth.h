#pragma once
// The enemies' hit points: the maximum follows the enemy's level and the level's
// difficulty, the damage taken is scaled once per copy by the player's weapon
// level, and every third death (by default) raises the enemy's level.

#include <vector>

#include "game/world/SparkleAnimationHandler.h"
#include "engine/scene/TypeRegistry.h"
#include "game/character/Health.h"
#include "game/character/TransformBar.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class EnemyHealth : public Character::Health {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.EnemyHealth";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr int maxLevel = 50;

  int baseHealth = 3;
  int healthPerLevel = 1;
  int healthPerDifficulty = 1;
  int deathsToLevelUp = 3;          // 0 never raises the level
  int currentHealthLevel = 1;       // the enemy's level, kept across pool reuse
  int currentDifficulty = 1;        // of the selected level, copied when created
  engine::Ref<TransformBar> transformHealthBar;
  int playersDamageLevel = 1;       // weapon upgrade level, copied when created
  engine::Ref<VFX::SparkleAnimationHandler> sparkleAnimationHandler;  // the shared hit effect, found when created
  static constexpr const char* sparkleAnimationHandlerTag = "SparkleAnimation";
  std::vector<VFX::SparkleAnimationType> animationsToUse;  // colours of the hit effect
  bool useRandomAnimationColor = false;                    // all four colours, ignoring animationsToUse
  bool blinkOnDeath = true;
  float invincibilityMaxTime = 1;   // seconds
  float tmp = 0;                    // seconds into the current invincibility
  // Copies of one kind get their own draw order and shade so that overlapping ones stay apart.
  static constexpr int kCrowdOrders = 8;

  int GetCurrentHEalthLevel() const { return currentHealthLevel; }
  void IncreaseLevel(int amount);
  int CaluclateMaxHealth(int difficulty, int level) const;

  int CalculateMaximumHealth() override;
  float CalculateInvincibilityTime() override { return invincibilityMaxTime; }
  engine::Routine InvinicibleTime(float time) override;
  void InfilictDamage(int amount, bool cameraShake) override;
  void AddHealth(int amount) override;

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void LevelUp();
  void TakeCrowdSlot();
  void UpdateHealthBar();
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy
