/*
 * Reads single fields, lists and nested records out of a JSON object under one of two policies
 * fixed at construction. Strict reads go to the record helpers, which throw; lenient reads look
 * the key up themselves and answer with a fallback. Lists and objects come back as references into
 * the record or to a shared empty value, so a reader and its results must not outlive the record.
 */
#include "core/session/commands/FieldReader.h"

namespace tessaland::protocol {

using nlohmann::json;

namespace {

// Static because callers keep the reference: a local object would be gone when the function
// returns.
const json& emptyObject() {
  static const json empty = json::object();
  return empty;
}

const json& emptyList() {
  static const json empty = json::array();
  return empty;
}

}  // namespace

// A record that is no object is replaced by the empty one, so every later lookup simply finds
// nothing.
FieldReader::FieldReader(const json& record, ReadMode mode, const char* where)
    : record_(record.is_object() ? record : emptyObject()), mode_(mode), where_(where) {
  // Checks the record as given, not record_, which is an object by now in either case.
  if (mode_ == ReadMode::STRICT) record::requireObject(record, where_);
}

bool FieldReader::has(const char* key) const { return record_.contains(key); }

int FieldReader::integer(const char* key, int fallback) const {
  if (mode_ == ReadMode::STRICT) return record::intField(record_, key, where_);
  const auto it = record_.find(key);
  if (it == record_.end()) return fallback;
  // A present value that is no whole number, such as "7" in quotes, also gives the fallback.
  return record::wholeInt(*it).value_or(fallback);
}

std::optional<int> FieldReader::optionalInteger(const char* key) const {
  const auto it = record_.find(key);
  // Absence is settled before the mode is looked at, so a strict reader refuses only a field that
  // is there and wrong.
  if (it == record_.end()) return std::nullopt;
  if (mode_ == ReadMode::STRICT) return record::intField(record_, key, where_);
  return record::wholeInt(*it);
}

bool FieldReader::boolean(const char* key, bool fallback) const {
  if (mode_ == ReadMode::STRICT) return record::boolField(record_, key, where_);
  const auto it = record_.find(key);
  return it != record_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string FieldReader::text(const char* key) const {
  if (mode_ == ReadMode::STRICT) return record::stringField(record_, key, where_);
  const auto it = record_.find(key);
  return it != record_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> FieldReader::optionalText(const char* key) const {
  const auto it = record_.find(key);
  // Null counts as absent even for a strict reader, unlike in optionalInteger.
  if (it == record_.end() || it->is_null()) return std::nullopt;
  if (mode_ == ReadMode::STRICT) return record::stringField(record_, key, where_);
  return it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
}

const json& FieldReader::list(const char* key) const {
  if (mode_ == ReadMode::STRICT) {
    const json& v = record::field(record_, key, where_);
    if (!v.is_array()) throw RecordError(std::string(where_) + "." + key + " is not a list");
    return v;
  }
  const auto it = record_.find(key);
  return it != record_.end() && it->is_array() ? *it : emptyList();
}

const json& FieldReader::object(const char* key) const {
  if (mode_ == ReadMode::STRICT) return record::objectField(record_, key, where_);
  const auto it = record_.find(key);
  return it != record_.end() && it->is_object() ? *it : emptyObject();
}

// A lenient reader drops bad entries and closes the gap: [3, "x", 5] gives [3, 5], so positions
// can shift. A strict one throws at "x".
std::vector<int> FieldReader::integers(const char* key) const {
  std::vector<int> out;
  for (const auto& v : list(key)) {
    if (mode_ == ReadMode::STRICT) {
      out.push_back(record::asInt(v, std::string(where_) + "." + key + " entry"));
    } else if (const auto n = record::wholeInt(v)) {
      out.push_back(*n);
    }
  }
  return out;
}

}  // namespace tessaland::protocol
