/*
 * Turns the JSON config file into a Config and back, driven by one table that ties each key to its
 * member and its rule. load reads and parses the file, fromJson starts from the defaults and lets
 * apply overwrite them key by key, and toJson walks the same table the other way. The settings in
 * use sit in a single object that install replaces and current hands out.
 */
#include "app/shell/Config.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <utility>

#include "app/platform/AtomicFile.h"
#include "core/model/serialization/RecordError.h"
#include "core/model/serialization/RecordReader.h"

#ifndef TESSALAND_VERSION_LABEL
// Applies only when the build does not define its own label.
#define TESSALAND_VERSION_LABEL "1.0.0"
#endif

namespace tessaland {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const Config::DEFAULT_VERSION_LABEL = TESSALAND_VERSION_LABEL;

namespace {

enum class Kind {
  Text,       // any text, empty allowed
  Required,   // a non-empty text
  Address,    // a non-empty text; a trailing "/" is dropped
  Port,       // a whole number 1..65535
};

// One key and the member it fills. A Port row sets number and the other kinds set text, leaving
// the other pointer null. apply and toJson choose by kind without testing for null, so a row must
// match its kind.
struct Field {
  const char* key;
  Kind kind;
  std::string Config::*text;
  int Config::*number;
};

// Reading and writing both walk this table; a setting without a row here is neither loaded nor
// written out.
const Field FIELDS[] = {
    {Config::SERVER_HOST, Kind::Required, &Config::serverHost, nullptr},
    {Config::GAME_PORT, Kind::Port, nullptr, &Config::gamePort},
    {Config::WEB_SERVICE_URL, Kind::Address, &Config::webServiceUrl, nullptr},
    {Config::HOME_PAGE_URL, Kind::Text, &Config::homePageUrl, nullptr},
    {Config::TERMS_OF_USE_URL, Kind::Text, &Config::termsOfUseUrl, nullptr},
    {Config::FACEBOOK_PAGE_URL, Kind::Text, &Config::facebookPageUrl, nullptr},
    {Config::TWITTER_PAGE_URL, Kind::Text, &Config::twitterPageUrl, nullptr},
    {Config::ADMOB_APP_ID, Kind::Text, &Config::admobAppId, nullptr},
    {Config::AD_UNIT_ID_INTERSTITIAL, Kind::Text, &Config::interstitialAdUnitId, nullptr},
    {Config::AD_TEST_DEVICE_ID, Kind::Text, &Config::adTestDeviceId, nullptr},
    {Config::GOOGLE_CLIENT_ID, Kind::Text, &Config::googleClientId, nullptr},
    {Config::VERSION_LABEL, Kind::Required, &Config::versionLabel, nullptr},
};

// Completes the warning "config: GAME_PORT should be ...".
const char* expectation(Kind kind) {
  switch (kind) {
    case Kind::Text:
      return "a text";
    case Kind::Required:
    case Kind::Address:
      return "a non-empty text";
    case Kind::Port:
      return "a whole number from 1 to 65535";
  }
  return "";
}

// True when value fits the field; then it is stored in config.
bool apply(const Field& field, const json& value, Config& config) {
  if (field.kind == Kind::Port) {
    // Only JSON integers pass: the text "18001" and the fraction 18001.5 are both refused.
    if (!value.is_number_integer()) return false;
    const auto port = value.get<std::int64_t>();
    // Tested at 64 bits before narrowing to int, so 4294967297 is refused instead of possibly
    // wrapping to 1.
    if (port < 1 || port > 65535) return false;
    config.*field.number = static_cast<int>(port);
    return true;
  }
  if (!value.is_string()) return false;
  std::string text = value.get<std::string>();
  // "base//" is stored as "base"; a lone "/" becomes empty and is refused by the test below.
  if (field.kind == Kind::Address) {
    while (!text.empty() && text.back() == '/') text.pop_back();
  }
  if (field.kind != Kind::Text && text.empty()) return false;
  config.*field.text = std::move(text);
  return true;
}

Config& installed() {
  static Config config;
  return config;
}

}  // namespace

fs::path Config::resolvePath(const std::optional<fs::path>& configArg, const fs::path& dataFolder) {
  // An empty path counts as none given.
  if (configArg && !configArg->empty()) return *configArg;
  return dataFolder / FILE_NAME;
}

Config Config::fromJson(const json& record, std::ostream& warnings) {
  Config config;
  if (!record.is_object()) {
    warnings << "config: the settings are not a JSON object; using the defaults\n";
    return config;
  }
  for (const Field& field : FIELDS) {
    auto it = record.find(field.key);
    if (it == record.end()) continue;
    // apply stores nothing when it refuses a value, so the default stays and the remaining keys
    // are still read.
    if (!apply(field, *it, config)) {
      warnings << "config: " << field.key << " should be " << expectation(field.kind)
               << "; using the default\n";
    }
  }
  return config;
}

Config Config::load(const fs::path& file, std::ostream& warnings) {
  const AtomicFile::ReadResult read = AtomicFile::read(file, MAX_FILE_BYTES);
  if (read.status == AtomicFile::ReadStatus::Missing) return Config{};
  if (read.status != AtomicFile::ReadStatus::Ok) {
    warnings << "config: cannot read " << file.string() << "; using the defaults\n";
    return Config{};
  }
  json record;
  try {
    // Only a parse failure is handled here; a parsed value that is not an object gets its warning
    // from fromJson.
    record = record::parseRecordText(read.contents);
  } catch (const RecordError&) {
    warnings << "config: " << file.string() << " is not valid JSON; using the defaults\n";
    return Config{};
  }
  return fromJson(record, warnings);
}

Config Config::load(const fs::path& file) { return load(file, std::cerr); }

json Config::toJson() const {
  json out = json::object();
  for (const Field& field : FIELDS) {
    if (field.kind == Kind::Port) {
      out[field.key] = this->*field.number;
    } else {
      out[field.key] = this->*field.text;
    }
  }
  return out;
}

const Config& Config::current() { return installed(); }

// Assigns into the same object, so a reference from current() stays valid and shows the new
// settings, while a pointer into one of the old texts may not survive.
void Config::install(Config config) { installed() = std::move(config); }

}  // namespace tessaland
