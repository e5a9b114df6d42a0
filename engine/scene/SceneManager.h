#pragma once
// Loads scenes from the ordered scene list, at once or in the background.
//
// Loading replaces the current scene: its objects are destroyed except those kept
// across scene loads; the new objects are built and activated; then the
// scene-loaded listeners run in the order they were added. A requested load takes
// over at the next frame boundary; a background load reads and parses the file on
// a worker thread and takes over at the first frame boundary after it is ready.
// A bad file leaves the current scene as it was, unless it fails only while its
// objects are being created: then neither scene stays.
// Where runs must repeat (a fixed frame step), that boundary must not depend on
// how fast the worker was: the next frame boundary waits for the file instead.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneData;
class World;

struct SceneInfo {
  std::string name;
  int index = -1;  // position in the scene list, -1 for a scene outside it
};

class SceneLoad {
 public:
  bool isDone() const { return done_; }
  const SceneInfo& scene() const { return scene_; }

 private:
  friend class SceneManager;
  SceneInfo scene_;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  static SceneManager& Current();
  static bool HasCurrent();

  // Loads at the next frame boundary. A name outside the scene list loads too, with index -1.
  // Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  void LoadScene(int index);
  // Reads the file in the background; takes over when ready.
  std::shared_ptr<const SceneLoad> LoadSceneInBackground(const std::string& name);
  std::shared_ptr<const SceneLoad> LoadSceneInBackground(int index);
  // Loads right now (host start-up and tests). Throws DataError for a bad file.
  void LoadSceneNow(const std::string& name);

  using Listener = std::function<void(const SceneInfo&)>;
  int AddSceneLoadedListener(Listener listener);
  // Runs as a load takes over, before the new scene's objects are built: what they
  // read when they are made (the random generator, the clock) can be set up here.
  void SetSceneBuildingListener(Listener listener) { buildingListener_ = std::move(listener); }
  void RemoveSceneLoadedListener(int id);

  const SceneInfo& currentScene() const { return current_; }

  // Resources the current scene's objects are built from, by a key that names their kind
  // and file ("atlas:World/Tiles"; the scene's own data is "scene:" and its name): kept for
  // the scene's life, so a loader reads each file once per scene; let go once the next
  // scene is built, so what both use is read once, and a reload reads nothing again.
  std::shared_ptr<const void> SceneResource(const std::string& key);  // none: not kept
  void KeepForScene(const std::string& key, std::shared_ptr<const void> resource);

  // True: a background load takes over at the first frame boundary after the
  // request, which waits for the worker. False (the default): frames go on
  // until the worker is done.
  void SetWaitForBackgroundLoads(bool wait) { waitForBackgroundLoads_ = wait; }

  // Frame moment 9: a finished load takes over.
  void RunFrameBoundary();

 private:
  struct Pending {
    SceneInfo scene;
    std::shared_ptr<SceneLoad> load;
    std::future<std::shared_ptr<const SceneData>> data;  // background only
    bool background = false;
  };
  std::optional<SceneInfo> Resolve(const std::string& name) const;
  using Resources = std::map<std::string, std::shared_ptr<const void>>;
  Resources sceneResources_;
  Resources outgoingResources_;  // the previous scene's, while the next one is built
  std::optional<SceneInfo> Resolve(int index) const;
  std::shared_ptr<const SceneLoad> Enqueue(const SceneInfo& scene, bool background);
  void TakeOver(const SceneInfo& scene, std::shared_ptr<const SceneData> data);
  // The current scene's own data, when `scene` is the current scene.
  std::shared_ptr<const SceneData> KeptSceneData(const SceneInfo& scene);

  World& world_;
  SceneInfo current_;
  std::vector<Pending> pending_;
  std::vector<std::pair<int, Listener>> listeners_;
  Listener buildingListener_;
  int nextListenerId_ = 1;
  bool waitForBackgroundLoads_ = false;
};

}  // namespace engine
