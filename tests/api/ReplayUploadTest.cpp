// The replay endpoints: uploads accepted and refused, and the record's replay for others to watch.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <variant>

#include "engine/json/JsonRecord.h"
#include "engine/replay/ReplayArchive.h"
#include "game/api/GetIdResponse.h"
#include "tests/api/FakeVerifier.h"
#include "tests/api/LocalApiServer.h"
#include "tests/api/RawClient.h"
#include "tests/api/TestStores.h"
#include "tools/api-server/ReplayUpload.h"
#include "tools/api-server/VerifyWorkers.h"

namespace {

using testing_api::LocalApiServer;
using testing_api::Reproduces;
using testing_api::StoreKind;
using testing_api::TestRecord;
using State = apiserver::ApiStore::ReplayState;
using namespace std::chrono_literals;

// Sends replay uploads to a local server and checks both the HTTP answers and what the store then
// holds. The fixture's tests run on each kind of store, with VerifyAll standing in for the
// background workers when a test needs verdicts. The tests after it use a server of their own,
// with raw connections where the client address or the chunking of the body matters, and the last
// one calls ReadReplayUpload without a server. This key, 64 hex digits, lies within the allowed 32
// to 128.
const std::string kKey(64, 'c');

// Copies by range, so zero bytes inside a record are kept.
std::string Body(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ReplayUploadTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    location = testing_api::FreshStore(GetParam(), file.path);
    if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
    // Set before Start, since the server gets its settings when it is built. The small limit lets
    // a body of a little over 4 KB count as too large.
    settings.maxReplayBytes = 4096;
    Start();
  }
  // Builds the server anew from the current settings on the same location, so users, scores and
  // replays stay. The old server is gone before the new one opens the store, and the client is
  // replaced as well because the port may differ.
  void Start() {
    client.reset();
    server.reset();
    server = std::make_unique<LocalApiServer>(settings, location);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
  }

  // Registers through the endpoint. The names in the expected answers follow the order of these
  // calls: the first user of a fresh store is Aerowisp1, the second Aerowisp2.
  std::int32_t NewUser() {
    return engine::FromJson<TavrelGames::API::UsernameRegistration::GetIdResponse>(client->Get("/v2/getid")->body)
        .id;
  }
  // The numbers travel in the query, the key in a header and the record alone in the body. Users
  // share kKey unless a test passes another, which is allowed: a key is bound per user.
  httplib::Result Upload(std::int64_t user, std::int64_t level, std::int64_t score, const std::string& body,
                         const std::string& key = kKey) {
    return client->Post("/v2/uploadreplay?userid=" + std::to_string(user) + "&levelid=" + std::to_string(level) +
                            "&score=" + std::to_string(score),
                        {{"X-Aerowisp-Key", key}}, body, "application/octet-stream");
  }
  // Works through the jobs in the server's own store on the calling thread, so every verdict is
  // settled on return. VerifyNextJob answers false once there is no job to take, which ends the
  // loop.
  void VerifyAll() {
    apiserver::VerifySettings verify;
    verify.verifiers = {fakes.Scripted()};
    while (apiserver::VerifyNextJob(server->Store(), verify)) {
    }
  }

  // The order matters on destruction, which runs from the bottom up: first the client, then the
  // server, and the file it stores to after that.
  testing_api::TemporarySqliteFile file{"replay-upload-test"};
  std::string location;
  apiserver::ApiServerSettings settings;
  testing_api::FakeVerifiers fakes;
  std::unique_ptr<LocalApiServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(ReplayUploadTest, AcceptsAReplayAndKeepsItsScoreUnverified) {
  const auto user = NewUser();
  const auto answer = Upload(user, 3, 1200, Body(TestRecord(Reproduces(3, 1200))));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 202);
  EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
  const auto id = nlohmann::json::parse(answer->body).at("replayid").get<std::int64_t>();
  const auto stored = server->Store().FindReplay(id);
  ASSERT_TRUE(stored);
  // No worker runs in this test, so the replay stays Queued and the two requests at the end find
  // nothing to show.
  EXPECT_EQ(stored->state, State::Queued);
  EXPECT_EQ(stored->userId, user);
  EXPECT_EQ(stored->score, 1200);
  EXPECT_EQ(Body(stored->bytes), Body(TestRecord(Reproduces(3, 1200))));
  EXPECT_EQ(client->Get("/v2/besthighscore?levelid=3")->body, R"({"name":"Aerowisp1","highscore":1200})");
  EXPECT_EQ(client->Get("/v2/recordreplay?levelid=3")->body, "") << "not verified yet";
  EXPECT_EQ(client->Get("/v2/replay?id=" + std::to_string(id))->status, 404) << "not verified yet";
}

