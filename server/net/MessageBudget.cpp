#include "server/net/MessageBudget.h"

namespace tessaland::server {

MessageBudget::Verdict MessageBudget::spend(int64_t nowMs) {
  if (windowStartMs_ < 0 || nowMs - windowStartMs_ >= windowMs_) {
    windowStartMs_ = nowMs;
    taken_ = 0;
    dropped_ = 0;
  }
  if (taken_ < limit_) {
    ++taken_;
    return Verdict::Take;
  }
  return ++dropped_ > limit_ ? Verdict::Close : Verdict::Drop;
}

void MessageBudget::change(int limit, int64_t windowMs) {
  // What was spent under a higher limit does not count against a lower one:
  // a player who leaves a busy table is heard in the lobby at once.
  if (limit < limit_) {
    windowStartMs_ = -1;
  }
  limit_ = limit;
  windowMs_ = windowMs;
}

} // namespace tessaland::server
