/*
 * Routes each request by method and exact path to a handler that checks its input, calls the store
 * and fills in a JSON, text or binary answer. The constructor hands the settings to the transport
 * and the rate limiters and fills the route table; Bind must then come before Serve. The transport
 * calls back into Answer for a request, into Log with the time it took, and into the allowed
 * origins to mark the response. Handlers refuse through Reject, whose plain-text body Log copies
 * into the access log as the reason. An exception that leaves a handler becomes a 500, its text
 * going to standard error only.
 */
#include "tools/api-server/ApiServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/UtcTimeStamp.h"
#include "engine/json/JsonRecord.h"
#include "game/api/Code.h"
#include "game/api/CurrentHighscoreAnswer.h"
#include "game/api/GetCurrentPositionAnswer.h"
#include "game/api/GetIdResponse.h"
#include "game/api/PromoCodeResponse.h"
#include "game/core/HighScore.h"
#include "tools/api-server/AccessLogLine.h"
#include "tools/api-server/BasicAuthorization.h"
#include "tools/api-server/ReplayKeyHash.h"
#include "tools/api-server/ReplayUpload.h"
#include "tools/api-server/SameSecret.h"

namespace apiserver {

namespace {

using TavrelGames::API::Highscore::CurrentHighscoreAnswer;
using TavrelGames::API::Highscore::GetCurrentPositionAnswer;
using TavrelGames::API::Highscore::HighScore;
using TavrelGames::API::RedeemCode::Code;
using TavrelGames::API::RedeemCode::PromoCodeResponse;
using TavrelGames::API::UsernameRegistration::GetIdResponse;

constexpr const char* kJson = "application/json";
// Then the connection closes, so a client behind a proxy moves between servers now and then.
constexpr std::size_t kRequestsPerConnection = 1000;

// Lines the log may fall behind its output before it drops them (a few hundred kilobytes).
constexpr std::size_t kAccessLogBacklog = 4096;

// The answer records hold 32-bit numbers; a larger stored score is reported as the largest one.
std::int32_t Clamp32(std::int64_t value) {
  using Limits = std::numeric_limits<std::int32_t>;
  // Clamping comes before the cast: 3,000,000,000 becomes 2,147,483,647, where the cast alone
  // would give -1,294,967,296.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

// The type must stay exactly "text/plain": Log compares against it to tell a refusal's reason from
// other bodies.
void Reject(HttpResponse& response, int status, const std::string& reason) {
  response.status = status;
  response.SetContent(reason, "text/plain");
}

// A prefix test, so "application/json; charset=utf-8" passes as well. The comparison is
// case-sensitive.
bool IsJsonRequest(const HttpRequest& request) { return request.Header("Content-Type").rfind(kJson, 0) == 0; }

// An empty result means the 400 is already in the response, so the caller just returns. Both kinds
// of parse error are caught here because Answer would otherwise report a client's malformed body
// as a 500.
template <class Record>
std::optional<Record> ReadJsonBody(const HttpRequest& request, HttpResponse& response) {
  if (!IsJsonRequest(request)) {
    Reject(response, 400, "expected content type application/json");
    return std::nullopt;
  }
  try {
    return engine::FromJson<Record>(request.body);
  } catch (const engine::JsonError& error) {
    Reject(response, 400, error.what());
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    // The parser's own range errors (a number such as 1e400) are bad requests too.
    Reject(response, 400, "not valid JSON: number out of range");
    return std::nullopt;
  }
}

// The path is appended to "/v2/" to form a route key, so "a/b" is accepted while "", "/a" and "a/"
// are not.
bool ValidTransferPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  // The cast matters for bytes above 127: where char is signed they are negative, and isalnum is
  // undefined for such values.
  for (const char c : path)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '/') return false;
  return true;
}

}  // namespace

