#pragma once
// Scene and template files: one JSON format.
//
// {"objects": [{"id": 1, "name": "Player", "tag": "Player", "layer": "Player",
//               "active": true, "position": [0, 2, 0], "rotation": 0, "scale": [1, 1, 1],
//               "components": [{"type": "Dotted.TypeName", "enabled": true,
//                               "fields": {"speed": 4, "target": {"object": 7}}}],
//               "children": [ ... ]}]}
// References are ids within the file: {"object": 7}, {"object": 7, "path": "Child/Grandchild"},
// {"object": 7, "component": "Dotted.TypeName"}; templates and assets are paths without
// extension. A template file has exactly one root object. Instantiating remaps every inner
// reference to the new copies. An object entry may instead be a copy of a template:
// {"id": 5, "template": "Prefabs/Player", "position": [2, 4], "overrides": [{"path": "Muzzle",
//  "component": "Dotted.TypeName", "fields": {...}}]}; its overrides may refer to the scene.
// An object may say where it came from ("from": "Maps/1.tmj, layer \"Spawns\"") so that
// errors about it name its origin. Other top-level keys belong to registered expansions
// (engine/tiled's "map"), which add objects to the file before it is built.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

class GameObject;
class World;

class SceneData {
 public:
  // Throws DataError naming `source`, with line and column for syntax errors.
  static std::shared_ptr<const SceneData> Parse(const std::string& text, std::string source);
  // A packaged scene or template by path without extension ("Scenes/1", "Prefabs/PlayerBullet").
  static std::shared_ptr<const SceneData> LoadResource(const std::string& path);

  // Rewrites a parsed file that has the top-level `key` (adding objects, filling in
  // placeholders); throws DataError. Registered at start-up, before any scene loads.
  using Expansion = std::function<void(nlohmann::json& root, const std::string& source)>;
  static void RegisterExpansion(const std::string& key, Expansion expansion);

  const std::string& source() const { return source_; }
  const nlohmann::json& objects() const { return root_["objects"]; }

 private:
  SceneData(nlohmann::json root, std::string source) : root_(std::move(root)), source_(std::move(source)) {}
  nlohmann::json root_;
  std::string source_;
};

struct InstantiateOptions {
  GameObject* parent = nullptr;
  std::optional<Vec3> position;  // world position of the (single) root
  bool adopt = true;             // false leaves the objects detached (World::Adopt later)
};

// Builds the file's objects into `world` and returns its root objects. On a bad
// file nothing is left behind and DataError names file, object, component and field;
// objects that fail only while being created (a copy they make is bad) are destroyed
// as any destroyed object is, at the end of the frame. Objects nest at most 256 deep,
// counting children, template copies and copies made while a copy is created.
std::vector<GameObject*> Instantiate(World& world, const SceneData& data, const InstantiateOptions& options = {});

// A scene field that names a template ("Prefabs/PlayerBullet").
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::shared_ptr<const SceneData> data, std::string path = {})
      : data_(std::move(data)), path_(std::move(path)) {}
  static TemplateRef Load(const std::string& path);

  // A new copy of the template's root, active as the template says.
  GameObject* Instantiate(World& world, Vec3 position, GameObject* parent = nullptr) const;
  GameObject* Instantiate(World& world) const;

  const std::string& path() const { return path_; }
  const SceneData* data() const { return data_.get(); }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  std::shared_ptr<const SceneData> data_;
  std::string path_;
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(const nlohmann::json& v, TemplateRef& out, LoadContext& context);
};

}  // namespace engine
