// Several api-server processes on one store, and servers killed in the middle of writing.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <latch>
#include <mutex>
#include <thread>

#include "engine/json/JsonRecord.h"
#include "game/api/GetIdResponse.h"
#include "tests/api/ServerProcess.h"
#include "tests/api/TestStores.h"
#include "tools/api-server/ApiStore.h"

namespace {

using testing_api::ServerProcess;
using testing_api::StoreKind;
using TavrelGames::API::UsernameRegistration::GetIdResponse;

// Starts real server processes and checks what they promise when they share a store or die while
// writing. The first fixture puts two servers on one PostgreSQL database and sends them
// alternating or simultaneous requests. The other tests let four threads write through HTTP, note
// what was answered with 200, kill the server or the database, and compare those notes with the
// store opened directly. Port 0 lets the system choose a free port, which is then read back from
// the process, and rate limit 0 keeps the bursts from being refused.
std::vector<std::string> ServeArguments(const std::string& store) {
  return {"--db", store, "--port", "0", "--rate-limit", "0"};
}

// Status and body become one string, so a test can compare both at once or just the first three
// characters. A lost connection gives "no answer", whose first three characters match no status
// code.
std::string Answer(const httplib::Result& result) {
  return result ? std::to_string(result->status) + " " + result->body : "no answer";
}

// Each test gets a new database and is skipped where PostgreSQL cannot be used. clients[i] is
// connected to servers[i], so an index names a server as well as its client.
class TwoServersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& cluster = testing_api::TemporaryPostgres::Shared();
    if (!cluster.Available()) GTEST_SKIP() << cluster.Reason();
    store = cluster.NewDatabase();
    // Both start on the empty database at once, so both race to create the schema.
    for (auto& server : servers) server = std::make_unique<ServerProcess>(ServeArguments(store));
    // The ports are asked for only after both processes exist; waiting for the first before
    // starting the second would take away the race for the schema.
    for (std::size_t i = 0; i < 2; ++i) {
      const int port = servers[i]->ListeningPort();
      ASSERT_NE(port, 0) << "server " << i << " did not start";
      clients[i] = std::make_unique<httplib::Client>("127.0.0.1", port);
    }
  }

  // Any running index alternates between the servers: 0, 2 and 4 go to the first, 1, 3 and 5 to
  // the second.
  httplib::Client& Client(std::size_t i) { return *clients[i % 2]; }

  // Sends one request to each server at the same moment; the answers in server order.
  template <class Request>
  std::array<std::string, 2> AtOnce(Request request) {
    std::array<std::string, 2> answers;
    // Neither thread gets past the latch until both have reached it, so starting the threads one
    // after the other does not give the first a lead. The two share a single request callable,
    // which therefore has to guard whatever state it changes. The answers need no lock, as each
    // thread writes its own element and they are read after the joins.
    std::latch ready(2);
    std::array<std::thread, 2> threads;
    for (std::size_t i = 0; i < 2; ++i)
      threads[i] = std::thread([&, i] {
        ready.arrive_and_wait();
        answers[i] = Answer(request(Client(i)));
      });
    for (auto& thread : threads) thread.join();
    return answers;
  }

  std::string store;
  std::array<std::unique_ptr<ServerProcess>, 2> servers;
  std::array<std::unique_ptr<httplib::Client>, 2> clients;
};

