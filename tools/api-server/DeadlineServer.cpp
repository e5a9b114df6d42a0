#include "tools/api-server/DeadlineServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>

namespace apiserver {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kMaxHeaderBytes = 8192;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// The Content-Length of a header block, when it carries a readable one.
std::optional<std::uint64_t> ContentLength(std::string_view headers) {
  constexpr std::string_view kName = "\r\ncontent-length:";
  std::string lower(headers);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto at = lower.find(kName);
  if (at == std::string::npos) return std::nullopt;
  std::size_t begin = at + kName.size();
  while (begin < lower.size() && (lower[begin] == ' ' || lower[begin] == '\t')) ++begin;
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(lower.data() + begin, lower.data() + lower.size(), length);
  if (error != std::errc()) return std::nullopt;
  return length;
}

void Address(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// A buffered socket whose reads give up at the current request's deadline.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, milliseconds readTimeout, milliseconds writeTimeout)
      : sock(sock), readTimeout(readTimeout), writeTimeout(writeTimeout) {}

  void StartRequest(Clock::time_point requestDeadline) { deadline = requestDeadline; }

  // Reads ahead up to the end of the request's headers and returns them; nothing when they
  // do not arrive by the deadline, the client hangs up or they grow past kMaxHeaderBytes.
  std::optional<std::string_view> PeekHeaders() {
    while (true) {
      const std::string_view buffered(pending.data() + offset, pending.size() - offset);
      const auto end = buffered.find(kHeaderEnd);
      if (end != std::string_view::npos) return buffered.substr(0, end + kHeaderEnd.size());
      if (buffered.size() > kMaxHeaderBytes || !Fill()) return std::nullopt;
    }
  }

  // Waits up to `idle` for the next request's first byte, giving up early once `keepGoing` fails.
  template <class KeepGoing>
  bool WaitForRequest(milliseconds idle, KeepGoing keepGoing) {
    if (offset < pending.size()) return true;
    const auto until = Clock::now() + idle;
    while (keepGoing()) {
      const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
      if (left.count() <= 0) return false;
      if (Wait(POLLIN, std::min(left, milliseconds(100)))) return true;
    }
    return false;
  }

  bool is_readable() const override { return offset < pending.size() || Wait(POLLIN, ReadWait()); }
  bool is_writable() const override { return Wait(POLLOUT, writeTimeout); }

  ssize_t read(char* ptr, size_t size) override {
    if (offset == pending.size() && !Fill()) return -1;
    const std::size_t count = std::min(size, pending.size() - offset);
    std::memcpy(ptr, pending.data() + offset, count);
    offset += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!Wait(POLLOUT, writeTimeout)) return -1;
    return ::send(sock, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, ip, port);
  }
  socket_t socket() const override { return sock; }

 private:
  // The read time-out, cut short by the request's deadline.
  milliseconds ReadWait() const {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return std::max(milliseconds(0), std::min(readTimeout, left));
  }

  // Appends what the socket has, waiting no longer than the read time-out and the deadline allow.
  bool Fill() {
    if (offset == pending.size()) pending.clear(), offset = 0;
    if (!Wait(POLLIN, ReadWait())) return false;
    char chunk[4096];
    const ssize_t got = ::recv(sock, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    pending.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  bool Wait(short events, milliseconds timeout) const {
    pollfd ready{sock, events, 0};
    int result = 0;
    do {
      result = ::poll(&ready, 1, static_cast<int>(timeout.count()));
    } while (result < 0 && errno == EINTR);
    return result > 0;
  }

  const socket_t sock;
  const milliseconds readTimeout;
  const milliseconds writeTimeout;
  Clock::time_point deadline = Clock::now();
  std::string pending;  // read from the socket, not yet by the server
  std::size_t offset = 0;
};

milliseconds ToMilliseconds(time_t seconds, time_t microseconds) {
  return milliseconds(seconds * 1000 + microseconds / 1000);
}

}  // namespace

int DeadlineServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  // A burst of new connections beyond the queue loses its SYNs, and each client then waits a
  // second for the retry: that second was most of every endpoint's p99 under load.
  if (bound >= 0 && ::listen(listening, SOMAXCONN) != 0) return -1;
  return bound;
}

bool DeadlineServer::process_and_close_socket(socket_t sock) {
  // Headers and body go out in separate writes; Nagle would hold the body for the peer's delayed ACK.
  const int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  DeadlineStream stream(sock, ToMilliseconds(read_timeout_sec_, read_timeout_usec_),
                        ToMilliseconds(write_timeout_sec_, write_timeout_usec_));
  bool ok = false;
  const milliseconds idle(keep_alive_timeout_sec_ * 1000);
  for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
    if (!stream.WaitForRequest(idle, [this] { return Accepting(); })) break;
    stream.StartRequest(Clock::now() + requestTimeout);
    const auto headers = stream.PeekHeaders();
    if (!headers) break;
    if (const auto length = ContentLength(*headers); length && *length > maxBodyBytes) {
      constexpr std::string_view kRefusal =
          "HTTP/1.1 413 Payload Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
      stream.write(kRefusal.data(), kRefusal.size());
      break;
    }
    bool closed = false;
    // Once stopped, the request in flight is answered and the connection then closes.
    ok = process_request(stream, left == 1 || !Accepting(), closed, nullptr);
    if (!ok || closed) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace apiserver
