#pragma once
// A scene built around a Tiled map. The scene file names its map and keeps what is
// not a place (camera, interface, pools, controllers); the map's layers become objects:
//
//   {"map": "Maps/1",
//    "mapClasses": {"FlySpawn": {"template": "Prefabs/SpawnPoint", "overrides": [...]}},
//    "objects": [{"id": 2, "template": "Prefabs/Player", "position": {"mapPosition": "Player Start"}},
//                {"id": 3, "components": [{"type": "Controller",
//                                          "fields": {"spawners": {"mapLayer": "Spawns"}}}]}]}
//
// One cell is one world unit, the map's bottom-left corner the origin. Each map object
// becomes a root object whose id is minus its map id (scene ids are positive):
// - Tile layers become children of one object named "Map" with an Engine.Tiles.Grid:
//   each gets a tile layer, its tiles, a collision shape and a renderer. A tile of a tile
//   set names a sprite ("sprite", string; "blocks", bool, default true) or a tile asset
//   ("tile", string). Layer properties: "tag", "layer", "components" (type names
//   separated by commas, added after the tile components) and "Component.field"
//   for fields of the layer's components ("TileLayerRenderer.color" tints it).
// - Objects of object layers: the object's type names an entry of the scene's
//   "mapClasses" or else a template path. Points are placed where they are,
//   rectangles and ellipses at their centre; the name is the object's. Properties
//   "Component.field" (the component's full type name or its last part) set fields
//   of that component on the object's root, "Child/Path/Component.field" on one of
//   the template's descendants; "active" (bool), "tag", "layer" (strings)
//   and "z" (number) are the object's own. An "object" property refers to that object;
//   a "color" property (#aarrggbb in the editor) becomes #rrggbbaa.
//   Objects without a type are markers: the scene reads their positions.
// Objects are created in file order. An entry {"mapLayer": "Name"} in the scene's
// objects puts that layer's objects there; the other layers follow the scene's objects.
// Placeholders anywhere in the scene's objects and classes:
//   {"mapPosition": "Name"} the position [x, y] of the map object of that name
//   {"mapObject": "Name"}   a reference to it
//   {"mapLayer": "Name"}    a list of references to every object of that object layer
//   {"mapProperty": "name"} the value of a map property
//   {"mapSize": true}       the map's size in cells [width, height]

#include <nlohmann/json.hpp>

#include "engine/tiled/TiledMap.h"

namespace engine {

// Adds the map's objects to the scene file's root and fills in its placeholders;
// throws DataError naming the map, layer and object at fault.
void ExpandMapScene(nlohmann::json& sceneRoot, const TiledMap& map, const std::string& sceneSource);

// Registers ExpandMapScene for scene files with a "map" key, loading the named map.
void RegisterTiledMaps();

}  // namespace engine
