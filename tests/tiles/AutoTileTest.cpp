// Tiles that pick their piece from their neighbours: the rule order, edges, outer and
// inner corners, a change next door, and rule files that are wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/scene/SceneData.h"
#include "engine/tiles/AutoTile.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileRegistry.h"

namespace {

// The tile types go into the global registry before the engine exists, because PaintStep's scene
// names its components by type string and they must be known by the time it is instantiated.
engine::EngineConfig Config() {
  engine::RegisterTileTypes(engine::TypeRegistry::Global());
  return {.dataFolder = aw_test::ProcessTempFolder("aerowisp-autotile-tests"),
          .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
          .loadProjectSettings = false,
          .logToFile = false};
}

// A step of ground: the upper row starts one cell in, which makes an inner corner below it.
engine::TileLayer* PaintStep(engine::Engine& engine) {
  // Rows are written top first and bottomLeftCell is 0, 0, so " ##" is y = 2 and its blank leaves
  // cell 0, 2 empty. The other eight cells are all filled.
  auto data = engine::SceneData::Parse(R"({"objects": [{"id": 1, "name": "Ground", "components": [
      {"type": "Engine.Tiles.TileLayer"},
      {"type": "Engine.Tiles.TilePainter", "fields": {"bottomLeftCell": [0, 0],
        "rows": [" ##", "###", "###"], "legend": [{"symbol": "#", "tile": "Tiles/Terrain"}]}}]}]})",
                                       "level.json");
  // The layer belongs to an object in the engine's world, so the pointer is good only while that
  // engine lives.
  return engine::Instantiate(engine.world(), *data)[0]->GetComponent<engine::TileLayer>();
}

}  // namespace

TEST(AutoTile, EachCellGetsThePieceOfTheFirstRuleItsNeighboursMatch) {
  engine::Engine engine(Config());
  engine::TileLayer* layer = PaintStep(engine);
  // Cell 1, 1 shows the inner corner: 1, 2 above and 0, 1 to the left are filled, but 0, 2 on the
  // diagonal is empty. Cell 2, 1 has all three filled and gets the body, although its right side
  // is open.
  const struct {
    engine::CellPos cell;
    const char* piece;
  } cases[] = {
      {{1, 2, 0}, "t#top_left"},        // open above and to the left
      {{2, 2, 0}, "t#top_right"},       // open above and to the right
      {{0, 1, 0}, "t#top_left"},        // the lower step's corner
      {{1, 1, 0}, "t#inner_top_left"},  // closed above and left, open between them
      {{0, 0, 0}, "t#left"},
      {{2, 1, 0}, "t#body"},  // no rule matches: the tile's own sprite
      {{1, 0, 0}, "t#body"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << ", " << c.cell.y);
    EXPECT_EQ(layer->SpritePathAt(c.cell), c.piece);
    EXPECT_TRUE(layer->BlocksAt(c.cell));
  }
  // This compares tile pointers, not sprites, so cells painted from the same asset must still hold
  // separate tiles.
  EXPECT_NE(layer->GetTile({1, 0, 0}), layer->GetTile({2, 0, 0})) << "every cell keeps its own piece";
}

TEST(AutoTile, NeighboursPickAgainWhenACellNextToThemChanges) {
  engine::Engine engine(Config());
  engine::TileLayer* layer = PaintStep(engine);
  // Taken before the edit, so that the later query covers just what the edit changed.
  const uint64_t before = layer->revision();
  // A null tile empties the cell. Now 1, 1 is open above but still closed by 0, 1 on its left, so
  // it turns from inner corner to top.
  layer->SetTile({1, 2, 0}, nullptr);
  EXPECT_EQ(layer->SpritePathAt({1, 1, 0}), "t#top") << "the inner corner lost the cell above it";
  EXPECT_EQ(layer->SpritePathAt({2, 2, 0}), "t#top") << "no longer closed on its left";
  // SetTile was called on 1, 2 alone, so finding 1, 1 here shows that a neighbour's new choice
  // counts as a change too.
  const auto changed = layer->ChangedCellsSince(before);
  EXPECT_NE(std::find(changed.begin(), changed.end(), engine::CellPos{1, 1, 0}), changed.end())
      << "a new piece is drawn again";

  // Filling the cell again must bring back the first pieces, both for the neighbour and for the
  // new tile itself.
  layer->SetTile({1, 2, 0}, engine::Assets::Load<engine::TileType>("Tiles/Terrain"));
  EXPECT_EQ(layer->SpritePathAt({1, 1, 0}), "t#inner_top_left");
  EXPECT_EQ(layer->SpritePathAt({1, 2, 0}), "t#top_left");
}

TEST(AutoTile, BadRulesAreRejectedWithTheRule) {
  // Each bad rule is paired with a piece of the message it must cause: no "when", two rows, a
  // short last row, a stray character, an empty sprite.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"sprite": "t#a"})", "a rule is"},
      {R"({"when": ["???", "?x?"], "sprite": "t#a"})", "three rows"},
      {R"({"when": ["???", "?x?", "??"], "sprite": "t#a"})", "three characters"},
      {R"({"when": ["?*?", "?x?", "???"], "sprite": "t#a"})", "only #, . and ?"},
      {R"({"when": ["???", "?x?", "???"], "sprite": ""})", "empty"},
  };
  for (auto [rule, problem] : cases) {
    SCOPED_TRACE(rule);
    // A good rule stands first, so the bad one is the second and the message must say "rule 2",
    // counting from one.
    const auto rules = nlohmann::json::array({nlohmann::json::parse(R"({"when": ["???", "?x?", "???"], "sprite": "t#ok"})"),
                                              nlohmann::json::parse(rule)});
    try {
      engine::AutoTileRules::Parse(rules);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("rule 2"), std::string::npos) << what;
      EXPECT_NE(what.find(problem), std::string::npos) << what;
    }
  }
}
