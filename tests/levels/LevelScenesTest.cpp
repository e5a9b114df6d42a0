// The campaign's scenes as the game loads them: every listed scene loads cleanly,
// every map is some level's, and the bot scores in every level it plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "Sanitized.h"
#include "tests/api/LocalApiServer.h"
#include "LevelFiles.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/tiled/TiledMap.h"
#include "game/api/BaseApiCaller.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bot/BotRun.h"
#include "game/enemy/EnemyHealth.h"
#include "game/items/DropableItem.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/NormalMode.h"

using TavrelGames::Aerowisp::Bot::BotRun;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::GameMode::NormalMode;
using TavrelGames::Aerowisp::UI::LevelMode;

namespace {

using aw_test::kSanitized;

// Five simulated minutes; a shorter stretch under the address sanitizer, which is slow.
constexpr uint64_t kBotFrames = kSanitized ? 30 * 40 : 30 * 300;

// The folder is emptied before the engine is built on it, so saved data from an earlier run cannot
// change the result. Callers that build one engine per scene or level put its name into the folder
// name to keep them apart. The fixed default seed starts each run from the same random state.
engine::EngineConfig Config(const std::string& name, uint64_t seed = 1) {
  const auto folder = aw_test::ProcessTempFolder(name);
  std::filesystem::remove_all(folder);
  return {.seed = seed, .dataFolder = folder, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}

// The mode each level's button plays it in.
const std::map<std::string, LevelMode> kLevelModes = {
    {"1", LevelMode::Arena},  {"2", LevelMode::Arena},  {"3", LevelMode::Intervall}, {"4", LevelMode::Normal},
    {"5", LevelMode::Escape}, {"6", LevelMode::Intervall}, {"7", LevelMode::Normal}, {"8", LevelMode::Escape}};

// Collects every log line above plain information for as long as it lives. The listener captures
// this, so the destructor has to unhook it before lines_ is gone, and the object must stay where
// it was built.
class LogLines {
 public:
  LogLines() {
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) lines_.emplace_back(line);
    });
  }
  ~LogLines() { engine::Log::SetListener({}); }
  // Hands over the lines gathered so far and leaves the list empty, so the next call returns only
  // what was logged in between.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

// With the web API reachable: the start scene and the menu ask for an identity at once,
// and without a server that failure is logged as it should be.
TEST(LevelScenes, EveryListedSceneLoadsWithoutAnErrorOrWarning) {
  testing_api::LocalApiServer server;
  TavrelGames::API::BaseApiCaller::SetBaseUrl(server.BaseUrl());
  engine::Engine engine(Config("aerowisp-levels-load"));
  aw_test::InstallHeadlessGame(engine);
  // Declared after the engine, so it is destroyed first: neither the installation above nor the
  // engine's teardown adds lines, only the scenes do.
  LogLines log;
  const auto scenes = engine::ProjectSettings::Current().scenes();
  // An empty list would let the loop below pass without having checked a scene.
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    EXPECT_NO_THROW(aerowisp::StartScene(engine, scene)) << scene;
    // A few frames run the scene's first updates, so what goes wrong just after loading is counted
    // against this scene too.
    engine.StepFrames(3);
    for (const std::string& line : log.Take()) ADD_FAILURE() << "scene " << scene << ": " << line;
  }
  // The base URL is static and outlives this test; clearing it keeps later tests in the process
  // from calling this test's local server.
  TavrelGames::API::BaseApiCaller::SetBaseUrl("");
}

TEST(LevelScenes, EveryLevelOfTheModeTableIsListedAndEveryMapAndTileSetIsUsed) {
  const auto scenes = aw_test::ListedScenes();
  for (const auto& [level, mode] : kLevelModes)
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), level), scenes.end()) << "level " << level << " is not listed";
  std::set<std::string> maps, tileSets;
  for (const std::string& scene : scenes)
    if (auto map = aw_test::MapOf(scene)) {
      maps.insert(*map);
      const nlohmann::json file = nlohmann::json::parse(aw_test::ReadText(aw_test::kAssets / (*map + ".tmj")));
      // A map names its tile set by a relative file path. Only the stem is kept and put behind
      // "Maps/", the form PackagedFiles returns, so "ground.tsj" becomes "Maps/ground" and the two
      // lists can be compared.
      for (const auto& set : file["tilesets"])
        tileSets.insert("Maps/" + std::filesystem::path(set["source"].get<std::string>()).stem().string());
    }
  for (const std::string& map : aw_test::PackagedFiles("Maps", ".tmj"))
    EXPECT_TRUE(maps.count(map)) << map << " is the map of no listed scene";
  for (const std::string& set : aw_test::PackagedFiles("Maps", ".tsj"))
    EXPECT_TRUE(tileSets.count(set)) << set << " is the tile set of no map";
}

