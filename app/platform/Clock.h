#pragma once
// The loop's notion of time. The window runs on the real clock; headless runs
// on a virtual clock that moves only when the script lets time pass, so a
// 500 ms splash costs no wall time and every run of a script is the same.

#include <cstdint>

namespace tessaland {

class Clock {
 public:
  virtual ~Clock();
  // Milliseconds since the clock was made.
  virtual std::int64_t nowMs() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  std::int64_t nowMs() const override;

 private:
  std::uint64_t origin_;
};

class VirtualClock final : public Clock {
 public:
  std::int64_t nowMs() const override { return micros_ / 1000; }
  std::int64_t nowMicros() const { return micros_; }
  void advanceMicros(std::int64_t us) {
    if (us > 0) micros_ += us;
  }

 private:
  std::int64_t micros_ = 0;
};

}  // namespace tessaland
