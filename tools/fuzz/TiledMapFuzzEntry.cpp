// Fuzz entry for level maps: any input read as a Tiled map, and the map turned into
// scene objects, must give a result or a clean DataError, never a crash or another
// exception.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"
#include "engine/tiled/TiledMap.h"
#include "engine/tiled/TiledScene.h"

namespace {

// The tile set every map may name; its own text is fuzzed through the maps that use it.
constexpr const char* kTileSet = R"({"type": "tileset", "tilecount": 4, "tilewidth": 32, "tileheight": 32,
  "tiles": [{"id": 0, "properties": [{"name": "sprite", "type": "string", "value": "Sprites/World#tile_ground"}]},
            {"id": 1, "properties": [{"name": "tile", "type": "string", "value": "Tiles/Crate"}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool resources = [] {
    engine::Platform::SetResourceFolder(AW_ASSET_DIR);  // templates named by map objects
    return true;
  }();
  (void)resources;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::TiledMap map = engine::TiledMap::Parse(text, "fuzz.tmj", [](const std::string& file) -> std::string {
      if (file == "World.tsj") return kTileSet;
      throw engine::DataError("no tile set \"" + file + "\"");
    });
    nlohmann::json scene = nlohmann::json::parse(
        R"({"objects": [{"id": 1, "position": {"mapPosition": "Player Start"}, "components": [{"type": "X",
             "fields": {"list": {"mapLayer": "Spawns"}, "size": {"mapSize": true}}}]}]})");
    engine::ExpandMapScene(scene, map, "fuzz.json");
  } catch (const engine::DataError&) {
  }
  return 0;
}