TEST_P(ReplayUploadTest, RefusesBadUploadsWithTheirReason) {
  const auto user = NewUser();
  const std::string record = Body(TestRecord(Reproduces(1, 5)));
  // Ends in the score's single digit, so the negative case can cut off the 5 and append -5.
  const std::string base = "/v2/uploadreplay?userid=" + std::to_string(user) + "&levelid=1&score=5";
  // One refused request with the status and the exact reason expected. An empty key means that the
  // header is not sent at all.
  struct Case {
    const char* what;
    std::string path;
    std::string key;
    std::string contentType;
    std::string body;
    int status;
    std::string reason;
  };
  const std::string numbers = "userid, levelid and score must be whole numbers";
  const std::string keyRule = "X-Aerowisp-Key must be 32 to 128 lowercase hex digits";
  // Each case spoils one thing and leaves the rest well formed, so the reason can only come from
  // that. The hand-made records pass their length of 10 explicitly, because a string built from
  // the bare literal would end at its first zero byte. The header-only case keeps 8 bytes: the
  // magic and the length.
  const Case cases[] = {
      {"no score", "/v2/uploadreplay?userid=1&levelid=1", kKey, "application/octet-stream", record, 400, numbers},
      {"negative score", base.substr(0, base.size() - 1) + "-5", kKey, "application/octet-stream", record, 400, numbers},
      {"level not a number", "/v2/uploadreplay?userid=1&levelid=x&score=5", kKey, "application/octet-stream", record,
       400, numbers},
      {"no key", base, "", "application/octet-stream", record, 400, keyRule},
      {"short key", base, std::string(31, 'a'), "application/octet-stream", record, 400, keyRule},
      {"long key", base, std::string(129, 'a'), "application/octet-stream", record, 400, keyRule},
      {"capital hex", base, std::string(64, 'A'), "application/octet-stream", record, 400, keyRule},
      {"JSON body", base, kKey, "application/json", record, 400, "expected content type application/octet-stream"},
      {"another magic", base, kKey, "application/octet-stream", "AWRP" + record.substr(4), 400, "not a record file"},
      {"length zero", base, kKey, "application/octet-stream", std::string("AWRZ\0\0\0\0xx", 10), 400,
       "not a record file"},
      {"length past the replay limit", base, kKey, "application/octet-stream", std::string("AWRZ\0\0\0\2xx", 10), 400,
       "not a record file"},
      {"header only", base, kKey, "application/octet-stream", record.substr(0, 8), 400, "not a record file"},
      {"unknown user", "/v2/uploadreplay?userid=999&levelid=1&score=5", kKey, "application/octet-stream", record, 400,
       "unknown user"},
      {"over the size limit", base, kKey, "application/octet-stream", record + std::string(4096, 'x'), 413,
       "request body too large"},
  };
  // All these requests come from one address within moments, more than a minute's allowance; zero
  // turns the limit off, so no case is answered 429 in place of its own reason. Start is needed
  // for the setting to reach the server.
  settings.replayRateLimitPerMinute = 0;
  Start();
  for (const Case& c : cases) {
    httplib::Headers headers;
    // Left out when empty, so the case tests a missing header and not an empty one.
    if (!c.key.empty()) headers.emplace("X-Aerowisp-Key", c.key);
    const auto answer = client->Post(c.path, headers, c.body, c.contentType);
    ASSERT_TRUE(answer) << c.what;
    EXPECT_EQ(answer->status, c.status) << c.what;
    EXPECT_EQ(answer->body, c.reason) << c.what;
  }
  EXPECT_EQ(client->Get("/v2/besthighscore?levelid=1")->body, "") << "no refused upload left a score";
  // The counterpart to the table: with nothing spoiled, the same user, level, score and record are
  // accepted.
  EXPECT_EQ(Upload(user, 1, 5, record)->status, 202) << "the same upload, well formed";
}

