#pragma once
// Tile assets: resource files that name a tile kind and its fields, loaded by path
// without extension (Assets::Load<TileType>("Tiles/Meadow/Crate") reads Tiles/Meadow/Crate.json):
//
//   {"kind": "SpriteTile", "sprite": "Sprites/Meadow#crate", "blocks": true}
//
// "SpriteTile" is built in; a module registers the kinds it defines with a reader
// that builds the tile from the file's fields.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/tiles/TileType.h"

namespace engine {

// Builds a tile from the asset's JSON object; throws DataError for bad fields.
using TileKindReader = std::function<std::shared_ptr<TileType>(const nlohmann::json& asset)>;

void RegisterTileKind(const std::string& kind, TileKindReader reader);
// Registers the Assets loader for TileType (and the built-in kind).
void RegisterTileAssetLoader();
// Parses one tile asset; `source` names it in errors.
std::shared_ptr<TileType> ParseTileAsset(const std::string& text, const std::string& source);
// The fields every sprite tile reads: "sprite" (required) and "blocks" (default true).
void ReadSpriteTileFields(const nlohmann::json& asset, SpriteTile& tile);

}  // namespace engine
