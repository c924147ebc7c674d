#pragma once

#include <cstdint>

namespace tessaland::server {

// How many messages a connection may send in a window of time. Past the
// limit messages are dropped until the window ends; a client that sends as
// many again while over it is taken for a flood and cut off.
class MessageBudget {
public:
  enum class Verdict { Take, Drop, Close };

  MessageBudget(int limit, int64_t windowMs) : limit_(limit), windowMs_(windowMs) {}

  Verdict spend(int64_t nowMs);
  // A new limit from the next message on; the window goes on, but a lower
  // limit starts a fresh one.
  void change(int limit, int64_t windowMs);

private:
  int limit_;
  int64_t windowMs_;
  int64_t windowStartMs_ = -1;
  int taken_ = 0;
  int dropped_ = 0;
};

} // namespace tessaland::server