// The first upload binds the key to the user; another device's key is refused after that.
TEST_P(ReplayUploadTest, OnlyTheKeyBoundFirstUploadsForAUser) {
  const auto user = NewUser(), other = NewUser();
  const std::string record = Body(TestRecord(Reproduces(1, 5)));
  EXPECT_EQ(Upload(user, 1, 5, record)->status, 202);
  const auto stranger = Upload(user, 1, 6, record, std::string(64, 'd'));
  EXPECT_EQ(stranger->status, 403);
  EXPECT_EQ(stranger->body, "replay key does not match");
  // Two near misses: the first shares 63 digits with the bound key, the second begins with all of
  // it. A comparison that stopped early or ignored the length would let one of them in.
  EXPECT_EQ(Upload(user, 1, 7, record, kKey.substr(0, 63) + "d")->status, 403) << "one digit off";
  EXPECT_EQ(Upload(user, 1, 8, record, kKey + "c")->status, 403) << "the key with one digit more";
  EXPECT_EQ(Upload(other, 1, 9, record, std::string(64, 'd'))->status, 202) << "its own key for the other user";
  EXPECT_EQ(client->Get("/v2/besthighscore?levelid=1")->body, R"({"name":"Aerowisp2","highscore":9})");
}

// The verified record's replay is there for everybody; an unverified top score hides it, unless
// only verified scores count.
TEST_P(ReplayUploadTest, TheRecordsReplayIsThereOnceVerified) {
  const auto honest = NewUser(), cheat = NewUser();
  const std::string run = Body(TestRecord(Reproduces(2, 800)));
  const auto id = nlohmann::json::parse(Upload(honest, 2, 800, run)->body).at("replayid").get<std::int64_t>();
  VerifyAll();
  // Compared as parsed JSON, so the order of the members does not matter.
  EXPECT_EQ(nlohmann::json::parse(client->Get("/v2/recordreplay?levelid=2")->body),
            (nlohmann::json{{"name", "Aerowisp1"}, {"score", 800}, {"replayid", id}}));
  const auto replay = client->Get("/v2/replay?id=" + std::to_string(id));
  EXPECT_EQ(replay->status, 200);
  EXPECT_EQ(replay->get_header_value("Content-Type"), "application/octet-stream");
  EXPECT_EQ(replay->body, run);

  // The cheat's run, its score raised by one: rejected, kept, and on top of the unfiltered list.
  const std::string raised = Body(TestRecord(Reproduces(2, 900)));
  // The record makes the scripted verifier report 900 while the upload claims 901.
  const auto cheatId = nlohmann::json::parse(Upload(cheat, 2, 901, raised)->body).at("replayid").get<std::int64_t>();
  VerifyAll();
  EXPECT_EQ(server->Store().FindReplay(cheatId)->state, State::Rejected);
  EXPECT_EQ(client->Get("/v2/replay?id=" + std::to_string(cheatId))->status, 404);
  EXPECT_EQ(client->Get("/v2/besthighscore?levelid=2")->body, R"({"name":"Aerowisp2","highscore":901})");
  // All scores count here, so the rejected 901 stands above the verified 800.
  EXPECT_EQ(client->Get("/v2/getcurrentposition?levelid=2&id=" + std::to_string(honest))->body, R"({"posi":2})");
  // The top score is not a verified one, so there is no replay to name, although the 800 below it
  // has one.
  EXPECT_EQ(client->Get("/v2/recordreplay?levelid=2")->body, "");

  // The restart keeps the store, so the same two scores are now ranked with only verified ones
  // counted: the honest run moves up to first, and the cheat has position 0.
  settings.verifiedOnly = true;
  Start();
  EXPECT_EQ(client->Get("/v2/besthighscore?levelid=2")->body, R"({"name":"Aerowisp1","highscore":800})");
  EXPECT_EQ(client->Get("/v2/getcurrentposition?levelid=2&id=" + std::to_string(honest))->body, R"({"posi":1})");
  EXPECT_EQ(client->Get("/v2/getcurrentposition?levelid=2&id=" + std::to_string(cheat))->body, R"({"posi":0})");
  EXPECT_EQ(nlohmann::json::parse(client->Get("/v2/recordreplay?levelid=2")->body).at("replayid"), id);

  // A well-formed id that nobody has is 404; one that is not a number is 400.
  EXPECT_EQ(client->Get("/v2/replay?id=999")->status, 404);
  EXPECT_EQ(client->Get("/v2/replay?id=x")->status, 400);
  EXPECT_EQ(client->Get("/v2/recordreplay?levelid=x")->status, 400);
}

