#pragma once
// How the local server listens and guards its endpoints.

#include <cstddef>
#include <optional>
#include <string>

namespace apiserver {

struct ApiServerSettings {
  std::string host = "127.0.0.1";  // loopback unless told otherwise
  int port = 0;                    // 0 picks a free port
  // Path of the transfer-code endpoint under /v2: letters, digits, "-", "_" and "/".
  std::string transferPath = "redeemcode";
  // "USER:PASSWORD"; when set the transfer-code endpoint asks for Basic authentication.
  std::optional<std::string> basicAuth;
  std::size_t maxRequestBytes = 64 * 1024;  // larger bodies get 413
  // Off closes every connection after its answer, so Stop() never waits for idle clients.
  bool keepAlive = true;
};

}  // namespace apiserver
