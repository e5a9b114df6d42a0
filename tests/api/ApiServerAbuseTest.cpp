// The server under hostile or simply many clients: slow senders, huge bodies, floods of name
// requests, bursts of connections.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/api/LocalApiServer.h"
#include "tests/api/RawClient.h"
#include "tools/api-server/SqliteApiStore.h"
#include "tools/api-server/RateLimiter.h"

namespace {

using namespace std::chrono_literals;
using testing_api::LocalApiServer;
using testing_api::RawClient;

TEST(ApiServerAbuseTest, ClientsSendingOneByteAtATimeAreCutOffAndStallNobody) {
  // A byte every 300 ms stays far below the 5000 ms read time-out, so only the 1000 ms limit on
  // the whole request can end these clients.
  LocalApiServer server({.threads = 4, .requestTimeout = 1000ms, .readTimeout = 5000ms});
  // More slow clients than workers, each keeping every single read well inside the read time-out.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<RawClient>(server.Port()));
    // The request line is complete but the blank line that ends the headers is not sent, so the
    // request stays open.
    ASSERT_TRUE(slow.back()->Send("GET /v2/besthighscore?levelid=1 HTTP/1.1\r\n"));
  }
  std::atomic<bool> stop = false;
  std::thread dribble([&] {
    while (!stop) {
      // Results are ignored, as sends are expected to fail once the server has cut a client off.
      for (auto& client : slow) client->Send("X");
      std::this_thread::sleep_for(300ms);
    }
  });

  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(6, 0);
  const auto answer = client.Get("/v2/besthighscore?levelid=1");
  // Stopped and joined before the first ASSERT below: a failing ASSERT returns from the test, and
  // destroying a thread that is still joinable terminates the program.
  stop = true;
  dribble.join();
  ASSERT_TRUE(answer) << "a normal request got no answer while slow clients held the workers";
  EXPECT_EQ(answer->status, 200);
  for (auto& client : slow) {
    // Drains any answer up to the close; without this call the flag could not be set.
    client->Receive(3000ms);
    EXPECT_TRUE(client->ClosedByServer()) << "a request past its deadline keeps its connection";
  }
}

TEST(ApiServerAbuseTest, RefusesAnOversizedBodyFromItsHeadersAlone) {
  LocalApiServer server({.readTimeout = 5000ms});
  RawClient client(server.Port());
  // Promises 100,000,000 bytes and sends 10.
  ASSERT_TRUE(client.Send(
      "POST /v2/sethighscore HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Content-Length: 100000000\r\n\r\n{\"userid\":"));
  // Well inside the read time-out: the server must not wait for the 100 MB it was promised.
  const std::string answer = client.Receive(2000ms);
  // The first 12 characters are the protocol and the status code.
  EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413") << answer;
}

TEST(ApiServerAbuseTest, LimitsNameRequestsPerAddressAndSaysWhenToReturn) {
  LocalApiServer server({.rateLimitPerMinute = 3});
  httplib::Client client("127.0.0.1", server.Port());
  // Three different name endpoints use up one common allowance of three, so the next call to any
  // of them is refused.
  ASSERT_EQ(client.Get("/v2/getid")->status, 200);
  ASSERT_EQ(client.Get("/v2/checkusername?name=ace")->status, 200);
  ASSERT_EQ(client.Post("/v2/setusername", "id=1&name=ace", "application/x-www-form-urlencoded")->status, 200);
  for (const auto& limited : {client.Get("/v2/checkusername?name=bee"), client.Get("/v2/getid"),
                              client.Post("/v2/setusername", "id=1&name=bee", "application/x-www-form-urlencoded")}) {
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    // Three requests a minute means one share every 60 / 3 = 20 seconds.
    EXPECT_EQ(limited->get_header_value("Retry-After"), "20");
  }
  EXPECT_EQ(client.Get("/v2/besthighscore?levelid=1")->status, 200) << "scores are not limited";
}

