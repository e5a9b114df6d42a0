/*
 * Runs the HTTP client against a small peer on the loopback interface and checks what comes back
 * and what the peer saw. A test sends a request, polls the client until the transfer is done and
 * then reads its result. Answers are handed over only inside Poll, so a test that merely sleeps
 * never sees one. Failures below HTTP, answers above the size cap and error statuses are three
 * separate outcomes, and the tests keep them apart.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/HttpForm.h"
#include "tests/net/TestPeer.h"

namespace {

using engine::HttpClient;
using engine::HttpForm;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpTransfer;
using testing_peer::TestPeer;

// Polls like the frame loop does until the condition holds; false after 10 s.
template <class Condition>
bool PumpUntil(HttpClient& client, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested first, so one that already holds returns without a poll.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

HttpRequest Get(std::string url) { return HttpRequest{.url = std::move(url)}; }

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class HttpClientTest : public ::testing::Test {
 protected:
  std::shared_ptr<HttpTransfer> Run(const HttpRequest& request) {
    auto transfer = client.Send(request);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(PumpUntil(client, [&] { return transfer->Done(); })) << request.url;
    return transfer;
  }

  // Declared before the client and so destroyed after it: the peer outlives the transfers that
  // talk to it.
  TestPeer peer;
  HttpClient client;
};

TEST_F(HttpClientTest, ReportsEveryStatusWithItsBody) {
  for (const long status : {200L, 201L, 204L, 400L, 401L, 404L, 500L}) {
    SCOPED_TRACE(status);
    const auto transfer = Run(Get(peer.Url("/status/" + std::to_string(status))));
    const auto& result = transfer->Result();
    EXPECT_EQ(result.status, status);
    EXPECT_FALSE(result.networkFailure);
    EXPECT_FALSE(result.responseTooLarge);
    // HTTP allows no body with a 204, so this one is empty while the others carry their text.
    EXPECT_EQ(Text(result.body), status == 204 ? "" : "status " + std::to_string(status));
  }
}

TEST_F(HttpClientTest, UnreachablePeersAndForeignSchemesAreNetworkFailures) {
  // Three ways to get no HTTP answer at all: a port nobody listens on, a scheme other than HTTP
  // and a text that is no URL. In each the status stays 0 and an error text is given.
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/x",
                                std::string("file:///etc/hostname"), std::string("not a url")}) {
    SCOPED_TRACE(url);
    const auto transfer = Run(Get(url));
    EXPECT_TRUE(transfer->Result().networkFailure);
    EXPECT_EQ(transfer->Result().status, 0);
    EXPECT_FALSE(transfer->Result().errorText.empty());
  }
}

TEST_F(HttpClientTest, TlsAgainstAPlainPeerFailsBelowHttp) {
  std::string url = peer.Url("/status/200");
  // Turns the leading "http" into "https", so the client starts a TLS handshake with a peer that
  // speaks plain HTTP.
  url.replace(0, 4, "https");
  EXPECT_TRUE(Run(Get(url))->Result().networkFailure);
}

TEST_F(HttpClientTest, PostsRawBytesWithContentTypeAndHeaders) {
  // Zero bytes at both ends and bytes that are not valid UTF-8: a body handled as a C string would
  // arrive empty.
  const std::vector<std::uint8_t> bytes = {0x00, 0xFF, '{', 0x0A, 0x80, 0x00};
  HttpRequest request{.method = HttpMethod::Post,
                      .url = peer.Url("/echo"),
                      .headers = {{"Authorization", "Basic Og=="}, {"X-Second", "two"}},
                      .contentType = "application/json",
                      .body = bytes};
  const auto transfer = Run(request);
  EXPECT_EQ(transfer->Result().status, 200);
  EXPECT_EQ(transfer->Result().body, bytes);
  const auto seen = peer.Last();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/json");
  EXPECT_EQ(seen.headers.find("Authorization")->second, "Basic Og==");
  EXPECT_EQ(seen.headers.find("X-Second")->second, "two");
}

TEST_F(HttpClientTest, PostsAnEmptyBody) {
  const auto transfer = Run(HttpRequest{.method = HttpMethod::Post, .url = peer.Url("/echo")});
  EXPECT_EQ(transfer->Result().status, 200);
  EXPECT_EQ(peer.Last().method, "POST");
  EXPECT_EQ(peer.Last().body, "");
}

TEST_F(HttpClientTest, PostsAFormInFieldOrder) {
  HttpForm form;
  form.AddField("id", std::int64_t{-42});
  form.AddField("name", "a b&c#=+\xC3\xA4");
  Run(HttpRequest{.method = HttpMethod::Post,
                  .url = peer.Url("/echo"),
                  .contentType = HttpForm::kContentType,
                  .body = form.Encode()});
  const auto seen = peer.Last();
  // A space becomes %20 and not '+', a real '+' becomes %2B, and the two UTF-8 bytes C3 A4 are
  // escaped one by one. The minus sign stays as it is.
  EXPECT_EQ(seen.body, "id=-42&name=a%20b%26c%23%3D%2B%C3%A4");
  EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, DropsAnswersAboveTheCapWithOrWithoutALength) {
  // The cap is inclusive: 1000 bytes pass, 1001 are dropped. A chunked answer announces no length,
  // so there the client can only count the bytes as they arrive. A dropped answer leaves an empty
  // body but is no network failure.
  HttpClient small(1000);
  for (const char* kind : {"/bytes/", "/chunked/"}) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{1001}, std::size_t{200000}}) {
      SCOPED_TRACE(std::string(kind) + std::to_string(size));
      auto transfer = small.Send(Get(peer.Url(std::string(kind) + std::to_string(size))));
      ASSERT_TRUE(PumpUntil(small, [&] { return transfer->Done(); }));
      const auto& result = transfer->Result();
      const bool tooLarge = size > 1000;
      EXPECT_EQ(result.responseTooLarge, tooLarge);
      EXPECT_FALSE(result.networkFailure);
      EXPECT_EQ(result.body.size(), tooLarge ? 0 : size);
    }
  }
}

TEST_F(HttpClientTest, DefaultCapIsFourMebibytes) {
  constexpr std::size_t cap = 4u * 1024u * 1024u;
  EXPECT_EQ(Run(Get(peer.Url("/chunked/" + std::to_string(cap))))->Result().body.size(), cap);
  EXPECT_TRUE(Run(Get(peer.Url("/chunked/" + std::to_string(cap + 1))))->Result().responseTooLarge);
}

TEST_F(HttpClientTest, SeveralTransfersFinishIndependently) {
  // The slow request goes out first, so it would hold up the other two if transfers were handled
  // one after another.
  auto slow = client.Send(Get(peer.Url("/delay/300")));
  auto fast = client.Send(Get(peer.Url("/status/200")));
  auto failing = client.Send(Get(peer.Url("/status/500")));
  EXPECT_EQ(client.InFlight(), 3u);
  ASSERT_TRUE(PumpUntil(client, [&] { return fast->Done() && failing->Done(); }));
  EXPECT_FALSE(slow->Done());
  ASSERT_TRUE(PumpUntil(client, [&] { return slow->Done(); }));
  EXPECT_EQ(Text(slow->Result().body), "late");
  EXPECT_EQ(failing->Result().status, 500);
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, CancelledOrDroppedTransfersNeverComplete) {
  auto cancelled = client.Send(Get(peer.Url("/delay/100")));
  auto dropped = client.Send(Get(peer.Url("/delay/100")));
  // Answered as late as the other two would be: once it is in, theirs would be too.
  auto live = client.Send(Get(peer.Url("/delay/100")));
  // Watches the dropped transfer without owning it, to show at the end that the client does not
  // keep it alive.
  std::weak_ptr<HttpTransfer> watch = dropped;
  // Lets the transfers get under way, so that the cancel and the drop hit running requests.
  client.Poll();
  cancelled->Cancel();
  dropped.reset();
  client.Poll();
  EXPECT_EQ(client.InFlight(), 1u);
  ASSERT_TRUE(PumpUntil(client, [&] { return live->Done(); }));
  // One more poll after the live answer, so that a late one for the other two would have its
  // chance to show.
  client.Poll();
  EXPECT_FALSE(cancelled->Done());
  EXPECT_TRUE(cancelled->Cancelled());
  EXPECT_TRUE(watch.expired());
}

TEST_F(HttpClientTest, AnswersAppearOnlyDuringPoll) {
  auto transfer = client.Send(Get(peer.Url("/status/200")));
  // Long enough for the peer to answer; the answer must still stay unseen until the next Poll.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(transfer->Done());
  ASSERT_TRUE(PumpUntil(client, [&] { return transfer->Done(); }));
}

}  // namespace
