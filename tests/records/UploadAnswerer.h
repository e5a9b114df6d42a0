#pragma once
// The web API as the game's level end sees it, on a loopback port: "sethighscore"
// answers 200, "uploadreplay" answers the statuses it is told, one per upload (the
// last one again once they run out), after an optional delay. Keeps every upload.

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace aw_test {

struct SeenUpload {
  std::string target;  // path and query
  std::string key;     // the X-Aerowisp-Key header
  std::string contentType;
  std::string body;
};

class UploadAnswerer {
 public:
  explicit UploadAnswerer(std::vector<int> statuses = {202}, std::chrono::milliseconds delay = {})
      : statuses_(std::move(statuses)), delay_(delay) {
    server_.Post("/v2/sethighscore", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server_.Post("/v2/uploadreplay", [this](const httplib::Request& req, httplib::Response& res) {
      std::this_thread::sleep_for(delay_);
      std::lock_guard lock(mutex_);
      uploads_.push_back({req.target, req.get_header_value("X-Aerowisp-Key"), req.get_header_value("Content-Type"), req.body});
      res.status = statuses_[std::min(uploads_.size(), statuses_.size()) - 1];
      res.set_content(res.status == 202 ? "{\"replayid\": 1}" : "no", "application/json");
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.status == 404) res.status = 200;
    });
    server_.set_keep_alive_max_count(1);  // a test ends without waiting for idle connections
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~UploadAnswerer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v2"; }
  std::vector<SeenUpload> Uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
  }

 private:
  httplib::Server server_;
  std::vector<int> statuses_;
  std::chrono::milliseconds delay_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<SeenUpload> uploads_;
};

}  // namespace aw_test
