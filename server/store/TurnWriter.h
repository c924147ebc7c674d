#pragma once

#include "server/store/Store.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessaland::server {

// Commits finished turns on a thread of its own, so that the event loop
// goes on while the disk syncs. The turns handed over while one commit is
// under way go together into the next: one transaction and one sync for
// all of them, however many rooms they come from. Each turn's `done` runs
// through `post` (on the loop) once the commit that holds it has ended,
// with an empty text or the reason it failed. `write` is called on the
// loop, and the writer starts once the loop has run what `post` queued
// before.
class TurnWriter {
public:
  using Done = std::function<void(const std::string &failure)>;
  using Post = std::function<void(std::function<void()>)>;

  TurnWriter(Store &store, Post post);
  // Commits what was handed over and stops the thread.
  ~TurnWriter();
  TurnWriter(const TurnWriter &) = delete;
  TurnWriter &operator=(const TurnWriter &) = delete;

  void write(TurnRecord turn, Done done);

private:
  void work();

  Store &store_;
  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<TurnRecord> turns_;
  std::vector<Done> dones_;
  bool stopping_ = false;
  // Touched on the loop only: a wake of the writer is posted behind the
  // loop's work in hand.
  bool wakePosted_ = false;
  std::thread thread_;
};

} // namespace tessaland::server
