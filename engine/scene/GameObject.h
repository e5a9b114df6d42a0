#pragma once
// A scene object: name, tag, physics layer, active flag, parent and children,
// transform and components. Objects are owned by the World.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;
struct TypeInfo;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer index (0 is "Default"). A change reaches physics in the same step.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation calls the moments of the components at once (see Component.h).
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents; the world position stays when keepWorldPosition is set.
  void SetParent(GameObject* parent, bool keepWorldPosition = true);
  GameObject* FindChild(std::string_view name) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Components. The template versions match the type and its subclasses.
  template <class T, class... Args> T* AddComponent(Args&&... args);
  Component* AddComponent(const TypeInfo& type);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its parents.
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the registered operation on every component that has it; false when none has.
  bool CallOperation(std::string_view operation);

  // Keeps this object (and so its hierarchy root) when another scene loads.
  void KeepAcrossSceneLoads();
  bool keptAcrossSceneLoads() const;

  bool destroyed() const { return destroyed_; }
  LifeToken* lifeToken() const { return life_.token(); }
  World& world() const { return world_; }
  uint64_t id() const { return id_; }

 private:
  friend class World;
  friend class Component;
  Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t hooks, uint32_t kind);
  void Detach(GameObject* child);
  void PropagateActive();
  bool ParentActive() const;
  void ActivateComponents();
  void DeactivateComponents();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once the world has adopted it
  bool destroyed_ = false;
  bool adopted_ = true;  // false while a detached build is not yet part of the hierarchy
  bool keepAcrossLoads_ = false;
  uint64_t id_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
  LifeAnchor life_;
};

void Destroy(GameObject* object);

// ---- templates ----

const TypeInfo* FindTypeInfo(std::type_index type);

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  Attach(std::move(component), FindTypeInfo(typeid(T)), HooksOf<T>(), detail::ComponentKindOf<T>());
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed())
      if (auto* t = ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (!c->destroyed())
      if (auto* t = ComponentAs<T>(c.get())) found.push_back(t);
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  found = GetComponents<T>();
  for (GameObject* child : children_) {
    auto more = child->GetComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

}  // namespace engine
