// The login screen against the real accounts service: typed and remembered
// logins, what is remembered where, the failures and their alerts.

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <ctime>

#include "tests/app/online/OnlineTestSupport.h"
#include "app/net/BugReport.h"
#include "app/online/OnlineClass.h"
#include "app/shell/Alerts.h"
#include "app/widgets/TextInput.h"

namespace tessaland::test {
namespace {

class LoginLobbyViewTest : public ::testing::Test {
 protected:
  void SetUp() override { resetOnlineState(); }
  void TearDown() override { resetOnlineState(); }

  // Looks the view up afresh at each call and throws when another screen is shown, so a wait that
  // polls through login() stops with an error instead of reading a null view. Don't keep the
  // reference past a change of screen.
  LoginLobbyView& login(ScreensRig& rig) {
    auto* view = rig.viewAs<LoginLobbyView>();
    if (!view) throw std::runtime_error("not on the login screen");
    return *view;
  }

  // Reveals the form, types the name and password and presses Enter.
  void typeLogin(ScreensRig& rig, const std::string& name, const std::string& password) {
    // The name and password fields stay hidden until this tap, so it has to come before the
    // typing.
    rig.tap("login_register_btn");
    OnlineClass& art = login(rig).art();
    typeInto(rig, art.usernameInput(), name);
    typeInto(rig, art.passwordInput(), password);
    rig.app().injectKey(SDLK_RETURN);
  }


  // Belongs to the fixture, not to a rig, so it outlasts the rigs in a test body and a second rig
  // can find what the first one saved.
  ScratchDir dir;
};

TEST_F(LoginLobbyViewTest, TypedLoginRemembersTheTokenAndLogsInByItselfNextTimeButNotAfterLogout) {
  AccountsServer server;
  ASSERT_EQ(server.registerAccount("Farmer_Jo", "hay-bales-9", "jo@example.org"), 9);
  {
    // The inner block destroys this rig before its files are read below and before the next rig
    // opens the same folder.
    auto rig = onlineRig(dir.path, server.url());
    typeLogin(*rig, "Farmer_Jo", "hay-bales-9");
    EXPECT_TRUE(rig->visible("logging_in_mc"));
    ASSERT_TRUE(stepUntil(*rig, [] { return FakeLobbyView::opened == 1; }));
    const nlohmann::json& record = ModelLocator::getInstance().selfPlayerInfo;
    EXPECT_EQ(record["nickname"], "Farmer_Jo");
    EXPECT_EQ(record["external_id"], "");
    EXPECT_EQ(record["vip"], false);
    EXPECT_TRUE(record["session"].is_string() && !record["session"].get<std::string>().empty());
    // The reply's password is a remember token, not the typed password.
    ASSERT_TRUE(record["password"].is_string());
    EXPECT_NE(record["password"], "hay-bales-9");
    const auto remembered = rememberedLogin(dir.path);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->first, "Farmer_Jo");
    // The saved secret is the token from the reply, the same value the record holds, so the next
    // start has something to log in with although the typed password was not kept.
    EXPECT_EQ(remembered->second, record["password"]);
    // A bug report from now on names the player.
    const FormFields report = BugReport::fields("stuck", "1.0", ReportSession::of(0, record), "", "");
    EXPECT_NE(std::find(report.begin(), report.end(), std::pair<std::string, std::string>{"username", "Farmer_Jo"}),
              report.end());
  }
  // Neither the name nor any password is in the plain settings store.
  const nlohmann::json store = storeOnDisk(dir.path);
  EXPECT_EQ(store.value("rememberMeNew", false), true);
  EXPECT_TRUE(store.contains("id"));
  EXPECT_FALSE(store.contains("password"));
  EXPECT_FALSE(store.contains("username"));
  // Searches the raw text instead of a key, so the password would be found under whatever name it
  // had been stored.
  EXPECT_EQ(readFile(dir.path / "tessalandSettings.json").find("hay-bales"), std::string::npos);

  resetOnlineState();
  {
    auto rig = onlineRig(dir.path, server.url());
    // Nothing was typed here: the login is already under way when onlineRig returns, started from
    // the saved flag and pair.
    EXPECT_TRUE(rig->visible("logging_in_mc"));
    ASSERT_TRUE(stepUntil(*rig, [] { return FakeLobbyView::opened == 1; }));
    EXPECT_EQ(ModelLocator::getInstance().selfPlayerInfo["nickname"], "Farmer_Jo");
  }

