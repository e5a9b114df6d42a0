// The api-server executable with verification workers, as a service starts it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/api/FakeVerifier.h"
#include "tests/api/ServerProcess.h"
#include "tests/api/TestStores.h"
#include "tools/api-server/ServerCommandLine.h"

namespace {

using testing_api::ServerProcess;
using namespace std::chrono_literals;

// Uploaded, verified by the server's own workers, and shown as the record, with only verified scores counting.
TEST(ReplayWorkerProcessTest, TheServersWorkersVerifyAnUploadedReplay) {
  testing_api::TemporarySqliteFile database("replay-worker-process");
  testing_api::FakeVerifiers fakes;
  ServerProcess server({"--db", database.path, "--verifier", fakes.OtherBuild(), "--verifier", fakes.Scripted(),
                        "--verify-workers", "2", "--verified-only"});
  // ListeningPort() reads the first line the server prints, so nothing may read its output
  // earlier. It blocks until that line arrives and gives 0 when the text is not the expected one,
  // which ends the test before a client is built on port 0.
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);
  httplib::Client client("127.0.0.1", port);
  ASSERT_EQ(client.Get("/v2/getid")->status, 200);
  // Level 5 and score 4321 go into the record here and into the query string below, and the
  // answers at the end must give both back.
  const auto record = testing_api::TestRecord(testing_api::Reproduces(5, 4321));
  const auto upload = client.Post("/v2/uploadreplay?userid=1&levelid=5&score=4321", {{"X-Aerowisp-Key", std::string(32, '0')}},
                                  std::string(record.begin(), record.end()), "application/octet-stream");
  ASSERT_TRUE(upload);
  // 202 means accepted but not yet checked: the workers verify later, and under --verified-only
  // the score does not count until then.
  ASSERT_EQ(upload->status, 202);
  EXPECT_EQ(client.Get("/v2/besthighscore?levelid=5")->body, "") << "not verified yet";

  std::string answer;
  // The deadline is fixed once, in the loop's first clause. An empty body means no record yet, so
  // this asks every 50 ms and stops at the first non-empty answer or after ten seconds.
  for (const auto until = std::chrono::steady_clock::now() + 10s; answer.empty() && std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(50ms))
    answer = client.Get("/v2/recordreplay?levelid=5")->body;
  // The loop also ends at the deadline with nothing received, and parsing empty text would throw,
  // so this has to come before the parse.
  ASSERT_FALSE(answer.empty()) << "never verified";
  EXPECT_EQ(nlohmann::json::parse(answer), (nlohmann::json{{"name", "Aerowisp1"}, {"score", 4321}, {"replayid", 1}}));
  EXPECT_EQ(client.Get("/v2/besthighscore?levelid=5")->body, R"({"name":"Aerowisp1","highscore":4321})");
  server.Signal(SIGTERM);
  // ExitCode() gives -1 for a process ended by a signal, so 0 shows that the server handled
  // SIGTERM and left by itself.
  EXPECT_EQ(server.ExitCode(), 0);
}

TEST(ReplayCommandLineTest, TakesTheVerifiersAndTheirBounds) {
  testing_api::FakeVerifiers fakes;
  const std::string first = fakes.OtherBuild(), second = fakes.Scripted();
  const auto line = apiserver::ServerCommandLine::Parse(
      {"--db", "x.db", "--verifier", first, "--verifier", second, "--verify-workers", "3", "--verify-seconds", "4",
       "--verify-memory-mb", "0", "--max-replay-bytes", "100000", "--replay-rate-limit", "0", "--verified-only"});
  // A repeated --verifier adds to the list, in the order given.
  EXPECT_EQ(line.verify.verifiers, (std::vector<std::string>{first, second}));
  EXPECT_EQ(line.verify.workers, 3u);
  // The single --verify-seconds value sets both the wall-clock and the CPU limit.
  EXPECT_EQ(line.verify.limits.wallClock, 4s);
  EXPECT_EQ(line.verify.limits.cpuSeconds, 4);
  // Zero is a valid value for the memory and rate limits, unlike for --verify-seconds, which
  // refuses it below.
  EXPECT_EQ(line.verify.limits.memoryBytes, 0u);
  EXPECT_EQ(line.server.maxReplayBytes, 100000u);
  EXPECT_EQ(line.server.replayRateLimitPerMinute, 0);
  EXPECT_TRUE(line.server.verifiedOnly);

  const auto defaults = apiserver::ServerCommandLine::Parse({"--db", "x.db"});
  EXPECT_TRUE(defaults.verify.verifiers.empty());
  EXPECT_EQ(defaults.server.maxReplayBytes, 256u * 1024);
  EXPECT_EQ(defaults.server.replayRateLimitPerMinute, 6);
  EXPECT_FALSE(defaults.server.verifiedOnly);

  // Each row has a valid --db and one bad value in last place, so arguments.back() names the
  // culprit when a row is wrongly accepted.
  const std::vector<std::vector<std::string>> bad = {
      {"--db", "x.db", "--verifier", (fakes.folder / "missing").string()},
      {"--db", "x.db", "--verifier", fakes.folder.string()},  // a folder
      {"--db", "x.db", "--verify-seconds", "0"},
      {"--db", "x.db", "--max-replay-bytes", "100"},
      {"--db", "x.db", "--verify-workers", "-1"},
  };
  for (const auto& arguments : bad)
    EXPECT_THROW(apiserver::ServerCommandLine::Parse(arguments), std::invalid_argument) << arguments.back();
}

TEST(ReplayWorkerProcessTest, RefusesAVerifierThatCannotRun) {
  testing_api::TemporarySqliteFile database("replay-worker-refused");
  ServerProcess server({"--db", database.path, "--verifier", "/nonexistent/aerowisp"});
  // No signal is sent here, so the wait ends only once the server gives up by itself.
  EXPECT_EQ(server.ExitCode(), 2);
}

}  // namespace
