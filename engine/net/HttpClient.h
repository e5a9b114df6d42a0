#pragma once
// Non-blocking HTTP(S) client. Send() queues a request and returns at once;
// Poll() moves every transfer forward without waiting and must be called
// once per frame on the main thread. Results appear on the transfer handles
// during Poll, so callers see them in the frame in which they complete.
//
// TLS peer and host verification are always on (system CA bundle). Only http
// and https are allowed, redirects are not followed, and a transfer ends when
// the peer answers, the network fails, the request's time-out passes (a
// network failure too), or the caller cancels it.
//
// Natively, libcurl is opened on the first Send (CurlLibrary.h); where it cannot be, every request
// fails as a network failure that names the library and the loader's reason.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

class HttpClient {
 public:
  // A larger answer is dropped and reported as responseTooLarge, so a hostile
  // peer cannot exhaust memory.
  static constexpr std::size_t kDefaultMaxResponseBytes = 4u * 1024u * 1024u;

  explicit HttpClient(std::size_t maxResponseBytes = kDefaultMaxResponseBytes);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client the game's requests go through; the engine polls it each frame.
  static HttpClient& Shared();

  std::shared_ptr<HttpTransfer> Send(const HttpRequest& request);
  void Poll();
  // Blocks until every transfer in flight has ended, then polls: answers land
  // in the frame after their request, however fast the peer was. A peer that
  // never finishes holds it for no longer than the request's time-out.
  void WaitForAll();

  // Transfers started and neither finished nor cancelled yet.
  std::size_t InFlight() const { return active.size(); }

 private:
  struct Active;
  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);
  void Finish(Active& entry, int curlCode);
  void Remove(std::size_t index);

  std::size_t maxResponseBytes;
  void* multi = nullptr;  // CURLM*, kept out of this header
  std::vector<std::unique_ptr<Active>> active;
};

}  // namespace engine
