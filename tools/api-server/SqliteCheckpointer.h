#pragma once
// Copies the write-ahead log back into the database file on a thread of its
// own. SQLite would do it inside the commit that crosses the log's limit,
// and the flushes of a checkpoint then stall every write queued behind that
// commit, for as long as the disk takes (a second and more on a busy one).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/api-server/SqliteConnection.h"

namespace apiserver {

class SqliteCheckpointer {
 public:
  // Takes over checkpoints of `writer`'s file, which must be in WAL mode.
  SqliteCheckpointer(const std::string& path, SqliteConnection& writer);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

 private:
  static int Committed(void* self, struct sqlite3*, const char*, int logPages);
  void Loop();

  SqliteConnection& writer;
  std::unique_ptr<SqliteConnection> connection;
  std::mutex mutex;
  std::condition_variable due;
  bool wanted = false;
  bool stopping = false;
  std::thread thread;
};

}  // namespace apiserver
