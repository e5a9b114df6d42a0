// The data folder in the browser: emscripten keeps files in memory, and the page
// mounts IndexedDB there before main (app/web/aerowisp-pre.js), which tells how
// that went in Module.dataFolderStorage: "indexeddb", "unavailable" (every store
// fails, so the player hears that progress is not kept), or "memory" or nothing at
// all (under node, where the files are the host's or last only the run, and there
// is nothing to store them to). Storing copies the folder
// to IndexedDB; one store runs at a time, and a request made during one is
// served by the next.

#include <emscripten.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine::Platform {
namespace {

using Done = std::function<void(bool stored)>;

struct StoreQueue {
  std::vector<Done> running;  // waiting for the store in flight
  std::vector<Done> next;     // asked for during it
  bool inFlight = false;
};

StoreQueue& Queue() {
  static StoreQueue queue;
  return queue;
}

EM_JS(void, aw_store_data_folder, (), {
  const storage = Module['dataFolderStorage'];
  if (storage !== 'indexeddb') {
    _aw_data_folder_stored(storage === 'unavailable' ? 0 : 1);
    return;
  }
  FS.syncfs(false, function(error) {
    if (error) console.warn('Storing the data folder failed: ' + error);
    _aw_data_folder_stored(error ? 0 : 1);
  });
});

void StartStore() {
  StoreQueue& queue = Queue();
  queue.running = std::exchange(queue.next, {});
  queue.inFlight = true;
  aw_store_data_folder();
}

}  // namespace

namespace detail {
void StoreDataFolder(Done done);
}

void detail::StoreDataFolder(Done done) {
  StoreQueue& queue = Queue();
  queue.next.push_back(std::move(done));
  if (!queue.inFlight) StartStore();
}

}  // namespace engine::Platform

extern "C" EMSCRIPTEN_KEEPALIVE void aw_data_folder_stored(int stored) {
  auto& queue = engine::Platform::Queue();
  auto waiting = std::exchange(queue.running, {});
  queue.inFlight = false;
  if (!queue.next.empty()) engine::Platform::StartStore();
  for (auto& done : waiting)
    if (done) done(stored != 0);
}
