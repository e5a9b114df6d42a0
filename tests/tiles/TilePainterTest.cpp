/*
 * Checks how a scene's character rows and legend turn into the cells of a tile layer, and how tile
 * assets load by path. Most tests paste a legend into one small scene, parse it, instantiate it
 * into an engine's world and ask the resulting layer about single cells. Faulty legends and tile
 * files must end in a DataError whose text points to the cause. The tile types have to be
 * registered before a scene is instantiated, which the engine's configuration helper takes care
 * of.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/scene/SceneData.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileRegistry.h"
#include "engine/tiles/TileType.h"

namespace {

engine::EngineConfig Config() {
  engine::RegisterTileTypes(engine::TypeRegistry::Global());
  return {.dataFolder = aw_test::ProcessTempFolder("aerowisp-tile-tests"),
          .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
          .loadProjectSettings = false,
          .logToFile = false};
}

// The legend is pasted in as raw JSON, so a caller can pass something that is not a list at all.
// The rows cover x 10 to 13, with "#  ~" at y = 6 and "####" at y = 5.
std::string Scene(const std::string& legend) {
  return R"({"objects": [{"id": 1, "name": "Ground", "components": [
      {"type": "Engine.Tiles.TileLayer"},
      {"type": "Engine.Tiles.TilePainter", "fields": {"bottomLeftCell": [10, 5],
        "rows": ["#  ~", "####"], "legend": )" +
         legend + "}}]}]}";
}

}  // namespace

TEST(TilePainter, CharacterRowsBecomeCellsTopRowFirst) {
  engine::Engine engine(Config());
  auto data = engine::SceneData::Parse(
      Scene(R"([{"symbol": "#", "sprite": "tiles#rock"}, {"symbol": "~", "sprite": "tiles#mist", "blocks": false}])"),
      "level.json");
  auto* layer = engine::Instantiate(engine.world(), *data)[0]->GetComponent<engine::TileLayer>();
  // Two tiles from the upper row and four from the lower; the two blanks add none.
  EXPECT_EQ(layer->tileCount(), 6u);
  EXPECT_EQ(layer->SpritePathAt({10, 6, 0}), "tiles#rock") << "the first row is the top one";
  EXPECT_FALSE(layer->HasTile({11, 6, 0})) << "a space is an empty cell";
  EXPECT_EQ(layer->SpritePathAt({13, 6, 0}), "tiles#mist");
  EXPECT_FALSE(layer->BlocksAt({13, 6, 0}));
  // The rock entry leaves out "blocks", so these cells show that a tile blocks unless told
  // otherwise.
  for (int x = 10; x < 14; ++x) EXPECT_TRUE(layer->BlocksAt({x, 5, 0}));
}

TEST(TilePainter, ABadLegendIsRejectedWithTheField) {
  engine::Engine engine(Config());
  // In order: a symbol of two characters, an entry with neither sprite nor tile, a legend that is
  // not a list, and an entry with both sprite and tile.
  for (const char* legend : {R"([{"symbol": "##", "sprite": "a"}])", R"([{"symbol": "#", "colour": 1}])", R"("#")",
                             R"([{"symbol": "#", "sprite": "a", "tile": "Tiles/Mist"}])"}) {
    SCOPED_TRACE(legend);
    // Parsing stays outside the try block: each legend is valid JSON, and the error is expected
    // only when the painter's fields are read during instantiation.
    auto data = engine::SceneData::Parse(Scene(legend), "level.json");
    try {
      engine::Instantiate(engine.world(), *data);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("field \"legend\""), std::string::npos) << e.what();
    }
  }
  // After four failed attempts the world must be empty, so a failed instantiation leaves no
  // half-built object behind.
  EXPECT_EQ(engine.world().ObjectCount(), 0u);
}

TEST(TilePainter, ALegendEntryMayNameATileAssetThatItsCellsShare) {
  engine::Engine engine(Config());
  // The rows also contain a "~" that this legend does not list, and the scene is still expected to
  // load.
  auto data = engine::SceneData::Parse(Scene(R"([{"symbol": "#", "tile": "Tiles/Mist"}])"), "level.json");
  auto* layer = engine::Instantiate(engine.world(), *data)[0]->GetComponent<engine::TileLayer>();
  EXPECT_EQ(layer->SpritePathAt({10, 6, 0}), "tiles#mist");
  EXPECT_FALSE(layer->BlocksAt({10, 6, 0}));
  EXPECT_EQ(layer->GetTile({10, 5, 0}), layer->GetTile({11, 5, 0})) << "one shared tile until a kind clones itself";
}

TEST(TileAssets, BadFilesNameTheFileAndTheProblem) {
  engine::Engine engine(Config());
  // Each path is paired with text its error must contain; the last has no file, the others fail on
  // their content.
  const std::pair<const char*, const char*> cases[] = {{"Tiles/UnknownKind", "unknown tile kind \"Lava\""},
                                                       {"Tiles/NoSprite", "sprite"},
                                                       {"Tiles/Broken", "parse error"},
                                                       {"Tiles/Missing", "no tile \"Tiles/Missing\""}};
  for (auto [path, problem] : cases) {
    try {
      engine::Assets::Load<engine::TileType>(path);
      ADD_FAILURE() << path << " accepted";
    } catch (const engine::DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(problem), std::string::npos) << what;
    }
  }
}
