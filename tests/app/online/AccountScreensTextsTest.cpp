// The account screens speak the chosen language: every label they set
// comes from its table (a misspelt key would show the English words).

#include "tests/app/online/OnlineTestSupport.h"
#include "app/online/LostpassClass.h"
#include "app/online/LostpassView.h"
#include "app/online/OnlineClass.h"
#include "app/online/RegisterClass.h"
#include "app/online/RegisterView.h"

namespace tessaland::test {
namespace {

// The language is chosen on the shared Texts instance, so the state is reset both before and after
// each test to keep Bulgarian from reaching later ones.
class AccountScreensTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetOnlineState();
    // Must follow the reset and come before a test builds its screen, since the labels are checked
    // without any later change of language.
    Texts::inst().chooseLanguage("BG");
  }
  void TearDown() override { resetOnlineState(); }
  // Points the screens at a port that has just been released, so the tests need no server.
  std::string nowhere() const { return "http://127.0.0.1:" + std::to_string(closedPort()); }
  ScratchDir dir;
};

TEST_F(AccountScreensTextsTest, TheLoginScreenInBulgarian) {
  auto rig = onlineRig(dir.path, nowhere());
  OnlineClass& a = rig->viewAs<LoginLobbyView>()->art();
  EXPECT_EQ(a.title().text(), "ИГРАЙ ОНЛАЙН");
  EXPECT_EQ(a.login_register_btn().label(), "Вход / Регистрация");
  EXPECT_EQ(a.msg_txt().text(), "ВЛИЗАНЕ...");
  EXPECT_EQ(a.login_btn().label(), "Вход");
  EXPECT_EQ(a.register_btn().label(), "Регистрация");
  EXPECT_EQ(a.lost().label(), "Забравена парола");
  // Only this text is built from the configuration instead of a language table.
  EXPECT_EQ(a.version_txt().text(), "v " + Config::current().versionLabel);
}

TEST_F(AccountScreensTextsTest, TheFormsInBulgarian) {
  auto rig = onlineRig(dir.path, nowhere(), {}, viewClass<RegisterView>());
  RegisterClass& r = rig->viewAs<RegisterView>()->art();
  // This heading has no translation in any table.
  EXPECT_EQ(r.title().text(), "REGISTRATION");
  EXPECT_EQ(r.terms_txt().text(), "Приемам условията за ползване");
  EXPECT_EQ(r.terms().label(), "Условия за ползване");
  EXPECT_EQ(r.register_btn().label(), "Регистрация");
  // r belongs to the registration view and must not be used from here on. settle() comes before
  // the new view is fetched.
  rig->view()->changeView<LostpassView>();
  rig->settle();
  LostpassClass& l = rig->viewAs<LostpassView>()->art();
  EXPECT_EQ(l.title().text(), "ЗАБРАВЕНА ПАРОЛА");
  EXPECT_EQ(l.send_btn().label(), "ИЗПРАТИ");
}

}  // namespace
}  // namespace tessaland::test
