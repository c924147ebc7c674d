/*
 * Checks the one process-wide text table: how a key becomes shown text, how entries are parsed,
 * merged and forgotten, and how choosing a language swaps them. Tests fill the table through
 * appendTexts or chooseLanguage and read it back through get, which falls back to the key itself
 * when there is no entry. The instance is shared by the whole process, so the fixture resets it
 * around each test.
 */
#include "core/text/Texts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/core/text/ScreenKeys.h"

namespace tessaland {
namespace {

class TextsTest : public ::testing::Test {
 protected:
  // Resetting here as well as in TearDown keeps out whatever language another suite in the same
  // process left chosen.
  void SetUp() override { Texts::resetInstanceForTests(); }
  void TearDown() override { Texts::resetInstanceForTests(); }

  // The key goes in without brackets, yet it fills "[num]" in a text.
  static TextUtils::TextMap num(const std::string& value) {
    TextUtils::TextMap map;
    map.put("num", value);
    return map;
  }
};

TEST_F(TextsTest, SecondInstanceIsRefusedWithItsMessage) {
  Texts& texts = Texts::inst();
  EXPECT_EQ(&Texts::inst(), &texts);
  try {
    Texts another;
    FAIL() << "a second Texts was made";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "You Can Only Have One Instance");
  }
  // The refused construction must not have displaced the first instance.
  EXPECT_EQ(&Texts::inst(), &texts);
}

TEST_F(TextsTest, ResetForTestsGivesAFreshInstance) {
  Texts::inst().chooseLanguage("DE");
  Texts::resetInstanceForTests();
  EXPECT_EQ(Texts::inst().lang, "EN");
  EXPECT_EQ(Texts::inst().get("PLAY SOLO"), "PLAY SOLO");
}

TEST_F(TextsTest, BeforeAnyLanguageEveryKeyIsItsOwnText) {
  const Texts& texts = Texts::inst();
  // Replacements apply to entries only, so a key without one comes back with its placeholder
  // intact.
  const auto replacements = num("2");
  for (const auto& key : keys::SCREEN_KEYS) {
    EXPECT_EQ(texts.get(key), key);
    EXPECT_EQ(texts.get(key, &replacements), key);  // "[num]" stays unfilled
  }
}

TEST_F(TextsTest, GetFillsTheEntryOrFallsBackToTheKey) {
  Texts& texts = Texts::inst();
  // "=" parts key from text and "&" ends an entry. The second entry is nothing but a placeholder,
  // so an empty replacement empties it.
  texts.appendTexts("Game is created and will start when [num] players join=Noch [num]!&"
                    "blank=[num]&");
  const auto two = num("2");
  EXPECT_EQ(texts.get(keys::PLACEHOLDER_KEY, &two), "Noch 2!");
  EXPECT_EQ(texts.get(keys::PLACEHOLDER_KEY), "Noch [num]!");
  EXPECT_EQ(texts.get("No entry [num]", &two), "No entry [num]");
  // An entry that fills to nothing would leave an empty label: the key shows instead.
  const auto none = num("");
  EXPECT_EQ(texts.get("blank", &none), "blank");
}

TEST_F(TextsTest, AppendDropsLayoutBeforeParsing) {
  Texts& texts = Texts::inst();
  // Only tabs and line breaks are dropped. The space before "key" stays, so the first key reads
  // "first key".
  texts.appendTexts("\tfirst\n key=\r\n\t\tone&\n"
                    "\tunclosed=two\n"
                    "\tswallowed=three&\n");
  EXPECT_EQ(texts.get("first key"), "one");
  // Without its "&" a line runs into the next one, whose key is lost.
  EXPECT_EQ(texts.get("unclosed"), "twoswallowed=three");
  EXPECT_EQ(texts.get("swallowed"), "swallowed");
}

TEST_F(TextsTest, AppendAddsAndReplacesResetForgets) {
  Texts& texts = Texts::inst();
  texts.appendTexts("Yes=Ja&No=Nein&");
  // A later append merges: "No" is replaced while "Yes" keeps its text.
  texts.appendTexts("No=Non&");
  EXPECT_EQ(texts.get("Yes"), "Ja");
  EXPECT_EQ(texts.get("No"), "Non");
  texts.reset();
  EXPECT_EQ(texts.get("Yes"), "Yes");
}

TEST_F(TextsTest, ChoosingALanguageReplacesEveryEntry) {
  Texts& texts = Texts::inst();
  ASSERT_TRUE(texts.chooseLanguage("DE"));
  EXPECT_EQ(texts.lang, "DE");
  EXPECT_EQ(texts.get("PLAY SOLO"), "SOLO SPIELEN");

  ASSERT_TRUE(texts.chooseLanguage("EN"));
  EXPECT_EQ(texts.lang, "EN");
  // This would still read "SOLO SPIELEN" if the German entries had outlived the switch.
  EXPECT_EQ(texts.get("PLAY SOLO"), "PLAY SOLO");
  EXPECT_EQ(texts.get("entered"), "joined again");

  ASSERT_TRUE(texts.chooseLanguage("BG"));
  EXPECT_EQ(texts.get("PLAY SOLO"), "ИГРАЙ СОЛО");
  EXPECT_EQ(texts.get("OK"), "OK");
}

TEST_F(TextsTest, UnknownLanguageChangesNothing) {
  Texts& texts = Texts::inst();
  ASSERT_TRUE(texts.chooseLanguage("FR"));
  EXPECT_FALSE(texts.chooseLanguage("XX"));
  // Language codes are case-sensitive.
  EXPECT_FALSE(texts.chooseLanguage("fr"));
  EXPECT_FALSE(texts.chooseLanguage(""));
  EXPECT_EQ(texts.lang, "FR");
  EXPECT_EQ(texts.get("PLAY SOLO"), "JOUER EN SOLO");
  EXPECT_EQ(Texts::tableFor("XX"), std::nullopt);
}

}  // namespace
}  // namespace tessaland
