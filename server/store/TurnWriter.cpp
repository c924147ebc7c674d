#include "server/store/TurnWriter.h"

#include <exception>

namespace tessaland::server {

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
  wake_.notify_one();
}

void TurnWriter::work() {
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
