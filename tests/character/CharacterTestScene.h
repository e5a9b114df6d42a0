#pragma once
// A fresh engine per test with physics, animation and scripted input, and a data
// folder of its own so the savegame starts at level 0.

#include <filesystem>
#include <string>

#include "TestFolder.h"
#include "engine/animation/AnimationModule.h"
#include "engine/app/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/character/CharacterRegistry.h"
#include "game/persistence/SavegameHandler.h"

class CharacterTestScene {
 public:
  explicit CharacterTestScene(float frameSeconds = 1.0f / 30)
      : engine_({.fixedFrameSeconds = frameSeconds,
                 .dataFolder = FreshDataFolder(),
                 .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
                 .logToFile = false}) {
    engine_.AddModule<engine::InputModule>(engine::InputSettings{.keyboard = false, .gamepad = false, .touch = false});
    engine_.AddModule<engine::PhysicsModule>();
    engine_.AddModule<engine::AnimationModule>();
    engine::Time::SetTimeScale(1);
    static const bool registered = [] {
      TavrelGames::Aerowisp::Character::RegisterCharacterTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)registered;
    // The default savegame does not start every upgrade at 0.
    TavrelGames::Aerowisp::Data::SavegameHandler::SetHealthLevel(0);
    TavrelGames::Aerowisp::Data::SavegameHandler::SetInvincibilityLevel(0);
    TavrelGames::Aerowisp::Data::SavegameHandler::SetOerheatLevel(0);
  }

  engine::World& world() { return engine_.world(); }
  engine::ScriptedSource& input() { return *engine_.FindModule<engine::InputModule>()->scriptedSource(); }
  void Step(int frames = 1) { engine_.StepFrames(frames); }
  // Frames for a number of seconds at the fixed frame step.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / engine_.config().fixedFrameSeconds + 0.5f)); }
  float frameSeconds() const { return engine_.config().fixedFrameSeconds; }

  // A static trigger area with a tag, at a position.
  engine::GameObject* TaggedArea(const std::string& tag, engine::Vec2 at, engine::Vec2 size = {1, 1}) {
    auto* object = world().CreateObject(tag);
    object->SetTag(tag);
    object->transform().SetPosition(at);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return object;
  }

 private:
  static std::filesystem::path FreshDataFolder() {
    auto folder = aw_test::ProcessTempFolder("aerowisp-character-tests");
    std::filesystem::remove_all(folder);
    return folder;
  }

  engine::Engine engine_;
};
