/*
 * Turns the JSON text of a tile asset into a tile by looking up its "kind" in a table of readers.
 * Kinds must be registered before an asset that uses them is parsed.
 */
#include "engine/tiles/TileAssets.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// A function-local static is built on first use, so registration works even during static
// initialisation.
std::map<std::string, TileKindReader>& Kinds() {
  static std::map<std::string, TileKindReader> kinds;
  return kinds;
}

}  // namespace

// Registering a kind again replaces its earlier reader.
void RegisterTileKind(const std::string& kind, TileKindReader reader) { Kinds()[kind] = std::move(reader); }

void ReadSpriteTileFields(const nlohmann::json& asset, SpriteTile& tile) {
  // A missing or non-string "sprite" throws a JSON exception here, which ParseTileAsset rethrows
  // as a DataError.
  tile.sprite = asset.at("sprite").get<std::string>();
  if (tile.sprite.empty()) throw DataError("a tile needs a sprite");
  tile.colliderKind = asset.value("blocks", true) ? SpriteTile::ColliderKind::Grid : SpriteTile::ColliderKind::None;
}

std::shared_ptr<TileType> ParseTileAsset(const std::string& text, const std::string& source) {
  try {
    const nlohmann::json asset = nlohmann::json::parse(text);
    if (!asset.is_object()) throw DataError("a tile asset is an object");
    // A missing kind becomes an empty string and goes through the same lookup as a misspelt one.
    const std::string kind = asset.value("kind", "");
    const auto reader = Kinds().find(kind);
    if (reader == Kinds().end()) throw DataError("unknown tile kind \"" + kind + "\"");
    return reader->second(asset);
  } catch (const nlohmann::json::exception& e) {
    throw DataError(source + ": " + e.what());
  } catch (const DataError& e) {
    // Rethrown to put the source in front, since readers do not know which asset they are reading.
    throw DataError(source + ": " + e.what());
  }
}

void RegisterTileAssetLoader() {
  RegisterTileKind("SpriteTile", [](const nlohmann::json& asset) {
    auto tile = std::make_shared<SpriteTile>();
    ReadSpriteTileFields(asset, *tile);
    return tile;
  });
  Assets::RegisterLoader<TileType>([](const std::string& path) {
    const auto text = Platform::ReadResourceText(path);
    if (!text) throw DataError("no tile \"" + path + "\"");
    return ParseTileAsset(*text, path);
  });
}

}  // namespace engine
