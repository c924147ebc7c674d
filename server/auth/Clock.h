#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tessaland::server {

// Wall-clock time in milliseconds since the epoch. Everything that expires
// (tokens, reset links, throttling windows) reads time through this, so
// tests can move time instead of waiting for it.
class Clock {
public:
  virtual ~Clock() = default;
  virtual int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
public:
  int64_t nowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
  explicit ManualClock(int64_t startMs) : now_(startMs) {}
  int64_t nowMs() const override { return now_.load(); }
  void advance(int64_t ms) { now_ += ms; }
  void set(int64_t ms) { now_ = ms; }

private:
  std::atomic<int64_t> now_;
};

} // namespace tessaland::server