TEST_F(TwoServersTest, InterleavedRequestsAnswerAsOneServerWould) {
  std::vector<GetIdResponse> users;
  for (std::size_t i = 0; i < 12; ++i) {
    const auto result = Client(i).Get("/v2/getid");
    ASSERT_TRUE(result && result->status == 200);
    users.push_back(engine::FromJson<GetIdResponse>(result->body));
    EXPECT_EQ(users.back().id, static_cast<std::int32_t>(i + 1)) << "ids follow on across servers";
  }
  const auto form = [](const GetIdResponse& user, const std::string& name) {
    return "id=" + std::to_string(user.id) + "&name=" + name;
  };
  const char* kForm = "application/x-www-form-urlencoded";
  // The name is stored through one server and then tried in other letter cases through the other,
  // which must already see it and must ignore case.
  EXPECT_EQ(Answer(Client(0).Post("/v2/setusername", form(users[0], "Falke"), kForm)).substr(0, 3), "200");
  EXPECT_EQ(Answer(Client(1).Get("/v2/checkusername?name=FALKE")).substr(0, 3), "400");
  EXPECT_EQ(Answer(Client(1).Post("/v2/setusername", form(users[1], "falke"), kForm)).substr(0, 3), "400");

  // Ids run from 1 to 12, so user i scores (i + 1) * 10 on level 5: 10 for the first and 120 for
  // the last.
  for (std::size_t i = 0; i < users.size(); ++i) {
    const std::string score = R"({"userid":)" + std::to_string(users[i].id) + R"(,"highscore":)" +
                              std::to_string(users[i].id * 10) + R"(,"levelid":5})";
    ASSERT_EQ(Answer(Client(i).Post("/v2/sethighscore", score, "application/json")).substr(0, 3), "200");
  }
  // The highest score has position 1, so index 0 with 10 points is at 12 and index 11 with 120
  // points is at 1. Asking Client(i + 1) sends the question to the server that did not store that
  // score.
  for (std::size_t i = 0; i < users.size(); ++i) {
    const std::string query = "/v2/getcurrentposition?levelid=5&id=" + std::to_string(users[i].id);
    EXPECT_EQ(Answer(Client(i + 1).Get(query)), "200 {\"posi\":" + std::to_string(users.size() - i) + "}");
  }
  // The last user was never renamed, so the name handed out by getid is still the one expected
  // here.
  const std::string best = "200 {\"name\":\"" + users.back().name + "\",\"highscore\":120}";
  EXPECT_EQ(Answer(Client(0).Get("/v2/besthighscore?levelid=5")), best);
  EXPECT_EQ(Answer(Client(1).Get("/v2/besthighscore?levelid=5")), best);
}

TEST_F(TwoServersTest, ACodeOrNameSentToBothAtTheSameMomentGoesToOneRequestOnly) {
  // The test opens the same store beside the two servers, so the codes it adds each round have to
  // be visible to processes that are already running.
  const auto admin = apiserver::OpenApiStore(store);
  const auto alice = admin->CreateUser();
  const auto bob = admin->CreateUser();
  for (int round = 0; round < 15; ++round) {
    const std::string n = std::to_string(round);
    admin->AddPromoCode("P" + n, 100);
    admin->AddTransferCode("T" + n, {'s', 'a', 'v', 'e'});

    auto promo = AtOnce([&](httplib::Client& client) {
      return client.Post("/v2/enterpromocode", "id=" + std::to_string(alice.id) + "&code=P" + n,
                         "application/x-www-form-urlencoded");
    });
    // Either server may win, so the answers are sorted before the comparison. The loser of a promo
    // code still gets a 200, with 0 coins, and "0" sorts before "100".
    std::sort(promo.begin(), promo.end());
    EXPECT_EQ(promo, (std::array<std::string, 2>{"200 {\"coins\":0}", "200 {\"coins\":100}"})) << "round " << n;

    auto transfer = AtOnce([&](httplib::Client& client) {
      return client.Post("/v2/redeemcode", "{\"code\":\"T" + n + "\"}", "application/json");
    });
    // Sorting puts the 200 first whichever server gave it; the loser is refused here with a 400.
    std::sort(transfer.begin(), transfer.end());
    EXPECT_EQ(transfer[0], "200 save") << "round " << n;
    EXPECT_EQ(transfer[1].substr(0, 3), "400") << "round " << n;

    // The callable is not told which server it is talking to, so a counter hands Alice's id to the
    // first caller and Bob's to the second. The lock ends before the post; held any longer, it
    // would send the two requests one after the other and there would be no race.
    std::size_t turn = 0;
    std::mutex turnMutex;
    auto name = AtOnce([&](httplib::Client& client) {
      std::int32_t id = 0;
      {
        std::lock_guard lock(turnMutex);
        id = turn++ == 0 ? alice.id : bob.id;
      }
      return client.Post("/v2/setusername", "id=" + std::to_string(id) + "&name=Ace" + n,
                         "application/x-www-form-urlencoded");
    });
    const auto stored = std::count_if(name.begin(), name.end(), [](const auto& a) { return a.rfind("200", 0) == 0; });
    EXPECT_EQ(stored, 1) << "round " << n << ": " << name[0] << " / " << name[1];
  }
}