// Members are initialised in the order the header declares them, and they read this->settings
// because the parameter of the same name has been moved from. The transport is declared last since
// its callbacks use the members before it; that also makes it the first to be destroyed. Besides a
// bad transfer path, a basicAuth value without a colon throws std::invalid_argument.
ApiServer::ApiServer(ApiStore& store, ApiServerSettings settings)
    : store(store),
      settings(std::move(settings)),
      webRoot(this->settings.webRoot ? std::optional<WebRoot>(*this->settings.webRoot) : std::nullopt),
      origins(this->settings.allowedOrigins),
      nameRequests(this->settings.rateLimitPerMinute),
      uploadsByAddress(this->settings.replayRateLimitPerMinute),
      uploadsByUser(this->settings.replayRateLimitPerMinute),
      accessLog(stdout, kAccessLogBacklog),
      transport({.requestTimeout = this->settings.requestTimeout,
                 .readTimeout = this->settings.readTimeout,
                 .writeTimeout = this->settings.writeTimeout,
                 .maxBodyBytes = this->settings.maxRequestBytes,
                 .bodyLimitsByPath = {{"/v2/uploadreplay", this->settings.maxReplayBytes}},
                 .requestsPerConnection = this->settings.keepAlive ? kRequestsPerConnection : 1,
                 .threads = std::max<std::size_t>(1, this->settings.threads)},
                [this](const HttpRequest& request, HttpResponse& response) { Answer(request, response); },
                [this](const HttpRequest& request, const HttpResponse& response,
                       std::chrono::steady_clock::duration took) { Log(request, response, took); },
                [this](const HttpRequest& request, HttpResponse& response) { origins.Mark(request, response); }) {
  if (!ValidTransferPath(this->settings.transferPath))
    throw std::invalid_argument("transfer path may hold only letters, digits, '-', '_' and inner '/'");
  if (this->settings.basicAuth) {
    const std::string& pair = *this->settings.basicAuth;
    // The first colon separates the two, so a password may contain more of them: "game:a:b" is
    // user "game" with password "a:b".
    const auto colon = pair.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("basic authentication must be USER:PASSWORD");
    expectedAuthorization = BasicAuthorization(pair.substr(0, colon), pair.substr(colon + 1));
  }
  // The route table is filled here, before Serve can run, and Answer only reads it afterwards.
  // That is why the lookup takes no lock; a route added while serving would need one.
  AddRoutes();
}

