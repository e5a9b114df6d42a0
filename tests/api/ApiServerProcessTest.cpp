// The api-server executable as a player starts it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "game/persistence/ByteConversions.h"
#include "tests/api/ServerProcess.h"

namespace {

using testing_api::ServerProcess;

class ApiServerProcessTest : public ::testing::Test {
 protected:
  ApiServerProcessTest()
      : database(std::filesystem::temp_directory_path() / ("api-server-" + std::to_string(::getpid()) + ".db")) {
    // A database left by an earlier run would bring its own codes and users into the test.
    std::filesystem::remove(database);
  }
  ~ApiServerProcessTest() override { std::filesystem::remove(database); }

  std::filesystem::path database;
};

// The stream is a temporary that flushes and closes at the end of the statement, so the bytes are
// on disk before a process is started to read them.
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
  // Each admin command is a process of its own, and its exit code is read before the next step.
  // What it stored reaches the server only through the database file.
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-promo", "GIFT", "300"}).ExitCode(), 0);
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-transfer", "T-1", savegameFile}).ExitCode(), 0);
  WriteFile(savegameFile, {'n', 'o', 'p', 'e'});
  EXPECT_EQ(ServerProcess({"--db", database.string(), "add-transfer", "T-2", savegameFile}).ExitCode(), 1)
      << "a file that is not a savegame is refused";
  // Gone before the server starts, so the transfer below has to come from the database.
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
  const auto root = ByteArrayToObject(body);
  ASSERT_TRUE(std::holds_alternative<SavegameAsString>(root)) << "the answer is the transfer wrapper";
  // The stored file held a bare savegame while the answer wraps it, so the comparison looks inside
  // the wrapper.
  EXPECT_EQ(std::get<SavegameAsString>(root).GetSaveGame(), savegame);
  // The refused command must not have stored its code either.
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
    // Exit code 2 marks a command line that cannot be used, as opposed to 1 for a file that was
    // refused. The joined arguments tell which case failed.
    EXPECT_EQ(ServerProcess(arguments).ExitCode(), 2) << joined;
  }
  // The faults have to be noticed before the database is opened, as opening it would create the
  // file.
  EXPECT_FALSE(std::filesystem::exists("x.db"));
}

}  // namespace
