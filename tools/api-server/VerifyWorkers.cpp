/*
 * Runs queued replay checks on a fixed set of threads. Each thread leases a job from the store,
 * writes its bytes to a temporary file and passes that file's path to one verifier after another
 * until one answers something other than "another build". That answer either settles the job or
 * puts it back in the queue. The threads share the store, the constant settings and the stop flag.
 */
#include "tools/api-server/VerifyWorkers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "engine/core/UtcTimeStamp.h"
#include "tools/api-server/VerifyVerdict.h"

namespace apiserver {

namespace {

// The lease outlasts every verifier's time on the job, so only a dead worker loses it.
std::chrono::milliseconds JobLease(const VerifySettings& settings) {
  // With two verifiers and a wall clock of 10 s the lease is 2 * 10 + 30 = 50 s.
  return settings.limits.wallClock * static_cast<int>(settings.verifiers.size()) + std::chrono::seconds(30);
}

// The record in a file only this user may read, removed when it goes.
class PrivateRecordFile {
 public:
  explicit PrivateRecordFile(const std::vector<std::uint8_t>& bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "aerowisp-replay-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());  // mode 0600
    if (fd < 0) throw std::runtime_error("cannot make a temporary file for a replay");
    // mkstemp has written the chosen name over the X's in pattern, so path can be set only now.
    path = pattern;
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t wrote = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (wrote <= 0) break;
      written += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
    if (written != bytes.size()) {
      // A constructor that throws gets no destructor call, so the file must be removed here.
      std::filesystem::remove(path);
      throw std::runtime_error("cannot write a replay to " + path);
    }
  }
  ~PrivateRecordFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  PrivateRecordFile(const PrivateRecordFile&) = delete;
  PrivateRecordFile& operator=(const PrivateRecordFile&) = delete;

  std::string path;
};

VerifyVerdict Verify(const ApiStore::VerifyJob& job, const VerifySettings& settings) {
  // Must live until the return: the verifiers get only its path.
  const PrivateRecordFile record(job.bytes);
  std::vector<VerifierExit> otherBuilds;
  for (const std::string& verifier : settings.verifiers) {
    VerifierExit answer = RunVerifier(verifier, record.path, settings.limits);
    if (answer.end == VerifierExit::End::Exited && answer.code == kOtherBuildExit) {
      otherBuilds.push_back(std::move(answer));
      continue;
    }
    return JudgeVerifierAnswer(job, answer, settings.limits);
  }
  // Reached when each verifier exited with 4, and also when the list of verifiers is empty.
  return UnknownBuildVerdict(otherBuilds);
}

}  // namespace

bool VerifyNextJob(ApiStore& store, const VerifySettings& settings) {
  const auto job = store.TakeVerifyJob(JobLease(settings));
  if (!job) return false;
  const VerifyVerdict verdict = Verify(*job, settings);
  if (verdict.state == ApiStore::ReplayState::Queued)
    store.RetryVerifyJob(*job, verdict.reason);
  else
    store.FinishVerifyJob(*job, verdict.state, verdict.reason);
  return true;
}

VerifyWorkers::VerifyWorkers(ApiStore& store, VerifySettings settings) : store(store), settings(std::move(settings)) {
  if (this->settings.verifiers.empty()) return;
  // Started in the constructor's body, when all members that Work() uses are initialized.
  for (std::size_t i = 0; i < this->settings.workers; ++i) threads.emplace_back([this] { Work(); });
}

VerifyWorkers::~VerifyWorkers() {
  stopping = true;
  for (auto& thread : threads) thread.join();
}

void VerifyWorkers::Work() {
  while (!stopping) {
    // Stays false when the store throws, so a failing store is followed by the idle pause and not
    // by an immediate retry.
    bool busy = false;
    try {
      busy = VerifyNextJob(store, settings);
    } catch (const std::exception& error) {
      // A store that does not answer now may answer later; the job's lease brings it back.
      std::fprintf(stderr, "%s replay verification: %s\n", engine::UtcTimeStamp().c_str(), error.what());
    }
    if (busy) continue;
    // Sleeps in slices of 50 ms so that the destructor's join need not wait out a long pause; a
    // pause of 120 ms takes three slices, 150 ms.
    for (auto waited = std::chrono::milliseconds(0); waited < settings.idlePause && !stopping;
         waited += std::chrono::milliseconds(50))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace apiserver
