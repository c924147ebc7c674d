// Google sign-in on a device that has it (a stand-in for the phone's native
// service): what each registration-or-login reply does, from the real
// service and from a stand-in route for the replies it does not give.

#include "tests/app/online/OnlineTestSupport.h"
#include "app/online/OnlineClass.h"
#include "app/shell/Alerts.h"
#include "core/util/UtilsAPI.h"
#include "app/widgets/TextInput.h"

namespace tessaland::test {
namespace {

// The phone's Google sign-in, driven by the test.
class FakeGoogleSignIn final : public GoogleSignInService {
 public:
  bool isSupported() const override { return true; }
  // Keeps both callbacks for the report methods below. A report made before the screen has
  // subscribed would call an empty std::function, which throws.
  void subscribe(std::function<void(const User&)> signedIn, std::function<void(const Error&)> error) override {
    signedIn_ = std::move(signedIn);
    error_ = std::move(error);
  }
  // Counts every attempt, failed ones included. setUpWorks is read at the time of the call, so a
  // test that wants a failure clears it before the screen is built.
  bool setUp(const Options& options) override {
    ++setUps;
    lastOptions = options;
    return setUpWorks;
  }
  bool isSignedIn() const override { return signedInAlready; }
  // Both ways of signing in only count the call. No result follows until the test calls
  // reportSignedIn or reportError, which run the screen's callback at once on the test's thread.
  void signInSilently() override { ++silentSignIns; }
  void signIn() override { ++signIns; }

  void reportSignedIn(const User& user) { signedIn_(user); }
  void reportError(const Error& error) { error_(error); }

  bool setUpWorks = true;
  // Decides what a press of the Google button does: when true, the screen calls signInSilently
  // instead of signIn.
  bool signedInAlready = false;
  int setUps = 0, signIns = 0, silentSignIns = 0;
  Options lastOptions;

 private:
  std::function<void(const User&)> signedIn_;
  std::function<void(const Error&)> error_;
};

// The phone's Sign in with Apple, driven by the test.
class FakeAppleSignIn final : public AppleSignInService {
 public:
  bool isSupported() const override { return true; }
  // Works like the Google fake, with a count of the subscriptions in addition, so a test can see
  // that the screen subscribed exactly once.
  void subscribe(std::function<void(const Credential&)> success, std::function<void(const Error&)> error) override {
    success_ = std::move(success);
    error_ = std::move(error);
    ++subscriptions;
  }
  // Replaces the scopes of an earlier call, so asked holds those of the latest sign-in.
  void signIn(const std::vector<std::string>& scopes) override { asked = scopes; }

  void reportSuccess(const Credential& c) { success_(c); }
  void reportError(const Error& e) { error_(e); }

  int subscriptions = 0;
  std::vector<std::string> asked;

 private:
  std::function<void(const Credential&)> success_;
  std::function<void(const Error&)> error_;
};

class SignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetOnlineState();
    google = std::make_shared<FakeGoogleSignIn>();
    // The screen finds its service through this static member, so it has to be set before
    // onlineRig opens the login screen. The fixture keeps its own pointer to the same object in
    // order to drive it.
    LoginLobbyView::googleService = google;
  }
  void TearDown() override { resetOnlineState(); }

  // Dereferences the view, so it may be called only while the login screen is up.
  LoginLobbyView& login(ScreensRig& rig) { return *rig.viewAs<LoginLobbyView>(); }

  // Presses the Google button and lets the service report Anna signed in.
  void signInAsAnna(ScreensRig& rig) {
    ASSERT_TRUE(rig.tap("google_btn"));
    // Expects exactly one call, so this helper works once per fake. Tests that sign in repeatedly
    // make a new fake for each case.
    ASSERT_EQ(google->signIns, 1);
    // The id comes first, then the profile's address, name and picture; these are the values the
    // request bodies below are checked against.
    google->reportSignedIn({"g-4711", GoogleSignInService::Profile{"anna@example.org", "Anna Berg", "http://pic/a"}});
  }


