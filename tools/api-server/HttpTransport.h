#pragma once
// HTTP/1.1 over TCP on an event loop: a connection waiting for its client (idle between
// requests, or sending slowly) holds no thread, only a request being answered does. Limits:
// a whole request (headers and body) must arrive within its deadline and each read may wait
// only so long, so a slow client is cut off; a body announced above the payload limit is
// refused with 413 from its headers, before a byte of it is read; a request the parser
// cannot trust (duplicate or malformed Content-Length, say) gets 400 at once. An answer to HEAD
// keeps its headers (Content-Length too) and drops its body.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tools/api-server/HttpExchange.h"

namespace apiserver {

class HttpTransport {
 public:
  struct Limits {
    std::chrono::milliseconds requestTimeout;  // the whole request, from its first byte
    std::chrono::milliseconds readTimeout;     // each read, and the wait for the next request
    std::chrono::milliseconds writeTimeout;    // the whole answer
    std::size_t maxBodyBytes;
    // Paths whose bodies may be larger (or must be smaller) than maxBodyBytes, with their own limit.
    std::map<std::string, std::size_t> bodyLimitsByPath;
    std::size_t requestsPerConnection;  // then the connection closes
    std::size_t threads;                // requests answered at once
  };
  // Answers one request; runs on one of the `threads` and may block.
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  // Once per answer sent, refusals of malformed requests included, with the time it took.
  using Logger = std::function<void(const HttpRequest&, const HttpResponse&, std::chrono::steady_clock::duration)>;
  // The last touch on every answer before it is sent, refusals of malformed requests included.
  using Decorator = std::function<void(const HttpRequest&, HttpResponse&)>;

  HttpTransport(Limits limits, Handler handler, Logger logger, Decorator decorator);
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // Binds and listens with the system's largest queue; the port (a free one for port 0), or -1
  // when the address cannot be bound.
  int Bind(const std::string& host, int port);
  // Answers until Stop() and until the requests in flight are answered.
  void Serve();
  bool IsServing() const;
  // From any thread: accepts no more connections, closes the idle ones, lets the others finish
  // their request in flight and then closes them too.
  void Stop();

 private:
  struct Loop;
  class Connection;
  std::unique_ptr<Loop> loop;
};

}  // namespace apiserver
