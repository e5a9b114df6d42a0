/*
 * Queues scene loads and swaps one scene for the next, at most one queued load per frame boundary.
 * LoadScene and LoadSceneInBackground resolve a scene, then Enqueue appends it to pending_;
 * RunFrameBoundary takes the front entry, gets its data and hands it to TakeOver, which
 * LoadSceneNow calls directly. TakeOver builds the new objects while the old scene still stands,
 * and resources both scenes use pass from outgoingResources_ to sceneResources_ through
 * SceneResource.
 */
#include "engine/scene/SceneManager.h"

#include <cassert>

#include "engine/core/BackgroundLaunch.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
SceneManager* currentManager = nullptr;

std::string ScenePath(const std::string& name) { return "Scenes/" + name; }

}  // namespace

SceneManager::SceneManager(World& world) : world_(world) { currentManager = this; }

SceneManager::~SceneManager() {
  // Waits for workers still reading a file. A plain load has no future, and wait() on an invalid
  // one is undefined.
  for (auto& p : pending_)
    if (p.data.valid()) p.data.wait();
  // A newer manager may have taken the pointer over; destroying the older one must not clear it.
  if (currentManager == this) currentManager = nullptr;
}

bool SceneManager::HasCurrent() { return currentManager != nullptr; }

SceneManager& SceneManager::Current() {
  assert(currentManager && "no scene manager is running");
  return *currentManager;
}

std::optional<SceneInfo> SceneManager::Resolve(const std::string& name) const {
  if (auto index = ProjectSettings::Current().SceneIndex(name)) return SceneInfo{name, *index};
  // Scenes outside the list (a demo, a test bed) load by name too.
  if (Platform::FindResource(ScenePath(name))) return SceneInfo{name, -1};
  return std::nullopt;
}

std::optional<SceneInfo> SceneManager::Resolve(int index) const {
  const auto& scenes = ProjectSettings::Current().scenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return std::nullopt;
  return SceneInfo{scenes[index], index};
}

std::shared_ptr<const SceneLoad> SceneManager::Enqueue(const SceneInfo& scene, bool background) {
  Pending pending;
  pending.scene = scene;
  pending.load = std::make_shared<SceneLoad>();
  pending.load->scene_ = scene;
  pending.background = background;
  if (auto kept = KeptSceneData(scene)) {
    // Reloading the current scene (a retry): its file is not read and parsed again.
    std::promise<std::shared_ptr<const SceneData>> ready;
    ready.set_value(std::move(kept));
    pending.data = ready.get_future();
    // Set even for a plain LoadScene, so that RunFrameBoundary takes the data from the future,
    // which is ready already, instead of reading the file.
    pending.background = true;
  } else if (background) {
    // The path is captured by value, as the worker may still run after this call has returned.
    pending.data = std::async(kBackgroundLaunch, [path = ScenePath(scene.name)] { return SceneData::LoadResource(path); });
  }
  pending_.push_back(std::move(pending));
  return pending_.back().load;
}

void SceneManager::LoadScene(const std::string& name) {
  if (auto scene = Resolve(name))
    Enqueue(*scene, false);
  else
    Log::Error("There is no scene \"" + name + "\".");
}

void SceneManager::LoadScene(int index) {
  if (auto scene = Resolve(index))
    Enqueue(*scene, false);
  else
    Log::Error("There is no scene number " + std::to_string(index) + " in the scene list.");
}

std::shared_ptr<const SceneLoad> SceneManager::LoadSceneInBackground(const std::string& name) {
  if (auto scene = Resolve(name)) return Enqueue(*scene, true);
  Log::Error("There is no scene \"" + name + "\".");
  return nullptr;
}

std::shared_ptr<const SceneLoad> SceneManager::LoadSceneInBackground(int index) {
  if (auto scene = Resolve(index)) return Enqueue(*scene, true);
  Log::Error("There is no scene number " + std::to_string(index) + " in the scene list.");
  return nullptr;
}

void SceneManager::LoadSceneNow(const std::string& name) {
  auto scene = Resolve(name);
  if (!scene) throw DataError("there is no scene \"" + name + "\"");
  auto data = KeptSceneData(*scene);
  TakeOver(*scene, data ? data : SceneData::LoadResource(ScenePath(name)));
}

std::shared_ptr<const SceneData> SceneManager::KeptSceneData(const SceneInfo& scene) {
  // The cast from void holds only while keys starting with "scene:" are stored with SceneData, as
  // TakeOver does.
  return std::static_pointer_cast<const SceneData>(SceneResource("scene:" + scene.name));
}

int SceneManager::AddSceneLoadedListener(Listener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::RunFrameBoundary() {
  if (pending_.empty()) return;
  Pending& next = pending_.front();
  // Queued loads take over in request order: a background load that is not ready holds back those
  // behind it. When waiting is on, get() below blocks instead.
  if (next.background && !waitForBackgroundLoads_ && next.data.valid() && !ResultReady(next.data)) return;
  // Taken out of the queue first, because a listener run by TakeOver may request another load, and
  // growing pending_ would leave `next` dangling.
  Pending taken = std::move(next);
  pending_.erase(pending_.begin());
  try {
    // get() rethrows what the worker threw, so a DataError from either thread ends in the catch
    // below.
    TakeOver(taken.scene, taken.background ? taken.data.get() : SceneData::LoadResource(ScenePath(taken.scene.name)));
    taken.load->done_ = true;
  } catch (const DataError& e) {
    Log::Error(std::string("Loading the scene failed: ") + e.what());
  }
}

std::shared_ptr<const void> SceneManager::SceneResource(const std::string& key) {
  if (auto it = sceneResources_.find(key); it != sceneResources_.end()) return it->second;
  auto outgoing = outgoingResources_.extract(key);
  if (outgoing.empty()) return nullptr;
  return sceneResources_.insert(std::move(outgoing)).position->second;
}

void SceneManager::KeepForScene(const std::string& key, std::shared_ptr<const void> resource) {
  sceneResources_[key] = std::move(resource);
}

void SceneManager::TakeOver(const SceneInfo& scene, std::shared_ptr<const SceneData> data) {
  if (buildingListener_) buildingListener_(scene);
  outgoingResources_ = std::exchange(sceneResources_, {});
  // Built detached first, so a bad file leaves the current scene as it was.
  std::vector<GameObject*> roots;
  try {
    roots = Instantiate(world_, *data, {.adopt = false});
  } catch (...) {
    // Gives back what was not moved yet; entries SceneResource already moved are in
    // sceneResources_, so the old scene has all its resources again.
    sceneResources_.merge(outgoingResources_);
    outgoingResources_.clear();
    throw;
  }
  outgoingResources_.clear();
  KeepForScene("scene:" + scene.name, std::move(data));
  world_.DestroySceneObjects();
  try {
    for (GameObject* root : roots) world_.Adopt(root);
  } catch (...) {
    // Creating them failed half-way (a copy they make was bad): none of them stays.
    for (GameObject* root : roots) world_.Destroy(root);
    throw;
  }
  // Set before the listeners run, so they get the new scene from currentScene(); while Adopt runs
  // above, it still gives the old one.
  current_ = scene;
  // Iterates over a copy, since a listener may add or remove listeners; one removed during the
  // loop still gets this call.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(scene);
}

}  // namespace engine
