// A run that must repeat sees every answer in the frame after its request, however
// late the peer sends it; a windowed run keeps going while it waits.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpModule.h"
#include "tests/net/TestPeer.h"

namespace {

using engine::HttpClient;
using engine::HttpModule;
using engine::HttpRequest;

// A loopback port that takes connections (the system's backlog accepts them) and never answers.
class SilentListener {
 public:
  SilentListener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 16);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~SilentListener() { Close(); }
  // Resets the waiting connections, which ends a wait that nothing else would.
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/getid"; }

 private:
  int fd = -1;
  int port = 0;
};

}  // namespace

// Each peer holds the frame for as long as it can: no answer at all, or a byte at a
// time. The frame waits no longer than the request's time-out, and the request has
// failed by the next frame, in every run alike.
TEST(HttpModuleWait, APeerThatNeverFinishesFailsTheRequestInTheNextFrame) {
  testing_peer::TestPeer peer;
  SilentListener silent;
  for (const std::string& url : {silent.Url(), peer.Url("/drip/40")}) {
    for (int run = 0; run < 2; ++run) {
      HttpClient client;
      HttpModule module(client, /*waitForAnswers=*/true);
      auto transfer = client.Send(HttpRequest{.url = url, .timeout = std::chrono::milliseconds(300)});
      const auto start = std::chrono::steady_clock::now();
      auto frame = std::async(std::launch::async, [&] { module.BeginFrame(); });
      if (frame.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        silent.Close();
        frame.wait();
        FAIL() << url << ": the frame waits without end";
      }
      const auto waited = std::chrono::steady_clock::now() - start;
      ASSERT_TRUE(transfer->Done()) << url << " run " << run;
      EXPECT_TRUE(transfer->Result().networkFailure) << url;
      EXPECT_NE(transfer->Result().errorText.find("timed out"), std::string::npos) << transfer->Result().errorText;
      EXPECT_LT(waited, std::chrono::seconds(3)) << url;
    }
  }
}

TEST(HttpModuleWait, AWaitingModuleDeliversEachAnswerInTheNextFrame) {
  testing_peer::TestPeer peer;
  HttpClient client;
  HttpModule module(client, /*waitForAnswers=*/true);
  for (const char* path : {"/delay/0", "/delay/150", "/status/404"}) {
    auto transfer = client.Send(HttpRequest{.url = peer.Url(path)});
    module.BeginFrame();
    EXPECT_TRUE(transfer->Done()) << path;
  }
  auto refused = client.Send(HttpRequest{.url = "http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/x"});
  module.BeginFrame();
  ASSERT_TRUE(refused->Done());
  EXPECT_TRUE(refused->Result().networkFailure) << "no server: the failure lands in the next frame too";
}

TEST(HttpModuleWait, APollingModuleDoesNotWaitForALateAnswer) {
  testing_peer::TestPeer peer;
  HttpClient client;
  HttpModule module(client);
  auto transfer = client.Send(HttpRequest{.url = peer.Url("/delay/2000")});
  module.BeginFrame();
  EXPECT_FALSE(transfer->Done());
  transfer->Cancel();
}
