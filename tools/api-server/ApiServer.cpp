#include "tools/api-server/ApiServer.h"
#include "tools/api-server/WebHosting.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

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

// When this worker thread began the request it is answering: set before routing, read by the logger.
thread_local std::chrono::steady_clock::time_point requestStart;

// A whole decimal number of 32 bits, or nothing.
std::optional<std::int32_t> ParseId(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> IntParam(const httplib::Request& request, const char* name) {
  if (!request.has_param(name)) return std::nullopt;
  return ParseId(request.get_param_value(name));
}

// The answer records hold 32-bit numbers; a larger stored score is reported as the largest one.
std::int32_t Clamp32(std::int64_t value) {
  using Limits = std::numeric_limits<std::int32_t>;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

void Reject(httplib::Response& response, int status, const std::string& reason) {
  response.status = status;
  response.set_content(reason, "text/plain");
}

bool IsJsonRequest(const httplib::Request& request) {
  return request.get_header_value("Content-Type").rfind(kJson, 0) == 0;
}

template <class Record>
std::optional<Record> ReadJsonBody(const httplib::Request& request, httplib::Response& response) {
  if (!IsJsonRequest(request)) {
    Reject(response, 400, "expected content type application/json");
    return std::nullopt;
  }
  try {
    return engine::json::FromJson<Record>(request.body);
  } catch (const engine::json::JsonError& error) {
    Reject(response, 400, error.what());
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    // The parser's own range errors (a number such as 1e400) are bad requests too.
    Reject(response, 400, "not valid JSON: number out of range");
    return std::nullopt;
  }
}

bool ValidTransferPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (const char c : path)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '/') return false;
  return true;
}

// Compares without stopping at the first difference, so timing tells nothing about the secret.
bool SameSecret(const std::string& given, const std::string& expected) {
  unsigned difference = given.size() == expected.size() ? 0u : 1u;
  for (std::size_t i = 0; i < given.size(); ++i)
    difference |= static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(expected[i % expected.size()]);
  return difference == 0;
}

}  // namespace

ApiServer::ApiServer(ApiStore& store, ApiServerSettings settings)
    : store(store),
      settings(std::move(settings)),
      nameRequests(this->settings.rateLimitPerMinute),
      server(this->settings.requestTimeout, this->settings.maxRequestBytes) {
  if (!ValidTransferPath(this->settings.transferPath))
    throw std::invalid_argument("transfer path may hold only letters, digits, '-', '_' and inner '/'");
  if (this->settings.basicAuth) {
    const std::string& pair = *this->settings.basicAuth;
    const auto colon = pair.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("basic authentication must be USER:PASSWORD");
    expectedAuthorization =
        httplib::make_basic_authentication_header(pair.substr(0, colon), pair.substr(colon + 1)).second;
  }
  server.set_read_timeout(this->settings.readTimeout);
  server.set_write_timeout(this->settings.writeTimeout);
  // The stock limit of 5 requests makes a busy client reconnect all the time.
  server.set_keep_alive_max_count(this->settings.keepAlive ? kRequestsPerConnection : 1);
  server.new_task_queue = [threads = std::max<std::size_t>(1, this->settings.threads)] {
    return new httplib::ThreadPool(threads);
  };
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
    std::string reason = "internal error";
    try {
      if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reason = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "%s request failed: %s\n", engine::UtcTimeStamp().c_str(), reason.c_str());
    Reject(response, 500, "internal error");
  });
  // A request is read, routed, answered and logged on one worker thread.
  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_logger([format = this->settings.accessLog](const httplib::Request& request,
                                                        const httplib::Response& response) {
    if (format == AccessLog::Off) return;
    const auto latency = std::chrono::steady_clock::now() - requestStart;
    AccessRecord record{engine::UtcTimeStamp(), request.remote_addr, request.method, request.path, response.status,
                        std::chrono::duration<double, std::milli>(latency).count()};
    // Refusals carry their reason as a short text body (Reject).
    if (response.status >= 400 && response.get_header_value("Content-Type") == "text/plain")
      record.reason = response.body;
    std::printf("%s\n", AccessLogLine(format, record).c_str());
    std::fflush(stdout);
  });
  AddRoutes();
  if (this->settings.webRoot) ServeWebRoot(server, *this->settings.webRoot);
  AllowOrigins(server, this->settings.allowedOrigins);
}

int ApiServer::Bind() {
  const int port = server.Bind(settings.host, settings.port);
  if (port < 0) throw std::runtime_error("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
  return port;
}

void ApiServer::Serve() { server.listen_after_bind(); }

void ApiServer::Stop() { server.stop(); }

void ApiServer::AddRoutes() {
  // For a load balancer or a supervisor: 503 while the store does not answer.
  server.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
    try {
      store.Ping();
      response.set_content("ok\n", "text/plain");
    } catch (const std::exception& error) {
      // The database's own words may name hosts and sockets: they go to the log, not to the client.
      std::fprintf(stderr, "%s health check: store not answering: %s\n", engine::UtcTimeStamp().c_str(), error.what());
      Reject(response, 503, "store not answering");
    }
  });
  AddHighscoreRoutes();
  AddUserRoutes();
  AddCodeRoutes();
}

