#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per client address: each address may spend burst tokens at once, refilled at
// per_minute a minute. Buckets that are full again are forgotten, so memory follows the
// addresses active within the last refill time.
class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;

  // per_minute 0 allows nothing; a negative value allows everything.
  explicit RateLimit(double per_minute, double burst = 0);

  // Takes one token of the address's bucket; false when it is empty.
  bool Take(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  double Refill(const Bucket& bucket, Clock::time_point now) const;

  double per_second_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point last_sweep_{};
};

}  // namespace server
