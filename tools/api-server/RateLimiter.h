#pragma once
// Requests per address and minute, as a token bucket: a full minute's worth
// may come at once, then one more each 60/limit seconds.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace apiserver {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(int perMinute) : perMinute(perMinute) {}

  // 0 when the request may go ahead; else the whole seconds until one may. Always 0 with a limit of 0.
  int Take(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  double Refilled(const Bucket& bucket, Clock::time_point now) const;

  const int perMinute;
  std::mutex mutex;
  std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace apiserver
