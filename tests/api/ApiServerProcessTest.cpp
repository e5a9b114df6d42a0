// The api-server executable as a player starts it.

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "game/persistence/ByteConversions.h"

extern char** environ;

namespace {

class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), AW_API_SERVER_EXE);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid, AW_API_SERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    stdoutFd = out[0];
  }
  ~ServerProcess() {
    if (pid > 0 && !exited) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (stdoutFd >= 0) ::close(stdoutFd);
  }

  // The next line of standard output, or "" after 10 s or at the end of output.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    while (true) {
      pollfd ready{stdoutFd, POLLIN, 0};
      if (::poll(&ready, 1, 10000) <= 0 || ::read(stdoutFd, &c, 1) != 1 || c == '\n') return line;
      line += c;
    }
  }

  int ExitCode() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    exited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid = -1;
  int stdoutFd = -1;
  bool exited = false;
};

class ApiServerProcessTest : public ::testing::Test {
 protected:
  ApiServerProcessTest()
      : database(std::filesystem::temp_directory_path() / ("api-server-" + std::to_string(::getpid()) + ".db")) {
    std::filesystem::remove(database);
  }
  ~ApiServerProcessTest() override { std::filesystem::remove(database); }

  std::filesystem::path database;
};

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
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-promo", "GIFT", "300"}).ExitCode(), 0);
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-transfer", "T-1", savegameFile}).ExitCode(), 0);
  WriteFile(savegameFile, {'n', 'o', 'p', 'e'});
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-transfer", "T-2", savegameFile}).ExitCode(), 1)
      << "a file that is not a savegame is refused";
  std::filesystem::remove(savegameFile);

  ServerProcess server({"--port", "0", "--db", database.string()});
  const std::string line = server.ReadLine();
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(listening on 127\.0\.0\.1:(\d+))"))) << line;
  httplib::Client client("127.0.0.1", std::stoi(match[1]));
  const auto promo = client.Post("/v2/enterpromocode", "id=1&code=GIFT", "application/x-www-form-urlencoded");
  ASSERT_TRUE(promo);
  EXPECT_EQ(promo->body, R"({"coins":300})");

  const auto transfer = client.Post("/v2/redeemcode", R"({"code":"T-1"})", "application/json");
  ASSERT_TRUE(transfer);
  ASSERT_EQ(transfer->status, 200);
  const std::vector<std::uint8_t> body(transfer->body.begin(), transfer->body.end());
  const auto root = ByteArrayToObject(body);
  ASSERT_TRUE(std::holds_alternative<SavegameAsString>(root)) << "the answer is the transfer wrapper";
  EXPECT_EQ(std::get<SavegameAsString>(root).GetSaveGame(), savegame);
  EXPECT_EQ(client.Post("/v2/redeemcode", R"({"code":"T-2"})", "application/json")->status, 400);
}

TEST_F(ApiServerProcessTest, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "0"},                                           // no database
      {"--db", "x.db", "--port", "70000"},                       // port out of range
      {"--db", "x.db", "--colour", "red"},                       // unknown option
      {"--db", "x.db", "add-promo", "CODE", "0"},                // no coins
      {"--db", "x.db", "add-promo", "CODE"},                     // missing argument
      {"--db", "x.db", "--port"},                                // option without value
  };
  for (const auto& arguments : bad) {
    std::string joined;
    for (const auto& argument : arguments) joined += argument + " ";
    EXPECT_EQ(ServerProcess(arguments).ExitCode(), 2) << joined;
  }
  EXPECT_FALSE(std::filesystem::exists("x.db"));
}

}  // namespace
