#pragma once
// The whole game headless on a data folder of its own, started in a named scene,
// with helpers to find what the scenes built and to step until something holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "SceneSearch.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/api/BaseApiCaller.h"

namespace aw_startup_test {

inline std::filesystem::path FreshDataFolder(const std::string& name = "aw-startup") {
  auto folder = aw_test::ProcessTempFolder(name);
  std::filesystem::remove_all(folder);
  return folder;
}

inline std::filesystem::path SavegameFile(const std::filesystem::path& data) { return data / "aer" / "savegame.xxx"; }

class StartUpGame {
 public:
  // `data` is kept across games, so that a second start sees what the first one saved.
  // `resources` in place of the game's own folder, for a test's own scene list.
  StartUpGame(const std::filesystem::path& data, const std::string& apiBase,
              const std::filesystem::path& resources = AW_ASSET_DIR, aw_test::ScreenSize screen = {}) {
    TavrelGames::API::BaseApiCaller::SetBaseUrl(apiBase);
    engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.seed = 5, .dataFolder = data, .resourceFolder = resources, .logToFile = false});
    aw_test::InstallHeadlessGame(*engine, screen);
  }
  ~StartUpGame() { TavrelGames::API::BaseApiCaller::SetBaseUrl(""); }

  void Start(const std::string& scene) { aerowisp::StartScene(*engine, scene); }
  std::string Scene() const { return engine->scenes().currentScene().name; }
  void StepSeconds(float seconds) { engine->StepFrames(static_cast<uint64_t>(seconds * 30)); }
  bool StepUntilScene(const std::string& scene, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return aw_test::StepUntil(*engine, [&] { return Scene() == scene; }, limit);
  }
  template <class Condition>
  bool StepUntil(Condition condition) {
    return aw_test::StepUntil(*engine, condition);
  }

  engine::GameObject* Find(const std::string& name) const {
    for (engine::GameObject* root : engine->world().RootObjects())
      if (engine::GameObject* found = aw_test::FindInHierarchy(*root, name)) return found;
    return nullptr;
  }
  // A component of the first object with that name.
  template <class T>
  T* Get(const std::string& objectName) const {
    engine::GameObject* object = Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* Only() const {
    auto found = engine->world().FindComponentsOfType<T>(true);
    return found.size() == 1 ? found.front() : nullptr;
  }

  std::unique_ptr<engine::Engine> engine;
};

}  // namespace aw_startup_test
