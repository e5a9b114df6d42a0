/*
 * Runs an HTTP server on its own thread so that client code can be tested over a real socket. The
 * constructor registers the recording hook and the routes, then binds, starts the thread and
 * returns once the server is running. Requests are handled on server threads, which append to the
 * shared list of seen requests under the mutex. Tests read that list as copies under the same
 * mutex.
 */
#include "tests/net/TestPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace testing_peer {

namespace {

// Reads the first capture group of the route, so a route that uses this needs its number there.
// The pattern admits only digits, but std::stoul throws when the number does not fit.
std::size_t Count(const httplib::Request& request) { return std::stoul(request.matches[1]); }

}  // namespace

TestPeer::TestPeer() {
  // After the handler (the body is read by then) and before the answer is written.
  server.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard lock(mutex);
    seen.push_back({request.method, request.target, request.headers, request.body});
  });
  const auto status = [](const httplib::Request& request, httplib::Response& response) {
    response.status = static_cast<int>(Count(request));
    // HTTP allows no body with status 204, so that answer stays empty.
    if (response.status != 204) response.set_content("status " + std::to_string(response.status), "text/plain");
  };
  server.Get(R"(/status/(\d+))", status);
  server.Post(R"(/status/(\d+))", status);
  server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.body, "application/octet-stream");
  });
  server.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(std::string(Count(request), 'a'), "text/plain");
  });
  server.Get(R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    const std::size_t total = Count(request);
    response.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
      // For /chunked/100000 the first call sends 65536 bytes and the second, at offset 65536, the
      // remaining 34464 before it ends the answer. With a total of 0 nothing is written and the
      // first call ends it.
      const std::size_t piece = std::min<std::size_t>(64 * 1024, total - offset);
      if (piece > 0) sink.write(std::string(piece, 'a').data(), piece);
      if (offset + piece >= total) sink.done();
      return true;
    });
  });
  server.Get(R"(/delay/(\d+)(/.*)?)", [](const httplib::Request& request, httplib::Response& response) {
    // The request is recorded after this handler returns, so a client that gives up early will not
    // find it in Seen() until the delay has passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(Count(request)));
    response.set_content("late", "text/plain");
  });
  server.Get(R"(/drip/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    const std::size_t total = Count(request);
    response.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // A failed write means the client has gone; returning false ends the answer instead of
      // dripping on.
      if (!sink.write("a", 1)) return false;
      if (offset + 1 >= total) sink.done();
      return true;
    });
  });
  const auto record = [](const httplib::Request& request, httplib::Response& response) {
    std::string name;
    // Each character takes two bytes in UTF-8, so /record/3/ gives a name of 3 characters and 6
    // bytes.
    for (std::size_t i = Count(request); i > 0; --i) name += "\u00c5";
    response.set_content(R"({"name":")" + name + R"(","highscore":900,"posi":1})", "application/json");
  };
  server.Get(R"(/record/(\d+)/.*)", record);
  server.Post(R"(/record/(\d+)/.*)", record);
  const auto any = [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  };
  server.Get("/any/.*", any);
  server.Post("/any/.*", any);
  // One request per connection, so stopping never waits for an idle client.
  server.set_keep_alive_max_count(1);
  // Binding comes before the thread starts, so the port is known and written before another thread
  // runs.
  port = server.bind_to_any_port("127.0.0.1");
  thread = std::thread([this] { server.listen_after_bind(); });
  // stop() is ignored until the server runs.
  while (!server.is_running()) std::this_thread::yield();
}

// The stop makes the listening call return, and the join must follow it: destroying a std::thread
// that is still joinable ends the program.
TestPeer::~TestPeer() {
  server.stop();
  thread.join();
}

// Nothing is put between port and path, so the path must begin with a slash.
std::string TestPeer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<SeenRequest> TestPeer::Seen() const {
  std::lock_guard lock(mutex);
  return seen;
}

// The failed expectation does not leave the function, so an empty list yields a default request
// instead of calling back() on an empty vector.
SeenRequest TestPeer::Last() const {
  std::lock_guard lock(mutex);
  EXPECT_FALSE(seen.empty()) << "the peer received no request";
  return seen.empty() ? SeenRequest{} : seen.back();
}

int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which asks the system to pick a free one; getsockname
  // then tells which. After the close another process may take it, so use it soon.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace testing_peer
