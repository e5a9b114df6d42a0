#pragma once
// The two record endpoints on a loopback port, answering what a test sets:
// "recordreplay" the offer (an empty body: no record to watch), "replay" a status
// and the record file. Every other endpoint answers 404. Stop() takes the
// server away, as a lost connection would.

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace aw_e2e {

class RecordAnswerer {
 public:
  RecordAnswerer() {
    server_.Get("/v2/recordreplay", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      seen_.push_back(request.target);
      response.set_content(offer_, "application/json");
    });
    server_.Get("/v2/replay", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      seen_.push_back(request.target);
      response.status = replayStatus_;
      response.set_content(replay_, "application/octet-stream");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~RecordAnswerer() { Stop(); }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v2"; }
  void Offer(std::string body) {
    std::lock_guard lock(mutex_);
    offer_ = std::move(body);
  }
  void Serve(int status, std::string replay) {
    std::lock_guard lock(mutex_);
    replayStatus_ = status;
    replay_ = std::move(replay);
  }
  void Stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }
  // Path and query of every request answered, in order.
  std::vector<std::string> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string offer_;
  int replayStatus_ = 404;
  std::string replay_;
  std::vector<std::string> seen_;
};

}  // namespace aw_e2e
