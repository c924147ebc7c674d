/*
 * Keeps a failure count and a refuse-until time for each key in the store, where recording a
 * failure moves the time forward and waiting callers only read it.
 */
#include "server/accounts/Throttle.h"

#include <algorithm>

namespace tessaland::server {

int64_t Throttle::waitMs(const std::string &key) {
  ThrottleState state = store_.throttleState(key);
  return std::max<int64_t>(0, state.refusedUntilMs - clock_.nowMs());
}

void Throttle::record(const std::string &key, const ThrottlePolicy &policy) {
  // One process serves the keys; the lock makes read, count and write one step.
  std::lock_guard lock(mutex_);
  int64_t now = clock_.nowMs();
  ThrottleState state = store_.throttleState(key);
  // Both conditions must hold, so a policy that refuses for longer than it remembers cannot end a
  // refusal early.
  if (state.refusedUntilMs <= now && now - state.lastFailureMs >= policy.forgetAfterMs) {
    state = ThrottleState{};
  }
  state.failures += 1;
  state.lastFailureMs = now;
  int over = state.failures - policy.freeFailures;
  if (over > 0) {
    // With the default policy the 6th failure costs 1 s, the 11th 32 s, and from the 12th on each
    // costs 15 minutes.
    int64_t delay = over <= policy.delaySteps ? policy.firstDelayMs << (over - 1) : policy.refusalMs;
    state.refusedUntilMs = now + delay;
  }
  store_.saveThrottleState(key, state);
}

void Throttle::clear(const std::string &key) {
  std::lock_guard lock(mutex_);
  if (store_.throttleState(key).failures > 0) {
    store_.clearThrottleState(key);
  }
}

} // namespace tessaland::server
