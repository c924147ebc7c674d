#pragma once
// Lenient reading of the fields of a command the table applies: a field that
// is missing or of another type reads as the fallback, so a malformed
// command changes nothing instead of stopping the table. A number counts only
// as a whole number that fits an int: a server may send any number at all.

#include <string>

#include <nlohmann/json.hpp>

#include "core/model/serialization/RecordReader.h"

namespace tessaland::commandfield {

inline int intOf(const nlohmann::json& j, const char* key, int fallback = 0) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  return record::wholeInt(*it).value_or(fallback);
}

inline std::string textOf(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline const nlohmann::json& listOf(const nlohmann::json& j, const char* key) {
  static const nlohmann::json empty = nlohmann::json::array();
  const auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : empty;
}

}  // namespace tessaland::commandfield
