#pragma once
// The access log's lines, written to their stream by a thread of their own, so a request never
// waits for the log: a stream that stops taking lines (a pipe nobody reads) fills a bounded
// queue, and lines past it are dropped and counted. The count is written as a line of its own
// once the stream takes lines again.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace apiserver {

class AccessLogQueue {
 public:
  AccessLogQueue(std::FILE* out, std::size_t capacity);
  // Writes what is queued, for at most a second; a stream that takes nothing is left behind.
  ~AccessLogQueue();
  AccessLogQueue(const AccessLogQueue&) = delete;
  AccessLogQueue& operator=(const AccessLogQueue&) = delete;

  // Never blocks on the stream.
  void Push(std::string line);
  // Lines dropped so far.
  std::size_t Dropped() const;

 private:
  struct State;
  std::shared_ptr<State> state;  // shared with the writer, which may outlive the queue
};

}  // namespace apiserver
