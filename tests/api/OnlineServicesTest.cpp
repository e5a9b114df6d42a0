// The highscore service, the id/name requests and the uploader, against the
// reference server and against a recording peer.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/json/JsonRecord.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "game/api/Code.h"
#include "game/api/CurrentHighscoreAnswer.h"
#include "game/api/GetCurrentPositionAnswer.h"
#include "game/api/GetIdResponse.h"
#include "game/api/HighscoreApiCaller.h"
#include "game/api/PromoCodeResponse.h"
#include "game/api/RawDataUploader.h"
#include "game/api/UsernameRegistration.h"
#include "tests/api/ApiTestHost.h"
#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"

namespace {

using namespace TavrelGames::API;
using Highscore::HighScore;
using Highscore::HighscoreApiCaller;
using UsernameRegistration::GetIdResponse;
using Registration = UsernameRegistration::UsernameRegistration;

// Both callbacks share one counter, and only the error callback fills error. One call with error
// empty therefore means success.
struct Outcome {
  int calls = 0;
  std::string body;
  std::optional<TavrelApiError> error;
  // Points back to this Outcome, which therefore has to outlive the request and must not be moved
  // while it runs.
  DoOnSuccess Success() {
    return [this](const std::vector<std::uint8_t>& bytes) {
      ++calls;
      body.assign(bytes.begin(), bytes.end());
    };
  }
  DoOnError Error() {
    return [this](TavrelApiError e) {
      ++calls;
      error = e;
    };
  }
};

class OnlineServicesTest : public ::testing::Test {
 protected:
  // Requests find the server through the process-wide base URL, so it is set before any test body
  // can send one. The settings parameter lets a derived fixture start the server with other rules.
  explicit OnlineServicesTest(apiserver::ApiServerSettings settings = {}) : server(std::move(settings)) {
    BaseApiCaller::SetBaseUrl(server.BaseUrl());
    registration = host.engine.world().CreateObject("registration")->AddComponent<Registration>();
  }
  // Runs before the members are destroyed, so the base URL stops naming this server while the
  // server still exists.
  ~OnlineServicesTest() override { BaseApiCaller::SetBaseUrl(""); }

  // A failed ASSERT leaves only this helper, not the test that called it. After a timeout the
  // caller goes on with an Outcome that was never filled.
  void Await(const Outcome& outcome) {
    ASSERT_TRUE(host.StepUntil([&] { return outcome.calls > 0; }));
  }
  // Registers a user with the server and returns the id and name it assigned. If the request fails
  // the body stays empty and FromJson throws, which ends the test.
  GetIdResponse NewUser() {
    Outcome outcome;
    registration->GetIdFromServer(outcome.Success(), outcome.Error());
    Await(outcome);
    return engine::FromJson<GetIdResponse>(outcome.body);
  }