  std::shared_ptr<FakeGoogleSignIn> google;
  ScratchDir dir;
};

TEST_F(SignInTest, TheRealServiceRefusesTheSignInAndTheScreenSaysToContactUs) {
  AccountsServer server;
  auto rig = onlineRig(dir.path, server.url());
  EXPECT_TRUE(rig->visible("google_btn"));
  EXPECT_FALSE(rig->visible("apple_btn"));
  EXPECT_EQ(google->setUps, 1);
  EXPECT_EQ(google->lastOptions.scopes, std::vector<std::string>{"profile"});
  signInAsAnna(*rig);
  EXPECT_EQ(login(*rig).signInKind(), "google");
  ASSERT_TRUE(stepUntil(*rig, [&] { return Game::alert() && Game::alert()->showing(); }));
  EXPECT_TRUE(alertShows("Error", "Login failed. Please contact us"));
  // No nickname has been chosen yet, so the profile's name is sent both as username and as name.
  EXPECT_NE(UtilsAPI::traces().find("FINAL POST PARAMS:/username/Anna Berg/id/g-4711/email/anna@example.org/name/Anna Berg"),
            std::string::npos);
  EXPECT_NE(UtilsAPI::traces().find("LoginResult: failed"), std::string::npos);
  // The refused sign-in must not open the lobby.
  EXPECT_EQ(FakeLobbyView::opened, 0);

  // Set up once per run: the next visit does not set it up again.
  rig->view()->changeView<LoginLobbyView>();
  rig->settle();
  EXPECT_EQ(google->setUps, 1);
}

TEST_F(SignInTest, ASetUpThatFailsIsTriedAgainAtTheNextVisit) {
  // Cleared before the rig is built, because the first set-up happens when the screen opens. The
  // change of view below causes the second attempt, which gives the count of 2.
  google->setUpWorks = false;
  auto rig = onlineRig(dir.path, "http://127.0.0.1:" + std::to_string(closedPort()));
  rig->view()->changeView<LoginLobbyView>();
  rig->settle();
  EXPECT_EQ(google->setUps, 2);
  // From here the service claims to have a user already, so the press must take the silent way and
  // leave signIns at 0.
  google->signedInAlready = true;
  ASSERT_TRUE(rig->tap("google_btn"));
  EXPECT_EQ(google->silentSignIns, 1);
  EXPECT_EQ(google->signIns, 0);
}

