/*
 * Loads sprites from whole pictures or from entries of a JSON atlas, and registers the loaders
 * that Assets calls for both asset types. A path with a '#' goes through the atlas, which is
 * parsed once per scene when there is a current scene manager. An entry's numbers are checked
 * against the picture before its pixels are examined, and anything unusable ends in a DataError
 * that names the resource.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/data/Assets.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

std::filesystem::path ResourceFile(const std::string& path, const char* extension) {
  // The extension is appended, not substituted, so a dot in the name survives.
  auto file = Platform::ResourceFolder() / (path + extension);
  if (!std::filesystem::is_regular_file(file)) throw DataError("no resource \"" + path + extension + "\"");
  return file;
}

// One parsed atlas, shared by its sprites.
struct Atlas {
  std::shared_ptr<Image> image;
  nlohmann::json sprites;
  float pixelsPerUnit = 100;
};

std::shared_ptr<Atlas> LoadAtlas(const std::string& path) {
  std::ifstream in(ResourceFile(path, ".json"));
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw DataError("atlas \"" + path + "\": " + e.what());
  }
  auto atlas = std::make_shared<Atlas>();
  atlas->image = Assets::Load<Image>(path);
  atlas->sprites = root.value("sprites", nlohmann::json::object());
  atlas->pixelsPerUnit = root.value("pixelsPerUnit", 100.0f);
  return atlas;
}

// Parsing an atlas costs more than all of its sprites, and a scene takes many from each.
std::shared_ptr<const Atlas> SceneAtlas(const std::string& path) {
  // With no scene manager there is nowhere to keep the atlas, so each call parses it again.
  if (!SceneManager::HasCurrent()) return LoadAtlas(path);
  SceneManager& scenes = SceneManager::Current();
  const std::string key = "atlas:" + path;
  // The cast is unchecked: only an Atlas may be kept under a key that starts with "atlas:".
  if (auto kept = scenes.SceneResource(key)) return std::static_pointer_cast<const Atlas>(kept);
  auto atlas = LoadAtlas(path);
  scenes.KeepForScene(key, atlas);
  return atlas;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  const auto hash = path.find('#');
  if (hash == std::string::npos) {
    auto sprite = Sprite::FromImage(Assets::Load<Image>(path));
    sprite->path = path;
    return sprite;
  }
  // Split at the first '#': "demo/atlas#hero" has it at index 10, giving "demo/atlas" and "hero".
  const std::string atlasPath = path.substr(0, hash), name = path.substr(hash + 1);
  const auto atlas = SceneAtlas(atlasPath);
  const auto found = atlas->sprites.find(name);
  if (found == atlas->sprites.end()) throw DataError("atlas \"" + atlasPath + "\" has no sprite \"" + name + "\"");
  const auto& entry = *found;
  auto sprite = std::make_shared<Sprite>();
  sprite->image = atlas->image;
  sprite->path = path;
  // A missing "rect", a short array or a wrong type throws inside this block, and the catch adds
  // which atlas and sprite it was. Only "rect" is required; the other fields fall back to
  // defaults.
  try {
    const auto& r = entry.at("rect");
    sprite->rect = {r.at(0).get<int>(), r.at(1).get<int>(), r.at(2).get<int>(), r.at(3).get<int>()};
    if (entry.contains("pivot")) sprite->pivot = {entry.at("pivot").at(0).get<float>(), entry.at("pivot").at(1).get<float>()};
    // The entry's own scale wins, then the atlas's, then 100.
    sprite->pixelsPerUnit = entry.value("pixelsPerUnit", atlas->pixelsPerUnit);
    if (entry.contains("border")) {
      const auto& b = entry.at("border");
      sprite->border = {b.at(0).get<int>(), b.at(1).get<int>(), b.at(2).get<int>(), b.at(3).get<int>()};
    }
  } catch (const nlohmann::json::exception& e) {
    throw DataError("atlas \"" + atlasPath + "\", sprite \"" + name + "\": " + e.what());
  }
  // Has to come before the opacity and visible-bounds scans below, which work on this rect.
  if (!sprite->image->Contains(sprite->rect) || sprite->rect.w == 0 || sprite->rect.h == 0)
    throw DataError("atlas \"" + atlasPath + "\", sprite \"" + name + "\": the rect is empty or leaves the " +
                    std::to_string(sprite->image->width()) + " x " + std::to_string(sprite->image->height()) + " picture");
  const SliceBorder& b = sprite->border;
  // At least one column and one row must remain between the borders: in a rect 16 wide, left 8 and
  // right 8 are refused, while 8 and 7 leave one column.
  if (std::min({b.left, b.bottom, b.right, b.top}) < 0 || b.left + b.right >= sprite->rect.w ||
      (b.any() && b.bottom + b.top >= sprite->rect.h))
    throw DataError("atlas \"" + atlasPath + "\", sprite \"" + name + "\": the border leaves no middle");
  sprite->opaque = sprite->image->IsOpaque(sprite->rect);
  sprite->visible = sprite->image->VisibleBounds(sprite->rect);
  return sprite;
}

}  // namespace

// The image must not be null. The path stays empty here; LoadSprite fills it in for sprites that
// come from a file.
std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<Image> image, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, image->width(), image->height()};
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->opaque = image->IsOpaque(sprite->rect);
  sprite->visible = image->VisibleBounds(sprite->rect);
  // Moved last, because the lines above still read the picture through this pointer.
  sprite->image = std::move(image);
  return sprite;
}

// LoadSprite itself loads an Image through Assets, so a sprite needs both loaders registered.
void RegisterRenderAssetLoaders() {
  Assets::RegisterLoader<Image>([](const std::string& path) { return Image::LoadFile(ResourceFile(path, ".png").string()); });
  Assets::RegisterLoader<Sprite>(LoadSprite);
}

}  // namespace engine