// Writers keep the server busy until it is killed; every write it acknowledged must be stored.
class KilledServerTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // The process id in the name keeps test runs that go on side by side from using the same file.
  KilledServerTest()
      : file(std::filesystem::temp_directory_path() / ("api-killed-" + std::to_string(::getpid()) + ".db")) {
    std::filesystem::remove(file);
  }
  ~KilledServerTest() override {
    // SQLite in WAL mode keeps two more files next to the database, and a killed process leaves
    // them behind. Removing a file that does not exist is no error, so this also serves a store
    // that is not a file.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  }

  std::filesystem::path file;
};

TEST_P(KilledServerTest, KeepsEveryAcknowledgedWrite) {
  const std::string store = testing_api::FreshStore(GetParam(), file.string());
  if (store.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
  auto server = std::make_unique<ServerProcess>(ServeArguments(store));
  const int port = server->ListeningPort();
  ASSERT_NE(port, 0);

  // What one writer was told about one user: the entry itself stands for an acknowledged id, and
  // the flags say which later writes got a 200 as well.
  struct Acknowledged {
    std::int32_t user;
    bool scored;
    bool named;
  };
  std::mutex mutex;
  std::vector<Acknowledged> acknowledged;
  std::atomic<bool> stop = false;
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      while (!stop) {
        const auto id = client.Get("/v2/getid");
        // Once the server is dead this request fails, which ends the writer even if stop has not
        // been set yet.
        if (!id || id->status != 200) return;
        Acknowledged write{engine::FromJson<GetIdResponse>(id->body).id, false, false};
        const std::string user = std::to_string(write.user);
        // The user's id is also the level, so each level holds a single score and its owner must
        // be at position 1. User 17, for example, scores 7 on level 17.
        const auto score = client.Post("/v2/sethighscore",
                                       R"({"userid":)" + user + R"(,"highscore":7,"levelid":)" + user + "}",
                                       "application/json");
        write.scored = score && score->status == 200;
        const auto name = client.Post("/v2/setusername", "id=" + user + "&name=w" + user,
                                      "application/x-www-form-urlencoded");
        write.named = write.scored && name && name->status == 200;
        std::lock_guard lock(mutex);
        // The entry is kept even if the score or the name failed, because the id was handed out
        // and must not be given to anyone again.
        acknowledged.push_back(write);
      }
    });
  // Waits for 40 entries, but no longer than about 200 * 50 ms = 10 s.
  for (int wait = 0; wait < 200; ++wait) {
    {
      std::lock_guard lock(mutex);
      if (acknowledged.size() >= 40) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The kill comes before stop is set, so that the writers are still sending when it hits. In the
  // other order they could finish their requests and leave nothing in flight.
  server->Kill();
  stop = true;
  for (auto& writer : writers) writer.join();
  ASSERT_GE(acknowledged.size(), 40u) << "the burst was too small to show anything";

  // Reads the store as the killed process left it. The writers have been joined, so the list needs
  // no lock from here on.
  const auto reopened = apiserver::OpenApiStore(store);
  std::int32_t highest = 0;
  for (const auto& write : acknowledged) {
    highest = std::max(highest, write.user);
    if (write.scored) {
      EXPECT_EQ(reopened->Position(write.user, write.user), 1) << "score of user " << write.user;
    }
    if (write.named) {
      EXPECT_FALSE(reopened->NameAvailable("w" + std::to_string(write.user))) << "name of user " << write.user;
    }
  }
  // Ids must go on rising after the kill: if 57 was the highest one acknowledged, the next has to
  // be 58 or more.
  EXPECT_GT(reopened->CreateUser().id, highest) << "an id handed out before the kill is handed out again";

  ServerProcess restarted(ServeArguments(store));
  const int restartedPort = restarted.ListeningPort();
  ASSERT_NE(restartedPort, 0) << "the server does not start again on the store it was killed on";
  httplib::Client client("127.0.0.1", restartedPort);
  const std::string level = std::to_string(acknowledged.front().user);
  EXPECT_EQ(Answer(client.Get("/v2/getcurrentposition?levelid=" + level + "&id=" + level)).substr(0, 3), "200");
}

AW_FOR_EACH_STORE(KilledServerTest);

// PostgreSQL itself killed during a burst of scores: the health check says 503 while it is down,
// the server finds it again once it is back, and every score it acknowledged is there.
TEST(KilledDatabaseTest, ServerReconnectsAndKeepsEveryAcknowledgedWrite) {
  auto& cluster = testing_api::TemporaryPostgres::Shared();
  if (!cluster.Available()) GTEST_SKIP() << cluster.Reason();
  const std::string store = cluster.NewDatabase();
  auto arguments = ServeArguments(store);
  // Nothing in this test reads the log lines, so they are turned off.
  arguments.insert(arguments.end(), {"--access-log", "off"});
  ServerProcess server(arguments);
  const int port = server.ListeningPort();
  ASSERT_NE(port, 0);

  std::mutex mutex;
  std::vector<std::int32_t> scored;  // users whose score was acknowledged
  std::atomic<bool> stop = false;
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(5, 0);
      while (!stop) {
        const auto id = client.Get("/v2/getid");
        // An outage is expected here and should pass, so a writer pauses and tries again, where
        // the writers in the test above give up.
        if (!id || id->status != 200) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          continue;
        }
        const std::string user = std::to_string(engine::FromJson<GetIdResponse>(id->body).id);
        const auto score = client.Post("/v2/sethighscore",
                                       R"({"userid":)" + user + R"(,"highscore":7,"levelid":)" + user + "}",
                                       "application/json");
        // Only a 200 is a promise. A score that was refused or got no answer may or may not be
        // stored, so nothing is claimed about it.
        if (!score || score->status != 200) continue;
        std::lock_guard lock(mutex);
        scored.push_back(std::stoi(user));
      }
    });
  const auto acknowledged = [&] {
    std::lock_guard lock(mutex);
    return scored.size();
  };
  // Checks up to 200 times with 50 ms between, about 10 s plus the time the condition itself
  // takes. The condition runs once more for the result, so it must be cheap to repeat and stay
  // true once it is.
  const auto waitFor = [](auto condition) {
    for (int wait = 0; wait < 200 && !condition(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return condition();
  };
  httplib::Client health("127.0.0.1", port);
  health.set_read_timeout(5, 0);
  const auto healthStatus = [&] {
    const auto result = health.Get("/healthz");
    // -1 stands for a server that gave no answer at all, which must not pass for one that reports
    // its database as down.
    return result ? result->status : -1;
  };
  EXPECT_TRUE(waitFor([&] { return acknowledged() >= 40; }));
  ASSERT_TRUE(cluster.Kill());
  // From here the outcomes are stored and checked after the joins. A failing ASSERT returns from
  // the test at once, and destroying a thread that has not been joined ends the whole process.
  const int whileDown = healthStatus();
  const bool restarted = cluster.Start();
  // Counted once Start() has returned, so scores from before the kill cannot pass for recovery:
  // with 55 here, the wait below needs 95.
  const std::size_t beforeRestart = acknowledged();
  const bool healthy = waitFor([&] { return healthStatus() == 200; });
  const bool writingAgain = waitFor([&] { return acknowledged() >= beforeRestart + 40; });
  stop = true;
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(whileDown, 503);
  ASSERT_TRUE(restarted);
  EXPECT_TRUE(healthy) << "the health check did not recover";
  EXPECT_TRUE(writingAgain) << "scores did not go through again after the restart";

  const auto reopened = apiserver::OpenApiStore(store);
  for (const std::int32_t user : scored) EXPECT_EQ(reopened->Position(user, user), 1) << "score of user " << user;
}

}  // namespace