// The player the campaign expects at level n: each of health, shield and damage at
// 2n - 1, overheat at n (the skills start at 1), and the level's difficulty n.
void MatchPlayerToLevel(int n) {
  SavegameHandler::SetHealthLevel(2 * n - 1);
  SavegameHandler::SetInvincibilityLevel(2 * n - 1);
  SavegameHandler::SetDamageLevel(2 * n - 1);
  SavegameHandler::SetOerheatLevel(n);
  *GameHandler::selectedLevelDifficulty = n;
}

// Unlike the tests that play, this one adds no BotRun. The expected names come from the map file
// itself and are then looked up among the running world's root objects, so a pick-up that timed
// out or was never built is noticed.
TEST(LevelScenes, PickUpsPlacedInAMapWaitForThePlayer) {
  int checked = 0;
  for (const std::string& scene : aw_test::ListedScenes()) {
    const auto map = aw_test::MapOf(scene);
    if (!map) continue;
    engine::Engine engine(Config("aerowisp-levels-pick-ups-" + scene));
    aw_test::InstallHeadlessGame(engine);
    std::vector<std::string> placed;
    for (const auto& layer : engine::TiledMap::LoadResource(*map).layers)
      if (layer.name == "Pick-ups")
        for (const auto& object : layer.objects) placed.push_back(object.name);
    if (placed.empty()) continue;
    aerowisp::StartScene(engine, scene);
    // 360 frames at 30 per second, so twelve simulated seconds.
    engine.StepFrames(30 * 12);  // longer than a dropped pick-up stays
    for (const std::string& name : placed) {
      const auto roots = engine.world().RootObjects();
      auto found = std::find_if(roots.begin(), roots.end(), [&](engine::GameObject* o) { return o->name() == name; });
      ASSERT_NE(found, roots.end()) << scene << ": " << name;
      EXPECT_TRUE((*found)->activeSelf()) << "level " << scene << ": " << name << " is gone before the player came";
      ++checked;
    }
  }
  // Maps without pick-ups are skipped above, so this fails if no map had one and nothing was
  // checked.
  EXPECT_GT(checked, 0);
}

// Everything the player meets sorts below the player; the first minute of level 1
// brings creatures, their shots and pick-ups.
TEST(LevelScenes, ThePlayerDrawsAboveCreaturesTheirShotsAndPickUps) {
  // Looks at the active renderers once per simulated second and sorts each into the player or one
  // of three other kinds by its root object. A pair compares the sorting layer first and the order
  // in the layer second, so (2, 9) still draws below (3, 0).
  engine::Engine engine(Config("aerowisp-levels-draw-order"));
  aw_test::InstallHeadlessGame(engine);
  engine.AddModule<BotRun>();
  GameHandler::SetLevelMode(kLevelModes.at("1"));
  MatchPlayerToLevel(1);
  aerowisp::StartScene(engine, "1");
  using Key = std::pair<int, int>;
  const std::set<std::string> shotTags = {"ToxicShot", "ElectroBall", "Bomb", "Laser"};
  std::map<std::string, int> seen;
  for (int second = 0; second < 60; ++second) {
    engine.StepFrames(30);
    std::vector<Key> player;
    std::vector<std::pair<Key, std::string>> others;
    for (const engine::Renderer* r : engine::Renderer::Active()) {
      if (!r->isActiveAndEnabled()) continue;
      const Key key{r->SortingLayerIndex(), r->orderInLayer};
      // Sprites often sit on child objects, so the climb to the root decides whom a renderer
      // belongs to.
      const engine::GameObject* root = &r->gameObject();
      while (root->parent()) root = root->parent();
      if (root->tag() == "Player") {
        if (dynamic_cast<const engine::SpriteRenderer*>(r)) player.push_back(key);  // not its death debris
      }
      else if (root->GetComponent<TavrelGames::Aerowisp::Character::Enemy::EnemyHealth>())
        others.emplace_back(key, "creature");
      else if (shotTags.contains(r->gameObject().tag()) || shotTags.contains(root->tag()))
        others.emplace_back(key, "shot");
      else if (root->GetComponentInChildren<TavrelGames::Aerowisp::Items::DropableItem>(true))
        others.emplace_back(key, "pick-up");
    }
    if (player.empty()) continue;  // between a death and the restart
    // Comparing with the player's lowest sprite is enough: what lies strictly below it lies below
    // all the others.
    const Key lowestPlayer = *std::min_element(player.begin(), player.end());
    for (const auto& [key, kind] : others) {
      ++seen[kind];
      EXPECT_LT(key, lowestPlayer) << kind << " at second " << second;
    }
  }
  // Without this the test could pass because a kind never appeared; a kind that was not met reads
  // as 0 here and fails.
  for (const char* kind : {"creature", "shot", "pick-up"}) EXPECT_GT(seen[kind], 0) << kind;
  // The level mode is static, so it is put back for the tests that run after this one.
  GameHandler::SetLevelMode(LevelMode::Arena);
}

