#include "server/store/TurnWriter.h"

#include <cstdint>
#include <exception>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tessaland::server {

namespace {

// The writer and the event loop may share one core. A thread that wakes
// with a shorter slice than the running one preempts it, so the loop does
// not keep a woken writer (and every answer waiting for its commit) off the
// core for a whole slice of its own (3 ms here). Where the kernel has no
// such slices the call fails and nothing changes.
void askForShortSlices() {
#ifdef SYS_sched_setattr
  struct {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtimeNs;
    std::uint64_t deadlineNs;
    std::uint64_t periodNs;
  } attributes{};
  attributes.size = sizeof attributes;
  attributes.policy = 0; // SCHED_OTHER
  // The process's nice value stays as the operator set it.
  attributes.nice = getpriority(PRIO_PROCESS, 0);
  attributes.runtimeNs = 100'000;
  syscall(SYS_sched_setattr, 0, &attributes, 0);
#endif
}

} // namespace

TurnWriter::TurnWriter(Store &store, Post post) : store_(store), post_(std::move(post)) {
  thread_ = std::thread([this] { work(); });
}

TurnWriter::~TurnWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TurnWriter::write(TurnRecord turn, Done done) {
  {
    std::lock_guard lock(mutex_);
    turns_.push_back(std::move(turn));
    dones_.push_back(std::move(done));
  }
  // The writer is woken once the loop has handled what it has in hand, so
  // the turns of one pass (often several rooms' at once) share a commit.
  // Woken at each turn, it would preempt the loop and commit the turns one
  // by one, with a sync and two thread switches for each.
  if (!wakePosted_) {
    wakePosted_ = true;
    post_([this] {
      wakePosted_ = false;
      wake_.notify_one();
    });
  }
}

void TurnWriter::work() {
  askForShortSlices();
  std::vector<TurnRecord> turns;
  std::vector<Done> dones;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !turns_.empty(); });
      if (turns_.empty()) {
        return;
      }
      turns.swap(turns_);
      dones.swap(dones_);
    }
    std::string failure;
    try {
      store_.saveTurns(turns);
    } catch (const std::exception &error) {
      failure = error.what();
      if (failure.empty()) {
        failure = "commit failed";
      }
    }
    turns.clear();
    post_([dones = std::move(dones), failure] {
      for (const Done &done : dones) {
        done(failure);
      }
    });
    dones = {};
  }
}

} // namespace tessaland::server
