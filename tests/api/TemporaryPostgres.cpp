/*
 * Runs a private PostgreSQL cluster for the tests by calling the installed server programs through
 * the shell. The constructor finds the programs, makes a folder, hands it to another user when
 * running as root, then initialises and starts the server. A step that fails leaves its
 * explanation in `reason`, which makes Available() false and NewDatabase() throw. The destructor
 * stops the server before it deletes the folder.
 */
#include "tests/api/TemporaryPostgres.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_api {

namespace {

constexpr const char* kUser = "aerowisp";

// Debian keeps the server programs out of PATH, one folder per major version.
std::string FindBinaries() {
  std::filesystem::path best;
  std::error_code error;
  // With the error_code overload a missing folder gives an empty loop instead of an exception, so
  // `best` stays empty and the caller reports that PostgreSQL is not installed.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
    if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl") && entry.path() > best) best = entry.path();
  return best.empty() ? std::string() : (best / "bin").string();
}

}  // namespace

TemporaryPostgres& TemporaryPostgres::Shared() {
  // Built by the first call and destroyed at normal program exit, which is when the cluster is
  // stopped and deleted.
  static TemporaryPostgres cluster;
  return cluster;
}

TemporaryPostgres::TemporaryPostgres() {
  binaries = FindBinaries();
  if (binaries.empty()) {
    reason = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl)";
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "aw-postgres-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    reason = "cannot create a temporary folder";
    return;
  }
  // Set only once mkdtemp has made the folder, because the destructor deletes whatever this names
  // and does nothing while it is empty.
  folder = pattern;
  if (::geteuid() == 0) {
    const passwd* user = ::getpwnam("postgres");
    if (!user) {
      reason = "running as root and there is no system user 'postgres' to run PostgreSQL as";
      return;
    }
    owner = "postgres";
    // The folder belongs to root until now and is private to its owner, so initdb, run as
    // "postgres", could not write there without this.
    if (::chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
      reason = "cannot hand the temporary folder to the user 'postgres'";
      return;
    }
  }
  if (!RunAsOwner("initdb", "-D " + folder + "/data -U " + kUser +
                                " -A trust -E UTF8 --locale=C --no-sync >" + folder + "/initdb.log 2>&1")) {
    reason = "initdb failed; see " + folder + "/initdb.log";
    return;
  }
  if (!Start()) reason = "pg_ctl start failed; see " + folder + "/server.log";
}

// -w makes pg_ctl wait until the server is ready, so NewDatabase() can connect as soon as this
// returns true.
bool TemporaryPostgres::Start() {
  // No TCP port: the socket in our own folder cannot clash with another cluster.
  return RunAsOwner("pg_ctl", "-D " + folder + "/data -l " + folder + "/server.log -w -s -o \"-k " + folder +
                                  " -c listen_addresses='' -c fsync=off -c max_connections=200\" start");
}

bool TemporaryPostgres::Stop() { return RunAsOwner("pg_ctl", "-D " + folder + "/data -w -s -m fast stop"); }

bool TemporaryPostgres::Kill() { return RunAsOwner("pg_ctl", "-D " + folder + "/data -w -s -m immediate stop"); }

TemporaryPostgres::~TemporaryPostgres() {
  if (folder.empty()) return;
  if (std::filesystem::exists(folder + "/data/postmaster.pid"))
    RunAsOwner("pg_ctl", "-D " + folder + "/data -s -m immediate stop >/dev/null 2>&1");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

// The line goes through a shell, which is why callers can put quotes and redirections in
// `arguments`.
bool TemporaryPostgres::RunAsOwner(const std::string& program, const std::string& arguments) {
  const std::string command = binaries + "/" + program + " " + arguments;
  const std::string line = owner.empty() ? command : "runuser -u " + owner + " -- " + command;
  return std::system(line.c_str()) == 0;
}

std::string TemporaryPostgres::NewDatabase() {
  if (!Available()) throw std::logic_error("PostgreSQL is not available: " + reason);
  const std::string base = "postgresql:///";
  const std::string query = "?host=" + folder + "&user=" + kUser;
  const std::string name = "test" + std::to_string(++databases);
  // A database cannot be created from inside itself, so this connects to the built-in "postgres"
  // one. A failed connection also ends in `created` being false.
  PGconn* admin = PQconnectdb((base + "postgres" + query).c_str());
  PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
  const bool created = PQresultStatus(result) == PGRES_COMMAND_OK;
  // Copied now because PQfinish frees the connection's message. Throwing only after the clean-up
  // keeps the result and connection from leaking.
  const std::string error = PQerrorMessage(admin);
  PQclear(result);
  PQfinish(admin);
  if (!created) throw std::runtime_error("cannot create a test database: " + error);
  return base + name + query;
}

}  // namespace testing_api
