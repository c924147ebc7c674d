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
    SettingsStore preset(data);
    preset.setString("selectedLang", "EN");
    preset.setBool("rulesAsked", true);
    preset.flush();
  }
  std::ofstream(data / "config.json") << nlohmann::json{{"WEB_SERVICE_URL", server.url()}}.dump();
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
                                // The lobby, once it is part of the build; until then the login screen says so.
                                R"({"until":"Alert","max":10000,"orStop":"LoggedClass"})",
                                R"({"dump":"scene.json"})"});
  ASSERT_EQ(run.status, 0) << run.errors;
  if (std::filesystem::exists(run.out / "scene.json")) {
    const nlohmann::json scene = run.file("scene.json");
    const nlohmann::json* text = findNode(scene, "Alert");
    ASSERT_TRUE(text);
    EXPECT_NE(text->dump().find("The online lobby is not in this build yet."), std::string::npos);
  }
  const auto remembered = rememberedLogin(data);
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->first, "Farmer_Jo");
  EXPECT_TRUE(storeOnDisk(data).value("rememberMeNew", false));
  EXPECT_NE(server.log().find(" login "), std::string::npos);
}

}  // namespace
}  // namespace tessaland::test
