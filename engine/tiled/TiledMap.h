#pragma once
// Maps in the Tiled editor's JSON format (.tmj) with external tile sets (.tsj),
// read into plain data. Only what a level needs is accepted: an orthogonal, finite
// map with uncompressed tile layers and object layers; anything else is a DataError
// that names the file, the layer and the object.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A custom property; `value` holds the JSON value the editor wrote ("object" values
// are object ids of the same map).
struct TiledProperty {
  std::string name;
  std::string type;  // "string", "int", "float", "bool", "color", "file" or "object"
  nlohmann::json value;
};
using TiledProperties = std::vector<TiledProperty>;

const TiledProperty* FindProperty(const TiledProperties& properties, const std::string& name);

struct TiledObject {
  int id = 0;
  std::string name;
  std::string type;  // the editor's "type" (or "class" in newer versions)
  double x = 0, y = 0, width = 0, height = 0;  // pixels, y downwards
  bool point = false;
  TiledProperties properties;
};

struct TiledLayer {
  enum class Kind { Tiles, Objects };
  Kind kind = Kind::Tiles;
  int id = 0;
  std::string name;
  TiledProperties properties;
  std::vector<uint32_t> cells;  // tile layers: global tile ids, row by row from the top; 0 is empty
  std::vector<TiledObject> objects;  // object layers
};

struct TiledTile {
  std::string tileSet;  // the tile set's file, for errors
  int localId = 0;
  TiledProperties properties;
};

struct TiledMap {
  std::string source;  // the map's file
  int width = 0, height = 0;  // cells
  int tileWidth = 0, tileHeight = 0;  // pixels
  TiledProperties properties;
  std::vector<TiledLayer> layers;  // in the editor's order, bottom first
  std::map<uint32_t, TiledTile> tiles;  // by global id; only tiles the tile sets describe

  // A packaged map by path without extension ("Maps/1"); tile sets are found next to it.
  static TiledMap LoadResource(const std::string& path);
  // `readTileSet` returns the text of a tile set named relative to the map's folder.
  static TiledMap Parse(const std::string& text, const std::string& source,
                        const std::function<std::string(const std::string& relativePath)>& readTileSet);

 private:
  static TiledMap ParseChecked(const std::string& text, const std::string& source,
                               const std::function<std::string(const std::string& relativePath)>& readTileSet);
};

}  // namespace engine
