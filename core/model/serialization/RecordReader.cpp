/*
 * Reads typed values out of JSON records, turning a mismatch into a RecordError that names the
 * place as where.name. The typed readers go through field(), which checks the object and the
 * presence of the member before the type is tested; the integer ones then share wholeInt() for the
 * conversion. parseRecordText() makes the JSON from text, under a depth limit.
 */
#include "core/model/serialization/RecordReader.h"

#include <cmath>
#include <limits>

namespace tessaland::record {

namespace {
std::string at(const char* where, const char* name) { return std::string(where) + "." + name; }
}  // namespace

void requireObject(const nlohmann::json& obj, const char* where) {
  if (!obj.is_object()) throw RecordError(std::string(where) + " is not an object");
}

// The reference points into obj, so it is good only while obj lives and keeps that member.
const nlohmann::json& field(const nlohmann::json& obj, const char* name, const char* where) {
  requireObject(obj, where);
  auto it = obj.find(name);
  if (it == obj.end()) throw RecordError("missing field " + at(where, name));
  return *it;
}

const nlohmann::json& objectField(const nlohmann::json& obj, const char* name, const char* where) {
  const auto& v = field(obj, name, where);
  if (!v.is_object()) throw RecordError(at(where, name) + " is not an object");
  return v;
}

std::optional<int> wholeInt(const nlohmann::json& v) {
  constexpr int lo = std::numeric_limits<int>::min();
  constexpr int hi = std::numeric_limits<int>::max();
  // Unsigned comes first because the library counts unsigned values as integers too, and one above
  // the int64 range would turn negative in the next branch.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Range is tested before the cast, which is undefined for a value int cannot hold. So 3.0
    // gives 3, while 2.5 and 3e9 give nothing.
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

int asInt(const nlohmann::json& v, const std::string& what) {
  if (const auto i = wholeInt(v)) return *i;
  if (v.is_number_integer()) throw RecordError(what + " is out of range");
  if (v.is_number_float()) throw RecordError(what + " is not a whole number");
  throw RecordError(what + " is not a number");
}

int intField(const nlohmann::json& obj, const char* name, const char* where) {
  return asInt(field(obj, name, where), at(where, name));
}

int intFieldIn(const nlohmann::json& obj, const char* name, const char* where, int lo, int hi) {
  const int v = intField(obj, name, where);
  if (v < lo || v > hi) {
    throw RecordError(at(where, name) + " is " + std::to_string(v) + ", outside " +
                      std::to_string(lo) + ".." + std::to_string(hi));
  }
  return v;
}

bool boolField(const nlohmann::json& obj, const char* name, const char* where) {
  const auto& v = field(obj, name, where);
  if (!v.is_boolean()) throw RecordError(at(where, name) + " is not a boolean");
  return v.get<bool>();
}

std::string stringField(const nlohmann::json& obj, const char* name, const char* where) {
  const auto& v = field(obj, name, where);
  if (!v.is_string()) throw RecordError(at(where, name) + " is not a text");
  return v.get<std::string>();
}

namespace {
// Not a library exception, so the depth limit gets its own message.
struct TooDeep {};
}  // namespace

nlohmann::json parseRecordText(const std::string& text, int maxDepth) {
  // The parser calls this as it reads, so throwing stops it before deeper values are built. The
  // outermost value has depth 0: with a limit of 1, [1] passes and [[1]] fails.
  const auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > maxDepth) throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text, limit);
  } catch (const TooDeep&) {
    throw RecordError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
  } catch (const nlohmann::json::exception& e) {
    throw RecordError(std::string("invalid JSON: ") + e.what());
  }
}

}  // namespace tessaland::record
