/*
 * Limits how often each address may act, using token buckets that are refilled by calculation when
 * looked at, with no timer. Take does its bucket work under mutex_.
 */
#include "server/RateLimit.h"

#include <algorithm>

namespace server {

RateLimit::RateLimit(double per_minute, double burst)
    : per_second_(per_minute / 60.0),
      burst_(per_minute == 0 ? 0
             : burst > 0     ? burst
                             : std::max(per_minute, 1.0)) {}

double RateLimit::Refill(const Bucket& bucket, Clock::time_point now) const {
  double seconds = std::chrono::duration<double>(now - bucket.at).count();
  return std::min(burst_, bucket.tokens + std::max(0.0, seconds) * per_second_);
}

bool RateLimit::Take(const std::string& address, Clock::time_point now) {
  if (per_second_ < 0) return true;
  std::lock_guard lock(mutex_);
  if (per_second_ > 0 && now - last_sweep_ > std::chrono::minutes(1)) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      // A full bucket equals the one a new address gets, so forgetting it changes nothing.
      it = Refill(it->second, now) >= burst_ ? buckets_.erase(it) : std::next(it);
    }
    last_sweep_ = now;
  }
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!fresh) bucket = {Refill(bucket, now), now};
  // At 30 a minute, 0.4 tokens become 1.4 after two seconds, enough for one.
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace server
