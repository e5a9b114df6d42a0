#pragma once
// The game as the program sets it up (real settings, types and modules, headless)
// with the pieces the item tests place: pools of the real pick-up templates, the
// collect effect and a stand-in player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/character/PlayerHealth.h"
#include "game/character/WeaponFire.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/weapon/PoolSystem.h"

namespace aw_test {

class ItemScene : public ::testing::Test {
 protected:
  ItemScene()
      : engine({.seed = 7,
                .dataFolder = ProcessTempFolder("aerowisp-item-tests"),
                .resourceFolder = AW_ASSET_DIR,
                .logToFile = false}) {
    aw_test::InstallHeadlessGame(engine);
    engine::Time::SetTimeScale(1);
    TavrelGames::Aerowisp::Data::SavegameHandler::SetHealthLevel(0);
    TavrelGames::Aerowisp::Data::GameHandler::Instance()->ResetScore();
    TavrelGames::Aerowisp::Data::GameHandler::ResetCoins();
    *TavrelGames::Aerowisp::Data::GameHandler::selectedLevel = 1;
    *TavrelGames::Aerowisp::Data::GameHandler::selectedLevelDifficulty = 1;
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~ItemScene() override { engine::Log::SetListener({}); }

  static int Layer(const char* name) { return engine::ProjectSettings::Current().LayerIndex(name).value(); }

  // The shared collect effect every pick-up looks up when it is created.
  engine::ParticleBurst* MakeCollectEffect() {
    engine::GameObject* object = engine.world().CreateObject("Collect Effect");
    object->SetTag("HealthParticle");
    return object->AddComponent<engine::ParticleBurst>();
  }

  // A pool of a template from the assets, tagged `tag`, that does not grow.
  TavrelGames::Utilities::PoolSystem* MakePool(const std::string& tag, const std::string& templatePath, int amount) {
    auto* object = engine.world().CreateDetached(tag + " pool");
    object->SetTag(tag);
    auto* pool = object->AddComponent<TavrelGames::Utilities::PoolSystem>();
    pool->pooledObject = engine::TemplateRef::Load(templatePath);
    pool->poolAmount = amount;
    pool->willGrow = false;
    engine.world().Adopt(object);
    return pool;
  }

  // A kinematic body tagged "Player" with one box per entry of `boxOffsets`, out of
  // everybody's way until moved.
  engine::GameObject* MakePlayer(const std::vector<engine::Vec2>& boxOffsets = {{0, 0}}) {
    engine::GameObject* player = engine.world().CreateObject("Player");
    player->SetTag("Player");
    player->SetLayer(Layer("Player"));
    player->transform().SetPosition(engine::Vec2{-50, -50});
    player->AddComponent<engine::Rigidbody>()->SetBodyType(engine::BodyType::Kinematic);
    for (engine::Vec2 offset : boxOffsets) {
      auto* box = player->AddComponent<engine::BoxCollider>();
      box->SetSize({0.5f, 0.5f});
      box->SetOffset(offset);
    }
    return player;
  }

  // Steps whole frames until `seconds` of game time have passed.
  void StepSeconds(float seconds) { engine.StepFrames(static_cast<int>(seconds * 30 + 0.5f)); }

  // The first seed after which `draws` (calls of engine::Random) return true; the
  // generator is left seeded with it.
  template <class Draws>
  static uint64_t SeedWhere(Draws draws) {
    for (uint64_t seed = 1;; ++seed) {
      engine::Random::Seed(seed);
      if (draws()) {
        engine::Random::Seed(seed);
        return seed;
      }
    }
  }

  std::vector<std::string> errors;
  engine::Engine engine;
};

}  // namespace aw_test
