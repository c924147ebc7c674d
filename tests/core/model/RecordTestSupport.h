#pragma once
// Helpers of the record tests.

#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace tessaland {

// Object -> JSON text -> object, as a saved game or a socket message does it.
template <class T>
T throughText(const T& value) {
  return nlohmann::json::parse(nlohmann::json(value).dump()).template get<T>();
}

inline std::set<std::string> keysOf(const nlohmann::json& j) {
  std::set<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.insert(k);
  return keys;
}

}  // namespace tessaland
