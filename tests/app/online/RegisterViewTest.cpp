// The registration and lost-password screens: the device's checks in their
// order, the service's answers from the real accounts service (and from a
// stand-in for the answers it never gives to this form), and failures.

#include "tests/app/online/OnlineTestSupport.h"
#include "app/online/LostpassClass.h"
#include "app/online/LostpassView.h"
#include "app/online/RegisterClass.h"
#include "app/online/RegisterView.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland::test {
namespace {

// One filling of the registration form. The brace lists below give the fields in this order; a
// list of four texts leaves terms ticked, and a fifth value of false unticks it.
struct Form {
  std::string username, email, password, password2;
  bool terms = true;
};

// The tests read state that outlives a single test, such as ModelLocator and the
// FakeLobbyView::opened counter, so it is reset both before and after each one.
class AccountFormsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetOnlineState(); }
  void TearDown() override { resetOnlineState(); }

  std::unique_ptr<ScreensRig> registration(const std::string& url) {
    return onlineRig(dir.path, url, {}, viewClass<RegisterView>());
  }

  // Can be called again on the same form: the texts replace what earlier calls typed, and the box
  // is tapped only when it differs from f.terms, since a tap flips it. A failed ASSERT in here or
  // in submit ends only the helper, not the test that called it.
  void fill(ScreensRig& rig, const Form& f) {
    RegisterClass& a = rig.viewAs<RegisterView>()->art();
    typeInto(rig, a.usernameInput(), f.username);
    typeInto(rig, a.emailInput(), f.email);
    typeInto(rig, a.passwordInput(), f.password);
    typeInto(rig, a.password2Input(), f.password2);
    if (a.terms_mc().checked() != f.terms) rig.tap(a.terms_mc());
    ASSERT_EQ(a.terms_mc().checked(), f.terms);
  }

  // Usable only while the registration screen is up: viewAs gives null once another view has taken
  // its place.
  std::string message(ScreensRig& rig) { return rig.viewAs<RegisterView>()->art().error().text(); }
  Button& registerButton(ScreensRig& rig) { return rig.viewAs<RegisterView>()->art().register_btn(); }

  // Presses Register and waits for the answer to come in.
  void submit(ScreensRig& rig) {
    ASSERT_TRUE(rig.tap("register_btn"));
    // An answer ends in one of two ways: a success replaces the screen, while a refusal or failure
    // turns the button on again. The null check has to stay first, because registerButton
    // dereferences the view.
    ASSERT_TRUE(stepUntil(rig, [&] { return !rig.viewAs<RegisterView>() || registerButton(rig).enabled(); }));
  }

  ScratchDir dir;
};