  // Members are destroyed in reverse order, so the engine in host goes first and the two servers
  // it talks to go after it.
  testing_api::LocalApiServer server;
  testing_peer::TestPeer peer;
  testing_api::ApiTestHost host;
  Registration* registration = nullptr;
};

TEST_F(OnlineServicesTest, RegistersAndRenamesAUser) {
  const auto user = NewUser();
  EXPECT_NE(user.name.find("Aerowisp"), std::string::npos);

  // The space, & and # would cut the name short in a query or form if they were sent unencoded.
  const std::string wished = "pilot 7 & co #1";
  // Counted apart from the Outcome because the callback for a free name takes no bytes, so
  // Success() does not fit.
  int free = 0;
  Outcome check;
  registration->CheckNameOnTavrelServer(wished, [&] { ++free; }, check.Error());
  // Waits for either callback, so a refusal ends the wait at once instead of after the full 10 s.
  ASSERT_TRUE(host.StepUntil([&] { return free > 0 || check.calls > 0; }));
  EXPECT_EQ(free, 1);

  Outcome saved;
  registration->SaveUserNameOnTavrelServer(user.id, wished, saved.Success(), saved.Error());
  Await(saved);
  EXPECT_FALSE(saved.error.has_value());

  Outcome taken;
  host.log.clear();
  // The name now belongs to the user, so the server answers 400. That free stays at 1 shows that
  // the success callback did not run as well.
  registration->CheckNameOnTavrelServer(wished, [&] { ++free; }, taken.Error());
  Await(taken);
  EXPECT_EQ(taken.error, TavrelApiError::ERROR_400);
  EXPECT_EQ(free, 1);
  EXPECT_TRUE(host.Logged("Error checking Name is Available"));
}

TEST_F(OnlineServicesTest, OnlyTheLatestNameCheckReports) {
  std::vector<int> reported;
  // A success is noted as i and an error as -i. A replaced check that reported its cancellation as
  // an error would thus appear as -1 to -4.
  for (int i = 1; i <= 5; ++i)
    registration->CheckNameOnTavrelServer("name" + std::to_string(i), [&reported, i] { reported.push_back(i); },
                                          [&reported, i](TavrelApiError) { reported.push_back(-i); });
  ASSERT_TRUE(host.StepUntil([&] { return !reported.empty(); }));
  // The wait above ends with the first report, so this gives the replaced checks time to produce a
  // second one.
  host.StepFor(std::chrono::milliseconds(100));
  EXPECT_EQ(reported, std::vector<int>{5});
  EXPECT_EQ(engine::HttpClient::Shared().InFlight(), 0u);
}

TEST_F(OnlineServicesTest, HighscoresRoundTripThroughTheServer) {
  const auto user = NewUser();
  const HighScore score(user.id, 900, 3);
  Outcome set;
  HighscoreApiCaller::SetHighScore(score, set.Success(), set.Error());
  Await(set);
  EXPECT_FALSE(set.error.has_value());

  Outcome best;
  HighscoreApiCaller::GetBestHighscore(3, best.Success(), best.Error());
  Await(best);
  const auto answer = engine::FromJson<Highscore::CurrentHighscoreAnswer>(best.body);
  EXPECT_EQ(answer.name, user.name);
  EXPECT_EQ(answer.highscore, 900);
  EXPECT_TRUE(host.Logged("GetRequest: " + server.BaseUrl() + "/besthighscore?levelid=3"));

  Outcome rank;
  HighscoreApiCaller::GetCurrentPosition(user.id, 3, rank.Success(), rank.Error());
  Await(rank);
  // Positions count from 1, and this user holds the only score of the level.
  EXPECT_EQ(engine::FromJson<Highscore::GetCurrentPositionAnswer>(rank.body).posi, 1);

  Outcome empty;
  // Having no score is not an error, but the body is empty and FromJson throws on that. Callers
  // have to test for an empty body before they parse.
  HighscoreApiCaller::GetBestHighscore(99, empty.Success(), empty.Error());
  Await(empty);
  EXPECT_FALSE(empty.error.has_value());
  EXPECT_EQ(empty.body, "") << "a level without scores answers an empty body";

  Outcome unknown;
  host.log.clear();
  // Only one user is registered in this test's store, so the id 50 above is unknown and the server
  // refuses the score with 400.
  HighscoreApiCaller::SetHighScore(HighScore(user.id + 50, 1, 1), unknown.Success(), unknown.Error());
  Await(unknown);
  EXPECT_EQ(unknown.error, TavrelApiError::ERROR_400);
  EXPECT_TRUE(host.Logged("Error Uploading data on Highscore."));
}

TEST_F(OnlineServicesTest, HighscoreFailuresAreLoggedAndMapped) {
  // Replaces the address set by the fixture with a port on which nothing listens, so the request
  // fails before there is any status.
  BaseApiCaller::SetBaseUrl("http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/v2");
  Outcome best;
  HighscoreApiCaller::GetBestHighscore(1, best.Success(), best.Error());
  Await(best);
  EXPECT_EQ(best.error, TavrelApiError::NETWORKERROR);
  EXPECT_TRUE(host.Logged("Error on Webrequest in HighscoreRequests"));
}

TEST_F(OnlineServicesTest, SendsTheExactAddressesAndBodies) {
  // Sends everything to the recording peer instead of the reference server, so the checks see the
  // raw request. The extra /any shows that the path of the base URL is kept in front.
  BaseApiCaller::SetBaseUrl(peer.Url("/any/v2"));
  Outcome a, b, c, d, e;
  HighscoreApiCaller::SetHighScore(HighScore(42, (std::int64_t{1} << 34) + 1, 3), a.Success(), a.Error());
  Await(a);
  // A copy, so that it keeps describing this upload when later requests replace what the peer
  // holds as its last.
  const auto upload = peer.Last();
  EXPECT_EQ(upload.target, "/any/v2/sethighscore");
  EXPECT_EQ(upload.body, R"({"userid":42,"highscore":17179869185,"levelid":3})");
  EXPECT_EQ(upload.headers.find("Content-Type")->second, "application/json");
  EXPECT_EQ(upload.headers.count("Authorization"), 0u);

  HighscoreApiCaller::GetBestHighscore(5, b.Success(), b.Error());
  Await(b);
  EXPECT_EQ(peer.Last().target, "/any/v2/besthighscore?levelid=5");
  EXPECT_TRUE(host.Logged("GetRequest: " + peer.Url("/any/v2") + "/besthighscore?levelid=5"));
  // The arguments are user then level, but the query puts levelid before id.
  HighscoreApiCaller::GetCurrentPosition(42, 3, c.Success(), c.Error());
  Await(c);
  EXPECT_EQ(peer.Last().target, "/any/v2/getcurrentposition?levelid=3&id=42");

  registration->CheckNameOnTavrelServer("a b&c#", [&] { ++d.calls; }, d.Error());
  Await(d);
  EXPECT_EQ(peer.Last().target, "/any/v2/checkusername?name=a%20b%26c%23");
  // A negative id is sent as it is; nothing on the client side rejects it.
  registration->SaveUserNameOnTavrelServer(-7, "a b&c#", e.Success(), e.Error());
  Await(e);
  EXPECT_EQ(peer.Last().body, "id=-7&name=a%20b%26c%23");
  EXPECT_EQ(peer.Last().headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
}

TEST_F(OnlineServicesTest, PromotionCodesGoThroughAForm) {
  // Put straight into the store, as the test needs a known code and amount: 300 coins.
  server.Store().AddPromoCode("GIFT", 300);
  const auto redeem = [&] {
    engine::HttpForm form;
    form.AddField("id", std::int64_t{1});
    form.AddField("code", "GIFT");
    Outcome outcome;
    // SendFormRequest only returns the routine; it makes no progress until a component runs it,
    // here the registration component.
    registration->StartRoutine(registration->SendFormRequest(BaseApiCaller::GenerateApiUrl(BaseApiCaller::BASEURL(), "enterpromocode"),
                                                             form, outcome.Success(), outcome.Error()));
    Await(outcome);
    return engine::FromJson<RedeemCode::PromoCodeResponse>(outcome.body).coins;
  };
  EXPECT_EQ(redeem(), 300);
  // Using the code again is no error: the server answers normally with 0 coins, so callers must
  // look at the amount and not just at success.
  EXPECT_EQ(redeem(), 0);
}

// Wraps settings made in memory as an asset reference, so the uploader needs no asset file.
engine::AssetRef<RawDataUploaderSettings> UploaderSettings(std::string path, bool authenticate) {
  auto settings = std::make_shared<RawDataUploaderSettings>();
  settings->apiPath = std::move(path);
  settings->useAuthentication = authenticate;
  return {.path = "", .asset = settings};
}

TEST_F(OnlineServicesTest, UploaderSendsCredentialsOnlyWhenAsked) {
  BaseApiCaller::SetBaseUrl(peer.Url("/any/v2"));
  ::unsetenv("AEROWISP_UPLOADER_USER");
  ::unsetenv("AEROWISP_UPLOADER_PASSWORD");
  // Both variables were unset above, so credentials in the environment of the machine cannot
  // change the expected header.
  auto* uploader = host.engine.world().CreateObject("uploader")->AddComponent<RawDataUploader>();
  for (const bool authenticate : {false, true}) {
    // Replaced between two uploads of the same component, which shows that the settings are read
    // for each upload and not kept from the first.
    uploader->setting = UploaderSettings("redeemcode", authenticate);
    Outcome outcome;
    uploader->UploadData(RedeemCode::Code{""}, outcome.Success(), outcome.Error());
    Await(outcome);
    const auto seen = peer.Last();
    EXPECT_EQ(seen.target, "/any/v2/redeemcode");
    EXPECT_EQ(seen.body, R"({"code":""})");
    EXPECT_EQ(seen.headers.count("Authorization"), authenticate ? 1u : 0u);
    if (authenticate) {
      EXPECT_EQ(seen.headers.find("Authorization")->second, "Basic Og==");
    }
  }
}

TEST_F(OnlineServicesTest, UploaderWithoutSettingsReportsAnError) {
  auto* uploader = host.engine.world().CreateObject("uploader")->AddComponent<RawDataUploader>();
  Outcome outcome;
  uploader->UploadData(RedeemCode::Code{"X"}, outcome.Success(), outcome.Error());
  // Checked without stepping a frame: the error callback has to run before UploadData returns.
  EXPECT_EQ(outcome.error, TavrelApiError::UNKNOWNERROR);
}

// The same fixture with a server that demands credentials, given as user and password joined by a
// colon.
class GuardedTransferServiceTest : public OnlineServicesTest {
 protected:
  GuardedTransferServiceTest() : OnlineServicesTest({.basicAuth = "keeper:s3cret"}) {
    server.Store().AddTransferCode("T-1", {0x00, 0x01, 0x02});
  }
};

TEST_F(GuardedTransferServiceTest, TransferCodesNeedTheConfiguredCredentials) {
  auto* uploader = host.engine.world().CreateObject("uploader")->AddComponent<RawDataUploader>();
  uploader->setting = UploaderSettings("redeemcode", true);
  // Sets the variables before each upload and leaves uploader untouched, so the credentials must
  // be read at the time of the upload.
  const auto redeem = [&](const char* user, const char* password, const char* code) {
    ::setenv("AEROWISP_UPLOADER_USER", user, 1);
    ::setenv("AEROWISP_UPLOADER_PASSWORD", password, 1);
    Outcome outcome;
    uploader->UploadData(RedeemCode::Code{code}, outcome.Success(), outcome.Error());
    Await(outcome);
    return outcome;
  };
  host.log.clear();
  // T-1 exists, so the 401 can come only from the password. The next call has the right password
  // and an unknown code, which gives 400 instead.
  EXPECT_EQ(redeem("keeper", "wrong", "T-1").error, TavrelApiError::ERROR_401);
  EXPECT_TRUE(host.Logged("Error Uploading data."));
  // Looks through what was logged since the clear above, the failed upload included, for the
  // password in plain text.
  for (const auto& line : host.log) EXPECT_EQ(line.find("wrong"), std::string::npos) << "a secret was logged";
  EXPECT_EQ(redeem("keeper", "s3cret", "T-2").error, TavrelApiError::ERROR_400);
  const Outcome found = redeem("keeper", "s3cret", "T-1");
  EXPECT_FALSE(found.error.has_value());
  // The length is passed because the data begins with a zero byte, at which a plain C string would
  // end and compare as empty.
  EXPECT_EQ(found.body, std::string("\x00\x01\x02", 3));
  ::unsetenv("AEROWISP_UPLOADER_USER");
  ::unsetenv("AEROWISP_UPLOADER_PASSWORD");
}

TEST(HighScoreTest, TextForm) {
  // The score is above 32 bits and the level is negative, so narrowing or a lost sign would change
  // the text.
  EXPECT_EQ(HighScore(5, 17179869185, -2).ToString(), "ID: 5, highscore: 17179869185, levelid: -2");
}

}  // namespace
