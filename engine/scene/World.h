#pragma once
// Owns the scene objects and drives their components through the moments of a frame.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/flow/CallScheduler.h"
#include "engine/flow/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

namespace engine {

class World {
 public:
  World();
  World(const World&) = delete;
  ~World();

  // The world of the running engine. There is one at a time.
  static World& Current();
  static bool HasCurrent();
  // Changes every time a world is made, so per-process caches can tell a new run.
  uint64_t generation() const { return generation_; }

  // A new object, active, at the root or under `parent`.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A new object that is not yet part of the hierarchy: its components get no
  // moments until Adopt. Scene and template building use it.
  GameObject* CreateDetached(std::string name, GameObject* parent = nullptr);
  void Adopt(GameObject* root);
  // Removes a detached object that never became active, with no moments at all.
  void DiscardDetached(GameObject* root);

  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys every root object not kept across scene loads, at once.
  void DestroySceneObjects();
  // Destroys everything at once (end of run).
  void DestroyAll();

  // Among the loaded objects (active ones unless told otherwise).
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T> T* FindComponentOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindComponentsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> RootObjects() const;

  // Frame moments, called by the engine in this order.
  void RunPendingStarts();
  void RunPhysicsStep();
  void RunFrame();
  void RunLateFrame();
  void RunTimedWork();     // sequences and named calls due this frame
  void RunEndOfFrame();    // sequences waiting for the end of the frame
  void FlushDestroyed();   // destruction requested during the frame

  RoutineScheduler& routines() { return routines_; }
  CallScheduler& calls() { return calls_; }

  // Observers of layer changes (physics re-filters contacts in the same step).
  using LayerListener = std::function<void(GameObject&)>;
  void SetLayerListener(LayerListener listener) { layerListener_ = std::move(listener); }

  size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  void RegisterComponent(Component& component);
  void QueueStart(Component& component);
  void NotifyLayerChanged(GameObject& object);
  void DestroyNow(const std::vector<GameObject*>& roots);
  template <class Fn> void ForEachRunnable(std::vector<Component*>& list, Fn&& fn);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  std::vector<std::vector<Component*>> byKind_;  // the same, by concrete type (ComponentKind.h)
  // The components whose type overrides each per-step moment, in creation order.
  std::vector<Component*> physicsStepList_, frameList_, lateFrameList_;
  std::vector<Component*> pendingStarts_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  RoutineScheduler routines_;
  CallScheduler calls_;
  LayerListener layerListener_;
  uint64_t nextObjectId_ = 1;
  uint64_t nextComponentIndex_ = 1;
  uint64_t generation_ = 0;
  bool componentsDirty_ = false;
};

// Only the kinds that are a T are walked; more than one such kind are merged back into
// creation order.
template <class T>
T* World::FindComponentOfType(bool includeInactive) const {
  Component* first = nullptr;
  for (const auto& kind : byKind_) {
    if (kind.empty() || !ComponentAs<T>(kind.front())) continue;
    for (Component* c : kind)
      if (!c->destroyed() && (includeInactive || c->gameObject().activeInHierarchy())) {
        if (!first || c->creationIndex_ < first->creationIndex_) first = c;
        break;
      }
  }
  return first ? ComponentAs<T>(first) : nullptr;
}

template <class T>
std::vector<T*> World::FindComponentsOfType(bool includeInactive) const {
  std::vector<Component*> matching;
  int kinds = 0;
  for (const auto& kind : byKind_) {
    if (kind.empty() || !ComponentAs<T>(kind.front())) continue;
    ++kinds;
    for (Component* c : kind)
      if (!c->destroyed() && (includeInactive || c->gameObject().activeInHierarchy())) matching.push_back(c);
  }
  if (kinds > 1)
    std::sort(matching.begin(), matching.end(),
              [](const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; });
  std::vector<T*> found;
  found.reserve(matching.size());
  for (Component* c : matching) found.push_back(ComponentAs<T>(c));
  return found;
}

}  // namespace engine
