/*
 * Keeps activation, parenting and component attachment of scene objects consistent. An object is
 * active in the hierarchy when its own flag is set, it is adopted and not destroyed, and its
 * parent, if it has one, is active too. SetActive and SetParent both recompute that through
 * PropagateActive, which runs the component hooks and then walks down to the children. Hooks may
 * change the object while they run, so these loops go by index and read the flags again after a
 * call.
 */
#include "engine/scene/GameObject.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

const TypeInfo* FindTypeInfo(std::type_index type) { return TypeRegistry::Global().Find(type); }

uint32_t detail::NewComponentKind() {
  static std::atomic<uint32_t> next{1};
  // Only uniqueness matters, and the atomic add gives that by itself, so relaxed ordering is
  // enough.
  return next.fetch_add(1, std::memory_order_relaxed);
}

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  world_.NotifyLayerChanged(*this);
}

bool GameObject::ParentActive() const {
  // During a detached build the result is false, so SetActive then records the flag and runs no
  // hooks.
  if (!adopted_ || destroyed_) return false;
  return parent_ ? parent_->activeInHierarchy_ : true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  PropagateActive();
}

void GameObject::PropagateActive() {
  const bool now = ParentActive() && activeSelf_;
  // Children see this object only through activeInHierarchy_, so an unchanged value ends the walk
  // for the whole subtree.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now)
    ActivateComponents();
  else
    DeactivateComponents();
  // A component may have flipped the object back; children follow its final state.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive();
}

void GameObject::ActivateComponents() {
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (!c.created_) {
      // Set before the call, so that an object switched off and on again inside OnCreate does not
      // create this component twice.
      c.created_ = true;
      c.OnCreate();
      if (!activeInHierarchy_ || c.destroyed_) continue;
    }
    c.OnActivate();
    if (!c.started_ && c.enabled_) world_.QueueStart(c);
  }
}

void GameObject::DeactivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // A component that was not created has had no OnActivate to undo.
    if (!c.created_) continue;
    c.StopAllRoutines();
    c.OnDeactivate();
  }
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t hooks,
                              uint32_t kind) {
  Component* c = component.get();
  c->kind_ = kind;
  c->hooks_ = hooks;
  c->object_ = this;
  c->typeInfo_ = type;
  components_.push_back(std::move(component));
  world_.RegisterComponent(*c);
  // On an inactive object creation waits for ActivateComponents, so a loader can fill in fields
  // before OnCreate runs.
  if (activeInHierarchy_) {
    c->created_ = true;
    c->OnCreate();
    if (activeInHierarchy_ && !c->destroyed_) {
      c->OnActivate();
      if (c->enabled_) world_.QueueStart(*c);
    }
  }
  return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("The component type " + type.name + " cannot be created from data.");
    return nullptr;
  }
  return Attach(type.create(), &type, type.hooks, type.kind);
}

void GameObject::Detach(GameObject* child) {
  std::erase(children_, child);
  child->parent_ = nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("Cannot make \"" + name_ + "\" a child of its own descendant.");
      return;
    }
  const Vec3 position = transform_.position();
  const float rotation = transform_.rotation();
  const Vec3 scale = transform_.lossyScale();
  if (parent_) parent_->Detach(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPosition) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    // Local scale is the world scale divided by the parent's: 6 under a parent of 2 becomes 3. A
    // parent scale of 0 cannot be divided by, so the world value is stored as it is.
    const Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
    transform_.SetLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                              parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                              parentScale.z != 0 ? scale.z / parentScale.z : scale.z});
  }
  PropagateActive();
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_)
    if (child->name_ == name && !child->destroyed_) return child;
  return nullptr;
}

bool GameObject::CallOperation(std::string_view operation) {
  bool found = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_ || !c.typeInfo_) continue;
    if (const OperationInfo* op = c.typeInfo_->FindOperation(operation)) {
      found = true;
      op->call(c);
    }
  }
  return found;
}

void GameObject::KeepAcrossSceneLoads() {
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  // The flag sits on the root of the moment. If that root later gets a parent,
  // keptAcrossSceneLoads asks the new root instead.
  root->keepAcrossLoads_ = true;
}

bool GameObject::keptAcrossSceneLoads() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->keepAcrossLoads_;
}

void Destroy(GameObject* object) {
  if (object) object->world().Destroy(object);
}

}  // namespace engine
