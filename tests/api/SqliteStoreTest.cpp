// The SQLite store's own machinery: writes committed in batches, reads beside the writer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/api/TestStores.h"
#include "tools/api-server/SqliteApiStore.h"
#include "tools/api-server/SqliteWriteQueue.h"

namespace {

using namespace std::chrono_literals;
using apiserver::SqliteConnection;

// Waits, yielding, until `done` holds; false after ten seconds.
template <class Done>
bool WaitUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Many writers at once, every third failing after its insert: those inserts go, the others
// stay, and each caller gets its own answer, however the writes were batched.
TEST(SqliteWriteQueueTest, KeepsEveryWriteButThoseOfTheJobsThatFailed) {
  testing_api::TemporarySqliteFile file("api-write-queue");
  apiserver::SqliteWriteQueue queue(std::make_unique<SqliteConnection>(file.path, SqliteConnection::Role::Writer));
  queue.Run([](SqliteConnection& db) { db.Execute("CREATE TABLE t (n INTEGER PRIMARY KEY)"); });

  // The first job holds the writer until the others have queued up behind it, so they share a batch.
  std::promise<void> release;
  std::thread holder([&, released = release.get_future().share()] {
    queue.Run([released](SqliteConnection&) { released.wait(); });
  });
  ASSERT_TRUE(WaitUntil([&] { return queue.Committing() == 1; })) << "the holding job never ran";
  constexpr int kWriters = 30;
  std::vector<std::thread> writers;
  std::vector<int> answers(kWriters, -1);
  std::atomic<int> refused = 0;
  for (int i = 0; i < kWriters; ++i)
    writers.emplace_back([&, i] {
      try {
        answers[i] = queue.Run([i](SqliteConnection& db) {
          db.Prepared("INSERT INTO t (n) VALUES (?)")->Bind(1, i).Run();
          if (i % 3 == 0) throw std::runtime_error("refused");
          return i * 10;
        });
      } catch (const std::runtime_error&) {
        ++refused;
      }
    });
  ASSERT_TRUE(WaitUntil([&] { return queue.Queued() == kWriters; })) << "the writers never queued";
  release.set_value();
  holder.join();
  for (auto& writer : writers) writer.join();

  EXPECT_EQ(refused, kWriters / 3);
  const auto kept = queue.Run([](SqliteConnection& db) {
    std::vector<std::int64_t> rows;
    for (auto query = db.Prepared("SELECT n FROM t ORDER BY n"); query->Step();) rows.push_back(query->Int(0));
    return rows;
  });
  std::vector<std::int64_t> expected;
  for (int i = 0; i < kWriters; ++i) {
    if (i % 3 == 0) continue;
    expected.push_back(i);
    EXPECT_EQ(answers[i], i * 10);
  }
  EXPECT_EQ(kept, expected);
}

// Another process holds the file's write lock, so a score waits for it; a read meanwhile must
// answer at once, and a read after the write is acknowledged must see it.
TEST(SqliteApiStoreTest, ReadsAnswerWhileAWriteWaitsForTheLock) {
  testing_api::TemporarySqliteFile file("api-sqlite-reads");
  apiserver::SqliteApiStore store(file.path);
  const auto id = store.CreateUser().id;
  ASSERT_TRUE(store.SubmitScore(id, 1, 5));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto write = std::async(std::launch::async, [&] { return store.SubmitScore(id, 1, 9); });
  ASSERT_TRUE(WaitUntil([&] { return store.WritesCommitting() == 1; })) << "the write never reached the lock";
  auto read = std::async(std::launch::async, [&] { return store.BestScore(1)->score; });
  const bool readAnswered = read.wait_for(2s) == std::future_status::ready;
  EXPECT_EQ(write.wait_for(0s), std::future_status::timeout) << "the write was not held by the lock";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(readAnswered) << "a read waited for a write";
  EXPECT_EQ(read.get(), 5);
  EXPECT_TRUE(write.get());
  EXPECT_EQ(store.BestScore(1)->score, 9);
  EXPECT_EQ(store.Position(1, id), 1);
}

}  // namespace
