/*
 * Holds the settings in memory as one JSON object and moves it between there and a file. The
 * constructor reads the file once and records in opening_ how that went, which later decides
 * whether writing is allowed at all. Setters and remove() change values_ and raise dirty_ only on
 * a real change; flush() writes the whole object and lowers dirty_ again. The destructor flushes
 * what is still pending. The first failed write is latched, so the warning appears once even if
 * later writes fail as well.
 */
#include "app/platform/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <system_error>
#include <utility>

#include "app/platform/AtomicFile.h"
#include "app/platform/DataFolder.h"
#include "core/model/serialization/RecordError.h"
#include "core/model/serialization/RecordReader.h"

namespace tessaland {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Stands in for a password value in toJson() output.
constexpr const char* MASK = "<hidden>";
// Texts, numbers and booleans; nothing nested and no null.
bool isStorable(const json& value) {
  return value.is_string() || value.is_number() || value.is_boolean();
}

void warn(const std::string& text) { std::cerr << "settings: " << text << '\n'; }

}  // namespace

SettingsStore::SettingsStore(fs::path folder, std::string name)
    : folder_(std::move(folder)), path_(folder_ / (name + FILE_EXTENSION)) {
  // The result is not needed here: flush() makes sure of the folder again before it writes.
  DataFolder::ensure(folder_);
  open();
}

SettingsStore::~SettingsStore() {
  // A store that was only read, or whose last flush succeeded, is not written again.
  if (dirty_ && opening_ != Opening::LeftAlone) flush();
}

void SettingsStore::open() {
  const AtomicFile::ReadResult read = AtomicFile::read(path_);
  switch (read.status) {
    case AtomicFile::ReadStatus::Missing:
      // dirty_ stays false, so no file appears on the way out unless something is set.
      opening_ = Opening::New;
      return;
    case AtomicFile::ReadStatus::Unreadable:
    case AtomicFile::ReadStatus::NotAFile:
      // Not ours to move or replace: the player may put it right.
      opening_ = Opening::LeftAlone;
      warn(path_.string() + " cannot be read; this run starts with the defaults and writes nothing over it");
      return;
    case AtomicFile::ReadStatus::TooLarge:
      setAsideBroken("is far too large");
      return;
    case AtomicFile::ReadStatus::Ok:
      break;
  }

  json parsed;
  try {
    parsed = record::parseRecordText(read.contents);
  } catch (const RecordError&) {
    setAsideBroken("is not valid JSON");
    return;
  }
  if (!parsed.is_object()) {
    setAsideBroken("does not hold a JSON object");
    return;
  }
  opening_ = Opening::Read;
  // Entries go straight into values_ and not through set(), so the store stays clean after reading
  // and a "password" entry already in the file is kept for get() and remove().
  for (auto& [key, value] : parsed.items()) {
    if (isStorable(value)) {
      values_[key] = std::move(value);
    } else {
      warn("dropped the entry \"" + key + "\": not a text, number or boolean");
    }
  }
}

// Sets SetAside whether or not the rename works. Only setAside_ tells the two apart, and when it
// is empty the next flush() replaces the broken file in place.
void SettingsStore::setAsideBroken(const std::string& problem) {
  opening_ = Opening::SetAside;
  // Keep the bad file for a post-mortem and start afresh rather than refuse to run.
  std::error_code ec;
  for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
    fs::path candidate = path_;
    candidate += BROKEN_SUFFIX + std::to_string(n);
    // symlink_status does not follow links, so a dangling link also counts as a taken name. With
    // ".broken-1" present, the file becomes ".broken-2".
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    fs::rename(path_, candidate, ec);
    if (!ec) setAside_ = candidate;
    // One rename is tried, on the first free name; a failure there does not move on to higher
    // numbers.
    break;
  }
  if (setAside_) {
    warn(path_.string() + " " + problem + "; moved it to " + setAside_->string() + " and started with defaults");
  } else {
    warn(path_.string() + " " + problem + " and could not be moved aside; started with defaults");
  }
}

void SettingsStore::onWriteFailure(std::function<void()> notice) {
  writeFailureNotice_ = std::move(notice);
  // A write may fail before anyone listens; the latch lets a late listener hear of it at once.
  if (writeFailed_ && writeFailureNotice_) writeFailureNotice_();
}

void SettingsStore::writeFailed() {
  if (writeFailed_) return;
  writeFailed_ = true;
  warn("cannot write " + path_.string() + "; what changes in this run is not kept");
  if (writeFailureNotice_) writeFailureNotice_();
}

bool SettingsStore::has(const std::string& key) const { return values_.contains(key); }

std::optional<json> SettingsStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return *it;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double SettingsStore::getNumber(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  // Accepts integers and fractions alike, which matters because setNumber() stores 3.0 as the
  // integer 3. Booleans are not numbers here and give the fallback.
  return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

bool SettingsStore::getBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Floating-point values are handed to setNumber(), so set() also refuses NaN and infinity and
// stores 2.0 as 2.
bool SettingsStore::set(const std::string& key, const json& value) {
  if (key == PASSWORD || !isStorable(value)) return false;
  if (value.is_number_float()) return setNumber(key, value.get<double>());
  auto it = values_.find(key);
  // The library compares numbers by value, so 3 equals 3.0; the type check keeps a change between
  // the two from being taken for no change.
  if (it != values_.end() && *it == value && it->type() == value.type()) return true;
  values_[key] = value;
  dirty_ = true;
  return true;
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
  return set(key, json(value));
}

bool SettingsStore::setNumber(const std::string& key, double value) {
  if (key == PASSWORD || !std::isfinite(value)) return false;
  // 2^53: beyond it a double no longer holds every whole number.
  constexpr double EXACT_LIMIT = 9007199254740992.0;
  // 3.0 becomes the integer 3 and is written as "3", while 2.5 stays a double. The limit also
  // keeps the cast within the range of int64, where a larger double could make it undefined.
  json stored = std::trunc(value) == value && std::fabs(value) <= EXACT_LIMIT
                    ? json(static_cast<std::int64_t>(value))
                    : json(value);
  auto it = values_.find(key);
  if (it != values_.end() && *it == stored && it->type() == stored.type()) return true;
  values_[key] = std::move(stored);
  dirty_ = true;
  return true;
}

bool SettingsStore::setBool(const std::string& key, bool value) { return set(key, json(value)); }

// Unlike the setters, this accepts the "password" key, so an old value can be dropped.
bool SettingsStore::remove(const std::string& key) {
  if (values_.erase(key) == 0) return false;
  dirty_ = true;
  return true;
}

// Writes even when nothing is dirty.
bool SettingsStore::flush(std::size_t minBytes) {
  if (opening_ == Opening::LeftAlone) return false;
  const std::string text = values_.dump(2) + "\n";
  bool written = DataFolder::ensure(folder_);
  if (written && minBytes > 0) {
    std::error_code ec;
    const fs::space_info room = fs::space(folder_, ec);
    // With minBytes 10000 and a text of 12000 bytes, 12000 must be free. A failed space query
    // counts as no room.
    written = !ec && room.available >= std::max(minBytes, text.size());
  }
  written = written && AtomicFile::write(path_, text);
  if (!written) {
    // dirty_ is left as it was, so pending changes are tried again by the next flush or the
    // destructor.
    writeFailed();
    return false;
  }
  dirty_ = false;
  return true;
}

json SettingsStore::toJson() const {
  json copy = values_;
  // Only the copy is masked; values_ keeps the real entry, and no entry is added when there was
  // none.
  if (auto it = copy.find(PASSWORD); it != copy.end()) *it = MASK;
  return copy;
}

}  // namespace tessaland
