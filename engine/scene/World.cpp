/*
 * Owns the game objects and keeps lists of raw component pointers that decide who gets which
 * moment of a frame. Objects are built detached, and Adopt makes them part of the running
 * hierarchy. Destruction has two phases: Destroy marks the target and stops its timed work at
 * once, while FlushDestroyed later runs the final moments and frees the memory. Until that flush
 * the pointers in the lists stay valid, so the passes skip marked entries by their flags.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
World* currentWorld = nullptr;
std::atomic<uint64_t> worldGenerations{0};
}  // namespace

// Counting up before use gives the first world generation 1, so 0 never names an early world.
World::World() : generation_(++worldGenerations) { currentWorld = this; }

World::~World() {
  // Runs while the lists, the schedulers and currentWorld are still in place, since the
  // components' OnDestroy may use them.
  DestroyAll();
  if (currentWorld == this) currentWorld = nullptr;
}

World& World::Current() {
  assert(currentWorld && "no world is running");
  return *currentWorld;
}

bool World::HasCurrent() { return currentWorld != nullptr; }

GameObject* World::CreateDetached(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->id_ = nextObjectId_++;
  // The flag is true by default, so a detached object has to clear it; Adopt and DiscardDetached
  // rely on it.
  raw->adopted_ = false;
  raw->activeInHierarchy_ = false;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  }
  // objects_ holds the owning pointer; the parent's child list only refers to the object.
  objects_.push_back(std::move(object));
  return raw;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  GameObject* object = CreateDetached(std::move(name), parent);
  Adopt(object);
  return object;
}

void World::Adopt(GameObject* root) {
  auto mark = [](auto& self, GameObject* o) -> void {
    o->adopted_ = true;
    for (GameObject* child : o->children_) self(self, child);
  };
  // The whole subtree is marked before activation begins, so component code run by it doesn't meet
  // a half-adopted tree.
  mark(mark, root);
  root->PropagateActive();
}

void World::DiscardDetached(GameObject* root) {
  if (!root || root->adopted_) return;
  Destroy(root);
  // DestroyNow frees the object here, so the entry just queued by Destroy must go, or the next
  // flush would follow a dangling pointer.
  std::erase(destroyQueue_, root);
  DestroyNow({root});
}

void World::RegisterComponent(Component& component) {
  component.creationIndex_ = nextComponentIndex_++;
  components_.push_back(&component);
  // The kind is used as an index: kind 5 arriving at a table of three grows it to six, with empty
  // lists between.
  if (byKind_.size() <= component.kind_) byKind_.resize(component.kind_ + 1);
  byKind_[component.kind_].push_back(&component);
  if (component.hooks_ & kPhysicsStepHook) physicsStepList_.push_back(&component);
  if (component.hooks_ & kFrameHook) frameList_.push_back(&component);
  if (component.hooks_ & kLateFrameHook) lateFrameList_.push_back(&component);
}

void World::QueueStart(Component& component) {
  // Keeps a component in the queue at most once, and out of it after OnStart has run.
  if (component.startQueued_ || component.started_) return;
  component.startQueued_ = true;
  pendingStarts_.push_back(&component);
}

void World::NotifyLayerChanged(GameObject& object) {
  if (layerListener_) layerListener_(object);
}

void World::Destroy(Component* component) {
  // Queuing a component twice would make the flush touch it after it was freed.
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  component->life_.Kill();
  component->StopAllRoutines();
  calls_.Cancel(*component);
  componentDestroyQueue_.push_back(component);
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  auto mark = [this](auto& self, GameObject* o) -> void {
    o->destroyed_ = true;
    o->life_.Kill();
    // The components' destroyed_ flags stay clear on purpose: DestroyNow calls OnDestroy only
    // where the flag is not set.
    for (auto& c : o->components_) {
      c->StopAllRoutines();
      calls_.Cancel(*c);
      c->life_.Kill();
    }
    for (GameObject* child : o->children_) self(self, child);
  };
  mark(mark, object);
  // Only the top object is queued; DestroyNow reaches the descendants through it.
  destroyQueue_.push_back(object);
}

void World::DestroyNow(const std::vector<GameObject*>& roots) {
  // Deactivation first (children follow), then the destroy moment, deepest last; root by root.
  auto finish = [](auto& self, GameObject* o) -> void {
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      o->DeactivateComponents();
    }
    for (auto& c : o->components_) {
      // A component that was never created gets no OnDestroy, which is how discarding a detached
      // build stays silent.
      if (c->created_ && !c->destroyed_) c->OnDestroy();
      c->destroyed_ = true;
    }
    for (GameObject* child : o->children_) self(self, child);
  };
  for (GameObject* root : roots) {
    finish(finish, root);
    // A parent that lives on must not keep a pointer to the freed child.
    if (root->parent_) root->parent_->Detach(root);
  }

  // The world's lists are passed over once for all the roots: a scene's pooled copies
  // one by one made unloading a crowded level quadratic.
  std::vector<GameObject*> doomed;
  auto collect = [&doomed](auto& self, GameObject* o) -> void {
    doomed.push_back(o);
    for (GameObject* child : o->children_) self(self, child);
  };
  for (GameObject* root : roots) collect(collect, root);
  const std::unordered_set<const GameObject*> gone(doomed.begin(), doomed.end());
  // Reads through the component, so it must be alive: the lists are filtered first and objects_,
  // which frees everything, comes last.
  auto isGone = [&gone](const Component* c) { return gone.count(c->object_) > 0; };
  std::erase_if(pendingStarts_, isGone);
  // An OnDestroy above may have queued a component of a doomed object; it must not reach the
  // flush.
  std::erase_if(componentDestroyQueue_, isGone);
  for (auto* list : {&components_, &physicsStepList_, &frameList_, &lateFrameList_}) std::erase_if(*list, isGone);
  // Only the kinds that occur among the doomed components have their lists scanned.
  std::unordered_set<uint32_t> kinds;
  for (GameObject* o : doomed)
    for (auto& c : o->components_) kinds.insert(c->kind_);
  for (uint32_t kind : kinds) std::erase_if(byKind_[kind], isGone);
  std::erase_if(objects_, [&gone](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()) > 0; });
}

void World::FlushDestroyed() {
  // OnDeactivate and OnDestroy may request more destruction, so this repeats until both queues are
  // empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The batch is moved out so that requests made during the loop go into a fresh queue instead
    // of changing the one being walked.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : components) {
      GameObject& o = c->gameObject();
      if (c->created_) {
        if (o.activeInHierarchy_) c->OnDeactivate();
        c->OnDestroy();
      }
      std::erase(pendingStarts_, c);
      for (auto* list : {&components_, &physicsStepList_, &frameList_, &lateFrameList_}) std::erase(*list, c);
      std::erase(byKind_[c->kind_], c);
      // Frees the component, so it comes after the removal from the other lists.
      std::erase_if(o.components_, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    DestroyNow(objects);
  }
}

void World::DestroySceneObjects() {
  // Works on a copy of the roots. Detached builds are skipped, which lets a new scene be prepared
  // before the old one goes.
  for (GameObject* root : RootObjects())
    if (!root->keepAcrossLoads_ && root->adopted_) Destroy(root);
  FlushDestroyed();
}

void World::DestroyAll() {
  // Unlike DestroySceneObjects, this takes kept and detached roots too.
  for (GameObject* root : RootObjects()) Destroy(root);
  FlushDestroyed();
}

// In creation order, including inactive and detached roots; callers filter those themselves.
std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->destroyed_) roots.push_back(o.get());
  return roots;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // The oldest active match wins when several objects share the tag.
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
  return found;
}

void World::RunPendingStarts() {
  // An OnStart may bring in further components; they are started in this same call, in a later
  // batch.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (Component* c : batch) {
      // Cleared before the check, otherwise QueueStart would refuse a component skipped here when
      // it comes back.
      c->startQueued_ = false;
      // Inactive or switched off: queued again when it comes back.
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      // Set before the call so that nothing done inside OnStart can queue the component again.
      c->started_ = true;
      c->OnStart();
    }
  }
}

template <class Fn>
void World::ForEachRunnable(std::vector<Component*>& list, Fn&& fn) {
  // Components added during the pass wait for the next one (they need OnStart first).
  const size_t count = list.size();
  // Walks by index because fn may add components and make the vector reallocate; the second bound
  // covers a list that shrinks. With five entries and two added on the way, five are visited.
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_ && !c->object_->destroyed_)
      fn(*c);
  }
}

void World::RunPhysicsStep() {
  ForEachRunnable(physicsStepList_, [](Component& c) { c.OnPhysicsStep(); });
}

void World::RunFrame() {
  ForEachRunnable(frameList_, [](Component& c) { c.OnFrame(); });
}

void World::RunLateFrame() {
  ForEachRunnable(lateFrameList_, [](Component& c) { c.OnLateFrame(); });
}

void World::RunTimedWork() {
  // Sequences waiting for the frame resume first, then the named calls due by now.
  routines_.ResumeFrameWaits();
  calls_.RunDue(Time::TimeSinceStart());
}

void World::RunEndOfFrame() { routines_.ResumeEndOfFrame(); }

}  // namespace engine
