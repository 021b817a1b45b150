#pragma once
// Token buckets per key (an address, an account): `rate` requests a second on average,
// bursts of up to `burst`. Kept in the process: each server process limits what reaches
// it, so N processes behind one address let through at most N times the rate.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cps {

class RateLimiter {
 public:
  RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}
  // Takes one token for `key`; false (and the seconds until one is there) when none is.
  bool Take(const std::string& key, double& retryAfter);

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point at;
  };
  double rate_, burst_;
  std::mutex mu_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace cps
