#pragma once
// The game headless in the main menu on a fresh data folder, with every level
// 1..8 in the scene list. The resource folder is the game's own, linked entry by
// entry, with that scene list and, where the game has no scene "2" yet, a copy of
// level 1 under that name, so that a bought level can be played.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/startup/StartUpGame.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/menu/LevelButton.h"

namespace aw_menu_test {

inline std::filesystem::path MenuAssets() {
  namespace fs = std::filesystem;
  const fs::path source = AW_ASSET_DIR;
  const fs::path folder = aw_test::ProcessTempFolder("aw-menu-assets");
  fs::remove_all(folder);
  fs::create_directories(folder / "Scenes");
  for (const auto& entry : fs::directory_iterator(source)) {
    const std::string name = entry.path().filename().string();
    if (name != "Scenes" && name != "ProjectSettings.json") fs::create_directory_symlink(entry.path(), folder / name);
  }
  for (const auto& entry : fs::directory_iterator(source / "Scenes"))
    fs::create_symlink(entry.path(), folder / "Scenes" / entry.path().filename());
  if (!fs::exists(folder / "Scenes" / "2.json")) fs::copy_file(source / "Scenes" / "1.json", folder / "Scenes" / "2.json");
  nlohmann::json settings = nlohmann::json::parse(std::ifstream(source / "ProjectSettings.json"));
  auto& scenes = settings["scenes"];
  for (int level = 1; level <= 8; ++level)
    if (std::find(scenes.begin(), scenes.end(), std::to_string(level)) == scenes.end())
      scenes.push_back(std::to_string(level));
  std::ofstream(folder / "ProjectSettings.json") << settings.dump(1);
  return folder;
}

class MenuGame : public aw_startup_test::StartUpGame {
 public:
  explicit MenuGame(const std::string& apiBase = "http://127.0.0.1:9/v2", const std::string& folder = "aw-menu",
                    aw_test::ScreenSize screen = {})
      : StartUpGame(aw_startup_test::FreshDataFolder(folder), apiBase, MenuAssets(), screen) {}

  TavrelGames::Aerowisp::UI::LevelButton* Level(int level) const {
    return Get<TavrelGames::Aerowisp::UI::LevelButton>("Level " + std::to_string(level));
  }
  std::string Text(const engine::Ref<engine::UiText>& text) const { return text ? text->text : "<none>"; }
  // Clicks the first active button of that name.
  void Click(const std::string& name) {
    engine::GameObject* object = FindActive(name);
    ASSERT_NE(object, nullptr) << "no active " << name;
    object->GetComponent<engine::UiButton>()->Click();
  }
  engine::GameObject* FindActive(const std::string& name) const {
    for (engine::GameObject* root : engine->world().RootObjects())
      if (engine::GameObject* found = aw_test::FindInHierarchy(*root, name, /*activeOnly=*/true)) return found;
    return nullptr;
  }
  bool Shows(const std::string& name) const { return FindActive(name) != nullptr; }
};

}  // namespace aw_menu_test
