// A run that must repeat sees every answer in the frame after its request, however
// late the peer sends it; a windowed run keeps going while it waits.

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpModule.h"
#include "tests/net/TestPeer.h"

namespace {

using engine::net::HttpClient;
using engine::net::HttpModule;
using engine::net::HttpRequest;

}  // namespace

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
