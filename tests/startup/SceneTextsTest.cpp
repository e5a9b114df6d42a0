// Every localised text of the start, tutorial and menu scenes has its key in both
// language files, and the tutorial holds what it teaches with.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "StartUpGame.h"
#include "game/enemy/BaseEnemy.h"
#include "game/items/DropableItem.h"
#include "game/localization/LocalizedTMProText.h"

using aw_startup_test::FreshDataFolder;
using aw_startup_test::StartUpGame;
using TavrelGames::Localization::LocalizedTMProText;

namespace {

// Compares the text keys that scenes use with the keys that the language files hold. LanguageKeys
// parses one JSON table into a set, and the first test looks up the key of each text component it
// finds in both sets, one loaded scene after another. A missing or malformed table makes the parse
// throw, so it fails the test instead of passing as an empty set. The second test starts the
// tutorial and counts its creatures and pick-ups.
std::set<std::string> LanguageKeys(const std::string& language) {
  std::ifstream in(std::string(AW_ASSET_DIR) + "/languages/" + language + ".json");
  const nlohmann::json table = nlohmann::json::parse(in);
  std::set<std::string> keys;
  for (const auto& item : table.at("items")) keys.insert(item.at("key").get<std::string>());
  return keys;
}

TEST(SceneTexts, EveryKeyOfTheStartTutorialAndMenuScenesIsInBothLanguages) {
  const auto english = LanguageKeys("english");
  const auto german = LanguageKeys("german");
  StartUpGame game(FreshDataFolder("aw-scene-texts"), "http://127.0.0.1:9/v2");
  for (const char* scene : {"Start", "Tutorial", "MainMenu"}) {
    game.engine->scenes().LoadSceneNow(scene);
    const auto texts = game.engine->world().FindComponentsOfType<LocalizedTMProText>(true);
    // Without a lower bound, a scene in which the search found no texts would pass with nothing
    // checked.
    EXPECT_GT(texts.size(), 3u) << scene;
    for (const LocalizedTMProText* text : texts) {
      EXPECT_TRUE(english.contains(text->key)) << scene << ": " << text->key;
      EXPECT_TRUE(german.contains(text->key)) << scene << ": " << text->key;
    }
  }
}

TEST(SceneTexts, TheTutorialHasOneCreatureOfEachOfTwoKindsAndAPickUp) {
  StartUpGame game(FreshDataFolder("aw-tutorial-content"), "http://127.0.0.1:9/v2");
  game.Start("Tutorial");
  game.engine->StepFrames(2);
  const auto enemies = game.engine->world().FindComponentsOfType<TavrelGames::Aerowisp::Character::Enemy::BaseEnemy>();
  // This has to be an ASSERT, since the next line indexes both entries.
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_NE(enemies[0]->gameObject().name(), enemies[1]->gameObject().name());
  EXPECT_EQ(game.engine->world().FindComponentsOfType<TavrelGames::Aerowisp::Items::DropableItem>().size(), 1u);
}

}  // namespace
