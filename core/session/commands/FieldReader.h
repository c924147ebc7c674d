#pragma once
// One reader of command records in two modes. STRICT is the server's: a
// field that is missing or of another type refuses the record with a
// RecordError naming it. LENIENT is the client's: such a field reads as its
// fallback, so a malformed command changes nothing instead of stopping the
// table. Either way a number counts only as a whole number that fits an int.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/model/serialization/RecordReader.h"

namespace tessaland::protocol {

enum class ReadMode { STRICT, LENIENT };

class FieldReader {
 public:
  // `where` names the record in a strict reader's errors.
  FieldReader(const nlohmann::json& record, ReadMode mode, const char* where);

  ReadMode mode() const { return mode_; }
  const char* where() const { return where_; }
  bool has(const char* key) const;
  int integer(const char* key, int fallback = 0) const;
  // Absent stays absent in both modes; present but not a whole number is
  // refused (strict) or absent (lenient).
  std::optional<int> optionalInteger(const char* key) const;
  bool boolean(const char* key, bool fallback = false) const;
  std::string text(const char* key) const;
  std::optional<std::string> optionalText(const char* key) const;
  // A list, or an empty one (lenient).
  const nlohmann::json& list(const char* key) const;
  // A record, or an empty one (lenient).
  const nlohmann::json& object(const char* key) const;
  // A whole list of entries of T read with `read`. Entries whose reader
  // throws (the model's strict records) are left out by a lenient reader.
  template <class T, class ReadEntry>
  std::vector<T> listOf(const char* key, ReadEntry read) const {
    std::vector<T> out;
    for (const auto& entry : list(key)) {
      if (mode_ == ReadMode::STRICT) {
        out.push_back(read(entry));
        continue;
      }
      try {
        out.push_back(read(entry));
      } catch (const std::exception&) {
        // a lenient reader leaves out what it cannot read
      }
    }
    return out;
  }
  // A list of records, each read by `read` in this reader's mode.
  template <class T>
  std::vector<T> records(const char* key, void (*read)(const FieldReader&, T&)) const {
    const ReadMode mode = mode_;
    return listOf<T>(key, [mode, key, read](const nlohmann::json& entry) {
      T out;
      read(FieldReader(entry, mode, key), out);
      return out;
    });
  }
  std::vector<int> integers(const char* key) const;

 private:
  const nlohmann::json& record_;
  ReadMode mode_;
  const char* where_;
};

// A lenient reader of a record, as a client reads what it is sent.
inline FieldReader lenient(const nlohmann::json& record, const char* where = "command") {
  return FieldReader(record, ReadMode::LENIENT, where);
}

}  // namespace tessaland::protocol
