/*
 * Callers append lines under a mutex, while one detached thread swaps the whole deque out and
 * writes it with the mutex released, so a slow stream holds up only that thread. Both sides own
 * the same State through a shared_ptr, which keeps it alive until the later of them is done.
 * Destruction sets closing, then waits on the shared condition variable for drained.
 */
#include "tools/api-server/AccessLogQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace apiserver {

struct AccessLogQueue::State {
  std::FILE* out;
  std::size_t capacity;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> lines;
  std::size_t dropped = 0;
  std::size_t droppedReported = 0;
  bool closing = false;
  bool drained = false;

  void Write() {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] { return !lines.empty() || closing; });
      // Closing ends the loop only once the deque is empty, so lines queued before it still get
      // written.
      if (lines.empty()) break;
      std::deque<std::string> batch;
      batch.swap(lines);
      // With dropped at 7 and droppedReported at 5, the next batch is preceded by a notice of 2
      // lost lines.
      const std::size_t lost = dropped - droppedReported;
      droppedReported = dropped;
      lock.unlock();
      if (lost > 0) std::fprintf(out, "access log: %zu lines dropped, the output did not keep up\n", lost);
      for (const auto& line : batch) {
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
      }
      std::fflush(out);
      lock.lock();
    }
    drained = true;
    changed.notify_all();
  }
};

AccessLogQueue::AccessLogQueue(std::FILE* out, std::size_t capacity) : state(std::make_shared<State>()) {
  state->out = out;
  state->capacity = capacity;
  std::thread([state = state] { state->Write(); }).detach();
}

AccessLogQueue::~AccessLogQueue() {
  std::unique_lock lock(state->mutex);
  state->closing = true;
  state->changed.notify_all();
  state->changed.wait_for(lock, std::chrono::seconds(1), [&] { return state->drained; });
}

void AccessLogQueue::Push(std::string line) {
  std::lock_guard lock(state->mutex);
  if (state->lines.size() >= state->capacity) {
    ++state->dropped;
    return;
  }
  state->lines.push_back(std::move(line));
  state->changed.notify_one();
}

std::size_t AccessLogQueue::Dropped() const {
  std::lock_guard lock(state->mutex);
  return state->dropped;
}

}  // namespace apiserver