// Where each creature kind of the campaign must fall to the bot: the level whose run
// kills it most often.
const std::map<std::string, std::string> kKilledInLevel = {
    {"AlienCreatureAI", "2"}, {"AlienCreature2", "7"}, {"AlienCharacter4", "4"}, {"LaserFlea", "5"},
    {"AlienFly", "6"},        {"PlayerFollowFly", "6"}, {"StupidFly", "5"},      {"BossJumper", "4"},
    {"BossCrawler", "7"}};

// A kind judged on fewer three-second spans than this could be judged on one bad moment.
constexpr int64_t kSpansToJudge = 10;

TEST(LevelScenes, EveryCreatureKindOfTheCampaignHasALevelWhereItMustFall) {
  std::map<std::string, std::set<std::string>> levelsOfKind;  // by the creature pools of each level
  for (const auto& [level, mode] : kLevelModes) {
    const nlohmann::json scene = aw_test::SceneFile(level);
    for (const auto& object : scene["objects"]) {
      const std::string name = object.value("name", "");
      if (!name.ends_with(" Pool")) continue;
      const std::string kind = name.substr(0, name.size() - 5);
      const std::string creature = aw_test::ReadText(aw_test::kAssets / "Prefabs" / (kind + ".json"));
      if (creature.find("EnemyHealth") != std::string::npos) levelsOfKind[kind].insert(level);
    }
  }
  EXPECT_GE(levelsOfKind.size(), 9u) << "every ground kind, every flier and both bosses";
  for (const auto& [kind, levels] : levelsOfKind) {
    const auto where = kKilledInLevel.find(kind);
    ASSERT_NE(where, kKilledInLevel.end()) << kind << " has no level where it must fall";
    EXPECT_TRUE(levels.contains(where->second)) << kind << " does not live in level " << where->second;
  }
}

class BotPlaysLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(BotPlaysLevel, AndScores) {
  const std::string level = GetParam();
  const LevelMode mode = kLevelModes.at(level);
  engine::Engine engine(Config("aerowisp-levels-bot-" + level));
  aw_test::InstallHeadlessGame(engine);
  auto& bot = engine.AddModule<BotRun>();
  GameHandler::SetLevelMode(mode);
  MatchPlayerToLevel(std::stoi(level));
  aerowisp::StartScene(engine, level);
  // A death reloads the level and its rounds, so the furthest round is watched throughout.
  int furthestRound = 0;
  for (uint64_t frame = 0; frame < kBotFrames; frame += 30) {
    engine.StepFrames(30);
    for (NormalMode* rounds : engine.world().FindComponentsOfType<NormalMode>())
      furthestRound = std::max(furthestRound, rounds->currentRound);
  }
  const auto summary = bot.Summary();
  std::printf("level %s: %s, furthest round %d\n", level.c_str(), summary.ToLine().c_str(), furthestRound);
  EXPECT_GT(summary.kills, 0) << summary.ToLine();
  EXPECT_GT(summary.score, 0) << summary.ToLine();
  if (mode == LevelMode::Normal && !kSanitized) {
    EXPECT_GE(furthestRound, 2) << "the first boss fell and the second round began";
  }
  // Creatures move: none stands against a wall or marches on the spot most of the time
  // its own behaviour means to move it, and the kinds this level is to kill fall.
  std::printf("level %s: %s\n", level.c_str(), summary.CreaturesLine().c_str());
  for (const auto& [kind, counts] : summary.creatures) {
    if (counts.movableWindows >= kSpansToJudge) {
      EXPECT_LT(counts.InPlaceShare(), 0.5) << kind << " stands in place: " << summary.CreaturesLine();
    }
    if (!kSanitized && kKilledInLevel.contains(kind) && kKilledInLevel.at(kind) == level) {
      EXPECT_GT(counts.kills, 0) << kind << " never falls: " << summary.CreaturesLine();
    }
  }
}

// Each name must be a key of kLevelModes, since at() throws otherwise, and a number, since
// std::stoi turns it into the difficulty.
INSTANTIATE_TEST_SUITE_P(Campaign, BotPlaysLevel, ::testing::Values("1", "2", "3", "4", "5", "6", "7", "8"));