  // The lobby's logout opens the screen with dontLogin: it stays put.
  resetOnlineState();
  {
    // Starts on the intro so that the login screen can be opened with a parameter. The flag and
    // the pair are still on disk, which leaves dontLogin as the thing that holds the login back.
    auto rig = onlineRig(dir.path, server.url(), {}, viewClass<IntroView>());
    rig->view()->changeView<LoginLobbyView>({{ScreenParams::DONT_LOGIN, true}});
    rig->settle();
    EXPECT_FALSE(rig->visible("logging_in_mc"));
    // That no login starts can be shown just by letting time pass, here 500 ms.
    rig->advance(500);
    EXPECT_EQ(FakeLobbyView::opened, 0);
  }
  // Nor does a dropped client log in again by itself.
  resetOnlineState();
  // Has to sit between the reset, which would undo it, and the new rig, whose login screen decides
  // on opening whether to log in.
  ModelLocator::getInstance().clientDropped = true;
  {
    auto rig = onlineRig(dir.path, server.url());
    EXPECT_FALSE(rig->visible("logging_in_mc"));
  }
}

TEST_F(LoginLobbyViewTest, WrongPasswordForARememberedLoginClearsTheFlagAndWarns) {
  AccountsServer server;
  ASSERT_EQ(server.registerAccount("Farmer_Jo", "hay-bales-9", "jo@example.org"), 9);
  // Plants a pair with a real name and a token the service did not issue. With the flag and id
  // given to the rig below, it looks like a login remembered from an earlier run.
  CredentialStore(dir.path, CredentialStore::Backing::FileOnly).save("Farmer_Jo", "a-revoked-token");
  auto rig = onlineRig(dir.path, server.url(), {{"rememberMeNew", true}, {"id", 1}});
  ASSERT_TRUE(rig->visible("logging_in_mc"));
  ASSERT_TRUE(stepUntil(*rig, [&] { return !login(*rig).loggingIn(); }));
  EXPECT_TRUE(alertShows("Warning", "Wrong username or password"));
  EXPECT_FALSE(rig->visible("logging_in_mc"));
  // The form stays hidden, as it was.
  EXPECT_EQ(login(*rig).art().currentFrame(), OnlineClass::START_FRAME);
  EXPECT_FALSE(rig->store().has("rememberMeNew"));
  // The store in memory and the file on disk are checked separately, because a flag cleared just
  // in memory would be back at the next start.
  EXPECT_FALSE(storeOnDisk(dir.path).contains("rememberMeNew"));
  EXPECT_FALSE(rememberedLogin(dir.path));
  EXPECT_EQ(FakeLobbyView::opened, 0);
  // Nothing of the failed attempt went into the player's record.
  EXPECT_FALSE(ModelLocator::getInstance().selfPlayerInfo.contains("nickname"));
}

// Sets an account's VIP end in the service's database, in the device's local time.
void setVipExpiration(const AccountsServer& server, const std::string& name, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  SQLite::Database db((server.dataDir() / "tessaland.db").string(), SQLite::OPEN_READWRITE);
  // The running service uses the same database file, so wait up to five seconds for its lock
  // instead of failing at once.
  db.setBusyTimeout(5000);
  SQLite::Statement update(db, "UPDATE accounts SET vip_expiration = ? WHERE nickname = ?");
  update.bind(1, std::string(text));
  update.bind(2, name);
  // exec() returns the number of changed rows, so 1 proves the nickname matched an account. ASSERT
  // leaves just this helper, which must return void for it to compile.
  ASSERT_EQ(update.exec(), 1);
}

TEST_F(LoginLobbyViewTest, VipLastsWhileItsEndLiesInTheFuture) {
  AccountsServer server;
  ASSERT_EQ(server.registerAccount("Farmer_Jo", "hay-bales-9", "jo@example.org"), 9);
  struct Case {
    std::time_t shift;
    bool vip;
  };
  // Two minutes on either side of now leave room for a slow login: the +120 end is still ahead
  // when the reply is made, and the -120 end is already past.
  for (const Case c : {Case{+120, true}, Case{-120, false}}) {
    SCOPED_TRACE(c.shift);
    resetOnlineState();
    setVipExpiration(server, "Farmer_Jo", std::time(nullptr) + c.shift);
    // A new folder for each case. In a shared one the first login would be remembered, and the
    // second rig would log in by itself before the form is used.
    ScratchDir data;
    auto rig = onlineRig(data.path, server.url());
    typeLogin(*rig, "Farmer_Jo", "hay-bales-9");
    ASSERT_TRUE(stepUntil(*rig, [] { return FakeLobbyView::opened == 1; }));
    EXPECT_EQ(ModelLocator::getInstance().selfPlayerInfo["vip"], c.vip);
  }
}

TEST_F(LoginLobbyViewTest, AReplyWithoutAPasswordIsAFailedLogin) {
  // The service never answers so; a stand-in route does.
  TestHttpServer standIn(R"({"nickname":"Farmer_Jo","id":4,"external_id":"0"})");
  auto rig = onlineRig(dir.path, standIn.url());
  typeLogin(*rig, "Farmer_Jo", "hay-bales-9");
  ASSERT_TRUE(stepUntil(*rig, [&] { return !login(*rig).loggingIn(); }));
  EXPECT_TRUE(alertShows("Error", "Login failed. Please ensure you have internet connection and try again"));
  EXPECT_EQ(FakeLobbyView::opened, 0);
  EXPECT_FALSE(rememberedLogin(dir.path));
  ASSERT_EQ(standIn.requests().size(), 1u);
  EXPECT_EQ(standIn.requests()[0].path, "/Auth/loginmobile");
  EXPECT_EQ(parseForm(standIn.requests()[0].query),
            (std::vector<std::pair<std::string, std::string>>{
                {"username", "Farmer_Jo"}, {"password", "hay-bales-9"}, {"gameID", "tessaland"}}));
}

TEST_F(LoginLobbyViewTest, AShortNameOrPasswordSendsNothing) {
  TestHttpServer standIn("1");
  auto rig = onlineRig(dir.path, standIn.url());
  // One field at a time is too short: "Jo3" and "hay" have three characters, one below the limit,
  // while the other field is valid.
  for (const auto& [name, password] : {std::pair{"Jo3", "hay-bales-9"}, std::pair{"Farmer_Jo", "hay"}}) {
    typeLogin(*rig, name, password);
    EXPECT_TRUE(alertShows("Error", "Enter at least 4 symbols"));
    EXPECT_FALSE(login(*rig).loggingIn());
    // Closes the alert so that the next round's check can't be met by this round's message.
    rig->tap("ok_btn");
  }
  // Gives a wrongly sent request time to arrive before the log is declared empty.
  rig->advance(300);
  EXPECT_TRUE(standIn.requests().empty());
}

TEST_F(LoginLobbyViewTest, AServiceThatIsDownGivesTheInternetAlertAndNothingHangs) {
  auto rig = onlineRig(dir.path, "http://127.0.0.1:" + std::to_string(closedPort()));
  typeLogin(*rig, "Farmer_Jo", "hay-bales-9");
  ASSERT_TRUE(stepUntil(*rig, [&] { return !login(*rig).loggingIn(); }, 5000));
  EXPECT_TRUE(alertShows("Error", "Login failed. Please ensure you have internet connection and try again"));
  EXPECT_FALSE(rig->visible("logging_in_mc"));
  // The screen works on: back leads to the intro.
  rig->tap("ok_btn");
  rig->back();
  rig->settle();
  EXPECT_TRUE(rig->viewAs<IntroView>());
}

TEST_F(LoginLobbyViewTest, TheDesktopOffersNoGoogleOrAppleButtonAndBackLeadsToTheIntro) {
  auto rig = onlineRig(dir.path, "http://127.0.0.1:" + std::to_string(closedPort()));
  EXPECT_FALSE(rig->visible("google_btn"));
  EXPECT_FALSE(rig->visible("apple_btn"));
  EXPECT_FALSE(rig->visible("guest_btn"));
  EXPECT_TRUE(rig->visible("login_register_btn"));
  EXPECT_FALSE(rig->visible("username_mc"));
  rig->tap("login_register_btn");
  EXPECT_TRUE(rig->visible("username_mc"));
  EXPECT_TRUE(rig->visible("password_mc"));
  EXPECT_TRUE(login(*rig).art().passwordInput().password());
  ASSERT_TRUE(rig->tap("back_btn"));
  rig->settle();
  EXPECT_TRUE(rig->viewAs<IntroView>());
}

}  // namespace
}  // namespace tessaland::test
