/*
 * Gives each test its own engine and world, set up in memory without project files, with helpers
 * that build objects detached, configure them and only then adopt them into the world. That order
 * lets components see their final settings when they start. The pointers handed out belong to the
 * world, so they hold only while the fixture and the object live.
 */
#pragma once
// A small engine with physics, the game's tags and layers, and the enemy types.

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/World.h"
#include "game/character/CharacterRegistry.h"
#include "game/character/PlayerHealth.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/session/GameHandler.h"
#include "game/weapon/PoolSystem.h"
#include "game/weapon/WeaponRegistry.h"

namespace aw_test {

class EnemyScene : public ::testing::Test {
 protected:
  EnemyScene()
      : engine({.dataFolder = aw_test::ProcessTempFolder("aerowisp-enemy-tests"),
                .loadProjectSettings = false,
                .logToFile = false}) {
    // Position in the layer list is the number SetLayer takes, so reordering it would break tests
    // that pass 1 or 4. The ignored pairs let enemies walk through each other and keep range areas
    // from reacting to the floor, enemies and bullets.
    engine::ProjectSettings::SetCurrent(engine::ProjectSettings::Parse(
        R"({"tags": ["Player", "Bullet", "TurnAround", "PlayerBulletPool", "EnemyPool", "SparkleAnimation"],
            "layers": ["Default", "Player", "Enemy", "PlayerBullet", "Ground", "Range"],
            "ignoredCollisions": [["PlayerBullet", "PlayerBullet"], ["PlayerBullet", "Range"], ["Enemy", "Enemy"],
                                  ["Range", "Ground"], ["Range", "Enemy"], ["Range", "Range"]]})",
        "test"));
    auto& registry = engine::TypeRegistry::Global();
    engine::RegisterPhysicsTypes(registry);
    TavrelGames::Aerowisp::Weapon::RegisterWeaponTypes(registry);
    TavrelGames::Aerowisp::Character::RegisterCharacterTypes(registry);
    TavrelGames::Aerowisp::Character::Enemy::RegisterEnemyTypes(registry);
    engine.AddModule<engine::PhysicsModule>();
    // Score and difficulty are held by GameHandler and not by the engine, so they are set here
    // rather than taken over from an earlier test.
    TavrelGames::Aerowisp::Data::GameHandler::Instance()->ResetScore();
    *TavrelGames::Aerowisp::Data::GameHandler::selectedLevelDifficulty = 1;
  }

  // A pool of copies of an inline template, tagged `tag`.
  TavrelGames::Utilities::PoolSystem* MakePool(const char* json, const char* tag, int amount) {
    auto* object = engine.world().CreateDetached(tag);
    object->SetTag(tag);
    auto* pool = object->AddComponent<TavrelGames::Utilities::PoolSystem>();
    pool->pooledObject = engine::TemplateRef(engine::SceneData::Parse(json, tag), tag);
    pool->poolAmount = amount;
    // Without growth the amount is a hard limit, which tests rely on when they expect a certain
    // copy back. Adopting the object fills the pool, so its copies can be used as soon as this
    // returns.
    pool->willGrow = false;
    engine.world().Adopt(object);
    return pool;
  }

  template <class T>
  T* MakeWith(const char* name, const std::function<void(T&)>& configure, engine::Vec2 at = {}) {
    auto* object = engine.world().CreateDetached(name);
    object->transform().SetPosition(at);
    T* component = object->AddComponent<T>();
    configure(*component);
    engine.world().Adopt(object);
    return component;
  }

  engine::Engine engine;
};

}  // namespace aw_test
