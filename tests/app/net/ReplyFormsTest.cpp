// How the web service's replies are read: the four forms, the login reply
// and the Google/Apple registration-or-login reply.

#include <gtest/gtest.h>

#include "app/net/AccountsClient.h"
#include "app/net/ReplyForms.h"

namespace tessaland {
namespace {

// Whitespace around the number and a single sign are accepted, and a leading zero does not mean
// octal. A number too large for int gives 0 rather than a clipped value.
TEST(ReplyForms, NumberCodeReadsAWholeIntegerAndAnythingElseAsZero) {
  const struct {
    const char* text;
    int code;
  } cases[] = {{"9", 9},       {" 9 ", 9},       {"\t9\r\n", 9}, {"09", 9},       {"+4", 4}, {"-1", -1},
               {"Welcome", 0}, {"", 0},          {"9x", 0},      {"9 9", 0},      {"+-9", 0}, {"99999999999", 0},
               {"1\n1", 0},    {"3.5", 0}};
  // The quotes make stray whitespace visible when a case fails.
  for (const auto& c : cases) EXPECT_EQ(ReplyForms::numberCode(c.text), c.code) << '"' << c.text << '"';
}

// Unlike numberCode, isKeyword trims nothing, so a trailing newline is enough to miss a match.
TEST(ReplyForms, KeywordsCompareWholeAndFieldsSplitAtEveryComma) {
  EXPECT_TRUE(ReplyForms::isKeyword("failed", "failed"));
  EXPECT_FALSE(ReplyForms::isKeyword("failed\n", "failed"));
  EXPECT_FALSE(ReplyForms::isKeyword(" failed", "failed"));
  // Each comma adds a field, so empty fields hold their place and later positions do not shift.
  // Empty text is therefore one empty field, not none.
  EXPECT_EQ(ReplyForms::commaFields("9,Anna,,3"), (std::vector<std::string>{"9", "Anna", "", "3"}));
  EXPECT_EQ(ReplyForms::commaFields(""), std::vector<std::string>{""});
  EXPECT_EQ(ReplyForms::commaFields(","), (std::vector<std::string>{"", ""}));
  // Valid JSON is not enough: an array or a bare number is refused just like text that breaks off.
  EXPECT_TRUE(ReplyForms::jsonObject(R"({"a":1})"));
  EXPECT_FALSE(ReplyForms::jsonObject("[1]"));
  EXPECT_FALSE(ReplyForms::jsonObject("1"));
  EXPECT_FALSE(ReplyForms::jsonObject(R"({"a":)"));
}

TEST(LoginReply, OnlyExactlyOneIsAWrongPasswordAndALoginNeedsNameAndPassword) {
  using Kind = LoginReply::Kind;
  // The "1" is matched without trimming, so "1\n" is a plain failure. A login needs a nickname
  // that is not empty and a password that is a string, which is why the number 7 fails.
  const struct {
    const char* text;
    Kind kind;
  } cases[] = {
      {"1", Kind::WrongPassword},
      {"1\n", Kind::Failed},
      {" 1", Kind::Failed},
      {R"({"nickname":"Jo","password":"tok"})", Kind::LoggedIn},
      {R"({"nickname":"Jo"})", Kind::Failed},
      {R"({"nickname":"","password":"tok"})", Kind::Failed},
      {R"({"nickname":"Jo","password":7})", Kind::Failed},
      {"<html>Bad gateway</html>", Kind::Failed},
      {"", Kind::Failed},
  };
  for (const auto& c : cases) EXPECT_EQ(LoginReply::read(c.text).kind, c.kind) << c.text;
  // The parsed object stays available whole, so fields beyond the two required ones can be read
  // with their JSON types.
  EXPECT_EQ(LoginReply::read(R"({"nickname":"Jo","password":"tok","id":4})").account["id"], 4);
}

TEST(SignInReply, KeywordsAndLoginsAreReadAndEverythingElseIsAnAccountFault) {
  using Kind = SignInReply::Kind;
  // The first field is compared as a number, so "09" counts as 9 while 8 does not. At least six
  // fields are needed: five are a fault, eight are fine.
  const struct {
    const char* text;
    Kind kind;
  } cases[] = {
      {"choose_nickname", Kind::ChooseNickname},
      {"nickname_taken", Kind::NicknameTaken},
      {"failed", Kind::Refused},
      {"invalid_request", Kind::Refused},
      {"9,Anna,12,0,30,1500", Kind::LoggedIn},
      {"09,Anna,12,0,30,1500", Kind::LoggedIn},
      {"9,Anna,12,0,30,1500,pic,tok", Kind::LoggedIn},
      {"8,Anna,12,0,30,1500", Kind::AccountFault},
      {"9,Anna,12,0,30", Kind::AccountFault},
      {"choose_nickname\n", Kind::AccountFault},
      {"", Kind::AccountFault},
  };
  for (const auto& c : cases) EXPECT_EQ(SignInReply::read(c.text).kind, c.kind) << c.text;
  // The optional seventh field is kept and the order is unchanged.
  EXPECT_EQ(SignInReply::read("9,Anna,12,0,30,1500,pic").fields,
            (std::vector<std::string>{"9", "Anna", "12", "0", "30", "1500", "pic"}));
}

// The password is the eighth field, index 7. Only that one is cut, so a ninth moves up behind the
// seventh, and replies too short to have one come back unchanged.
TEST(SignInReply, TheTracedReplyLeavesOutOnlyThePassword) {
  EXPECT_EQ(SignInReply::withoutPassword("9,Anna,12,0,30,1500,pic,tok"), "9,Anna,12,0,30,1500,pic");
  EXPECT_EQ(SignInReply::withoutPassword("9,Anna,12,0,30,1500,pic,tok,more"), "9,Anna,12,0,30,1500,pic,more");
  EXPECT_EQ(SignInReply::withoutPassword("9,Anna,12,0,30,1500"), "9,Anna,12,0,30,1500");
  EXPECT_EQ(SignInReply::withoutPassword("failed"), "failed");
}

// The status decides before the body: "0" with status 429 is a failure, and the same body with 200
// is not.
TEST(AccountsClient, HttpErrorStatusesCountAsFailedRequests) {
  HttpClient::Response throttled;
  throttled.status = 429;
  throttled.body = "0";
  EXPECT_TRUE(AccountsClient::failed(throttled));
  EXPECT_EQ(AccountsClient::failureText(throttled), "HTTP 429");
  HttpClient::Response ok;
  ok.status = 200;
  ok.body = "0";
  EXPECT_FALSE(AccountsClient::failed(ok));
  // No status is set here, as when no reply came at all. The error text alone marks the failure
  // and is passed on as the message.
  HttpClient::Response none;
  none.error = "Connection refused";
  EXPECT_TRUE(AccountsClient::failed(none));
  EXPECT_EQ(AccountsClient::failureText(none), "Connection refused");
}

}  // namespace
}  // namespace tessaland