AW_FOR_EACH_STORE(ReplayUploadTest);

// The status of a raw upload from `from`.
int UploadFrom(int port, const char* from, std::int64_t user, const std::string& body) {
  // The connection is bound to `from`, which the server sees as the client's address.
  testing_api::RawClient raw(port, from);
  // "Connection: close" makes the server hang up after its answer, so Receive can return then and
  // need not wait out its time.
  raw.Send("POST /v2/uploadreplay?userid=" + std::to_string(user) +
           "&levelid=1&score=5 HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Aerowisp-Key: " + kKey +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body);
  const std::string answer = raw.Receive(5s);
  // "HTTP/1.1 " is nine characters long, so the status is the three after it: "HTTP/1.1 202
  // Accepted" gives 202. Anything else gives -1, which no test expects.
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : -1;
}

// Six uploads a minute per client address and per user: a seventh waits, told how long.
TEST(ReplayUploadLimitTest, LimitsUploadsPerAddressAndPerUser) {
  LocalApiServer server;
  httplib::Client client("127.0.0.1", server.Port());
  const auto first = server.Store().CreateUser().id, second = server.Store().CreateUser().id;
  const std::string record = Body(TestRecord(Reproduces(1, 5)));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(UploadFrom(server.Port(), "127.0.0.1", first, record), 202) << i;
  // The first upload from this address, so only the user's allowance can refuse it.
  EXPECT_EQ(UploadFrom(server.Port(), "127.0.0.2", first, record), 429) << "the user's minute is used up";
  EXPECT_EQ(UploadFrom(server.Port(), "127.0.0.2", second, record), 202) << "another user from there";
  const auto refused = client.Post("/v2/uploadreplay?userid=" + std::to_string(second) + "&levelid=1&score=5",
                                   {{"X-Aerowisp-Key", kKey}}, record, "application/octet-stream");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429) << "the address's minute is used up";
  EXPECT_EQ(refused->body, "rate limit: more than 6 replay uploads a minute from this address");
  EXPECT_GE(std::stoi(refused->get_header_value("Retry-After")), 1);
}

// The transport reads every body up to the largest limit of any path until the path is known;
// from then on its own holds, also for a body sent in chunks, whose length no header announces.
TEST(ReplayUploadLimitTest, OtherEndpointsKeepTheirSmallerLimitForChunkedBodies) {
  LocalApiServer server;
  std::ostringstream chunk;
  // A chunk starts with its length in hex, here 11170 for 70000 bytes, and a chunk of length 0
  // ends the body.
  chunk << std::hex << 70000 << "\r\n" << std::string(70000, ' ') << "\r\n0\r\n\r\n";
  for (const std::string path : {"/v2/sethighscore", "/v2/uploadreplay?userid=1&levelid=1&score=1"}) {
    testing_api::RawClient raw(server.Port());
    raw.Send("POST " + path + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Type: application/json\r\n\r\n" +
             chunk.str());
    const std::string answer = raw.Receive(5s);
    // The first 12 characters are the version and the status. The same 70000 bytes are too many
    // for sethighscore; the upload path lets them through and refuses the request for other
    // faults, such as the JSON content type.
    EXPECT_EQ(answer.substr(0, 12), path == "/v2/sethighscore" ? "HTTP/1.1 413" : "HTTP/1.1 400") << path;
  }
}

