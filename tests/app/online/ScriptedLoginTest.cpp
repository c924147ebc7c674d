// The program itself, headless on a script, logging in against the real
// accounts service: the script's virtual time waits for the reply in real
// time, as a player would.

#include "tests/app/online/OnlineTestSupport.h"
#include "tests/app/screens/ScriptedRun.h"

namespace tessaland::test {
namespace {

TEST(ScriptedLogin, AScriptLogsInAgainstTheRealServiceAndTheLoginIsRemembered) {
  resetOnlineState();
  AccountsServer server;
  ASSERT_EQ(server.registerAccount("Farmer_Jo", "hay-bales-9", "jo@example.org"), 9);
  ScratchDir dir;
  const auto data = dir.path / "data";
  std::filesystem::create_directories(data);
  {
    // The inner block ends the store's life, after the flush, before the program opens the same
    // directory. With a language chosen and the rules marked as asked, the script can wait for
    // online_btn at once.
    SettingsStore preset(data);
    preset.setString("selectedLang", "EN");
    preset.setBool("rulesAsked", true);
    preset.flush();
  }
  // The stream is a temporary, closed at the end of this statement, so the settings are on disk
  // before the program starts.
  std::ofstream(data / "config.json") << nlohmann::json{{"WEB_SERVICE_URL", server.url()}}.dump();
  // Tab moves from the name to the password and Return sends the form. The last wait gets the
  // longest limit, as it covers the real service's reply.
  const AppRun run = runScript(dir, "login", data,
                               {R"({"until":"online_btn","max":3000})",
                                R"({"tapNode":"online_btn"})",
                                R"({"until":"OnlineClass","max":3000})",
                                R"({"tapNode":"login_register_btn"})",
                                R"({"tapNode":"username_mc"})",
                                R"({"text":"Farmer_Jo"})",
                                R"({"key":"Tab"})",
                                R"({"text":"hay-bales-9"})",
                                R"({"key":"Return"})",
                                R"({"until":"logging_in_mc","max":1000})",
                                R"({"until":"LoggedClass","max":10000})",
                                R"({"dump":"scene.json"})"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(findNode(run.file("scene.json"), "LoggedClass"));
  const auto remembered = rememberedLogin(data);
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->first, "Farmer_Jo");
  // The fallback is false, so a missing flag fails as well.
  EXPECT_TRUE(storeOnDisk(data).value("rememberMeNew", false));
  // The service's own log confirms that the login reached it.
  EXPECT_NE(server.log().find(" login "), std::string::npos);
}

}  // namespace
}  // namespace tessaland::test