int ApiServer::Bind() {
  // With port 0 in the settings the system picks the port, so the returned number is the one to
  // tell clients. A negative number means the bind failed.
  const int port = transport.Bind(settings.host, settings.port);
  if (port < 0) throw std::runtime_error("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
  return port;
}

void ApiServer::Serve() { transport.Serve(); }

void ApiServer::Stop() { transport.Stop(); }

void ApiServer::Answer(const HttpRequest& request, HttpResponse& response) {
  // Preflights go first: they arrive as OPTIONS, for which no route is registered, and would
  // otherwise fall through to the web root and the 404.
  if (origins.AnswerPreflight(request, response)) return;
  // Method and path must both match. A GET for "/v2/sethighscore", registered for POST only, is
  // treated like an unknown path and ends in a 404, not a 405.
  const auto route = routes.find({request.method, request.path});
  if (route == routes.end()) {
    if (webRoot && webRoot->Serve(request, response)) return;
    return Reject(response, 404, "not found");
  }
  try {
    route->second(request, response);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s request failed: %s\n", engine::UtcTimeStamp().c_str(), error.what());
    // Clears whatever the handler had set before it threw, so no half-built body or header goes
    // out with the 500.
    response = {};
    Reject(response, 500, "internal error");
  }
}

void ApiServer::Log(const HttpRequest& request, const HttpResponse& response,
                    std::chrono::steady_clock::duration took) {
  if (settings.accessLog == AccessLog::Off) return;
  AccessRecord record{engine::UtcTimeStamp(), request.remoteAddress, request.method, request.path, response.status,
                      std::chrono::duration<double, std::milli>(took).count()};
  // Refusals carry their reason as a short text body (Reject).
  if (response.status >= 400 && response.Header("Content-Type") == "text/plain") record.reason = response.body;
  accessLog.Push(AccessLogLine(settings.accessLog, record));
}

void ApiServer::AddRoutes() {
  // For a load balancer or a supervisor: 503 while the store does not answer.
  Get("/healthz", [this](const HttpRequest&, HttpResponse& response) {
    // Caught here and not left to Answer, which would turn a store that is down into a 500 instead
    // of the 503 this check promises.
    try {
      store.Ping();
      response.SetContent("ok\n", "text/plain");
    } catch (const std::exception& error) {
      // The database's own words may name hosts and sockets: they go to the log, not to the client.
      std::fprintf(stderr, "%s health check: store not answering: %s\n", engine::UtcTimeStamp().c_str(), error.what());
      Reject(response, 503, "store not answering");
    }
  });
  AddHighscoreRoutes();
  AddUserRoutes();
  AddCodeRoutes();
  AddReplayRoutes();
}

void ApiServer::AddHighscoreRoutes() {
  Post("/v2/sethighscore", [this](const HttpRequest& request, HttpResponse& response) {
    const auto score = ReadJsonBody<HighScore>(request, response);
    if (!score) return;
    // False stands only for an unknown user. A score below the stored one changes nothing, yet
    // gets the same empty answer as a new best.
    if (!store.SubmitScore(score->userid, score->levelid, score->highscore))
      return Reject(response, 400, "unknown user");
    response.SetContent("", kJson);
  });

  Get("/v2/besthighscore", [this](const HttpRequest& request, HttpResponse& response) {
    const auto level = request.NumberParam<std::int32_t>("levelid");
    // This tests whether a number was given, not its value, so levelid=0 goes through to the
    // store.
    if (!level) return Reject(response, 400, "levelid must be a number");
    const auto best = settings.verifiedOnly ? store.BestVerifiedScore(*level) : store.BestScore(*level);
    // A level without a score is no error: the body is empty, though still typed as JSON.
    if (!best) return response.SetContent("", kJson);
    response.SetContent(engine::ToJson(CurrentHighscoreAnswer{best->name, Clamp32(best->score)}), kJson);
  });

  Get("/v2/getcurrentposition", [this](const HttpRequest& request, HttpResponse& response) {
    const auto level = request.NumberParam<std::int32_t>("levelid");
    const auto id = request.NumberParam<std::int32_t>("id");
    if (!level || !id) return Reject(response, 400, "levelid and id must be numbers");
    GetCurrentPositionAnswer answer;
    // Ranks start at 1, so a user with two better players ahead gets 3. A posi of 0 means the user
    // has no score on the level.
    answer.posi = Clamp32(settings.verifiedOnly ? store.VerifiedPosition(*level, *id) : store.Position(*level, *id));
    response.SetContent(engine::ToJson(answer), kJson);
  });
}

void ApiServer::AddUserRoutes() {
  Get("/v2/getid", [this](const HttpRequest& request, HttpResponse& response) {
    // Runs before the store is touched, so a refused request creates no user. This route,
    // checkusername and setusername draw on one allowance per address: with the default of 60, 40
    // checks leave 20 requests for all three.
    if (Throttled(request, response)) return;
    const auto user = store.CreateUser();
    response.SetContent(engine::ToJson(GetIdResponse{user.id, user.name}), kJson);
  });

  Get("/v2/checkusername", [this](const HttpRequest& request, HttpResponse& response) {
    if (Throttled(request, response)) return;
    // A missing name is refused in the same words as a taken or unacceptable one, and the store is
    // not asked about it.
    if (!request.HasParam("name") || !store.NameAvailable(request.Param("name")))
      return Reject(response, 400, "name not available");
    response.SetContent("", "text/plain");
  });

  Post("/v2/setusername", [this](const HttpRequest& request, HttpResponse& response) {
    if (Throttled(request, response)) return;
    const auto id = request.NumberParam<std::int32_t>("id");
    if (!id || !request.HasParam("name")) return Reject(response, 400, "form needs id and name");
    const std::string name = request.Param("name");
    switch (store.SetName(*id, name)) {
      case ApiStore::SetNameResult::Stored:
        return response.SetContent(engine::ToJson(GetIdResponse{*id, name}), kJson);
      case ApiStore::SetNameResult::UnknownUser:
        return Reject(response, 400, "unknown user");
      case ApiStore::SetNameResult::NotAvailable:
        return Reject(response, 400, "name not available");
    }
  });
}

void ApiServer::AddCodeRoutes() {
  Post("/v2/enterpromocode", [this](const HttpRequest& request, HttpResponse& response) {
    const auto id = request.NumberParam<std::int32_t>("id");
    if (!id || !request.HasParam("code")) return Reject(response, 400, "form needs id and code");
    const auto coins = store.RedeemPromoCode(request.Param("code"), *id);
    // Nothing and 0 differ here: nothing is an unknown code and gets a 400, while 0 means this
    // user has used the code before and is answered normally with 0 coins.
    if (!coins) return Reject(response, 400, "unknown code");
    PromoCodeResponse answer;
    // A code stored before the bound pays the bound.
    answer.coins = static_cast<std::int32_t>(std::min(*coins, ApiStore::kMaxPromoCoins));
    response.SetContent(engine::ToJson(answer), kJson);
  });

  Post("/v2/" + settings.transferPath, [this](const HttpRequest& request, HttpResponse& response) {
    // Must stay ahead of the redemption, because redeeming uses the code up. The WWW-Authenticate
    // header on the 401 tells the client which scheme to send.
    if (!Authorized(request)) {
      response.SetHeader("WWW-Authenticate", "Basic realm=\"api-server\"");
      return Reject(response, 401, "authentication required");
    }
    const auto code = ReadJsonBody<Code>(request, response);
    if (!code) return;
    // A successful call spends the code, so nothing that could still refuse the request belongs
    // after it.
    const auto answer = store.RedeemTransferCode(code->code);
    if (!answer) return Reject(response, 400, "unknown code");
    response.SetContent(std::string(answer->begin(), answer->end()), "application/octet-stream");
  });
}

void ApiServer::AddReplayRoutes() {
  Post("/v2/uploadreplay", [this](const HttpRequest& request, HttpResponse& response) { UploadReplay(request, response); });

  Get("/v2/recordreplay", [this](const HttpRequest& request, HttpResponse& response) {
    const auto level = request.NumberParam<std::int32_t>("levelid");
    if (!level) return Reject(response, 400, "levelid must be a number");
    // Nothing comes back also when the top score has no verified replay behind it, so with
    // verifiedOnly off besthighscore may name a record for which this route answers with an empty
    // body.
    const auto record = store.RecordReplay(*level, settings.verifiedOnly);
    if (!record) return response.SetContent("", kJson);
    response.SetContent(
        nlohmann::json{{"name", record->name}, {"score", Clamp32(record->score)}, {"replayid", record->replayId}}.dump(),
        kJson);
  });

  // Only a replay that reproduced its score is shown to other players.
  Get("/v2/replay", [this](const HttpRequest& request, HttpResponse& response) {
    const auto id = request.NumberParam<std::int32_t>("id");
    if (!id) return Reject(response, 400, "id must be a number");
    const auto replay = store.FindReplay(*id);
    // An unknown id and a replay that is queued, rejected or failed get the same 404, so the
    // answer does not reveal which it was.
    if (!replay || replay->state != ApiStore::ReplayState::Verified) return Reject(response, 404, "no verified replay");
    response.SetContent(std::string(replay->bytes.begin(), replay->bytes.end()), "application/octet-stream");
  });
}

// The order of the checks matters. The address limit comes before the body is parsed, and the key
// is checked before anything is stored. A user's first upload binds its key, so the hash that
// comes back equals the one sent and the comparison passes; later uploads must bring the same key
// or get a 403.
void ApiServer::UploadReplay(const HttpRequest& request, HttpResponse& response) {
  if (UploadThrottled(uploadsByAddress, request.remoteAddress, "from this address", response)) return;
  const auto read = ReadReplayUpload(request);
  if (const auto* refusal = std::get_if<UploadRefusal>(&read)) return Reject(response, 400, refusal->reason);
  const auto& upload = std::get<ReplayUpload>(read);
  const std::string keyHash = ReplayKeyHash(upload.key);
  const auto bound = store.BindReplayKey(upload.userId, keyHash);
  if (!bound) return Reject(response, 400, "unknown user");
  if (!SameSecret(keyHash, *bound)) return Reject(response, 403, "replay key does not match");
  // After the key: somebody else's uploads in a user's name cannot use up that user's minute.
  if (UploadThrottled(uploadsByUser, std::to_string(upload.userId), "for this user", response)) return;
  const auto id = store.AddReplay(
      {upload.userId, upload.levelId, upload.score, std::vector<std::uint8_t>(request.body.begin(), request.body.end())});
  // 202 because the replay is only queued at this point: its score counts as unverified until a
  // verification job passes.
  response.status = 202;
  response.SetContent(nlohmann::json{{"replayid", id}}.dump(), kJson);
}

// Take gives 0 when the upload may go on, else the wait that is sent as Retry-After. True means
// the 429 is already filled in and the caller must return. Both upload limiters use the same
// setting, so with 6 the text reads "rate limit: more than 6 replay uploads a minute for this
// user".
bool ApiServer::UploadThrottled(RateLimiter& limiter, const std::string& who, const std::string& what,
                                HttpResponse& response) {
  const int wait = limiter.Take(who);
  if (wait == 0) return false;
  response.SetHeader("Retry-After", std::to_string(wait));
  Reject(response, 429, "rate limit: more than " + std::to_string(settings.replayRateLimitPerMinute) +
                            " replay uploads a minute " + what);
  return true;
}

// Works like UploadThrottled, but its limiter is always keyed by the peer's address, so clients
// behind one shared address share one allowance.
bool ApiServer::Throttled(const HttpRequest& request, HttpResponse& response) {
  const int wait = nameRequests.Take(request.remoteAddress);
  if (wait == 0) return false;
  response.SetHeader("Retry-After", std::to_string(wait));
  Reject(response, 429, "rate limit: more than " + std::to_string(settings.rateLimitPerMinute) +
                            " name requests a minute from this address");
  return true;
}

bool ApiServer::Authorized(const HttpRequest& request) const {
  // Without basicAuth in the settings the constructor leaves the expected value empty, and the
  // transfer route then asks for no credentials.
  if (expectedAuthorization.empty()) return true;
  // The whole header value is compared, "Basic " included, with the one the constructor built, so
  // nothing has to be decoded per request.
  return SameSecret(request.Header("Authorization"), expectedAuthorization);
}

}  // namespace apiserver
