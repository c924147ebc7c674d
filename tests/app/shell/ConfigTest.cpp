/*
 * Checks how Config takes its settings from JSON or from a file, and how one set becomes the
 * current one. Unusable input never stops the program: the setting keeps its default and a line
 * goes to the warnings stream the caller passes in. Tests capture that stream in a string and
 * count its lines, and compare whole configurations through toJson. The current settings are
 * shared by the whole process, so a test that installs its own must put the defaults back.
 */
#include "app/shell/Config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/platform/FileFaults.h"
#include "tests/app/platform/TempFolder.h"

namespace tessaland {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempFolder;

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1. Warnings
// therefore have to end with a newline to be seen here.
int countLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(ConfigTest, DefaultsPointAtTheLocalServers) {
  const Config config;
  EXPECT_EQ(config.serverHost, "127.0.0.1");
  EXPECT_EQ(config.gamePort, 18001);
  EXPECT_EQ(config.webServiceUrl, "http://127.0.0.1:18080");
  EXPECT_FALSE(config.versionLabel.empty());
  EXPECT_FALSE(config.admobAppId.empty());
  EXPECT_FALSE(config.interstitialAdUnitId.empty());
  EXPECT_FALSE(config.adTestDeviceId.empty());
}

TEST(ConfigTest, EveryKeyOverridesItsSetting) {
  const json record = {
      {"SERVER_HOST", "game.example.org"},
      {"GAME_PORT", 4000},
      {"WEB_SERVICE_URL", "https://web.example.org/api"},
      {"HOME_PAGE_URL", "https://example.org/"},
      {"TERMS_OF_USE_URL", "https://example.org/terms"},
      {"FACEBOOK_PAGE_URL", "https://social.example.org/fb"},
      {"TWITTER_PAGE_URL", "https://social.example.org/tw"},
      {"ADMOB_APP_ID", "app-1"},
      {"AD_UNIT_ID_INTERSTITIAL", "unit-2"},
      {"AD_TEST_DEVICE_ID", "device-3"},
      {"GOOGLE_CLIENT_ID", "client-4"},
      {"VERSION_LABEL", "2.4.1"},
  };
  std::ostringstream warnings;
  const Config config = Config::fromJson(record, warnings);
  EXPECT_EQ(warnings.str(), "");
  // Equality covers both directions and the full set of keys: a setting that toJson writes but
  // this record lacks fails the test, so a new setting must be added above too.
  EXPECT_EQ(config.toJson(), record);
  EXPECT_EQ(config.gamePort, 4000);
  EXPECT_EQ(config.interstitialAdUnitId, "unit-2");
}

TEST(ConfigTest, AWrongValueKeepsItsDefaultWithOneWarningNamingTheKey) {
  struct Case {
    const char* key;
    json value;
  };
  // The port cases sit just outside the range 1 to 65535 or have the wrong type, and no conversion
  // is made: "18001" and 18001.5 are both refused. The address "/" is refused because nothing is
  // left once its trailing slash is removed.
  const std::vector<Case> cases = {
      {"SERVER_HOST", 127},
      {"SERVER_HOST", ""},
      {"GAME_PORT", "18001"},
      {"GAME_PORT", 0},
      {"GAME_PORT", 65536},
      {"GAME_PORT", -5},
      {"GAME_PORT", 18001.5},
      {"GAME_PORT", true},
      {"WEB_SERVICE_URL", "/"},
      {"WEB_SERVICE_URL", nullptr},
      {"ADMOB_APP_ID", 987654321},
      {"AD_TEST_DEVICE_ID", json::array({"a"})},
      {"HOME_PAGE_URL", json::object()},
      {"VERSION_LABEL", 241},
  };
  const json defaults = Config().toJson();
  for (const auto& c : cases) {
    std::ostringstream warnings;
    // The second, valid key shows that one bad value does not stop the others from being read.
    const json got = Config::fromJson({{c.key, c.value}, {"GOOGLE_CLIENT_ID", "ok"}}, warnings)
                         .toJson();
    EXPECT_EQ(got[c.key], defaults[c.key]) << c.key << " " << c.value.dump();
    EXPECT_EQ(got["GOOGLE_CLIENT_ID"], "ok") << c.key;
    EXPECT_EQ(countLines(warnings.str()), 1) << c.key << " " << c.value.dump();
    EXPECT_NE(warnings.str().find(c.key), std::string::npos) << warnings.str();
    if (c.value.is_number() || c.value.is_string()) {
      const std::string shown = c.value.is_string() ? c.value.get<std::string>() : c.value.dump();
      // The warning may name the key but must not repeat the value. Values of up to two
      // characters, such as "/" or -5, are left out because they could turn up in the wording by
      // chance, and an empty string is found in any text.
      if (shown.size() > 2) {
        EXPECT_EQ(warnings.str().find(shown), std::string::npos) << warnings.str();
      }
    }
  }
}

TEST(ConfigTest, UnknownKeysAreIgnoredSilently) {
  std::ostringstream warnings;
  const Config config =
      Config::fromJson({{"SOMETHING_NEW", 1}, {"serverHost", "x"}, {"GAME_PORT", 18002}}, warnings);
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(config.serverHost, Config::DEFAULT_SERVER_HOST);
  EXPECT_EQ(config.gamePort, 18002);
}

TEST(ConfigTest, TheWebServiceAddressLosesItsTrailingSlash) {
  std::ostringstream warnings;
  // All trailing slashes go, not just one: the two here are both removed.
  EXPECT_EQ(Config::fromJson({{"WEB_SERVICE_URL", "https://w.example.org//"}}, warnings)
                .webServiceUrl,
            "https://w.example.org");
}

TEST(ConfigTest, LoadFallsBackToTheDefaults) {
  struct Case {
    const char* what;
    std::optional<std::string> contents;  // none: no file
    bool warns;
  };
  // A missing file is normal and gives no warning. A file that is there but cannot be used gives
  // one, even when it is valid JSON of the wrong kind, such as "[18002]".
  const std::vector<Case> cases = {
      {"no file", std::nullopt, false},
      {"bad JSON", "{\"GAME_PORT\": ", true},
      {"not an object", "[18002]", true},
      {"empty object", "{}", false},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const fs::path file = folder / "config.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // opens the file.
    if (c.contents) std::ofstream(file) << *c.contents;
    std::ostringstream warnings;
    const Config config = Config::load(file, warnings);
    EXPECT_EQ(config.toJson(), Config().toJson()) << c.what;
    EXPECT_EQ(countLines(warnings.str()), c.warns ? 1 : 0) << c.what << ": " << warnings.str();
  }
}

// Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends, so
// load must refuse both before reading.
TEST(ConfigTest, LoadDoesNotWaitOnAPipeOrReadADevice) {
  TempFolder folder;
  const fs::path fifo = folder / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path device = folder / "device.json";
  // A link to the device, so load has to judge what the path leads to and not the link itself.
  fs::create_symlink("/dev/zero", device);
  for (const fs::path& file : {fifo, device}) {
    SCOPED_TRACE(file.filename().string());
    std::ostringstream warnings;
    Config config;
    // Set to a value other than the default, so the comparison below can pass only if load really
    // returned and its result was assigned.
    config.gamePort = 1;
    ASSERT_TRUE(testing::finishesPromptly([&] { config = Config::load(file, warnings); }, fifo));
    EXPECT_EQ(config.toJson(), Config().toJson());
    EXPECT_EQ(countLines(warnings.str()), 1) << warnings.str();
  }
}

TEST(ConfigTest, LoadReadsTheFile) {
  TempFolder folder;
  const fs::path file = folder / "config.json";
  std::ofstream(file) << R"({"SERVER_HOST": "10.0.0.2", "GAME_PORT": 19000})";
  std::ostringstream warnings;
  const Config config = Config::load(file, warnings);
  EXPECT_EQ(config.serverHost, "10.0.0.2");
  EXPECT_EQ(config.gamePort, 19000);
  EXPECT_EQ(warnings.str(), "");
}

TEST(ConfigTest, ThePathComesFromTheArgumentElseTheDataFolder) {
  struct Case {
    std::optional<fs::path> arg;
    fs::path expected;
  };
  // An empty path counts as no argument. A relative one is returned as it stands and is not joined
  // to the data folder.
  const std::vector<Case> cases = {
      {std::nullopt, "/data/tessaland/config.json"},
      {fs::path(), "/data/tessaland/config.json"},
      {fs::path("/etc/tessaland.json"), "/etc/tessaland.json"},
      {fs::path("relative.json"), "relative.json"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Config::resolvePath(c.arg, "/data/tessaland"), c.expected);
  }
}

TEST(ConfigTest, InstallReplacesTheCurrentSettings) {
  Config custom;
  custom.gamePort = 1234;
  Config::install(custom);
  EXPECT_EQ(Config::current().gamePort, 1234);
  // Puts the defaults back, since later tests in the same process would otherwise see port 1234.
  Config::install(Config{});
  EXPECT_EQ(Config::current().gamePort, Config::DEFAULT_GAME_PORT);
}

}  // namespace
}  // namespace tessaland
