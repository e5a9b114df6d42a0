#pragma once
// A real HTTP peer on a free loopback port for client tests. Routes:
//   /status/N    any method: status N, body "status N"
//   /echo        POST: 200, the request body back
//   /bytes/N     GET: N bytes "a" with a Content-Length
//   /chunked/N   GET: N bytes "a", chunked, so the size is not known in advance
//   /delay/MS    GET, also with any path after it: answers "late" after MS milliseconds
//   /drip/N      GET: N bytes "a", chunked, one every 100 milliseconds
//   /record/N/...  GET and POST: a record answer {"name","highscore":900,"posi":1} whose name is N "Å"
//   /any/...     GET and POST: 200 "ok", so a base URL can point here and every request is seen
// Every routed request is recorded before its answer is written.

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_peer {

struct SeenRequest {
  std::string method;
  std::string target;  // path and query exactly as sent
  httplib::Headers headers;
  std::string body;
};

class TestPeer {
 public:
  TestPeer();
  ~TestPeer();

  std::string Url(const std::string& path) const;
  std::vector<SeenRequest> Seen() const;
  SeenRequest Last() const;  // fails the test when nothing arrived

 private:
  httplib::Server server;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<SeenRequest> seen;
};

// A loopback port nobody listens on (bound, then released).
int UnusedPort();

}  // namespace testing_peer
