// The api-server executable as a player starts it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <utility>

#include "game/persistence/ByteConversions.h"
#include "tests/api/ServerProcess.h"
#include "tools/api-server/ApiStore.h"

namespace {

using testing_api::ServerProcess;

// Runs the executable as a child process and judges it by its exit code, its output and its HTTP
// answers. The fixture gives each test a database path in the temporary directory and removes the
// file before and after. Admin commands, the server and the test itself open that path in turn, so
// what one stores the next must find. The shutdown tests use plain sockets instead of an HTTP
// client, because they have to stop in the middle of a request. Exit codes carry meaning
// throughout: 0 for success, 1 for a refused file or a forced stop, 2 for a bad command line.
class ApiServerProcessTest : public ::testing::Test {
 protected:
  ApiServerProcessTest()
      : database(std::filesystem::temp_directory_path() / ("api-server-" + std::to_string(::getpid()) + ".db")) {
    std::filesystem::remove(database);
  }
  ~ApiServerProcessTest() override { std::filesystem::remove(database); }

  std::filesystem::path database;
};

// The stream is a temporary that is closed at the end of the statement, so the bytes are in the
// file before a child process opens it. An existing file is overwritten.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ApiServerProcessTest, AdminCommandsFeedTheServerItStarts) {
  using namespace TavrelGames::Aerowisp::Data;
  Savegame savegame;
  savegame.SetId(77);
  savegame.SetName(std::string("pilot"));
  const auto savegameFile = database.string() + ".savegame";
  WriteFile(savegameFile, ObjectToByteArray(savegame));
  // Each command is a process of its own that has ended before the next begins, so the code can
  // reach the server only through the database file.
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-promo", "GIFT", "300"}).ExitCode(), 0);
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-transfer", "T-1", savegameFile}).ExitCode(), 0);
  WriteFile(savegameFile, {'n', 'o', 'p', 'e'});
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-transfer", "T-2", savegameFile}).ExitCode(), 1)
      << "a file that is not a savegame is refused";
  // The file is gone before the server starts, so redeeming T-1 below works only if add-transfer
  // copied the content into the store.
  std::filesystem::remove(savegameFile);

  ServerProcess server({"--port", "0", "--db", database.string()});
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);
  httplib::Client client("127.0.0.1", port);
  const auto promo = client.Post("/v2/enterpromocode", "id=1&code=GIFT", "application/x-www-form-urlencoded");
  ASSERT_TRUE(promo);
  EXPECT_EQ(promo->body, R"({"coins":300})");

  const auto transfer = client.Post("/v2/redeemcode", R"({"code":"T-1"})", "application/json");
  ASSERT_TRUE(transfer);
  ASSERT_EQ(transfer->status, 200);
  const std::vector<std::uint8_t> body(transfer->body.begin(), transfer->body.end());
  // The body must decode to the wrapper with the savegame inside it, not to a bare savegame, and
  // the inner one must equal what was written above.
  const auto root = ByteArrayToObject(body);
  ASSERT_TRUE(std::holds_alternative<SavegameAsString>(root)) << "the answer is the transfer wrapper";
  EXPECT_EQ(std::get<SavegameAsString>(root).GetSaveGame(), savegame);
  // The refused file must not have left its code behind.
  EXPECT_EQ(client.Post("/v2/redeemcode", R"({"code":"T-2"})", "application/json")->status, 400);
}

TEST_F(ApiServerProcessTest, RefusesBadCommandLines) {
  // Each entry breaks one rule of the command line. Exit code 2 sets these apart from a
  // well-formed command that fails, like the refused savegame above with its 1.
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "0"},                                           // no database
      {"--db", "x.db", "--port", "70000"},                       // port out of range
      {"--db", "x.db", "--colour", "red"},                       // unknown option
      {"--db", "x.db", "add-promo", "CODE", "0"},                // no coins
      {"--db", "x.db", "add-promo", "CODE", "2147483647"},       // a few of these wrap a player's coins
      {"--db", "x.db", "add-promo", "CODE", "1000001"},          // past the bound
      {"--db", "x.db", "add-promo", "CODE"},                     // missing argument
      {"--db", "x.db", "add-promo", "CODE", "5", "more"},        // one argument too many
      {"--db", "x.db", "--port"},                                // option without value
  };
  for (const auto& arguments : bad) {
    std::string joined;
    for (const auto& argument : arguments) joined += argument + " ";
    EXPECT_EQ(ServerProcess(arguments).ExitCode(), 2) << joined;
  }
  // Most of the lines name x.db, so this shows that the arguments are checked before a store is
  // created.
  EXPECT_FALSE(std::filesystem::exists("x.db"));
}

