#pragma once
// What to send: built by the caller, copied by HttpClient::Send.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  // absolute http or https address; other schemes fail the request
  // Extra request headers, sent in this order as "name: value".
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType;          // POST only; empty sends no Content-Type of our own
  std::vector<std::uint8_t> body;   // POST only
  // The whole transfer, from connecting to the last byte of the answer; after it the
  // request fails as a network failure. A peer that never finishes cannot hold a caller.
  std::chrono::milliseconds timeout = kDefaultTimeout;

  static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
};

}  // namespace engine
