#pragma once
// cpp-httplib's server with a time limit on each whole request. The stock
// server limits each read only, so a client that sends one byte every few
// seconds holds a worker thread for as long as it likes; here the request
// (headers and body) must arrive within its deadline or the connection closes.
// The headers are read first, so a body announced above the payload limit is
// refused with 413 before a byte of it is read. Its listening socket queues
// as many connections as the system allows, where the stock server queues 5.

#include <httplib.h>

#include <chrono>

namespace apiserver {

class DeadlineServer : public httplib::Server {
 public:
  DeadlineServer(std::chrono::milliseconds requestTimeout, std::size_t maxBodyBytes)
      : requestTimeout(requestTimeout), maxBodyBytes(maxBodyBytes) {
    set_payload_max_length(maxBodyBytes);
    set_socket_options([this](socket_t sock) {
      httplib::default_socket_options(sock);
      listening = sock;
    });
  }

  // Binds and listens; the port (a free one for port 0), or -1 when the address cannot be bound.
  int Bind(const std::string& host, int port);

 private:
  bool process_and_close_socket(socket_t sock) override;
  // False from stop() on, while the requests in flight are still being answered.
  bool Accepting() const { return svr_sock_ != INVALID_SOCKET; }

  socket_t listening = INVALID_SOCKET;

  const std::chrono::milliseconds requestTimeout;
  const std::size_t maxBodyBytes;
};

}  // namespace apiserver
