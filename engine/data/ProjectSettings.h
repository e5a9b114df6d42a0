#pragma once
// Project-wide settings: tags, physics layers and their collision matrix,
// sorting layers and the ordered scene list. Read from the resource "ProjectSettings".
//
// {"tags": ["Player", ...], "layers": ["Default", "Player", ...],
//  "ignoredCollisions": [["Player", "PlayerBullet"], ...],
//  "sortingLayers": ["Background", "Default", ...],
//  "scenes": ["StartUp", "MainMenu", "1"]}
// Scene NAME is the resource "Scenes/NAME".

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProjectSettings {
 public:
  static constexpr int kMaxLayers = 32;

  static ProjectSettings Parse(const std::string& text, const std::string& source);  // throws DataError
  static ProjectSettings LoadResource(const std::string& path = "ProjectSettings");

  // The settings of the running engine.
  static const ProjectSettings& Current();
  static void SetCurrent(ProjectSettings settings);

  bool HasTag(std::string_view tag) const;
  std::optional<int> LayerIndex(std::string_view name) const;
  const std::string& LayerName(int index) const;
  bool LayersCollide(int a, int b) const { return collides_[a][b]; }
  uint32_t CollisionMask(int layer) const;
  std::optional<int> SortingLayerIndex(std::string_view name) const;
  const std::vector<std::string>& scenes() const { return scenes_; }
  std::optional<int> SceneIndex(std::string_view name) const;

  // Defaults: only the "Default" layer, colliding with itself; no scenes.
  ProjectSettings();

 private:
  std::vector<std::string> tags_;
  std::vector<std::string> layers_;
  std::array<std::bitset<kMaxLayers>, kMaxLayers> collides_{};
  std::vector<std::string> sortingLayers_;
  std::vector<std::string> scenes_;
};

}  // namespace engine
