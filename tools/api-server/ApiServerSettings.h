#pragma once
// How the local server listens and guards its endpoints.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace apiserver {

enum class AccessLog { Text, Json, Off };

struct ApiServerSettings {
  std::string host = "127.0.0.1";  // loopback unless told otherwise
  int port = 0;                    // 0 picks a free port
  // Path of the transfer-code endpoint under /v2: letters, digits, "-", "_" and "/".
  std::string transferPath = "redeemcode";
  // "USER:PASSWORD"; when set the transfer-code endpoint asks for Basic authentication.
  std::optional<std::string> basicAuth;
  std::size_t maxRequestBytes = 64 * 1024;  // larger bodies get 413, before they are read
  std::size_t maxReplayBytes = 256 * 1024;  // the same for an uploaded replay
  // Replay uploads per client address and minute, and per user id and minute. 0 turns it off.
  int replayRateLimitPerMinute = 6;
  // Best score, rank and record count only scores whose replay reproduced them.
  bool verifiedOnly = false;
  // Name checks and registrations per client address and minute; more get 429. 0 turns it off.
  int rateLimitPerMinute = 60;
  std::size_t threads = 64;  // requests answered at once; a waiting connection holds none
  // A whole request (headers and body) must arrive within requestTimeout; each read and
  // write waits at most its own time-out.
  std::chrono::milliseconds requestTimeout{10000};
  std::chrono::milliseconds readTimeout{5000};
  std::chrono::milliseconds writeTimeout{5000};
  // Off closes every connection after its answer, so Stop() never waits for idle clients.
  bool keepAlive = true;
  // A line per request on standard output: time, client, method, path, status, latency.
  AccessLog accessLog = AccessLog::Text;
  // After SIGTERM the requests in flight may take this long before the process gives up on them.
  int shutdownTimeout = 10;
  // A folder served under "/" beside the API: the web build's page on the API's own origin.
  std::optional<std::filesystem::path> webRoot;
  // Origins ("https://host[:port]") whose pages may call the API from elsewhere (CORS).
  std::vector<std::string> allowedOrigins;
};

}  // namespace apiserver
