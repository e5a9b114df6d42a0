#pragma once
// The game's web API: every endpoint under /v2 that the game calls, backed
// by an ApiStore. Keeps no data of its own, so several servers can share a store.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "tools/api-server/ApiServerSettings.h"
#include "tools/api-server/ApiStore.h"
#include "tools/api-server/AccessLogQueue.h"
#include "tools/api-server/HttpTransport.h"
#include "tools/api-server/RateLimiter.h"
#include "tools/api-server/WebHosting.h"

namespace apiserver {

class ApiServer {
 public:
  // Throws std::invalid_argument for a transfer path outside its character set.
  ApiServer(ApiStore& store, ApiServerSettings settings);

  // Binds and listens, so connections are accepted from here on; returns the
  // port. Throws std::runtime_error when the address cannot be bound.
  int Bind();
  // Answers requests until Stop(); call after Bind().
  void Serve();
  // True once Serve() has taken over; Stop() before that has no effect.
  bool IsServing() const { return transport.IsServing(); }
  // Safe from any thread.
  void Stop();

 private:
  using Route = std::function<void(const HttpRequest&, HttpResponse&)>;
  // Every request comes here: a CORS preflight, else the route for its method and path, else
  // for GET and HEAD a file of the web root, else 404.
  void Answer(const HttpRequest& request, HttpResponse& response);
  void Log(const HttpRequest& request, const HttpResponse& response, std::chrono::steady_clock::duration took);
  void Get(const std::string& path, Route route) { routes[{"GET", path}] = std::move(route); }
  void Post(const std::string& path, Route route) { routes[{"POST", path}] = std::move(route); }
  void AddRoutes();
  void AddHighscoreRoutes();
  void AddUserRoutes();
  void AddCodeRoutes();
  void AddReplayRoutes();
  void UploadReplay(const HttpRequest& request, HttpResponse& response);
  bool Authorized(const HttpRequest& request) const;
  // Answers 429 and returns true when the client has used up its name requests.
  bool Throttled(const HttpRequest& request, HttpResponse& response);
  // The same for replay uploads, by the client's address or by user id (`who`); `what` says which.
  bool UploadThrottled(RateLimiter& limiter, const std::string& who, const std::string& what, HttpResponse& response);

  ApiStore& store;
  ApiServerSettings settings;
  std::optional<WebRoot> webRoot;
  AllowedOrigins origins;
  std::string expectedAuthorization;  // the whole header value; empty when not required
  RateLimiter nameRequests;
  RateLimiter uploadsByAddress;
  RateLimiter uploadsByUser;
  std::map<std::pair<std::string, std::string>, Route> routes;  // by method and path
  AccessLogQueue accessLog;
  HttpTransport transport;
};

}  // namespace apiserver
