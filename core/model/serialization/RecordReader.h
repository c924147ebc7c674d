#pragma once
// Strict field readers for records that come from outside. Each throws a
// RecordError naming the field when it is missing or of the wrong type.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/model/serialization/RecordError.h"

namespace tessaland::record {

const nlohmann::json& field(const nlohmann::json& obj, const char* name, const char* where);
const nlohmann::json& objectField(const nlohmann::json& obj, const char* name, const char* where);
// A whole number that fits an int (2.0 is taken, 2.5 is not).
int intField(const nlohmann::json& obj, const char* name, const char* where);
int intFieldIn(const nlohmann::json& obj, const char* name, const char* where, int lo, int hi);
bool boolField(const nlohmann::json& obj, const char* name, const char* where);
std::string stringField(const nlohmann::json& obj, const char* name, const char* where);
void requireObject(const nlohmann::json& obj, const char* where);
// Reads a value as a whole number that fits an int.
int asInt(const nlohmann::json& v, const std::string& what);
// The same without throwing: none for anything but a whole number that fits
// an int, for readers that fall back instead of refusing the record.
std::optional<int> wholeInt(const nlohmann::json& v);

// Nesting deeper than any record of the game; deeper text is refused before
// a value is built, since copying or printing a value recurses per level.
inline constexpr int MAX_RECORD_DEPTH = 64;
// Parses JSON text from outside; RecordError for bad text or deep nesting.
nlohmann::json parseRecordText(const std::string& text, int maxDepth = MAX_RECORD_DEPTH);

}  // namespace tessaland::record