TEST_F(SignInTest, RepliesThatAreNoLoginShowTheirAlerts) {
  struct Case {
    std::string reply;
    std::string text;
  };
  // Only "invalid_request" gets the short message. The row starting with 8 has all six fields but
  // the wrong code; "9,Anna,12,0,30" has the right code but only five fields, one fewer than the
  // shortest login accepted in the next test.
  const Case cases[] = {
      {"invalid_request", "Login failed. Please contact us"},
      {"failed\n", "Login failed. There is a problem with your account. Please contact us"},
      {"8,Anna,12,0,30,1500", "Login failed. There is a problem with your account. Please contact us"},
      {"9,Anna,12,0,30", "Login failed. There is a problem with your account. Please contact us"},
      {"Welcome", "Login failed. There is a problem with your account. Please contact us"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    resetOnlineState();
    // Assigns from right to left, so the fixture and the screen share the new fake. Its signIns
    // starts at 0 again, which signInAsAnna relies on.
    LoginLobbyView::googleService = google = std::make_shared<FakeGoogleSignIn>();
    TestHttpServer standIn(c.reply);
    ScratchDir data;
    auto rig = onlineRig(data.path, standIn.url());
    signInAsAnna(*rig);
    ASSERT_TRUE(stepUntil(*rig, [&] { return Game::alert() && Game::alert()->showing(); }));
    EXPECT_TRUE(alertShows("Error", c.text));
    EXPECT_EQ(FakeLobbyView::opened, 0);
  }
}

TEST_F(SignInTest, ALoginReplyFillsTheRecordAndLeavesWhatItDoesNotCarry) {
  struct Case {
    std::string reply;
    std::string avatar, password;
  };
  // The first field compares as a number: 09 is a login.
  const Case cases[] = {{"09,Anna,12,g-4711,30,1500", "old-avatar", "old-pass"},
                        {"9,Anna,12,g-4711,30,1500,http://pic/a,tok-8", "http://pic/a", "tok-8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    resetOnlineState();
    LoginLobbyView::googleService = google = std::make_shared<FakeGoogleSignIn>();
    // Planted after the reset and before the sign-in, so that a field the reply leaves out can be
    // told from one that was cleared.
    ModelLocator::getInstance().selfPlayerInfo = {{"avatar", "old-avatar"}, {"password", "old-pass"}};
    TestHttpServer standIn(c.reply);
    ScratchDir data;
    auto rig = onlineRig(data.path, standIn.url());
    signInAsAnna(*rig);
    ASSERT_TRUE(stepUntil(*rig, [] { return FakeLobbyView::opened == 1; }));
    const nlohmann::json& record = ModelLocator::getInstance().selfPlayerInfo;
    EXPECT_EQ(record["nickname"], "Anna");
    EXPECT_EQ(record["username"], "Anna");
    // The ids and the points stay texts in the record, whereas the coins are kept apart from it,
    // as the number 30 in numCoins.
    EXPECT_EQ(record["id"], "12");
    EXPECT_EQ(record["external_id"], "g-4711");
    EXPECT_EQ(record["elo_points"], "1500");
    EXPECT_EQ(record["isGuest"], false);
    EXPECT_EQ(record["avatar"], c.avatar);
    EXPECT_EQ(record["password"], c.password);
    EXPECT_EQ(ModelLocator::getInstance().numCoins, 30);
    // Nothing is remembered on this path, and the trace never holds the password.
    EXPECT_FALSE(rig->store().has("rememberMeNew"));
    EXPECT_EQ(UtilsAPI::traces().find("tok-8"), std::string::npos);

    const auto requests = standIn.requests();
    // One request is enough for the whole login: the lobby opens without a second one.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/Auth/registergoogle");
    EXPECT_EQ(parseForm(requests[0].body), (std::vector<std::pair<std::string, std::string>>{
                                               {"gameID", "tessaland"},
                                               {"username", "Anna Berg"},
                                               {"id", "g-4711"},
                                               {"email", "anna@example.org"},
                                               {"name", "Anna Berg"},
                                               {"avatar", "http://pic/a"}}));
  }
}

TEST_F(SignInTest, TheNicknamePromptSendsTheChosenNameAgainAndComesBackWhileItIsTaken) {
  // Gives the same answer to every request, so the chosen name is refused too and the prompt has
  // to return.
  TestHttpServer standIn("nickname_taken");
  auto rig = onlineRig(dir.path, standIn.url());
  signInAsAnna(*rig);
  ASSERT_TRUE(stepUntil(*rig, [&] { return Game::prompt() && Game::prompt()->showing(); }));
  EXPECT_EQ(Game::prompt()->title().text(), "Select username");
  EXPECT_EQ(Game::prompt()->text().text(), "Nickname is taken");
  typeInto(*rig, Game::prompt()->input(), "AnnaOnTheFarm");
  rig->tap(Game::prompt()->okButton());
  // The request count belongs to the condition, because showing() alone could be met by the first
  // prompt.
  ASSERT_TRUE(stepUntil(*rig, [&] { return standIn.requests().size() == 2 && Game::prompt()->showing(); }));
  const auto second = parseForm(standIn.requests()[1].body);
  // Positions follow the order of the posted fields: gameID, username, id, email, name. Only the
  // username takes the chosen text; the name stays that of the Google profile.
  EXPECT_EQ(second[1], (std::pair<std::string, std::string>{"username", "AnnaOnTheFarm"}));
  EXPECT_EQ(second[4], (std::pair<std::string, std::string>{"name", "Anna Berg"}));
}

TEST_F(SignInTest, AGoogleErrorIsTracedAndShown) {
  auto rig = onlineRig(dir.path, "http://127.0.0.1:" + std::to_string(closedPort()));
  ASSERT_TRUE(rig->tap("google_btn"));
  // The callback runs inside this call, so the alert can be checked without stepping the loop. Its
  // text is made from the second and third fields, the code and the message.
  google->reportError({"error", "12501", "cancelled"});
  EXPECT_TRUE(alertShows("Error", "Google login fail [12501]: cancelled"));
  EXPECT_NE(UtilsAPI::traces().find("error::[12501] cancelled"), std::string::npos);
}

TEST_F(SignInTest, ARequestThatFailsSaysSo) {
  auto rig = onlineRig(dir.path, "http://127.0.0.1:" + std::to_string(closedPort()));
  signInAsAnna(*rig);
  ASSERT_TRUE(stepUntil(*rig, [&] { return Game::alert() && Game::alert()->showing(); }, 5000));
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the text open.
  EXPECT_EQ(Game::alert()->text().text().rfind("Google/Apple login fail # ", 0), 0u);
}

TEST_F(SignInTest, TheHiddenApplePathSendsItsCredentialToTheApplePath) {
  auto apple = std::make_shared<FakeAppleSignIn>();
  // Set before the rig is built, since the screen subscribes while it opens; the count of 1 below
  // depends on that.
  LoginLobbyView::appleService = apple;
  TestHttpServer standIn("choose_nickname");
  auto rig = onlineRig(dir.path, standIn.url());
  EXPECT_EQ(apple->subscriptions, 1);
  OnlineClass& art = login(*rig).art();
  EXPECT_FALSE(art.apple_btn().visibleOnStage());
  // Hidden, so pressed from here.
  art.apple_btn().onPress();
  EXPECT_EQ(login(*rig).signInKind(), "apple");
  EXPECT_EQ(apple->asked, (std::vector<std::string>{"name", "email"}));
  // The two parts of the name are joined with a space into "Anna Berg", which serves as username
  // and name. The space in the address arrives as %20, while the one in the name arrives plain.
  // The credential has no picture, so the avatar is sent empty.
  apple->reportSuccess({{"Anna", "Berg"}, "anna berg@example.org", "a-001"});
  ASSERT_TRUE(stepUntil(*rig, [&] { return Game::prompt() && Game::prompt()->showing(); }));
  // "choose_nickname" opens the same prompt as a taken name, but without a complaint in it.
  EXPECT_EQ(Game::prompt()->text().text(), "");
  const auto requests = standIn.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/Auth/registerapple");
  EXPECT_EQ(parseForm(requests[0].body), (std::vector<std::pair<std::string, std::string>>{
                                             {"gameID", "tessaland"},
                                             {"username", "Anna Berg"},
                                             {"id", "a-001"},
                                             {"email", "anna%20berg@example.org"},
                                             {"name", "Anna Berg"},
                                             {"avatar", ""}}));
  // The name chosen goes to the Apple path again.
  typeInto(*rig, Game::prompt()->input(), "AnnaB");
  rig->tap(Game::prompt()->okButton());
  ASSERT_TRUE(stepUntil(*rig, [&] { return standIn.requests().size() == 2; }));
  EXPECT_EQ(standIn.requests()[1].path, "/Auth/registerapple");

  // The error callback is still in place after a sign-in that succeeded, and its alert is up as
  // soon as the call returns.
  apple->reportError({"1001", "The user cancelled"});
  EXPECT_TRUE(alertShows("Error", "Error Logging In1001 | The user cancelled"));
}

}  // namespace
}  // namespace tessaland::test
