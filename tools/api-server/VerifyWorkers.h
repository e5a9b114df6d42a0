#pragma once
// Workers that verify uploaded replays: each takes the next job from the store's queue,
// writes its record file to a private temporary file, asks the verifiers in turn (the
// next one only while they answer "another build") and stores the verdict. Any number of
// workers, in any number of processes on one PostgreSQL, share the queue; with SQLite they
// are threads of the one server process.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/api-server/ApiStore.h"
#include "tools/api-server/VerifierProcess.h"

namespace apiserver {

struct VerifySettings {
  std::vector<std::string> verifiers;  // programs taking --verify FILE, one per game build
  std::size_t workers = 1;
  VerifierLimits limits;
  std::chrono::milliseconds idlePause{1000};  // between looks at an empty queue
};

// Verifies the next queued job, if there is one; false when the queue had none. Throws what
// the store throws.
bool VerifyNextJob(ApiStore& store, const VerifySettings& settings);

class VerifyWorkers {
 public:
  // Starts settings.workers threads; none without verifiers.
  VerifyWorkers(ApiStore& store, VerifySettings settings);
  // Lets each worker finish the job in hand, then joins them.
  ~VerifyWorkers();
  VerifyWorkers(const VerifyWorkers&) = delete;
  VerifyWorkers& operator=(const VerifyWorkers&) = delete;

 private:
  void Work();

  ApiStore& store;
  const VerifySettings settings;
  std::atomic<bool> stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace apiserver
