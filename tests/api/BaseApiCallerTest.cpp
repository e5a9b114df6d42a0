/*
 * Runs BaseApiCaller's request coroutines over real HTTP transfers against a local peer, and calls
 * its static helpers for addresses, credentials and byte conversion directly. A request test hands
 * the two callbacks of an Outcome to a routine, starts that routine on a component and steps
 * engine frames until a callback has run, because the host's frames are what poll the HTTP client.
 * The base URL, the environment variable and the log listener are shared by the whole process, so
 * a test that changes them puts them back before it ends.
 */
#include "game/api/BaseApiCaller.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/json/JsonRecord.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "game/api/CurrentHighscoreAnswer.h"
#include "game/core/HighScore.h"
#include "tests/api/ApiTestHost.h"
#include "tests/net/TestPeer.h"

namespace {

using TavrelGames::API::BaseApiCaller;
using TavrelGames::API::TavrelApiError;

// Records which callback ran, and with what.
struct Outcome {
  // Counters rather than flags, so a callback that runs twice, or a success followed by an error,
  // shows up in the checks.
  int successes = 0;
  int errors = 0;
  std::string body;
  // Starts at a value that several cases expect, so it proves something only together with errors
  // being 1.
  TavrelApiError error = TavrelApiError::UNKNOWNERROR;
  bool Finished() const { return successes + errors > 0; }
  // The callback holds a pointer to this Outcome, so the Outcome has to stay at its address until
  // the request has finished.
  TavrelGames::API::DoOnSuccess Success() {
    return [this](const std::vector<std::uint8_t>& bytes) {
      ++successes;
      body.assign(bytes.begin(), bytes.end());
    };
  }
  TavrelGames::API::DoOnError Error() {
    return [this](TavrelApiError e) {
      ++errors;
      error = e;
    };
  }
};

class BaseApiCallerTest : public ::testing::Test {
 protected:
  BaseApiCallerTest() : owner(host.engine.world().CreateObject("caller")->AddComponent<BaseApiCaller>()) {}

  // Starts the request on owner and steps frames until one of the callbacks has run. The wait
  // gives up after 10 s and then records a failure that names the address.
  Outcome Get(const std::string& url) {
    Outcome outcome;
    owner->StartRoutine(BaseApiCaller::SendGetRequest(url, outcome.Success(), outcome.Error()));
    // EXPECT and not ASSERT, because GoogleTest's fatal checks return without a value and so
    // compile only in functions returning void.
    EXPECT_TRUE(host.StepUntil([&] { return outcome.Finished(); })) << url;
    return outcome;
  }