TEST_F(AccountFormsTest, TheLastFailingCheckIsShownAndNothingIsSent) {
  // 9 is the service's answer for an account made, so a form that slipped past the checks would
  // meet a working server and show up in its list of requests.
  TestHttpServer standIn("9");
  auto rig = registration(standIn.url());
  // Each row shows the message of the last check that fails. "hays" has exactly four characters
  // and so passes the length check, which leaves the three-character "Jo3" to fail on its own;
  // "Farmer_Jo_of_the_Hill" is too long with 21. The last row fails the name, address, length and
  // match checks at once, yet only the message about the terms is seen.
  const struct {
    Form form;
    const char* shown;
  } cases[] = {
      {{"Farmer_Jo", "Jo@Example.org", "hay-bales-9", "hay-bales-9"}, "Invalid email"},
      {{"Farmer_Jo", "jo@example.o", "hay-bales-9", "hay-bales-9"}, "Invalid email"},
      {{"Farmer_Jo", "jo@example.org", "hay-bales-9", "hay-bales-8"}, "Password does not match"},
      {{"Farmer_Jo", "jo@example.org", "hay", "hay"}, "Enter at least 4 symbols"},
      // The name check runs after the length check.
      {{"Jo3", "jo@example.org", "hays", "hays"}, "Invalid nickname"},
      {{"Farmer_Jo_of_the_Hill", "jo@example.org", "hay-bales-9", "hay-bales-9"}, "Invalid nickname"},
      {{"Farmer Jo", "jo@example.org", "hay-bales-9", "hay-bales-9"}, "Invalid nickname"},
      {{"Farmer-Jo", "jo@example.org", "hay-bales-9", "hay-bales-9"}, "Invalid nickname"},
      // Unticked terms hide every other error.
      {{"Jo", "bad", "a", "b", false}, "Please accept terms of use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form.username + " " + c.form.email);
    fill(*rig, c.form);
    ASSERT_TRUE(rig->tap("register_btn"));
    EXPECT_EQ(message(*rig), c.shown);
    // A form refused on the device leaves the button on, because no request is under way; the
    // accepted form further down turns it off at the press.
    EXPECT_TRUE(registerButton(*rig).enabled());
  }
  rig->advance(300);
  EXPECT_TRUE(standIn.requests().empty());
  // Text around a valid address is accepted.
  fill(*rig, {"Farmer_Jo", "mail: jo@example.org!", "hay-bales-9", "hay-bales-9"});
  ASSERT_TRUE(rig->tap("register_btn"));
  EXPECT_FALSE(registerButton(*rig).enabled());
  // The request travels while the loop is stepped, so its record may be read only after this wait.
  ASSERT_TRUE(stepUntil(*rig, [&] { return standIn.requests().size() == 1; }));
  EXPECT_EQ(standIn.requests()[0].path, "/Auth/registermobile/aff/android_tessaland");
  // Compared as a list of pairs, so the order of the parameters counts too. The address goes out
  // whole, with the text around it, and the state of the terms box is not sent.
  EXPECT_EQ(parseForm(standIn.requests()[0].query),
            (std::vector<std::pair<std::string, std::string>>{{"username", "Farmer_Jo"},
                                                              {"password", "hay-bales-9"},
                                                              {"password2", "hay-bales-9"},
                                                              {"email", "mail: jo@example.org!"}}));
}

TEST_F(AccountFormsTest, TheServiceRefusesATakenNameOrAddressAndALaterPressSendsAgain) {
  AccountsServer server;
  ASSERT_EQ(server.registerAccount("Farmer_Jo", "hay-bales-9", "jo@example.org"), 9);
  auto rig = registration(server.url());
  // This form clashes with the existing account in its address only, the next one in its name
  // only, so each message has a single cause. The second name differs from the taken one in case
  // alone: "farmer_jo" counts as "Farmer_Jo".
  fill(*rig, {"Farmer_Ann", "jo@example.org", "hay-bales-7", "hay-bales-7"});
  submit(*rig);
  EXPECT_EQ(message(*rig), "Email is taken");
  fill(*rig, {"farmer_jo", "ann@example.org", "hay-bales-7", "hay-bales-7"});
  submit(*rig);
  EXPECT_EQ(message(*rig), "Username is taken");
  EXPECT_FALSE(rememberedLogin(dir.path));
}

TEST_F(AccountFormsTest, CodesTheFormNeverProvokesStillShowTheirMessages) {
  // White space around a code is ignored, so " 2\n" reads as 2, but "1\n1" is not read as 1. A
  // reply that is no known code leaves the message empty.
  const struct {
    const char* reply;
    const char* shown;
  } cases[] = {{"1", "Password does not match"},
               {" 2\n", "Enter at least 4 symbols"},
               {"Welcome", ""},
               {"1\n1", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    resetOnlineState();
    // The reply is fixed when the server is built, so every case needs its own server, data
    // directory and screen. The form filled in below passes the device's checks, which leaves the
    // reply as the only source of the message.
    TestHttpServer standIn(c.reply);
    ScratchDir data;
    auto rig = onlineRig(data.path, standIn.url(), {}, viewClass<RegisterView>());
    fill(*rig, {"Farmer_Jo", "jo@example.org", "hay-bales-9", "hay-bales-9"});
    submit(*rig);
    EXPECT_EQ(message(*rig), c.shown);
    EXPECT_TRUE(registerButton(*rig).enabled());
  }
}

TEST_F(AccountFormsTest, ARegistrationRemembersTheLoginAndTheLoginScreenLogsInWithIt) {
  AccountsServer server;
  auto rig = registration(server.url());
  fill(*rig, {"Farmer_Jo", "jo@example.org", "hay-bales-9", "hay-bales-9"});
  ASSERT_TRUE(rig->tap("register_btn"));
  ASSERT_TRUE(stepUntil(*rig, [&] { return rig->viewAs<LoginLobbyView>() != nullptr; }));
  // The login screen shows its overlay at once and logs in by itself.
  EXPECT_TRUE(rig->visible("logging_in_mc"));
  // The fallback of -1 tells a stored 0 from an id that was never written.
  EXPECT_EQ(rig->store().getNumber("id", -1), 0);
  ASSERT_TRUE(stepUntil(*rig, [] { return FakeLobbyView::opened == 1; }));
  EXPECT_EQ(ModelLocator::getInstance().selfPlayerInfo["nickname"], "Farmer_Jo");
  // By now the remembered password is the service's token, not the typed one.
  const auto remembered = rememberedLogin(dir.path);
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->first, "Farmer_Jo");
  EXPECT_NE(remembered->second, "hay-bales-9");
  // A password was found just above, yet the store file has no entry named "password".
  EXPECT_FALSE(storeOnDisk(dir.path).contains("password"));
}

TEST_F(AccountFormsTest, TheTermsOpenTheServicesPageAndAFailedRequestAsksToTryAgain) {
  // Nothing listens on this port, so the registration request fails. The terms page is only
  // recorded as an opened address and needs no server.
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort());
  auto rig = registration(url);
  // Refers into the current view, so it must not be used after back() below, which returns to the
  // login screen.
  RegisterClass& a = rig->viewAs<RegisterView>()->art();
  EXPECT_EQ(a.title().text(), "REGISTRATION");
  EXPECT_EQ(a.terms_txt().text(), "I accept terms of use");
  EXPECT_TRUE(a.passwordInput().password());
  EXPECT_TRUE(a.password2Input().password());
  ASSERT_TRUE(rig->tap("terms"));
  EXPECT_EQ(rig->app().openedUrls(), std::vector<std::string>{url + "/Help/terms"});
  fill(*rig, {"Farmer_Jo", "jo@example.org", "hay-bales-9", "hay-bales-9"});
  submit(*rig);
  EXPECT_EQ(message(*rig), "Register failed. Please ensure you have internet and try again");
  // The form keeps what was typed.
  EXPECT_EQ(a.usernameInput().text(), "Farmer_Jo");
  rig->back();
  rig->settle();
  EXPECT_TRUE(rig->viewAs<LoginLobbyView>());
}

