#pragma once
// Reusable working storage for the traversal calculators. A calculator is
// made for every question (several per turn, hundreds per robot decision);
// taking its buffers from a per-thread pool keeps their capacity from one
// calculator to the next instead of allocating afresh each time.

#include <memory>
#include <utility>
#include <vector>

namespace tessaland {

// T provides reset(), which empties it while keeping its capacity.
template <class T>
class Pooled {
 public:
  Pooled() : item_(acquire()) {}
  ~Pooled() {
    if (!item_) return;
    item_->reset();
    auto& free = pool();
    if (free.size() < MAX_POOLED) free.push_back(std::move(item_));
  }
  Pooled(Pooled&&) noexcept = default;
  Pooled& operator=(Pooled&&) noexcept = default;
  Pooled(const Pooled&) = delete;
  Pooled& operator=(const Pooled&) = delete;

  T* operator->() const { return item_.get(); }
  T& operator*() const { return *item_; }

 private:
  static constexpr std::size_t MAX_POOLED = 32;
  static std::vector<std::unique_ptr<T>>& pool() {
    thread_local std::vector<std::unique_ptr<T>> free;
    return free;
  }
  static std::unique_ptr<T> acquire() {
    auto& free = pool();
    if (free.empty()) return std::make_unique<T>();
    auto item = std::move(free.back());
    free.pop_back();
    return item;
  }
  std::unique_ptr<T> item_;
};

}  // namespace tessaland
