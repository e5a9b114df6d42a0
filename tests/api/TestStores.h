#pragma once
// The stores every server test runs against, as a gtest parameter.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/api/TemporaryPostgres.h"

namespace testing_api {

enum class StoreKind { Sqlite, Postgres };

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

// A SQLite file of one test, removed with its log before and after.
class TemporarySqliteFile {
 public:
  explicit TemporarySqliteFile(const std::string& stem)
      : path((std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".db")).string()) {
    Remove();
  }
  ~TemporarySqliteFile() { Remove(); }
  TemporarySqliteFile(const TemporarySqliteFile&) = delete;
  TemporarySqliteFile& operator=(const TemporarySqliteFile&) = delete;

  const std::string path;

 private:
  void Remove() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  }
};

// A fresh, empty store of the kind: a file in `sqliteFile`'s place (":memory:" by
// default) or a new PostgreSQL database; "" when PostgreSQL cannot run here.
inline std::string FreshStore(StoreKind kind, const std::string& sqliteFile = ":memory:") {
  if (kind == StoreKind::Sqlite) return sqliteFile;
  auto& cluster = TemporaryPostgres::Shared();
  return cluster.Available() ? cluster.NewDatabase() : std::string();
}

inline std::string WhyNoStore() { return TemporaryPostgres::Shared().Reason(); }

}  // namespace testing_api

#define AW_FOR_EACH_STORE(Fixture)                                                                    \
  INSTANTIATE_TEST_SUITE_P(Stores, Fixture,                                                           \
                           ::testing::Values(testing_api::StoreKind::Sqlite, testing_api::StoreKind::Postgres), \
                           testing_api::StoreName)
