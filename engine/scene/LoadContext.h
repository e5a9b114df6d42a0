#pragma once
// What a field reader needs while scene data is being applied: references by id.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class GameObject;
class SceneData;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // {"object": ID} within the same file. Throws DataError when dangling.
  virtual GameObject* ResolveObject(const nlohmann::json& reference) = 0;
  // {"object": ID} or {"object": ID, "component": "Dotted.Name"}; `match` picks the
  // component of the field's type on the object.
  virtual Component* ResolveComponent(const nlohmann::json& reference,
                                      const std::function<Component*(GameObject&)>& match) = 0;
};

}  // namespace engine
