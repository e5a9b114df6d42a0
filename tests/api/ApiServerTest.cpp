/*
 * Exercises a score and user-name server over HTTP, its name rule as plain functions, and its
 * stores directly, including upgrades of older data. The HTTP tests send requests through an
 * httplib client to a LocalApiServer, and reach behind it into the store only to plant promotion
 * and transfer codes. Suites parameterised by StoreKind repeat their cases for the kinds of store
 * they are instantiated with, and skip when no location for one can be had. The store tests work
 * on a location rather than an object: they fill it, close it and open it again, sometimes after
 * rewriting its rows with plain SQL, to see what opening does to stored data.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/json/JsonRecord.h"
#include "game/api/GetIdResponse.h"
#include "tests/api/LocalApiServer.h"
#include "tests/api/TestStores.h"
#include "tools/api-server/PgConnection.h"
#include "tools/api-server/SqliteApiStore.h"
#include "tools/api-server/UserNameRule.h"

namespace {

using testing_api::LocalApiServer;
using testing_api::StoreKind;
using TavrelGames::API::UsernameRegistration::GetIdResponse;

// Every case runs against each store; the fixture starts a server on a fresh one. SQLite
// in a file, as a server keeps it: reads there run on connections of their own.
class ApiServerTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // The skip leaves this function at once, so server and client stay null. The test body does not
  // run after a skip in SetUp, but a derived SetUp carries on and has to check for the null
  // server.
  void SetUp() override {
    const std::string store = testing_api::FreshStore(GetParam(), file.path);
    if (store.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
    server = std::make_unique<LocalApiServer>(settings, store);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
  }

  // A request that got no response at all becomes -1, which matches no HTTP status, so helpers can
  // compare the result without first testing it for null.
  int Status(const httplib::Result& result) { return result ? result->status : -1; }
  std::string Body(const httplib::Result& result) { return result ? result->body : "<no answer>"; }

  // A failed request hands the parser the text "<no answer>" instead of JSON, so a case that
  // depends on the new user should not expect a usable id from it.
  GetIdResponse NewUser() { return engine::FromJson<GetIdResponse>(Body(client->Get("/v2/getid"))); }
  int SetName(const std::string& id, const std::string& name) {
    return Status(client->Post("/v2/setusername", httplib::Params{{"id", id}, {"name", name}}));
  }
  // The name goes in as a parameter rather than as part of the path, so httplib encodes it. Names
  // with spaces, & or # therefore reach the server whole.
  int CheckName(const std::string& name) {
    return Status(client->Get("/v2/checkusername", httplib::Params{{"name", name}}, {}));
  }
  httplib::Result PostJson(const std::string& path, const std::string& json) {
    return client->Post(path, json, "application/json");
  }
  // The numbers are written out in decimal as 64-bit values, so scores beyond 32 bits reach the
  // server unchanged. The arguments run user, level, score, while the JSON puts the score before
  // the level.
  httplib::Result Score(std::int64_t user, std::int64_t level, std::int64_t score) {
    return PostJson("/v2/sethighscore", R"({"userid":)" + std::to_string(user) + R"(,"highscore":)" +
                                            std::to_string(score) + R"(,"levelid":)" + std::to_string(level) + "}");
  }
  std::string Rank(std::int64_t level, std::int64_t user) {
    return Body(client->Get("/v2/getcurrentposition?levelid=" + std::to_string(level) + "&id=" + std::to_string(user)));
  }

  // Members are destroyed in reverse order, so the client and then the server go before the file.
  // Moving this below server would let the database file go while the server still has its store
  // open.
  testing_api::TemporarySqliteFile file{"api-server-test"};
  apiserver::ApiServerSettings settings;
  std::unique_ptr<LocalApiServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(ApiServerTest, HealthCheckAnswersWhileTheStoreDoes) {
  const auto health = client->Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->body, "ok\n");
}

// The database stops under a running server: 503 with the reason, and 200 again once it is back.
TEST(HealthCheckTest, AnswersServiceUnavailableWhilePostgresIsStopped) {
  auto& cluster = testing_api::TemporaryPostgres::Shared();
  // Stopping the database needs a cluster the test controls, so the case is skipped where none can
  // be started.
  if (!cluster.Available()) GTEST_SKIP() << cluster.Reason();
  LocalApiServer server({}, cluster.NewDatabase());
  httplib::Client client("127.0.0.1", server.Port());
  ASSERT_EQ(client.Get("/v2/getid")->status, 200);
  EXPECT_EQ(client.Get("/healthz")->status, 200);
  ASSERT_TRUE(cluster.Stop());
  const auto down = client.Get("/healthz");
  // The restart comes before any check of the answer. A failing ASSERT returns from the test
  // immediately, and would otherwise leave the shared cluster stopped for whatever uses it next.
  const bool restarted = cluster.Start();
  ASSERT_TRUE(down);
  EXPECT_EQ(down->status, 503);
  EXPECT_NE(down->body.find("store not answering"), std::string::npos) << down->body;
  ASSERT_TRUE(restarted);
  EXPECT_EQ(client.Get("/healthz")->status, 200) << "the first check after the restart already answers";
  EXPECT_EQ(client.Get("/v2/getid")->status, 200);
}

TEST_P(ApiServerTest, IssuesFreshIdsWithDefaultNames) {
  const auto first = NewUser();
  const auto second = NewUser();
  EXPECT_GT(first.id, 0);
  EXPECT_NE(first.id, second.id);
  EXPECT_NE(first.name, second.name);
  // Default names carry the word that the name rule refuses to players, so nobody can choose a
  // name that passes for an issued one.
  EXPECT_NE(first.name.find("Aerowisp"), std::string::npos);
  EXPECT_EQ(CheckName(first.name), 400);
}

TEST_P(ApiServerTest, NamesAreCheckedAndStoredExactly) {
  const auto user = NewUser();
  const auto other = NewUser();
  // Space, & and # have a meaning in forms and query strings, and the last letter takes two bytes
  // in UTF-8. A step that forgot to encode or decode would cut the name or change it.
  const std::string name = "a b&c#\xC3\xA4";
  EXPECT_EQ(CheckName(name), 200);
  EXPECT_EQ(SetName(std::to_string(user.id), name), 200);
  EXPECT_EQ(CheckName(name), 400);
  EXPECT_EQ(CheckName("A B&C#\xC3\xA4"), 400) << "names differ only in case";
  EXPECT_EQ(SetName(std::to_string(other.id), name), 400) << "taken by another user";
  // The name is already held, but by the same id. The clash test must leave out the asking user,
  // or repeating a successful request would fail.
  EXPECT_EQ(SetName(std::to_string(user.id), name), 200) << "setting one's own name again";

  ASSERT_EQ(Status(Score(user.id, 1, 10)), 200);
  // The expected text is in three pieces because a raw string literal does not interpret \x
  // escapes; the two bytes of the umlaut need an ordinary literal between the raw ones.
  EXPECT_EQ(Body(client->Get("/v2/besthighscore?levelid=1")), R"({"name":"a b&c#)" "\xC3\xA4" R"(","highscore":10})");
}

TEST(UserNameRuleTest, KeysFoldCaseBeyondAscii) {
  // Each pair holds two spellings that must give equal keys. ASCII-only folding would leave the
  // first pair apart, since its last letter is C3 BC in one and C3 9C in the other.
  const std::pair<std::string, std::string> same[] = {
      {"Pilot_\xC3\xBC", "PILOT_\xC3\x9C"},                // u with diaeresis
      {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1"},  // Greek sigma
      {"\xD0\x96\xD0\xB0\xD1\x80", "\xD0\xB6\xD0\x90\xD0\xA0"},  // Cyrillic
  };
  for (const auto& [a, b] : same) EXPECT_EQ(apiserver::UserNameKey(a), apiserver::UserNameKey(b)) << a;
  // Folding removes case but not the diaeresis, so plain u and u with diaeresis remain two
  // different names.
  EXPECT_NE(apiserver::UserNameKey("pilot_u"), apiserver::UserNameKey("pilot_\xC3\xBC"));
}

// Names a player cannot tell apart share one key; invisible characters are refused outright.
TEST(UserNameRuleTest, NormalFormsAndFoldsShareAKey) {
  // Some literals are split because a \x escape takes in as many hex digits as follow. Without the
  // break, the e after \x9F would be read as part of the escape.
  const std::pair<std::string, std::string> same[] = {
      {"Jos\xC3\xA9", "Jose\xCC\x81"},                   // e-acute composed and decomposed
      {"stra\xC3\x9F" "e", "STRASSE"},                   // sharp s folds to ss
      {"\xEF\xBC\xB0ilot", "Pilot"},                     // full-width P
      {"\xE2\x84\xAA" "elvin", "kelvin"},                // the Kelvin sign
      {"\xEF\xAC\x81sh", "fish"},                        // the fi ligature
      {"Jos\xE2\x80\x8B\xC3\xA9", "Jos\xC3\xA9"},          // a zero-width space is ignored in the key
  };
  for (const auto& [a, b] : same) EXPECT_EQ(apiserver::UserNameKey(a), apiserver::UserNameKey(b)) << a << " / " << b;
  // Acceptance and key are separate questions. The name with the zero-width space shares its key
  // with the plain one above, yet is refused here. The full-width AEROWISP contains none of the
  // ASCII bytes of the default word, so the search for that word has to run on a folded form.
  const std::pair<std::string, bool> cases[] = {
      {"Jos\xC3\xA9", true},
      {"Jose\xCC\x81", true},
      {"Jos\xE2\x80\x8B\xC3\xA9", false},  // U+200B zero-width space
      {"a\xE2\x80\x8D" "b", false},      // U+200D zero-width joiner
      {"\xE2\x80\xAEpilot", false},          // U+202E right-to-left override
      {"soft\xC2\xADhyphen", false},         // U+00AD soft hyphen
      {"\xEF\xBB\xBF" "bom", false},      // U+FEFF byte order mark
      {"\xE3\x80\x80\xE3\x80\x80", false},  // ideographic spaces only: blank
      {"\xEF\xBC\xA1\xEF\xBC\xA5\xEF\xBC\xB2\xEF\xBC\xAF\xEF\xBC\xB7\xEF\xBC\xA9\xEF\xBC\xB3\xEF\xBC\xB0", false},  // full-width AEROWISP
  };
  for (const auto& [name, accepted] : cases) EXPECT_EQ(apiserver::IsAcceptableUserName(name), accepted) << name;
}

TEST_P(ApiServerTest, NamesThatLookTheSameAreTaken) {
  const auto holder = NewUser();
  const auto other = NewUser();
  // Two users hold one name each, so the refusals below cover both a composed accent and a sharp
  // s. The checks then ask for other spellings of these two.
  ASSERT_EQ(SetName(std::to_string(holder.id), "Jos\xC3\xA9"), 200);
  ASSERT_EQ(SetName(std::to_string(other.id), "stra\xC3\x9F" "e"), 200);
  EXPECT_EQ(CheckName("Jose\xCC\x81"), 400);
  EXPECT_EQ(CheckName("JOS\xC3\x89"), 400);
  EXPECT_EQ(CheckName("Jos\xE2\x80\x8B\xC3\xA9"), 400);
  EXPECT_EQ(CheckName("STRASSE"), 400);
  // The asking user holds a name, but not this one: "Strasse" has the key of the other user's name
  // with the sharp s. Holding some name gives no right to another's key.
  EXPECT_EQ(SetName(std::to_string(holder.id), "Strasse"), 400);
  EXPECT_EQ(CheckName("Jos\xC3\xA8"), 200) << "a grave accent is another letter";
}

TEST_P(ApiServerTest, NamesDifferingOnlyInCaseAreTakenInEveryAlphabet) {
  const auto holder = NewUser();
  const auto other = NewUser();
  ASSERT_EQ(SetName(std::to_string(holder.id), "Pilot_\xC3\xBC"), 200);
  EXPECT_EQ(CheckName("PILOT_\xC3\x9C"), 400);
  EXPECT_EQ(SetName(std::to_string(other.id), "PILOT_\xC3\x9C"), 400);
  // The key is the same before and after, and it already belongs to this id, so only the spelling
  // shown to players changes.
  EXPECT_EQ(SetName(std::to_string(holder.id), "PILOT_\xC3\x9C"), 200) << "the holder may change its own case";
  // The three bytes would decode to U+D800, a surrogate, which UTF-8 does not allow. The four
  // after x below would give U+110000, just past the last code point.
  EXPECT_EQ(CheckName("\xED\xA0\x80"), 400) << "malformed names are never stored";
  EXPECT_EQ(SetName(std::to_string(other.id), "x\xF4\x90\x80\x80"), 400);
}

TEST_P(ApiServerTest, RefusesBadNamesAndForms) {
  const auto user = NewUser();
  const std::string id = std::to_string(user.id);
  // The store is fresh and has issued a single id, so 999 belongs to nobody.
  EXPECT_EQ(SetName("999", "nobody"), 400) << "unknown id";
  // An id must be a number to its last character. A parser that stopped at the first letter would
  // take this for user 12.
  EXPECT_EQ(SetName("12abc", "x"), 400);
  EXPECT_EQ(SetName("", "x"), 400);
  // Leaving a field out altogether is refused like a bad value: here the form has no name, and the
  // check below has no query at all.
  EXPECT_EQ(Status(client->Post("/v2/setusername", httplib::Params{{"id", id}})), 400);
  EXPECT_EQ(Status(client->Get("/v2/checkusername")), 400);
  // Values are bound, never spliced into SQL: the tables survive and the name is held literally.
  const std::string injection = "x'); DROP TABLE users;--";
  EXPECT_EQ(SetName(id, injection), 200);
  EXPECT_EQ(CheckName(injection), 400);
  // The next id follows directly on the first. The users table is still there, and none of the
  // refused requests above used up an id.
  EXPECT_EQ(NewUser().id, user.id + 1);
}

TEST(UserNameRuleTest, AcceptsOnlyShortPrintableNonDefaultNames) {
  // Twenty-four umlauts are 48 bytes, so accepting them shows that the limit counts characters. A
  // limit of 24 bytes would stop after twelve.
  std::string twentyFourUmlauts;
  for (int i = 0; i < 24; ++i) twentyFourUmlauts += "\xC3\xA4";
  // Lengths are tried on both sides of the limit, 24 accepted and 25 refused. The malformed
  // entries each break UTF-8 in another way, such as C0 AF, a two-byte spelling of a slash that
  // has to be one byte. The last entry shows that four-byte characters as such are welcome.
  const std::pair<std::string, bool> cases[] = {
      {"pilot7", true},
      {"a b&c#", true},
      {twentyFourUmlauts, true},
      {std::string(24, 'x'), true},
      {std::string(25, 'x'), false},
      {"", false},
      {"   ", false},
      {"tab\tname", false},
      {"bad\xFF", false},
      {"\xC0\xAF", false},
      {"cut\xC3", false},
      {"my aeroWISP", false},
      {"my AER\xC3\x96WISP", true},          // another letter, not the default word
      {"\xED\xA0\x80x", false},              // a surrogate
      {"\xE0\x80\xAF", false},               // overlong three-byte form
      {"\xF0\x80\x80\xAF", false},           // overlong four-byte form
      {"\xF4\x90\x80\x80", false},           // above U+10FFFF
      {"\xF5\x80\x80\x80", false},           // lead bytes F5..F7 start nothing
      {"\xF7\xBF\xBF\xBF", false},
      {"line\xC2\x85", false},               // a C1 control character
      {"\xF0\x9F\x9A\x80 rocket", true},     // four bytes, well formed
  };
  for (const auto& [name, accepted] : cases) EXPECT_EQ(apiserver::IsAcceptableUserName(name), accepted) << name;
}

TEST_P(ApiServerTest, KeepsTheBestScorePerUserAndLevel) {
  const auto a = NewUser();
  const auto b = NewUser();
  const auto c = NewUser();
  // A level without scores answers with an empty body rather than a JSON object, and a user
  // without a score has position 0, which no real rank uses as ranks start at 1.
  EXPECT_EQ(Body(client->Get("/v2/besthighscore?levelid=3")), "") << "no scores yet";
  EXPECT_EQ(Rank(3, a.id), R"({"posi":0})");

  ASSERT_EQ(Status(Score(a.id, 3, 500)), 200);
  ASSERT_EQ(Status(Score(a.id, 3, 100)), 200);  // lower: ignored
  ASSERT_EQ(Status(Score(b.id, 3, 900)), 200);
  ASSERT_EQ(Status(Score(c.id, 3, 500)), 200);
  ASSERT_EQ(Status(Score(c.id, 4, 5000)), 200);  // another level

  // Level 3 now holds 500, 900 and 500. One score is above 500, so both users with 500 get rank 2.
  // The 5000 belongs to level 4 and must not move anyone here.
  EXPECT_EQ(Body(client->Get("/v2/besthighscore?levelid=3")), R"({"name":")" + b.name + R"(","highscore":900})");
  EXPECT_EQ(Rank(3, b.id), R"({"posi":1})");
  EXPECT_EQ(Rank(3, a.id), R"({"posi":2})");
  EXPECT_EQ(Rank(3, c.id), R"({"posi":2})") << "equal scores share a rank";
  EXPECT_EQ(Rank(4, c.id), R"({"posi":1})");
}

TEST_P(ApiServerTest, ReportsScoresBeyondThirtyTwoBitsAsTheLargestAnswer) {
  const auto a = NewUser();
  // The score is 17179869185. Keeping only its low 32 bits would report 1, so the answer has to be
  // limited to 2147483647 before it is narrowed.
  ASSERT_EQ(Status(Score(a.id, 1, (std::int64_t{1} << 34) + 1)), 200);
  EXPECT_EQ(Body(client->Get("/v2/besthighscore?levelid=1")),
            R"({"name":")" + a.name + R"(","highscore":2147483647})");
}

TEST_P(ApiServerTest, RefusesBadScoreRequests) {
  const auto a = NewUser();
  // Only one user exists, so an id 100 higher was never issued. A score needs a known user to
  // belong to.
  EXPECT_EQ(Status(Score(a.id + 100, 1, 5)), 400) << "unknown user";
  EXPECT_EQ(Status(PostJson("/v2/sethighscore", "{\"userid\":")), 400);
  EXPECT_EQ(Status(PostJson("/v2/sethighscore", R"({"userid":"one"})")), 400);
  // The JSON is well formed and has all three fields; the text/plain content type is what differs
  // from the helper's requests.
  EXPECT_EQ(Status(client->Post("/v2/sethighscore", R"({"userid":1,"highscore":1,"levelid":1})", "text/plain")), 400);
  EXPECT_EQ(Status(client->Get("/v2/besthighscore")), 400);
  EXPECT_EQ(Status(client->Get("/v2/besthighscore?levelid=x")), 400);
  EXPECT_EQ(Status(client->Get("/v2/getcurrentposition?levelid=1")), 400);
  // The body is 102400 spaces. The status is 413 and not the 400 of a parse error, so the size is
  // judged before the content.
  EXPECT_EQ(Status(PostJson("/v2/sethighscore", std::string(100 * 1024, ' '))), 413) << "bounded request size";
  // Each entry is a valid JSON number but no acceptable score: 1e400 is beyond a double, 1.5 is no
  // whole number, and the twenty nines exceed 64 bits. Even 1e18, which would fit in 64 bits, is
  // refused.
  for (const std::string number : {"1e400", "-1e400", "1e18", "1.5", "99999999999999999999"}) {
    EXPECT_EQ(Status(PostJson("/v2/sethighscore", R"({"userid":)" + std::to_string(a.id) + R"(,"highscore":)" +
                                                      number + R"(,"levelid":1})")),
              400)
        << number;
  }
}

TEST_P(ApiServerTest, PromotionCodesPayOncePerUser) {
  server->Store().AddPromoCode("WELCOME", 250);
  // Status and body are joined into one string, so a single comparison covers both, for example
  // 200 together with the coins paid.
  const auto redeem = [&](const std::string& id, const std::string& code) {
    const auto result = client->Post("/v2/enterpromocode", httplib::Params{{"id", id}, {"code", code}});
    return std::to_string(Status(result)) + " " + Body(result);
  };
  EXPECT_EQ(redeem("1", "WELCOME"), R"(200 {"coins":250})");
  // A repeated redemption is a success worth 0 coins, while an unknown code is a 400, so a client
  // can tell the two apart.
  EXPECT_EQ(redeem("1", "WELCOME"), R"(200 {"coins":0})");
  // Redemptions are counted per id, so the first user's does not use up the code for the second.
  // The ids are plain numbers here; no user was created for them.
  EXPECT_EQ(redeem("2", "WELCOME"), R"(200 {"coins":250})");
  EXPECT_EQ(redeem("1", "welcome").substr(0, 3), "400") << "codes are exact";
  EXPECT_EQ(redeem("x", "WELCOME").substr(0, 3), "400");
  EXPECT_EQ(Status(client->Post("/v2/enterpromocode", httplib::Params{{"id", "1"}})), 400);
}

// A code stored before its coins were bounded (or by hand) still cannot push a player's coins,
// a 32-bit number, towards the wrap in one redemption.
TEST_P(ApiServerTest, PromotionCodesPayAtMostTheBound) {
  // The stored amount is 21474836480, a multiple of 2^32. Narrowing it to 32 bits before applying
  // the bound would pay 0 instead of 1000000.
  server->Store().AddPromoCode("HUGE", std::int64_t{5} << 32);
  const auto result = client->Post("/v2/enterpromocode", httplib::Params{{"id", "1"}, {"code", "HUGE"}});
  EXPECT_EQ(Body(result), R"({"coins":1000000})");
}

TEST_P(ApiServerTest, TransferCodesAnswerTheStoredBytes) {
  // The zero byte comes first and FF is not valid UTF-8, so handling the data as a C string or as
  // text anywhere on the way would lose or alter it.
  const std::vector<std::uint8_t> stream = {0x00, 0x01, 0xFF, 0x0B};
  server->Store().AddTransferCode("ABC-123", stream);
  const auto found = PostJson("/v2/redeemcode", R"({"code":"ABC-123"})");
  ASSERT_EQ(Status(found), 200);
  EXPECT_EQ(found->body, std::string(stream.begin(), stream.end()));
  EXPECT_EQ(Status(PostJson("/v2/redeemcode", R"({"code":"ABC-123"})")), 400) << "a transfer code works once";
  // Case matters for codes, unlike for names. The empty code and the JSON array below are refused
  // with the same status as a code that is not known.
  EXPECT_EQ(Status(PostJson("/v2/redeemcode", R"({"code":"abc-123"})")), 400);
  EXPECT_EQ(Status(PostJson("/v2/redeemcode", R"({"code":""})")), 400);
  EXPECT_EQ(Status(PostJson("/v2/redeemcode", "[]")), 400);
}

// Runs the inherited fixture with a transfer path of its own and a required login.
class GuardedTransferTest : public ApiServerTest {
 protected:
  void SetUp() override {
    // The base SetUp builds the server from settings, so they must be assigned before it is
    // called. The assignment replaces the whole struct, which puts the fields not named here back
    // to their defaults.
    settings = {.transferPath = "savegame/restore", .basicAuth = "keeper:s3cret"};
    ApiServerTest::SetUp();
    // When the base SetUp skipped, it returned only from itself, so this line is still reached,
    // with no server to use.
    if (server) server->Store().AddTransferCode("C1", {'o', 'k'});
  }
};

TEST_P(GuardedTransferTest, AsksForBasicAuthenticationOnItsOwnPath) {
  const std::string body = R"({"code":"C1"})";
  EXPECT_EQ(Status(client->Post("/v2/savegame/restore", body, "application/json")), 401);
  // A configured path replaces the default one instead of adding to it, so the default must answer
  // 404 and cannot serve as a way around the login.
  EXPECT_EQ(Status(client->Post("/v2/redeemcode", body, "application/json")), 404);

  client->set_basic_auth("keeper", "wrong");
  EXPECT_EQ(Status(client->Post("/v2/savegame/restore", body, "application/json")), 401);
  client->set_basic_auth("", "");
  EXPECT_EQ(Status(client->Post("/v2/savegame/restore", body, "application/json")), 401);
  client->set_basic_auth("keeper", "s3cret");
  // A transfer code works once, so getting its bytes here also shows that the refused attempts
  // above did not use it up.
  const auto answer = client->Post("/v2/savegame/restore", body, "application/json");
  EXPECT_EQ(Status(answer), 200);
  EXPECT_EQ(Body(answer), "ok");
}

TEST(ApiServerSettingsTest, RejectsUnsafeTransferPathsAndMalformedCredentials) {
  apiserver::SqliteApiStore store(":memory:");
  // The path becomes part of a route, and httplib reads routes as regular expressions, so "a.*"
  // would match far more than itself. Leading and trailing slashes, spaces and the empty path are
  // refused too.
  for (const std::string path : {"", "/abs", "trail/", "a(b)", "a.*", "x y"})
    EXPECT_THROW(apiserver::ApiServer(store, {.transferPath = path}), std::invalid_argument) << path;
  // Basic authentication joins user and password with a colon, so a setting without one cannot be
  // split into the two.
  EXPECT_THROW(apiserver::ApiServer(store, {.basicAuth = "no-colon"}), std::invalid_argument);
}

// Calls the store interface directly, with no server between. Each test opens the store itself,
// since several need to close it and open it again.
class ApiStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // The process id keeps test processes running side by side apart. A file left by an earlier run
  // with the same id is removed first, so a test never starts on old rows.
  ApiStoreTest()
      : file(std::filesystem::temp_directory_path() / ("api-store-" + std::to_string(::getpid()) + ".db")) {
    std::filesystem::remove(file);
  }
  ~ApiStoreTest() override { std::filesystem::remove(file); }

  std::filesystem::path file;
};

TEST_P(ApiStoreTest, KeepsItsDataAcrossRestarts) {
  const std::string location = testing_api::FreshStore(GetParam(), file.string());
  if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
  std::int32_t id = 0;
  {
    // The inner block ends the first store's life before the location is opened again, so what is
    // read below comes from storage and not from the object's memory.
    const auto store = apiserver::OpenApiStore(location);
    id = store->CreateUser().id;
    ASSERT_EQ(store->SetName(id, "keeper"), apiserver::ApiStore::SetNameResult::Stored);
    ASSERT_TRUE(store->SubmitScore(id, 2, 77));
    store->AddPromoCode("P", 5);
  }
  const auto reopened = apiserver::OpenApiStore(location);
  EXPECT_FALSE(reopened->NameAvailable("KEEPER"));
  EXPECT_EQ(reopened->BestScore(2)->score, 77);
  EXPECT_EQ(reopened->RedeemPromoCode("P", id), 5);
  // The id counter has to survive as well. Starting again from 1 would hand out an id that already
  // has a name and scores.
  EXPECT_EQ(reopened->CreateUser().id, id + 1);
}

// Ranks come from bucket counts; scores on bucket edges, of both signs and at the limits of
// 64 bits, raised after the fact, must rank exactly as counting the higher scores would.
TEST_P(ApiStoreTest, RanksMatchCountingTheHigherScores) {
  const std::string location = testing_api::FreshStore(GetParam(), file.string());
  if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
  const auto store = apiserver::OpenApiStore(location);
  using Limits = std::numeric_limits<std::int64_t>;
  const std::int64_t scores[] = {0,       1,          1023,          1024,          1025,   -1,     -1024, -1025,
                                 1048575, 1048576,    1048577,       1LL << 40,     -(1LL << 40),   1LL << 61,
                                 -(1LL << 62), Limits::max(), Limits::min(), Limits::max() - 1, 1024, -1};
  std::vector<std::pair<std::int32_t, std::int64_t>> best;
  for (const std::int64_t score : scores) {
    const auto user = store->CreateUser().id;
    ASSERT_TRUE(store->SubmitScore(user, 9, score));
    best.emplace_back(user, score);
  }
  // Raised within a bucket, across buckets and across tiers; a lower score changes nothing.
  const std::pair<std::size_t, std::int64_t> raises[] = {{0, 5}, {2, 1024}, {5, 1LL << 41}, {16, -3}, {3, 7}};
  for (const auto& [index, score] : raises) {
    ASSERT_TRUE(store->SubmitScore(best[index].first, 9, score));
    // Keeps the list in step with the store, which holds on to the better of the two scores.
    best[index].second = std::max(best[index].second, score);
  }
  for (const auto& [user, score] : best) {
    // Counts strictly higher scores, so ties share a rank. After the raises three users have 1024
    // and nine have more, which puts all three at position 10.
    const auto higher = std::count_if(best.begin(), best.end(), [&](const auto& other) { return other.second > score; });
    EXPECT_EQ(store->Position(9, user), higher + 1) << "score " << score;
  }
  EXPECT_EQ(store->Position(9, 999), 0);
  EXPECT_EQ(store->Position(8, best[0].first), 0) << "another level";
}

TEST_P(ApiStoreTest, RefusesCodesTheStoreCannotHoldAsUnknown) {
  const std::string location = testing_api::FreshStore(GetParam(), file.string());
  if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
  const auto store = apiserver::OpenApiStore(location);
  store->AddPromoCode("P", 5);
  // The first code needs its length spelled out because of the zero byte inside. Cut at that byte
  // it would be "P", a code that exists and pays 5. The others are not valid UTF-8. They must come
  // back as unknown, with no exception thrown.
  for (const std::string& code : {std::string("P\0X", 3), std::string("P\xFF"), std::string("\xED\xA0\x80")}) {
    EXPECT_FALSE(store->RedeemPromoCode(code, 1)) << "promotion code";
    EXPECT_FALSE(store->RedeemTransferCode(code)) << "transfer code";
  }
}

// A store of the previous schema, its keys made by the older rule (case folding alone):
// names that now share a key keep their earliest holder, names the rule now refuses fall
// back to their default, and the rest keep their names under new keys.
TEST_P(ApiStoreTest, MigrationRekeysStoredNamesAndKeepsTheEarlierHolder) {
  const std::string location = testing_api::FreshStore(GetParam(), file.string());
  if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
  // The store is a temporary and closes at the end of this statement, so the SQL below works on a
  // database that no store has open.
  apiserver::OpenApiStore(location);  // the schema as it is now; then set back by hand
  // Users 1 and 2 differ only in how the accent is composed, 3 and 4 only in the sharp s. User 5
  // adds a zero-width space to user 1's name, user 6 has one in a name nobody else holds, and user
  // 8 has its default name.
  const std::string oldRows =
      "UPDATE schema_version SET version = 3;"
      "INSERT INTO users (id, name, name_key) VALUES"
      " (1, 'Jos\xC3\xA9', 'jos\xC3\xA9'), (2, 'Jose\xCC\x81', 'jose\xCC\x81'),"
      " (3, 'STRASSE', 'strasse'), (4, 'stra\xC3\x9F" "e', 'stra\xC3\x9F" "e'),"
      " (5, 'Jos\xE2\x80\x8B\xC3\xA9', 'jos\xE2\x80\x8B\xC3\xA9'), (6, 'Zero\xE2\x80\x8BWidth', 'zero\xE2\x80\x8Bwidth'),"
      " (7, 'solo', 'solo'), (8, 'Aerowisp8', 'aerowisp8');";
  if (GetParam() == StoreKind::Sqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(location.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, oldRows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  } else {
    // Inserting explicit ids does not move a PostgreSQL sequence, so it is set to the highest id
    // by hand, as if the eight users had been created normally.
    apiserver::PgConnection(location).Execute(oldRows + "SELECT setval('user_ids', 8);");
  }
  const std::pair<int, const char*> expected[] = {
      {1, "Jos\xC3\xA9"}, {2, "Aerowisp2"}, {3, "STRASSE"}, {4, "Aerowisp4"},
      {5, "Aerowisp5"}, {6, "Aerowisp6"}, {7, "solo"}, {8, "Aerowisp8"}};
  for (int opening = 0; opening < 2; ++opening) {  // the second opening finds nothing left to do
    const auto store = apiserver::OpenApiStore(location);
    for (const auto& [id, name] : expected) {
      // Names are read back through the best score. Each user gets a level of its own, 100 plus
      // the id, so the best score there can only be that user's. The score rises with the second
      // opening.
      ASSERT_TRUE(store->SubmitScore(id, 100 + id, 1 + opening));
      EXPECT_EQ(store->BestScore(100 + id)->name, name) << "user " << id;
    }
    EXPECT_FALSE(store->NameAvailable("JOSE\xCC\x81"));
    EXPECT_FALSE(store->NameAvailable("Strasse"));
    EXPECT_TRUE(store->NameAvailable("ZeroWidth")) << "the refused name held nothing";
    // User 2 lost this name to user 1 and cannot take it back in another case, because the key
    // still belongs to the earlier holder.
    EXPECT_EQ(store->SetName(2, "jos\xC3\xA9"), apiserver::ApiStore::SetNameResult::NotAvailable);
  }
  EXPECT_EQ(apiserver::OpenApiStore(location)->SetName(2, "Jos\xC3\xA8"), apiserver::ApiStore::SetNameResult::Stored)
      << "the later holder chooses anew";
}

// A file written before schema versions were recorded: names unique only in ASCII case.
TEST(SqliteMigrationTest, AdoptsAnUnversionedFileAndSettlesNamesThatNowClash) {
  const auto file = std::filesystem::temp_directory_path() / ("api-old-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // NOCASE in SQLite folds ASCII letters only, so the two spellings of Pilot with an umlaut
    // could stand side by side in such a table. There is no schema_version table, which is what
    // makes the file unversioned.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " name TEXT NOT NULL UNIQUE COLLATE NOCASE);"
                           "INSERT INTO users (id, name) VALUES (1, 'Pilot_\xC3\xBC'), (2, 'PILOT_\xC3\x9C'), (3, 'solo');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  for (int opening = 0; opening < 2; ++opening) {  // the second opening finds nothing left to do
    apiserver::SqliteApiStore store(file.string());
    EXPECT_FALSE(store.NameAvailable("pilot_\xC3\xBC"));
    EXPECT_FALSE(store.NameAvailable("SOLO"));
    EXPECT_EQ(store.SetName(2, "Pilot_\xC3\xBC"), apiserver::ApiStore::SetNameResult::NotAvailable);
    // User 2 is the only one with a score on this level, so the best score shows the name that
    // user has now.
    ASSERT_TRUE(store.SubmitScore(2, 1, 10 + opening));
    EXPECT_EQ(store.BestScore(1)->name, "Aerowisp2") << "the later holder got its default name back";
  }
  std::filesystem::remove(file);
}

AW_FOR_EACH_STORE(ApiServerTest);
// A TEST_P suite runs only once it is instantiated, and a derived fixture is a suite of its own,
// so the line for its base does not cover it.
AW_FOR_EACH_STORE(GuardedTransferTest);
AW_FOR_EACH_STORE(ApiStoreTest);

}  // namespace
