#pragma once
// The game's web API: every endpoint under /v2 that the game calls, backed
// by an ApiStore. Keeps no data of its own, so several servers can share a store.

#include <httplib.h>

#include <string>

#include "tools/api-server/ApiServerSettings.h"
#include "tools/api-server/ApiStore.h"
#include "tools/api-server/DeadlineServer.h"
#include "tools/api-server/RateLimiter.h"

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
  bool IsServing() const { return server.is_running(); }
  // Safe from any thread.
  void Stop();

 private:
  void AddRoutes();
  void AddHighscoreRoutes();
  void AddUserRoutes();
  void AddCodeRoutes();
  bool Authorized(const httplib::Request& request) const;
  // Answers 429 and returns true when the client has used up its name requests.
  bool Throttled(const httplib::Request& request, httplib::Response& response);

  ApiStore& store;
  ApiServerSettings settings;
  std::string expectedAuthorization;  // the whole header value; empty when not required
  RateLimiter nameRequests;
  DeadlineServer server;
};

}  // namespace apiserver
