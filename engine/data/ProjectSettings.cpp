/*
 * Turns the settings JSON into name lists and a layer collision matrix, then answers lookups by
 * name or index. Parse fills a local object and returns it only when everything has passed, so a
 * rejected text never touches the settings in use; SetCurrent installs a result separately. An
 * index is a name's position in its list, so reordering a list in the data changes the indices
 * that lookups return.
 */
#include "engine/data/ProjectSettings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/DataJson.h"

namespace engine {
namespace {

ProjectSettings& CurrentSettings() {
  static ProjectSettings settings;
  return settings;
}

// A missing key gives an empty list; a key that is present must be an array holding only strings.
std::vector<std::string> Names(const nlohmann::json& root, const char* key, const std::string& source) {
  std::vector<std::string> names;
  auto it = root.find(key);
  if (it == root.end()) return names;
  if (!it->is_array()) throw DataError(source + ": \"" + key + "\" must be a list of names");
  for (const auto& name : *it) {
    if (!name.is_string()) throw DataError(source + ": \"" + key + "\" must be a list of names");
    names.push_back(name.get<std::string>());
  }
  return names;
}

}  // namespace

// Every layer pair collides until Parse clears it, so settings that were never loaded have one
// layer and no ignored pairs.
ProjectSettings::ProjectSettings() : layers_{"Default"} {
  for (auto& row : collides_) row.set();
}

ProjectSettings ProjectSettings::Parse(const std::string& text, const std::string& source) {
  const nlohmann::json root = ParseDataJson(text, source);
  if (!root.is_object()) throw DataError(source + ": the settings must be a JSON object");
  ProjectSettings s;
  s.tags_ = Names(root, "tags", source);
  s.layers_ = Names(root, "layers", source);
  // Names returns an empty list for a missing "layers" key, replacing the constructor's default,
  // so the key is required.
  if (s.layers_.empty() || s.layers_[0] != "Default") throw DataError(source + ": layer 0 must be \"Default\"");
  // CollisionMask packs one bit per layer into 32 bits, which bounds the number of layers.
  if (s.layers_.size() > kMaxLayers) throw DataError(source + ": at most 32 layers");
  s.sortingLayers_ = Names(root, "sortingLayers", source);
  s.scenes_ = Names(root, "scenes", source);
  if (auto ignored = root.find("ignoredCollisions"); ignored != root.end()) {
    if (!ignored->is_array()) throw DataError(source + ": \"ignoredCollisions\" must be a list of layer pairs");
    for (const auto& pair : *ignored) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        throw DataError(source + ": \"ignoredCollisions\" must be a list of layer pairs");
      // Looks names up in the layers read above, so "layers" has to be parsed before this section.
      auto a = s.LayerIndex(pair[0].get<std::string>());
      auto b = s.LayerIndex(pair[1].get<std::string>());
      if (!a || !b) throw DataError(source + ": \"ignoredCollisions\" names an unknown layer in " + pair.dump());
      // Cleared in both directions to keep the matrix symmetric: either layer's mask then gives
      // the same answer about the pair. A pair may name one layer twice to stop it colliding with
      // itself.
      s.collides_[*a][*b] = false;
      s.collides_[*b][*a] = false;
    }
  }
  return s;
}

ProjectSettings ProjectSettings::LoadResource(const std::string& path) {
  const DataResource resource = ReadDataResource(path);
  // The resolved file name, not the resource path, becomes the source shown in error messages.
  return Parse(resource.text, resource.file.string());
}

const ProjectSettings& ProjectSettings::Current() { return CurrentSettings(); }
// Assigns into the same static object, so references obtained from Current() stay valid and show
// the new settings.
void ProjectSettings::SetCurrent(ProjectSettings settings) { CurrentSettings() = std::move(settings); }

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// With layers "Default" and "Water", "Water" gives 1. Matching is exact, and the first of
// duplicate names wins.
std::optional<int> ProjectSettings::LayerIndex(std::string_view name) const {
  auto it = std::find(layers_.begin(), layers_.end(), name);
  if (it == layers_.end()) return std::nullopt;
  return static_cast<int>(it - layers_.begin());
}

// An index outside the list yields an empty name. That string is static because the function
// returns a reference, which must outlive the call.
const std::string& ProjectSettings::LayerName(int index) const {
  static const std::string none;
  return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[index] : none;
}

// Bit n is set when this layer collides with layer n. If layers 1 and 2 ignore each other, the
// mask of 1 lacks bit 2 and the mask of 2 lacks bit 1. The index is not checked, so pass one that
// LayerIndex returned.
uint32_t ProjectSettings::CollisionMask(int layer) const {
  return static_cast<uint32_t>(collides_[layer].to_ulong());
}

std::optional<int> ProjectSettings::SortingLayerIndex(std::string_view name) const {
  auto it = std::find(sortingLayers_.begin(), sortingLayers_.end(), name);
  if (it == sortingLayers_.end()) return std::nullopt;
  return static_cast<int>(it - sortingLayers_.begin());
}

// The position in the "scenes" list, or nullopt for a scene that is not listed there.
std::optional<int> ProjectSettings::SceneIndex(std::string_view name) const {
  auto it = std::find(scenes_.begin(), scenes_.end(), name);
  if (it == scenes_.end()) return std::nullopt;
  return static_cast<int>(it - scenes_.begin());
}

}  // namespace engine
