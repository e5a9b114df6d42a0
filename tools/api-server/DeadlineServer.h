#pragma once
// cpp-httplib's server with a time limit on each whole request. The stock
// server limits each read only, so a client that sends one byte every few
// seconds holds a worker thread for as long as it likes; here the request
// (headers and body) must arrive within its deadline or the connection closes.
// The headers are read first, so a body announced above the payload limit is
// refused with 413 before a byte of it is read.

#include <httplib.h>

#include <chrono>

namespace apiserver {

class DeadlineServer : public httplib::Server {
 public:
  DeadlineServer(std::chrono::milliseconds requestTimeout, std::size_t maxBodyBytes)
      : requestTimeout(requestTimeout), maxBodyBytes(maxBodyBytes) {
    set_payload_max_length(maxBodyBytes);
  }

 private:
  bool process_and_close_socket(socket_t sock) override;

  const std::chrono::milliseconds requestTimeout;
  const std::size_t maxBodyBytes;
};

}  // namespace apiserver
