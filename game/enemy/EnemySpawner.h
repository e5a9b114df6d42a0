#pragma once
// A spawn point: activates inactive enemy copies from its pools at its position,
// at its start, on a timer, on score thresholds and when the player touches it.
// Non-forced spawns respect a per-spawner maximum and a level-wide one.

#include <cstdint>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/data/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PerWorld.h"
#include "engine/scene/TypeRegistry.h"
#include "game/weapon/PoolSystem.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class EnemySpawner : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.EnemySpawner";
  static void Reflect(engine::TypeBuilder& t);

  // The level-wide limit. The game keeps 40; the level benchmark raises it to load the level.
  static inline engine::PerWorld<int> MaximumAmountOfEnemiesAtOnce{40};

  std::vector<engine::Ref<Utilities::PoolSystem>> poolSystems;
  bool spawnAtStart = false;
  bool spawnRepeatedly = true;
  float timeToSpawnObject = 4;      // seconds, the timer's period
  bool spawnOnPoints = false;
  int pointsIntervall = 5000;       // points
  bool spawnOnCollisionOrTrigger = false;
  int maximumEnemySpwansAtOnce = 2;
  bool shouldIncreaseLevelAtSpawn = false;
  int increaseLevelAmount = 0;
  static inline engine::PerWorld<std::vector<engine::Ref<engine::GameObject>>> spawnedEnemies;  // counted, all spawners
  int enemiesSpawnedAtThisSpawner = 0;
  static inline engine::PerWorld<int> TotalEnemiesSpawned{0};
  bool playSoundOnSpawn = true;     // spawns on points need it and a spawnClip
  engine::AssetRef<engine::AudioClip> spawnClip;  // the spawn sound; unset counts as no sound source
  float spawnPitchVariation = 0.06f;               // each spawn sound ± this share of its pitch
  int oldResult = 0;
  int newResult = 0;

  bool SpawnCharacter(int levelIncrease, bool forceSpawn);
  bool SpawnCharacterWithDefaultLevelIncreaseSettings(bool forceSpawn) {
    return SpawnCharacter(increaseLevelAmount, forceSpawn);
  }
  void EnemyDied(engine::GameObject* g);
  void SpawnCharacterRepeatedlyWithLevelIncrease() { SpawnCharacter(increaseLevelAmount, false); }
  void SpawnCharacterRepeatedly() { SpawnCharacter(0, false); }
  void DoOnPointsReached(int64_t amount);

  void OnCollisionBegin(const engine::Collision& collision) override { OnTouched(collision); }
  void OnTriggerBegin(const engine::Collision& collision) override { OnTouched(collision); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnTouched(const engine::Collision& collision);
  bool listening_ = false;
  engine::SoundSource spawnSound_;
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy
