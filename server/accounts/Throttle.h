#pragma once

#include "server/auth/Clock.h"
#include "server/store/Store.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace tessaland::server {

// How failures against one key are slowed down: the first freeFailures cost
// nothing; each one after that shuts the key for a delay that doubles from
// firstDelayMs, delaySteps times; beyond that each failure shuts it for
// refusalMs. A key left alone for forgetAfterMs starts again from nothing,
// so nobody is locked out for good.
struct ThrottlePolicy {
  int freeFailures = 5;
  int64_t firstDelayMs = 1000;
  int delaySteps = 6;
  int64_t refusalMs = int64_t{15} * 60 * 1000;
  int64_t forgetAfterMs = int64_t{60} * 60 * 1000;

  static ThrottlePolicy forNames() { return {}; }
  // An address may be shared by many players (a school, a mobile carrier).
  static ThrottlePolicy forAddresses() {
    ThrottlePolicy policy;
    policy.freeFailures = 20;
    return policy;
  }
};

// Throttling by refuse-until times kept in the store: an attempt inside a
// key's window is refused at once, so no thread sleeps for anyone.
class Throttle {
public:
  Throttle(Store &store, const Clock &clock) : store_(store), clock_(clock) {}

  // Milliseconds until the key may try again; 0 when it may try now.
  int64_t waitMs(const std::string &key);
  // Counts one failure (or, for guarded actions, one use) against the key.
  void record(const std::string &key, const ThrottlePolicy &policy);
  // Forgets the key's failures (a successful login for a name).
  void clear(const std::string &key);

private:
  std::mutex mutex_;
  Store &store_;
  const Clock &clock_;
};

} // namespace tessaland::server
