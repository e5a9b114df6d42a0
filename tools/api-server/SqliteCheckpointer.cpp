#include "tools/api-server/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <cstdio>

namespace apiserver {

namespace {

// SQLite's own default threshold, in pages.
constexpr int kLogPagesBeforeCheckpoint = 1000;
// Under writes that never pause the thread never catches up with the log's end, and the log
// restarts only after a checkpoint reaches its end; past this size the writer finishes the
// copy itself, as SQLite would, so the log stays bounded.
constexpr int kLogPagesAtMost = 16 * kLogPagesBeforeCheckpoint;

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, SqliteConnection& writer)
    : writer(writer),
      connection(std::make_unique<SqliteConnection>(path, SqliteConnection::Role::Writer)),
      thread([this] { Loop(); }) {
  // Replaces the automatic checkpoint, which is a hook of the same kind.
  sqlite3_wal_hook(writer.Handle(), &SqliteCheckpointer::Committed, this);
}

SqliteCheckpointer::~SqliteCheckpointer() {
  sqlite3_wal_hook(writer.Handle(), nullptr, nullptr);
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  due.notify_one();
  thread.join();
}

int SqliteCheckpointer::Committed(void* self, sqlite3* db, const char*, int logPages) {
  if (logPages < kLogPagesBeforeCheckpoint) return SQLITE_OK;
  // What the hook returns becomes the commit's result, though the commit has happened: never fail it.
  if (logPages >= kLogPagesAtMost) {
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
  }
  auto& checkpointer = *static_cast<SqliteCheckpointer*>(self);
  {
    std::lock_guard lock(checkpointer.mutex);
    checkpointer.wanted = true;
  }
  checkpointer.due.notify_one();
  return SQLITE_OK;
}

void SqliteCheckpointer::Loop() {
  std::unique_lock lock(mutex);
  while (true) {
    due.wait(lock, [&] { return stopping || wanted; });
    if (stopping) return;
    wanted = false;
    lock.unlock();
    // Passive: copies what no reader still needs and never takes the writer's lock.
    // Busy: the writer is finishing a checkpoint itself; the next commit asks again.
    const int result =
        sqlite3_wal_checkpoint_v2(connection->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (result != SQLITE_OK && result != SQLITE_BUSY)
      std::fprintf(stderr, "checkpoint failed: %s\n", sqlite3_errmsg(connection->Handle()));
    lock.lock();
  }
}

}  // namespace apiserver