void ApiServer::AddHighscoreRoutes() {
  server.Post("/v2/sethighscore", [this](const httplib::Request& request, httplib::Response& response) {
    const auto score = ReadJsonBody<HighScore>(request, response);
    if (!score) return;
    if (!store.SubmitScore(score->userid, score->levelid, score->highscore))
      return Reject(response, 400, "unknown user");
    response.set_content("", kJson);
  });

  server.Get("/v2/besthighscore", [this](const httplib::Request& request, httplib::Response& response) {
    const auto level = IntParam(request, "levelid");
    if (!level) return Reject(response, 400, "levelid must be a number");
    const auto best = store.BestScore(*level);
    if (!best) return response.set_content("", kJson);
    response.set_content(engine::json::ToJson(CurrentHighscoreAnswer{best->name, Clamp32(best->score)}), kJson);
  });

  server.Get("/v2/getcurrentposition", [this](const httplib::Request& request, httplib::Response& response) {
    const auto level = IntParam(request, "levelid");
    const auto id = IntParam(request, "id");
    if (!level || !id) return Reject(response, 400, "levelid and id must be numbers");
    GetCurrentPositionAnswer answer;
    answer.posi = Clamp32(store.Position(*level, *id));
    response.set_content(engine::json::ToJson(answer), kJson);
  });
}

void ApiServer::AddUserRoutes() {
  server.Get("/v2/getid", [this](const httplib::Request& request, httplib::Response& response) {
    if (Throttled(request, response)) return;
    const auto user = store.CreateUser();
    response.set_content(engine::json::ToJson(GetIdResponse{user.id, user.name}), kJson);
  });

  server.Get("/v2/checkusername", [this](const httplib::Request& request, httplib::Response& response) {
    if (Throttled(request, response)) return;
    if (!request.has_param("name") || !store.NameAvailable(request.get_param_value("name")))
      return Reject(response, 400, "name not available");
    response.set_content("", "text/plain");
  });

  server.Post("/v2/setusername", [this](const httplib::Request& request, httplib::Response& response) {
    if (Throttled(request, response)) return;
    const auto id = IntParam(request, "id");
    if (!id || !request.has_param("name")) return Reject(response, 400, "form needs id and name");
    const std::string name = request.get_param_value("name");
    switch (store.SetName(*id, name)) {
      case ApiStore::SetNameResult::Stored:
        return response.set_content(engine::json::ToJson(GetIdResponse{*id, name}), kJson);
      case ApiStore::SetNameResult::UnknownUser:
        return Reject(response, 400, "unknown user");
      case ApiStore::SetNameResult::NotAvailable:
        return Reject(response, 400, "name not available");
    }
  });
}

void ApiServer::AddCodeRoutes() {
  server.Post("/v2/enterpromocode", [this](const httplib::Request& request, httplib::Response& response) {
    const auto id = IntParam(request, "id");
    if (!id || !request.has_param("code")) return Reject(response, 400, "form needs id and code");
    const auto coins = store.RedeemPromoCode(request.get_param_value("code"), *id);
    if (!coins) return Reject(response, 400, "unknown code");
    PromoCodeResponse answer;
    answer.coins = Clamp32(*coins);
    response.set_content(engine::json::ToJson(answer), kJson);
  });

  server.Post("/v2/" + settings.transferPath, [this](const httplib::Request& request, httplib::Response& response) {
    if (!Authorized(request)) {
      response.set_header("WWW-Authenticate", "Basic realm=\"api-server\"");
      return Reject(response, 401, "authentication required");
    }
    const auto code = ReadJsonBody<Code>(request, response);
    if (!code) return;
    const auto answer = store.RedeemTransferCode(code->code);
    if (!answer) return Reject(response, 400, "unknown code");
    response.set_content(std::string(answer->begin(), answer->end()), "application/octet-stream");
  });
}

bool ApiServer::Throttled(const httplib::Request& request, httplib::Response& response) {
  const int wait = nameRequests.Take(request.remote_addr);
  if (wait == 0) return false;
  response.set_header("Retry-After", std::to_string(wait));
  Reject(response, 429, "rate limit: more than " + std::to_string(settings.rateLimitPerMinute) +
                            " name requests a minute from this address");
  return true;
}

bool ApiServer::Authorized(const httplib::Request& request) const {
  if (expectedAuthorization.empty()) return true;
  return SameSecret(request.get_header_value("Authorization"), expectedAuthorization);
}

}  // namespace apiserver