  // The order of these members matters: the constructor takes owner from host, so host must be
  // declared first, and peer, declared before host, is still there while the engine is torn down.
  testing_peer::TestPeer peer;
  testing_api::ApiTestHost host;
  // Not owned here; the component belongs to its object in the engine's world.
  BaseApiCaller* owner;
};

TEST_F(BaseApiCallerTest, OnlyStatus200IsSuccess) {
  const Outcome ok = Get(peer.Url("/status/200"));
  EXPECT_EQ(ok.successes, 1);
  EXPECT_EQ(ok.errors, 0);
  EXPECT_EQ(ok.body, "status 200");
  EXPECT_FALSE(host.Logged("Error on Webrequest in Get Request"));

  // Pairs each address with the error it must map to. Only 400 and 401 have errors of their own
  // here, a refused connection or an unknown host gives NETWORKERROR, and the other statuses, 201
  // and 204 included, give UNKNOWNERROR. The last row asks for 4 * 1024 * 1024 + 1 = 4194305
  // bytes, one more than 4 MiB, which must fail as well.
  const std::pair<std::string, TavrelApiError> failures[] = {
      {peer.Url("/status/201"), TavrelApiError::UNKNOWNERROR},
      {peer.Url("/status/204"), TavrelApiError::UNKNOWNERROR},
      {peer.Url("/status/302"), TavrelApiError::UNKNOWNERROR},
      {peer.Url("/status/400"), TavrelApiError::ERROR_400},
      {peer.Url("/status/401"), TavrelApiError::ERROR_401},
      {peer.Url("/status/403"), TavrelApiError::UNKNOWNERROR},
      {peer.Url("/status/500"), TavrelApiError::UNKNOWNERROR},
      {"http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/v2/getid", TavrelApiError::NETWORKERROR},
      {"http://unresolvable.invalid/v2/getid", TavrelApiError::NETWORKERROR},
      {peer.Url("/chunked/" + std::to_string(4 * 1024 * 1024 + 1)), TavrelApiError::UNKNOWNERROR},
  };
  for (const auto& [url, expected] : failures) {
    SCOPED_TRACE(url);
    // Without this the message logged for an earlier row would satisfy the Logged check of this
    // one.
    host.log.clear();
    const Outcome failed = Get(url);
    EXPECT_EQ(failed.successes, 0);
    EXPECT_EQ(failed.errors, 1);
    EXPECT_EQ(failed.error, expected);
    EXPECT_TRUE(host.Logged("Error on Webrequest in Get Request"));
  }
}

TEST_F(BaseApiCallerTest, AMalformedBodyReachesTheCallerWhoseParseFails) {
  // The peer answers the plain text "status 200", which is not JSON. The request still counts as a
  // success, so whoever parses the body has to deal with the JsonError.
  const Outcome outcome = Get(peer.Url("/status/200"));
  ASSERT_EQ(outcome.successes, 1);
  EXPECT_THROW(engine::FromJson<TavrelGames::API::Highscore::CurrentHighscoreAnswer>(outcome.body),
               engine::JsonError);
}

TEST_F(BaseApiCallerTest, MissingCallbacksAreSkipped) {
  // No Outcome can report the end here, so the wait watches the owner's count of running routines
  // instead. The 200 goes down the success path and the 500 down the error path, each with its
  // callback empty.
  owner->StartRoutine(BaseApiCaller::SendGetRequest(peer.Url("/status/200"), {}, {}));
  owner->StartRoutine(BaseApiCaller::SendGetRequest(peer.Url("/status/500"), {}, {}));
  EXPECT_TRUE(host.StepUntil([&] { return owner->RunningRoutineCount() == 0; }));
}

TEST_F(BaseApiCallerTest, PostsJsonAndFormsExactly) {
  Outcome json;
  // The peer's /echo sends the request body back, so the body given to the success callback is
  // what went over the wire.
  owner->StartRoutine(BaseApiCaller::UploadJsonDataCoroutine(TavrelGames::API::Highscore::HighScore(5, 1000, 2),
                                                             peer.Url("/echo"), json.Success(), json.Error()));
  ASSERT_TRUE(host.StepUntil([&] { return json.Finished(); }));
  EXPECT_EQ(json.body, R"({"userid":5,"highscore":1000,"levelid":2})");
  EXPECT_EQ(peer.Last().headers.find("Content-Type")->second, "application/json");

  engine::HttpForm form;
  form.AddField("id", std::int64_t{12});
  // The value holds characters that would split or cut a form body: & becomes %26, the space %20
  // (not a plus sign) and # %23.
  form.AddField("code", "A&B #1");
  Outcome posted;
  owner->StartRoutine(owner->SendFormRequest(peer.Url("/echo"), form, posted.Success(), posted.Error()));
  ASSERT_TRUE(host.StepUntil([&] { return posted.Finished(); }));
  EXPECT_EQ(posted.body, "id=12&code=A%26B%20%231");
  EXPECT_EQ(peer.Last().headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
}

TEST_F(BaseApiCallerTest, NoCallbackOnceTheOwnerIsDestroyedOrDeactivated) {
  auto* other = host.engine.world().CreateObject("inactive later")->AddComponent<BaseApiCaller>();
  Outcome destroyed;
  Outcome deactivated;
  owner->StartRoutine(BaseApiCaller::SendGetRequest(peer.Url("/delay/200"), destroyed.Success(), destroyed.Error()));
  other->StartRoutine(
      BaseApiCaller::SendGetRequest(peer.Url("/delay/200"), deactivated.Success(), deactivated.Error()));
  // Long enough for both routines to get going before their objects are taken away; the 400 ms
  // further down give a late callback the time to show itself.
  host.StepFor(std::chrono::milliseconds(20));
  // From here on owner must not be used; the checks look only at the Outcomes and the shared
  // client.
  engine::Destroy(&owner->gameObject());
  other->gameObject().SetActive(false);
  host.StepFor(std::chrono::milliseconds(400));
  EXPECT_FALSE(destroyed.Finished());
  EXPECT_FALSE(deactivated.Finished());
  EXPECT_EQ(engine::HttpClient::Shared().InFlight(), 0u) << "the transfers were cancelled";
}

TEST(ApiAddressTest, BuildsAddressesFromTheBase) {
  EXPECT_EQ(BaseApiCaller::GenerateApiUrl("https://h.invalid/v2", "getid"), "https://h.invalid/v2/getid");
  using List = std::optional<std::vector<std::string>>;
  const std::string base = "http://h/v2";
  // Names and values are paired by position, in the order given.
  EXPECT_EQ(BaseApiCaller::GenerateGetApiUrl(base, "p", List{{"levelid", "id"}}, List{{"3", "42"}}),
            "http://h/v2/p?levelid=3&id=42");
  EXPECT_EQ(BaseApiCaller::GenerateGetApiUrl(base, "p", List{{"na me"}}, List{{"a&b#c"}}), "http://h/v2/p?na%20me=a%26b%23c");
  EXPECT_EQ(BaseApiCaller::GenerateGetApiUrl(base, "p", std::nullopt, List{{"x"}}), "http://h/v2/p");
  // Optionals that do hold a list, but an empty one, unlike the nullopt above. Neither leaves a
  // question mark at the end of the address.
  EXPECT_EQ(BaseApiCaller::GenerateGetApiUrl(base, "p", List{std::vector<std::string>{}}, List{std::vector<std::string>{}}), "http://h/v2/p");

  std::vector<std::string> log;
  // Keeps errors only, so lines of other levels cannot upset the exact comparison below.
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) log.emplace_back(line);
  });
  // Two names but one value: the whole query is dropped, the levelled pair "a=1" too, and the
  // mismatch is only logged.
  EXPECT_EQ(BaseApiCaller::GenerateGetApiUrl(base, "p", List{{"a", "b"}}, List{{"1"}}), "http://h/v2/p");
  // The listener refers to the local log, so it has to go before the test returns.
  engine::Log::SetListener({});
  EXPECT_EQ(log, std::vector<std::string>{"Error on build 'get api url': identifier and parameter are not the same length"});
}

