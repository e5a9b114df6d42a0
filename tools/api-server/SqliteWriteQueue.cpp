/*
 * Runs queued jobs in batches on one writer thread. Submit appends under the mutex and wakes Loop;
 * Loop takes jobs from the front, drops the mutex and hands them to Commit, so callers can keep
 * queuing during disk work. The mutex guards the queue, the batch count and the stop flag.
 */
#include "tools/api-server/SqliteWriteQueue.h"

#include <sqlite3.h>

#include <vector>

namespace apiserver {

namespace {

// A bound on one transaction, so a flood of writes still commits (and answers) in steps.
constexpr std::size_t kMaxBatch = 512;

}  // namespace

SqliteWriteQueue::SqliteWriteQueue(std::unique_ptr<SqliteConnection> connection)
    : connection(std::move(connection)), writer([this] { Loop(); }) {}

SqliteWriteQueue::~SqliteWriteQueue() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  waiting.notify_one();
  writer.join();
}

void SqliteWriteQueue::Submit(Job job) {
  {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(job));
  }
  waiting.notify_one();
}

std::size_t SqliteWriteQueue::Queued() {
  std::lock_guard lock(mutex);
  return pending.size();
}

std::size_t SqliteWriteQueue::Committing() {
  std::lock_guard lock(mutex);
  return committing;
}

void SqliteWriteQueue::Loop() {
  std::unique_lock lock(mutex);
  while (true) {
    waiting.wait(lock, [&] { return stopping || !pending.empty(); });
    // Stopping alone does not end the loop: with 600 jobs left at shutdown it still commits 512,
    // then 88, and returns once the queue is empty.
    if (pending.empty()) return;
    std::deque<Job> batch;
    while (!pending.empty() && batch.size() < kMaxBatch) {
      batch.push_back(std::move(pending.front()));
      pending.pop_front();
    }
    committing = batch.size();
    lock.unlock();
    Commit(batch);
    lock.lock();
    committing = 0;
  }
}

void SqliteWriteQueue::Commit(std::deque<Job>& batch) {
  std::vector<std::exception_ptr> failures(batch.size());
  try {
    connection->Execute("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < batch.size(); ++i) {
      connection->Execute("SAVEPOINT job");
      try {
        batch[i].work(*connection);
        connection->Execute("RELEASE job");
      } catch (...) {
        failures[i] = std::current_exception();
        // ROLLBACK TO undoes the job's changes but keeps the savepoint, so RELEASE must follow. If
        // SQLite has already dropped the whole transaction, this throws too and the outer handler
        // fails the batch.
        connection->Execute("ROLLBACK TO job; RELEASE job");
      }
    }
    connection->Execute("COMMIT");
  } catch (...) {
    // The transaction itself failed (a full disk, a lock held too long): nothing of it is kept.
    sqlite3_exec(connection->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);  // fails when BEGIN did
    const auto error = std::current_exception();
    // Jobs that succeeded are overwritten too, since the rollback took their changes.
    for (auto& failure : failures) failure = error;
  }
  for (std::size_t i = 0; i < batch.size(); ++i) batch[i].finish(failures[i]);
}

}  // namespace apiserver
