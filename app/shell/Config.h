#pragma once
// Settings supplied with the build: where the servers are, the link
// addresses, the advert network's identifiers and the version label. They are
// read from a JSON config file; every key is optional, unknown keys are
// ignored, and a value of the wrong type keeps its default with a warning.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tessaland {

struct Config {
  static constexpr const char* FILE_NAME = "config.json";
  // A config file is a few hundred bytes; anything past this is not one.
  static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

  // Keys of the config file.
  static constexpr const char* SERVER_HOST = "SERVER_HOST";
  static constexpr const char* GAME_PORT = "GAME_PORT";
  static constexpr const char* WEB_SERVICE_URL = "WEB_SERVICE_URL";
  static constexpr const char* HOME_PAGE_URL = "HOME_PAGE_URL";
  static constexpr const char* TERMS_OF_USE_URL = "TERMS_OF_USE_URL";
  static constexpr const char* FACEBOOK_PAGE_URL = "FACEBOOK_PAGE_URL";
  static constexpr const char* TWITTER_PAGE_URL = "TWITTER_PAGE_URL";
  static constexpr const char* ADMOB_APP_ID = "ADMOB_APP_ID";
  static constexpr const char* AD_UNIT_ID_INTERSTITIAL = "AD_UNIT_ID_INTERSTITIAL";
  static constexpr const char* AD_TEST_DEVICE_ID = "AD_TEST_DEVICE_ID";
  static constexpr const char* GOOGLE_CLIENT_ID = "GOOGLE_CLIENT_ID";
  static constexpr const char* VERSION_LABEL = "VERSION_LABEL";

  static constexpr const char* DEFAULT_SERVER_HOST = "127.0.0.1";
  static constexpr int DEFAULT_GAME_PORT = 18001;
  static constexpr const char* DEFAULT_WEB_SERVICE_URL = "http://127.0.0.1:18080";
  static constexpr const char* DEFAULT_HOME_PAGE_URL = "http://127.0.0.1:18080/";
  // Empty: the web service's own page, its base address + "/Help/terms".
  static constexpr const char* DEFAULT_TERMS_OF_USE_URL = "";
  // Placeholders: the real identifiers are the maker's account data at the
  // ad network and come with the shipped config file.
  static constexpr const char* DEFAULT_ADMOB_APP_ID = "ca-app-pub-0000000000000000~0000000000";
  static constexpr const char* DEFAULT_AD_UNIT_ID_INTERSTITIAL =
      "ca-app-pub-0000000000000000/0000000000";
  static constexpr const char* DEFAULT_AD_TEST_DEVICE_ID = "00000000000000000000000000000000";
  static const char* const DEFAULT_VERSION_LABEL;

  std::string serverHost = DEFAULT_SERVER_HOST;
  int gamePort = DEFAULT_GAME_PORT;
  // Base address of the web service, without a trailing "/".
  std::string webServiceUrl = DEFAULT_WEB_SERVICE_URL;
  std::string homePageUrl = DEFAULT_HOME_PAGE_URL;
  std::string termsOfUseUrl = DEFAULT_TERMS_OF_USE_URL;
  // Empty: the link button opens nothing.
  std::string facebookPageUrl;
  std::string twitterPageUrl;
  std::string admobAppId = DEFAULT_ADMOB_APP_ID;
  std::string interstitialAdUnitId = DEFAULT_AD_UNIT_ID_INTERSTITIAL;
  std::string adTestDeviceId = DEFAULT_AD_TEST_DEVICE_ID;
  // Empty: Google sign-in is not offered.
  std::string googleClientId;
  std::string versionLabel = DEFAULT_VERSION_LABEL;

  // The file given with --config, else "config.json" in the data folder.
  static std::filesystem::path resolvePath(const std::optional<std::filesystem::path>& configArg,
                                           const std::filesystem::path& dataFolder);

  // Defaults overlaid with the keys of record. Every key that is present but
  // unusable gets one warning line, naming the key (not its value).
  static Config fromJson(const nlohmann::json& record, std::ostream& warnings);
  // fromJson of the file. A missing file gives the defaults silently; one
  // that cannot be read, is not a regular file, is larger than
  // MAX_FILE_BYTES or is not a JSON object gives them with a warning.
  static Config load(const std::filesystem::path& file, std::ostream& warnings);
  static Config load(const std::filesystem::path& file);  // warnings on stderr

  // Every setting under its key, as a config file would hold it.
  nlohmann::json toJson() const;

  // The settings the app runs with; the defaults until install() is called.
  static const Config& current();
  static void install(Config config);
};

}  // namespace tessaland