// The largest a five-minute run can pack to: input that changes in every one of its 9000 frames
// (a thumb never still on the stick), checksums every 30 frames, and the saved files it started
// from. It uploads under the target of 200 KB and the server's default limit.
TEST(ReplayUploadSizeTest, AFiveMinuteRunFitsTheUploadLimit) {
  engine::Replay run;
  run.header = {.buildVersion = "0.1.0", .seed = 7, .scene = "Scenes/Level5", .settings = {{"level", "5"}, {"mode", "Normal"}},
                .files = {{"aer/levels.json", std::string(4096, 'l')}}};
  std::uint32_t noise = 12345;
  // Five minutes are 300 seconds, so 9000 frames make 30 a second.
  for (std::uint64_t frame = 0; frame < 9000; ++frame) {
    // The unsigned arithmetic wraps around by definition, so every run gives the same sequence and
    // the packed size can be compared between runs.
    noise = noise * 1664525u + 1013904223u;
    // The remainder lies between 0 and 20000, which maps to -1 to 1: 15000 gives 0.5.
    const float x = static_cast<float>(noise % 20001) / 10000.0f - 1.0f;
    run.input.push_back({frame, {{x, -x / 2}, frame % 7 < 3, false}});
    // Holds for frames 29, 59 and so on up to 8999, 300 times in all.
    if (frame % 30 == 29) run.checksums.push_back({frame, noise * 0x9E3779B97F4A7C15ull});
  }
  run.checksums.push_back({8999, 1});
  run.lastFrame = 8999;
  const std::string packed = engine::PackReplay(run);
  RecordProperty("packed_bytes", static_cast<int>(packed.size()));
  std::printf("a five-minute run with input changing every frame packs to %zu bytes\n", packed.size());
  EXPECT_LE(packed.size(), 200u * 1024);

  LocalApiServer server;
  httplib::Client client("127.0.0.1", server.Port());
  const auto user = server.Store().CreateUser().id;
  const auto upload = client.Post("/v2/uploadreplay?userid=" + std::to_string(user) + "&levelid=5&score=1",
                                  {{"X-Aerowisp-Key", kKey}}, packed, "application/octet-stream");
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->status, 202);
}

// The request handling as the fuzz target drives it: whatever arrives, an upload or a reason.
TEST(ReadReplayUploadTest, GivesTheFieldsOfAWellFormedUpload) {
  apiserver::HttpRequest request;
  // The score is 2 to the power of 31, one more than a signed 32-bit number can hold.
  apiserver::ParseFormFields("userid=7&levelid=2&score=2147483648", request.params);
  // 128 digits is the longest key allowed. The header names are in lower case here, unlike in the
  // requests above.
  request.headers = {{"x-aerowisp-key", std::string(128, 'f')}, {"content-type", "application/octet-stream"}};
  request.body = Body(TestRecord("x"));
  const auto read = apiserver::ReadReplayUpload(request);
  // The message is built only if the check fails, so std::get asks for the refusal only when there
  // is one.
  ASSERT_TRUE(std::holds_alternative<apiserver::ReplayUpload>(read)) << std::get<apiserver::UploadRefusal>(read).reason;
  const auto& upload = std::get<apiserver::ReplayUpload>(read);
  EXPECT_EQ(upload.userId, 7);
  EXPECT_EQ(upload.levelId, 2);
  EXPECT_EQ(upload.score, 2147483648) << "scores are 64-bit";
  EXPECT_EQ(upload.key, std::string(128, 'f'));
}

}  // namespace
