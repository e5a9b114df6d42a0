#pragma once
// The packaged level scenes and the maps they name, read straight from the asset folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace aw_test {

inline const std::filesystem::path kAssets = AW_ASSET_DIR;

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> ListedScenes() {
  std::vector<std::string> scenes;
  const nlohmann::json settings = nlohmann::json::parse(ReadText(kAssets / "ProjectSettings.json"));
  for (const auto& name : settings["scenes"])
    scenes.push_back(name.get<std::string>());
  return scenes;
}

inline nlohmann::json SceneFile(const std::string& scene) {
  return nlohmann::json::parse(ReadText(kAssets / "Scenes" / (scene + ".json")));
}

// "Maps/1" for a scene built around a map.
inline std::optional<std::string> MapOf(const std::string& scene) {
  const nlohmann::json file = SceneFile(scene);
  if (auto map = file.find("map"); map != file.end() && map->is_string()) return map->get<std::string>();
  return std::nullopt;
}

// Every file of the folder with this extension, as resource paths without extension.
inline std::vector<std::string> PackagedFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / folder))
    if (entry.path().extension() == extension) out.push_back(folder + "/" + entry.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace aw_test
