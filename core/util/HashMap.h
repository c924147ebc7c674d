#pragma once
// The keyed map of the texts and the traversals. keys() and values() follow
// insertion order (a key that is put again keeps its place); scores and robot
// choices are computed by walking these lists, so that order is what keeps
// results stable from run to run and platform to platform.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/util/Cell.h"

namespace tessaland {

namespace detail {

template <class K>
struct IsNullableKey : std::is_pointer<K> {};
template <class T>
struct IsNullableKey<std::shared_ptr<T>> : std::true_type {};

}  // namespace detail

template <class K, class V>
class HashMap {
 public:
  // nullopt removes the key. A null pointer key throws std::invalid_argument.
  void put(const K& key, std::optional<V> value) {
    if constexpr (detail::IsNullableKey<K>::value) {
      if (key == nullptr) {
        throw std::invalid_argument("cannot put a value with undefined or null key!");
      }
    }
    if (!value) {
      remove(key);
      return;
    }
    const auto found = index_.find(key);
    if (found != index_.end()) {
      entries_[found->second].second = std::move(*value);
      return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(*value));
  }

  std::optional<V> get(const K& key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return entries_[found->second].second;
  }

  std::vector<K> keys() const {
    std::vector<K> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
  }

  std::vector<V> values() const {
    std::vector<V> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.second);
    return out;
  }

  // The earliest inserted key holding value.
  std::optional<K> getKey(const V& value) const {
    for (const auto& entry : entries_) {
      if (entry.second == value) return entry.first;
    }
    return std::nullopt;
  }

  // True if the key was there. Linear: later entries move up one place.
  bool remove(const K& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return false;
    const std::size_t at = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }

  // Copies keys and values; pointer values still point at the same objects.
  HashMap clone() const { return *this; }

  std::size_t size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.empty(); }
  bool containsKey(const K& key) const { return index_.count(key) != 0; }

 private:
  std::vector<std::pair<K, V>> entries_;
  std::unordered_map<K, std::size_t> index_;
};

// A HashMap keyed by board cell.
template <class V>
class PointHashMap : public HashMap<Cell, V> {
 public:
  std::vector<Cell> keysAsPoints() const { return this->keys(); }
  PointHashMap clone() const { return *this; }
};

}  // namespace tessaland
