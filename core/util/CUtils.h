#pragma once
// Small helpers shared by the model, the rules and the robot: random draws
// from an injected Random, list tests, a time stamp for chat lines.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/util/Random.h"

namespace tessaland {

class CUtils {
 public:
  CUtils() = delete;

  // Uniform integer in [min, max], both ends included:
  // min + floor(r.next() * (max - min + 1)).
  static int randRange(Random& r, int min, int max);

  // n entries drawn without repetition: each step takes index
  // randRange(0, left - 1) out of the entries still left, which keep their
  // order. The bag's shuffle depends on exactly this sequence of draws. Works
  // on a copy unless takeFromList, when the drawn entries leave list itself.
  // n is clamped to [0, list.size()].
  template <class T>
  static std::vector<T> getNRandomObjectsFromArray(Random& r, std::vector<T>& list, int n,
                                                   bool takeFromList = false) {
    std::vector<T> copy;
    if (!takeFromList) copy = list;
    std::vector<T>& pool = takeFromList ? list : copy;
    const std::size_t count =
        n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), pool.size());
    std::vector<T> drawn;
    drawn.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const int index = randRange(r, 0, static_cast<int>(pool.size()) - 1);
      const auto at = pool.begin() + index;
      drawn.push_back(std::move(*at));
      pool.erase(at);
    }
    return drawn;
  }

  template <class T, class U>
  static bool arrayContains(const std::vector<T>& list, const U& x) {
    return std::find(list.begin(), list.end(), x) != list.end();
  }

  // False for empty entries: a feature without pieces never counts as scored.
  template <class T>
  static bool arrayContainsAll(const std::vector<T>& list, const std::vector<T>& entries) {
    if (entries.empty()) return false;
    return std::all_of(entries.begin(), entries.end(),
                       [&list](const T& e) { return arrayContains(list, e); });
  }

  template <class T>
  static void arrayAddAll(std::vector<T>& list, const std::vector<T>& entries) {
    if (&list == &entries) {
      const std::vector<T> again = entries;
      list.insert(list.end(), again.begin(), again.end());
      return;
    }
    list.insert(list.end(), entries.begin(), entries.end());
  }

  // For any element with x and y members (cells, marker points).
  template <class T>
  static bool arrayContainsPoint(const std::vector<T>& list, decltype(T::x) x,
                                 decltype(T::y) y) {
    return std::any_of(list.begin(), list.end(),
                       [x, y](const T& e) { return e.x == x && e.y == y; });
  }

  // Same length and equal entries in the same order.
  template <class T>
  static bool arrayCompare(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

  // True when the text contains, anywhere, one or more of [a-z0-9._-], "@",
  // one or more of [a-z0-9.-], "." and two to four of [a-z]. Case matters.
  // Linear in the text's length, whatever it holds.
  static bool isValidEmail(const std::string& text);

  // Local "HH:MM" from UtilsAPI's clock, for chat lines.
  static std::string getTimeStampString();

  template <class P>
  static double distance(const P& p, const P& q) {
    return std::hypot(static_cast<double>(q.x) - static_cast<double>(p.x),
                      static_cast<double>(q.y) - static_cast<double>(p.y));
  }

  // Records travel and are stored as JSON, so a deep copy of a record is a
  // copy of its JSON value; callers say clone where they rely on independence.
  static nlohmann::json clone(const nlohmann::json& record) { return record; }
};

}  // namespace tessaland