// A burst of connections beyond the listening queue loses SYNs, and each of those clients
// waits a second for its retry. Before serving, the queue alone holds the burst.
TEST(ApiServerAbuseTest, QueuesABurstOfConnectionsWithoutDroppingAny) {
  apiserver::SqliteApiStore store(":memory:");
  apiserver::ApiServer server(store, {});
  // Binds without calling Serve, so nothing accepts connections during this test.
  const int port = server.Bind();
  constexpr int kBurst = 64;
  std::vector<int> sockets;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < kBurst; ++i) {
    // Non-blocking, so connect returns while the handshake is still under way and all 64 attempts
    // start nearly together.
    sockets.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    ::connect(sockets.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  // Well inside the one second a dropped SYN costs.
  std::this_thread::sleep_for(300ms);
  int established = 0;
  for (const int fd : sockets) {
    pollfd ready{fd, POLLOUT, 0};
    // Starts as a non-zero value, so that only getsockopt can turn it into success.
    int error = -1;
    socklen_t length = sizeof error;
    // A socket becomes writable when its connect has finished, well or badly; SO_ERROR then tells
    // which. The zero time-out just looks, so a handshake still pending counts as not established.
    if (::poll(&ready, 1, 0) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
      ++established;
    ::close(fd);
  }
  EXPECT_EQ(established, kBurst);
}

TEST(ApiServerAbuseTest, KeepsABusyClientOnOneConnection) {
  apiserver::SqliteApiStore store(":memory:");
  apiserver::ApiServer server(store, {});  // keeps connections open, as a deployed one does
  const int port = server.Bind();
  // Serve blocks until Stop, hence the thread. The block below uses EXPECT and not ASSERT, because
  // an early return would destroy this thread before it is joined.
  std::thread serving([&] { server.Serve(); });
  {
    RawClient client(port);
    constexpr int kRequests = 20;
    std::string requests;
    for (int i = 0; i < kRequests; ++i) requests += "GET /v2/besthighscore?levelid=1 HTTP/1.1\r\nHost: x\r\n\r\n";
    // All 20 requests go out in one write, without waiting for answers in between.
    EXPECT_TRUE(client.Send(requests));
    std::string answers;
    int answered = 0;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (answered < kRequests && !client.ClosedByServer() && std::chrono::steady_clock::now() < until) {
      answers += client.Receive(50ms);
      // Counted afresh over the whole text, because a status line may be split between two reads.
      answered = 0;
      for (auto at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1))
        ++answered;
    }
    EXPECT_EQ(answered, kRequests);
    EXPECT_FALSE(client.ClosedByServer());
  }  // closed first: the server waits for open connections when it stops
  while (!server.IsServing()) std::this_thread::yield();
  server.Stop();
  serving.join();
}

// Idle sockets, headers sent a line at a time and keep-alive clients that ask now and then each
// used to hold one of the workers; with more of them than workers nobody else got an answer.
TEST(ApiServerAbuseTest, IdleAndSlowConnectionsLeaveEveryWorkerFree) {
  apiserver::SqliteApiStore store(":memory:");
  apiserver::ApiServer server(store, {.threads = 4, .accessLog = apiserver::AccessLog::Off});
  const int port = server.Bind();
  std::thread serving([&] { server.Serve(); });
  {
    std::vector<std::unique_ptr<RawClient>> idle, slowloris, keptAlive;
    for (int i = 0; i < 300; ++i) idle.push_back(std::make_unique<RawClient>(port));
    for (int i = 0; i < 50; ++i) {
      slowloris.push_back(std::make_unique<RawClient>(port));
      EXPECT_TRUE(slowloris.back()->Send("GET /v2/besthighscore?levelid=1 HTTP/1.1\r\n"));
    }
    constexpr const char* kRequest = "GET /v2/besthighscore?levelid=1 HTTP/1.1\r\nHost: x\r\n\r\n";
    for (int i = 0; i < 8; ++i) {
      keptAlive.push_back(std::make_unique<RawClient>(port));
      EXPECT_TRUE(keptAlive.back()->Send(kRequest));
    }
    std::this_thread::sleep_for(200ms);
    for (auto& client : slowloris) client->Send("X-Slow: 1\r\n");
    for (auto& client : keptAlive) client->Receive(20ms);
    for (auto& client : keptAlive) client->Send(kRequest);

    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(false);
    client.set_read_timeout(2, 0);
    client.set_connection_timeout(2, 0);
    for (int i = 0; i < 20; ++i) {
      const auto started = std::chrono::steady_clock::now();
      const auto answer = client.Get("/v2/besthighscore?levelid=1");
      if (!answer) {
        ADD_FAILURE() << "request " << i << " got no answer while idle and slow clients were connected";
        break;
      }
      EXPECT_EQ(answer->status, 200);
      EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms) << "request " << i;
    }
  }  // closed before the stop, which the old server had to wait for
  server.Stop();
  serving.join();
}

// A body length the parser cannot trust is a 400 at once, not a wait for bytes that never come.
TEST(ApiServerAbuseTest, RefusesDuplicateOrNegativeContentLengthAtOnce) {
  LocalApiServer server({.readTimeout = 5000ms});
  const char* lengths[] = {
      "Content-Length: 5\r\nContent-Length: 5",   // the same twice
      "Content-Length: 5\r\nContent-Length: 50",  // two that differ
      "Content-Length: 5, 5",                      // a list
      "Content-Length: -5",
      "Content-Length: 5x",
  };
  for (const char* length : lengths) {
    RawClient client(server.Port());
    ASSERT_TRUE(client.Send(std::string("GET /v2/besthighscore?levelid=1 HTTP/1.1\r\nHost: x\r\n") + length +
                            "\r\n\r\nabcde"));
    const auto sent = std::chrono::steady_clock::now();
    const std::string answer = client.Receive(1500ms);
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 400") << length << ": " << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 1000ms) << length;
    EXPECT_TRUE(client.ClosedByServer()) << length;
  }
}

TEST(RateLimiterTest, RefillsOneRequestPerShareOfTheMinute) {
  apiserver::RateLimiter limiter(3);
  const auto start = apiserver::RateLimiter::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("10.0.0.1", start), 0);
  // Take returns 0 for an allowed request and otherwise the seconds to wait. Time is passed in, so
  // the test needs no sleeping.
  EXPECT_EQ(limiter.Take("10.0.0.1", start), 20);
  EXPECT_EQ(limiter.Take("10.0.0.2", start), 0) << "each address has its own allowance";
  // 15 of the 20 seconds for one share have gone by, which leaves 5.
  EXPECT_EQ(limiter.Take("10.0.0.1", start + 15s), 5);
  // At 21 s one share has come back; this call spends it, so the next one at the same instant is
  // refused.
  EXPECT_EQ(limiter.Take("10.0.0.1", start + 21s), 0);
  EXPECT_GT(limiter.Take("10.0.0.1", start + 21s), 0);
  EXPECT_EQ(apiserver::RateLimiter(0).Take("10.0.0.1", start), 0) << "0 turns the limit off";
}

}  // namespace