// Returns a connected socket that the caller has to close, or -1 if the connection is refused. The
// shutdown test relies on the -1 to see that the server has stopped listening.
int ConnectTo(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return -1;
  }
  return sock;
}

// MSG_NOSIGNAL turns writing to a closed connection into an error; otherwise SIGPIPE would end the
// whole test program. A failed ASSERT leaves only this function, and the calling test goes on.
void Send(int sock, const std::string& text) {
  ASSERT_EQ(::send(sock, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
}

// Reads until the server closes the connection or an error occurs. On a connection that is kept
// open it would go on waiting after the answer.
std::string ReceiveAll(int sock) {
  std::string answer;
  char chunk[4096];
  for (ssize_t got; (got = ::recv(sock, chunk, sizeof chunk, 0)) > 0;)
    answer.append(chunk, static_cast<std::size_t>(got));
  return answer;
}

TEST_F(ApiServerProcessTest, AnswersHelpAndVersionByTheUsualConventions) {
  ServerProcess help({"--help"});
  const std::string text = help.ReadAll();
  for (const char* option : {"--db", "--port", "--host", "--transfer-path", "--basic-auth", "--rate-limit", "--threads",
                             "--access-log", "--shutdown-seconds", "add-promo", "add-transfer"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
  EXPECT_EQ(help.ExitCode(), 0);
  ServerProcess version({"--version"});
  EXPECT_EQ(version.ReadLine(), "api-server 0.1.0");
  EXPECT_EQ(version.ExitCode(), 0);
}

// A unit file sets options in the environment; --opt=value works too; the command line wins.
TEST_F(ApiServerProcessTest, TakesOptionsFromTheEnvironmentAndAfterAnEqualsSign) {
  ::setenv("AEROWISP_SERVER_DB", database.c_str(), 1);
  ::setenv("AEROWISP_SERVER_PORT", "1", 1);  // privileged: the command line's 0 must win
  // A child gets its copy of the environment when it starts, so the variables can be removed right
  // afterwards and do not reach the servers of later tests.
  ServerProcess server({"--port=0", "--access-log=text"});
  ::unsetenv("AEROWISP_SERVER_DB");
  ::unsetenv("AEROWISP_SERVER_PORT");
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);
  httplib::Client client("127.0.0.1", port);
  ASSERT_TRUE(client.Get("/v2/getid"));
  EXPECT_TRUE(std::filesystem::exists(database)) << "the store named in the environment";
}

// One line per request with time, client, method, path, status and latency; refusals with their reason.
TEST_F(ApiServerProcessTest, LogsEveryRequestWithItsTimeAndLatency) {
  // With an allowance of one, getid uses it up and the name check straight after it is refused,
  // which yields one line of each kind.
  ServerProcess server({"--db", database.string(), "--rate-limit", "1"});
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);
  httplib::Client client("127.0.0.1", port);
  ASSERT_EQ(client.Get("/v2/getid")->status, 200);
  ASSERT_EQ(client.Get("/v2/checkusername?name=secret")->status, 429);
  const std::regex answered(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z 127\.0\.0\.1 GET /v2/getid 200 \d+\.\d{3}ms$)");
  // A line is written once its answer has gone out, so the two may come in either order.
  std::string first = server.ReadLine();
  std::string second = server.ReadLine();
  // The comparisons below expect the getid line first, so the two are swapped if they arrived the
  // other way round.
  if (first.find("/v2/getid") == std::string::npos) std::swap(first, second);
  EXPECT_TRUE(std::regex_match(first, answered)) << first;
  EXPECT_NE(second.find(" GET /v2/checkusername 429 "), std::string::npos) << second;
  EXPECT_NE(second.find("(rate limit: more than 1 name requests a minute from this address)"), std::string::npos)
      << second;
  EXPECT_EQ(second.find("secret"), std::string::npos) << "queries carry user names and stay out of the log";
}

// A standard output nobody reads: the log falls behind and drops lines, the requests go on.
TEST_F(ApiServerProcessTest, AnswersOnWhileNobodyReadsTheLog) {
  ServerProcess server({"--db", database.string(), "--rate-limit", "0"});
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(2, 0);
  int answered = 0;
  // A line for this request has about 69 characters, so 6000 of them come to some 414,000 bytes,
  // far more than the 64 KiB a Linux pipe holds by default. The pipe is therefore full long before
  // the loop ends.
  for (; answered < 6000; ++answered) {
    const auto result = client.Get("/v2/besthighscore?levelid=1");
    if (!result || result->status != 200) break;
  }
  EXPECT_EQ(answered, 6000) << "the server stopped answering once its output pipe was full";
  bool reported = false;
  // The lines that filled the pipe come out first, so the count of dropped ones has to be searched
  // for behind them.
  for (std::string line = server.ReadLine(); !line.empty() && !reported; line = server.ReadLine())
    reported = line.find("access log: ") == 0 && line.find(" lines dropped") != std::string::npos;
  EXPECT_TRUE(reported) << "the dropped lines are counted in the log once it moves again";
  server.Signal(SIGTERM);
  // Empties the pipe up to the end of the output before the exit code is asked for, so a full pipe
  // cannot hold up the server's last writes.
  server.ReadAll();
  EXPECT_EQ(server.ExitCode(), 0);
}

// SIGTERM while a score is half sent: no new connection is taken, the score is answered and
// kept, the store is closed and the process ends with 0.
TEST_F(ApiServerProcessTest, FinishesTheRequestInFlightOnSigterm) {
  std::int32_t user = 0;
  {
    // The score needs a user that exists. The inner scope closes the store again before the server
    // opens the same file.
    const auto store = apiserver::OpenApiStore(database.string());
    user = store->CreateUser().id;
  }
  ServerProcess server({"--db", database.string()});
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);
  const std::string body = R"({"userid":)" + std::to_string(user) + R"(,"highscore":4242,"levelid":3})";
  const int sock = ConnectTo(port);
  ASSERT_GE(sock, 0);
  // The headers announce the whole body, but only its first 10 characters go out, {"userid":
  // without the id. The server cannot answer yet and has to keep the request open.
  Send(sock, "POST /v2/sethighscore HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the server has the headers
  server.Signal(SIGTERM);
  // Waiting for this line makes sure that the stop has begun; a connection tried straight after
  // the signal could still be accepted.
  EXPECT_NE(server.ReadLine().find("SIGTERM: finishing the requests in flight"), std::string::npos);
  EXPECT_LT(ConnectTo(port), 0) << "a stopping server takes no new connection";
  Send(sock, body.substr(10));
  // Returns only when the server closes the connection, so it also shows that a stopping server
  // does not keep it open for another request.
  const std::string answer = ReceiveAll(sock);
  ::close(sock);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_EQ(server.ExitCode(), 0);
  const auto reopened = apiserver::OpenApiStore(database.string());
  // BestScore gives an empty result for a level without scores, so this has to stop the test
  // before the next line looks inside.
  ASSERT_TRUE(reopened->BestScore(3));
  EXPECT_EQ(reopened->BestScore(3)->score, 4242);
}

// A client that never finishes its request cannot hold the stop up past --shutdown-seconds.
TEST_F(ApiServerProcessTest, GivesUpOnRequestsThatOutlastTheShutdownTime) {
  ServerProcess server({"--db", database.string(), "--shutdown-seconds", "1"});
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);
  const int sock = ConnectTo(port);
  ASSERT_GE(sock, 0);
  // 40 bytes are announced and one is sent, so this request stays unfinished for good.
  Send(sock, "POST /v2/sethighscore HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 40\r\n\r\n{");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto signalled = std::chrono::steady_clock::now();
  server.Signal(SIGTERM);
  EXPECT_NE(server.ReadLine().find("SIGTERM"), std::string::npos);
  // The second message must come after the first, once the single second allowed on the command
  // line has passed.
  EXPECT_NE(server.ReadLine().find("requests still in flight after 1 s"), std::string::npos);
  // The 1 tells whoever started the server that requests were cut off, where a stop that finished
  // them ends with 0.
  EXPECT_EQ(server.ExitCode(), 1);
  // One second is the limit that was set; the other three leave room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(4));
  ::close(sock);
}

}  // namespace
