#pragma once
// A PostgreSQL cluster of the test's own in a temporary folder, reachable
// only through a Unix socket there, stopped and deleted when the program
// ends. PostgreSQL refuses to run as root, so under root it runs as the
// system user "postgres"; where that cannot work, tests skip with Reason().

#include <string>

namespace testing_api {

class TemporaryPostgres {
 public:
  // The one cluster of this test program, started on first use.
  static TemporaryPostgres& Shared();
  ~TemporaryPostgres();

  bool Available() const { return reason.empty(); }
  const std::string& Reason() const { return reason; }
  // A connection URI of a new, empty database.
  std::string NewDatabase();
  // The server stopped (its clients cut off) and started again on the same data; false on failure.
  bool Stop();
  bool Start();
  // Every server process ended at once, without a checkpoint, as in a crash: the next Start()
  // recovers from the write-ahead log.
  bool Kill();

 private:
  TemporaryPostgres();
  // Runs a PostgreSQL program as the cluster's owner; false when it fails.
  bool RunAsOwner(const std::string& program, const std::string& arguments);

  std::string folder;
  std::string binaries;
  std::string owner;  // empty: the current user
  std::string reason;
  int databases = 0;
};

}  // namespace testing_api
