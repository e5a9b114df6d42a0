#include "engine/audio/AudioMixer.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"

namespace engine {

std::vector<const AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<const AudioMixerGroup*> found;
  for (const AudioMixerGroup& g : groups)
    if (g.path.find(subPath) != std::string::npos) found.push_back(&g);
  return found;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& path) {
  auto text = Platform::ReadResourceText(path);
  if (!text) throw DataError("no packaged mixer \"" + path + "\"");
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError("the mixer \"" + path + "\" is not JSON: " + e.what());
  }
  if (!root.is_object() || !root.contains("groups") || !root["groups"].is_array())
    throw DataError("the mixer \"" + path + "\" has no list \"groups\"");

  std::map<std::string, std::string> parentOf;
  auto mixer = std::make_shared<AudioMixer>();
  mixer->resourcePath = path;
  for (const auto& g : root["groups"]) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
      throw DataError("the mixer \"" + path + "\" has a group without a name");
    const std::string name = g["name"].get<std::string>();
    parentOf[name] = g.value("parent", std::string());
    mixer->groups.push_back({name, {}});
  }
  for (AudioMixerGroup& g : mixer->groups) {
    g.path = g.name;
    std::string up = parentOf[g.name];
    for (size_t depth = 0; !up.empty(); ++depth) {
      if (!parentOf.count(up) || depth > parentOf.size())
        throw DataError("the mixer \"" + path + "\": group \"" + g.name + "\" has an unknown or looping parent");
      g.path = up + "/" + g.path;
      up = parentOf[up];
    }
  }
  return mixer;
}

}  // namespace engine
