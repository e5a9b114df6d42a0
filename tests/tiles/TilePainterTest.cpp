#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneData.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileTypes.h"

namespace {

engine::EngineConfig Config() {
  engine::RegisterTileTypes(engine::TypeRegistry::Global());
  return {.dataFolder = aw_test::ProcessTempFolder("aerowisp-tile-tests"),
          .loadProjectSettings = false,
          .logToFile = false};
}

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
  EXPECT_EQ(layer->tileCount(), 6u);
  EXPECT_EQ(layer->SpritePathAt({10, 6, 0}), "tiles#rock") << "the first row is the top one";
  EXPECT_FALSE(layer->HasTile({11, 6, 0})) << "a space is an empty cell";
  EXPECT_EQ(layer->SpritePathAt({13, 6, 0}), "tiles#mist");
  EXPECT_FALSE(layer->BlocksAt({13, 6, 0}));
  for (int x = 10; x < 14; ++x) EXPECT_TRUE(layer->BlocksAt({x, 5, 0}));
}

TEST(TilePainter, ABadLegendIsRejectedWithTheField) {
  engine::Engine engine(Config());
  for (const char* legend : {R"([{"symbol": "##", "sprite": "a"}])", R"([{"symbol": "#", "colour": 1}])", R"("#")"}) {
    SCOPED_TRACE(legend);
    auto data = engine::SceneData::Parse(Scene(legend), "level.json");
    try {
      engine::Instantiate(engine.world(), *data);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("field \"legend\""), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(engine.world().ObjectCount(), 0u);
}
