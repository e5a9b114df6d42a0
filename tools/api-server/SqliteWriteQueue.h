#pragma once
// Group commit for SQLite's one writer: a thread takes every write waiting
// at that moment and commits them in one transaction, each in a savepoint of
// its own so one that fails leaves the others standing. A caller is answered
// only after its batch has committed, so every acknowledged write is in the
// log. Sixty-four clients writing at once cost one commit, not sixty-four.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "tools/api-server/SqliteConnection.h"

namespace apiserver {

class SqliteWriteQueue {
 public:
  explicit SqliteWriteQueue(std::unique_ptr<SqliteConnection> connection);
  // Finishes the writes already queued.
  ~SqliteWriteQueue();
  SqliteWriteQueue(const SqliteWriteQueue&) = delete;
  SqliteWriteQueue& operator=(const SqliteWriteQueue&) = delete;

  // Runs `work` on the writer connection inside a transaction and returns its result once
  // that transaction has committed. What `work` throws, or a failed commit, is rethrown
  // here and none of `work`'s changes are kept.
  template <class Work>
  auto Run(Work work) -> std::invoke_result_t<Work&, SqliteConnection&> {
    using Result = std::invoke_result_t<Work&, SqliteConnection&>;
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    if constexpr (std::is_void_v<Result>) {
      Submit({[work = std::move(work)](SqliteConnection& connection) mutable { work(connection); },
              [promise](std::exception_ptr error) { error ? promise->set_exception(error) : promise->set_value(); }});
    } else {
      auto result = std::make_shared<std::optional<Result>>();
      Submit({[work = std::move(work), result](SqliteConnection& connection) mutable {
                result->emplace(work(connection));
              },
              [promise, result](std::exception_ptr error) {
                error ? promise->set_exception(error) : promise->set_value(std::move(**result));
              }});
    }
    return future.get();
  }

  // Writes waiting for the writer thread, and writes it is committing now (a batch that
  // waits for another process's lock counts here): what a caller can wait on, not sleep.
  std::size_t Queued();
  std::size_t Committing();

 private:
  struct Job {
    std::function<void(SqliteConnection&)> work;
    std::function<void(std::exception_ptr)> finish;  // nullptr: committed
  };
  void Submit(Job job);
  void Loop();
  void Commit(std::deque<Job>& batch);

  std::unique_ptr<SqliteConnection> connection;
  std::mutex mutex;
  std::condition_variable waiting;
  std::deque<Job> pending;
  std::size_t committing = 0;
  bool stopping = false;
  std::thread writer;
};

}  // namespace apiserver