TEST_F(AccountFormsTest, LostPasswordAnswersFromTheService) {
  AccountsServer server;
  ASSERT_EQ(server.registerAccount("Farmer_Jo", "hay-bales-9", "jo@example.org"), 9);
  // As after the intro's language choice: English has a text of its own for the answer 9.
  Texts::inst().chooseLanguage("EN");
  auto rig = onlineRig(dir.path, server.url(), {}, viewClass<LostpassView>());
  LostpassClass& a = rig->viewAs<LostpassView>()->art();
  EXPECT_EQ(a.title().text(), "LOST PASSWORD");
  const auto send = [&](const std::string& email) {
    typeInto(*rig, a.emailInput(), email);
    ASSERT_TRUE(rig->tap("send_btn"));
  };
  // Refused on the device: the message is there right after the press, with no wait, and the
  // button stays on.
  send("Jo@example");
  EXPECT_EQ(a.error().text(), "Invalid email");
  EXPECT_TRUE(a.send_btn().enabled());

  send("nobody@example.org");
  EXPECT_FALSE(a.send_btn().enabled());
  // An address the service does not know turns the button on again, so the button can serve as the
  // signal here. After a link has been sent it stays off, and the next wait has to watch the text
  // instead.
  ASSERT_TRUE(stepUntil(*rig, [&] { return a.send_btn().enabled(); }));
  EXPECT_EQ(a.error().text(), "The email does not exist");

  send("jo@example.org");
  // The earlier message may still be shown, or may have been cleared, while the request is under
  // way. Both are passed over, and the wait ends at the first new text.
  ASSERT_TRUE(stepUntil(*rig, [&] { return !a.error().text().empty() && a.error().text() != "The email does not exist"; }));
  EXPECT_EQ(a.error().text(), "A link to set a new password was sent to your email");
  // One link is enough: the button stays off.
  rig->advance(500);
  EXPECT_FALSE(a.send_btn().enabled());
  // Something in the service's outbox directory shows that the request led to a message and not
  // just to an answer.
  EXPECT_FALSE(std::filesystem::is_empty(server.dataDir() / "outbox"));
}

TEST_F(AccountFormsTest, LostPasswordRequestThatFailsAsksToTryAgain) {
  auto rig = onlineRig(dir.path, "http://127.0.0.1:" + std::to_string(closedPort()), {}, viewClass<LostpassView>());
  LostpassClass& a = rig->viewAs<LostpassView>()->art();
  typeInto(*rig, a.emailInput(), "jo@example.org");
  ASSERT_TRUE(rig->tap("send_btn"));
  // Unlike after a sent link, a failed request turns the button on again, so the user can retry.
  ASSERT_TRUE(stepUntil(*rig, [&] { return a.send_btn().enabled(); }, 5000));
  EXPECT_EQ(a.error().text(), "Sending failed. Please try again");
}

}  // namespace
}  // namespace tessaland::test