TEST(ApiAddressTest, BaseUrlComesFromSetterThenEnvironmentThenBuild) {
  BaseApiCaller::SetBaseUrl("");
  ::unsetenv("AEROWISP_API_BASE");
  const std::string built = BaseApiCaller::BASEURL();
  EXPECT_NE(built.find(".invalid/"), std::string::npos) << built;
  EXPECT_EQ(built.substr(built.size() - 3), "/v2");

  ::setenv("AEROWISP_API_BASE", "http://127.0.0.1:1234/v2/", 1);
  // The slash at the end of the variable is dropped, since GenerateApiUrl puts its own between
  // base and path.
  EXPECT_EQ(BaseApiCaller::BASEURL(), "http://127.0.0.1:1234/v2");
  // The variable still names port 1234 at this point, so getting 999 back shows that the setter
  // wins.
  BaseApiCaller::SetBaseUrl("http://127.0.0.1:999/v2");
  EXPECT_EQ(BaseApiCaller::BASEURL(), "http://127.0.0.1:999/v2");
  BaseApiCaller::SetBaseUrl("");
  ::unsetenv("AEROWISP_API_BASE");
  // The same process gets the built-in address again, so the variable's value is not kept from the
  // earlier call.
  EXPECT_EQ(BaseApiCaller::BASEURL(), built);
}

TEST(ApiCredentialsTest, BasicCredentialsAreBase64OfAsciiUserColonPassword) {
  // A colon in the user name is not escaped: "a:b" and "c" are joined to "a:b:c" before encoding.
  // In the last row a two-byte and a three-byte UTF-8 character each shrink to a single "?".
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"", "", "Basic Og=="},
      {"user", "pass", "Basic dXNlcjpwYXNz"},
      {"a:b", "c", "Basic YTpiOmM="},
      {"\xC3\xBC", "\xE2\x82\xAC", "Basic Pzo/"},  // "?:?": one "?" per character
  };
  for (const auto& [user, password, header] : cases)
    EXPECT_EQ(BaseApiCaller::CreateBaseAuthenticationCredentials(user, password), header) << user;
}

TEST(ApiByteConversionTest, ForwardsBase64AndTextConversions) {
  // 0xFF never occurs in valid UTF-8, so these bytes survive as text only through Base64. Three
  // bytes fill four Base64 characters exactly, hence no padding.
  const std::vector<std::uint8_t> bytes = {'h', 'i', 0xFF};
  EXPECT_EQ(BaseApiCaller::GetStringFromByteArray(bytes), "aGn/");
  EXPECT_EQ(BaseApiCaller::GetByteArrayFromString(" aGn/\n"), bytes);
  EXPECT_ANY_THROW(BaseApiCaller::GetByteArrayFromString("not base64!"));
  const std::vector<std::uint8_t> text = {'{', '}'};
  EXPECT_EQ(BaseApiCaller::GetJsonStringFromByteArray(text), "{}");
  EXPECT_ANY_THROW(BaseApiCaller::ByteArrayToObject(bytes));
}

}  // namespace
