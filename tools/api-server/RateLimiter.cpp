/*
 * Refills a bucket only when its address asks again, so no timer is needed. One mutex guards the
 * map from pruning until the token is taken.
 */
#include "tools/api-server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace apiserver {

namespace {

// Above this many addresses, the full buckets (addresses quiet for a minute) are dropped.
constexpr std::size_t kPruneAbove = 10000;

}  // namespace

double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.updated).count();
  return std::min<double>(perMinute, bucket.tokens + minutes * perMinute);
}

int RateLimiter::Take(const std::string& address, Clock::time_point now) {
  if (perMinute <= 0) return 0;
  std::lock_guard lock(mutex);
  // Dropping a full bucket loses nothing, because a new address starts with a full one too.
  if (buckets.size() > kPruneAbove)
    std::erase_if(buckets, [&](const auto& entry) { return Refilled(entry.second, now) >= perMinute; });
  Bucket& bucket = buckets.try_emplace(address, Bucket{static_cast<double>(perMinute), now}).first->second;
  bucket.tokens = Refilled(bucket, now);
  bucket.updated = now;
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return 0;
  }
  // With a limit of 30 and 0.25 tokens left, 0.75 * 60 / 30 = 1.5 rounds up to 2 seconds. At least
  // 1 is returned, as 0 means allowed.
  return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) * 60.0 / perMinute)));
}

}  // namespace apiserver
