/*
 * Checks the language tables themselves: that no item is lost in parsing, that the translations
 * cover the screens' keys, and that placeholders survive translation. Each test reads a table
 * through tableText, which strips its layout, and compares the parsed entries with an independent
 * view of the raw text or with the key lists. Only the placeholder test also goes through the
 * shared Texts instance, so it does its own resetting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/core/text/ScreenKeys.h"
#include "core/text/TextUtils.h"
#include "core/text/Texts.h"

namespace tessaland {
namespace {

const std::vector<std::string> ALL_LANGUAGES{"EN", "DE", "FR", "BG"};
const std::vector<std::string> TRANSLATED_LANGUAGES{"DE", "FR", "BG"};

// A missing table is reported as a failure and then read as empty text, so the caller carries on
// and fails on its own checks too.
std::string tableText(const std::string& lang) {
  const auto table = Texts::tableFor(lang);
  EXPECT_TRUE(table.has_value()) << "no table for " << lang;
  std::string flat = table.value_or("");
  std::erase_if(flat, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
  return flat;
}

// Splits on "&" without decoding, so the count does not depend on the parser under test. Empty
// pieces are skipped and a last item without "&" still counts: "a=1&&b=2" gives two items.
std::vector<std::string> itemsOf(const std::string& flat) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  while (begin <= flat.size()) {
    std::size_t end = flat.find('&', begin);
    if (end == std::string::npos) end = flat.size();
    if (end > begin) items.push_back(flat.substr(begin, end - begin));
    // When no "&" is left, end is the size, so begin moves past it and the loop stops.
    begin = end + 1;
  }
  return items;
}

TEST(TranslationTablesTest, EveryItemParsesDecodesAndIsUnique) {
  for (const auto& lang : ALL_LANGUAGES) {
    SCOPED_TRACE(lang);
    const std::string flat = tableText(lang);
    const auto items = itemsOf(flat);
    // The parsed map holds one entry per distinct key, so a skipped item or a repeated key makes
    // it smaller than the raw list.
    EXPECT_EQ(TextUtils::splitEncodedText(flat).size(), items.size())
        << "an item was skipped or a key appears twice";
    // A stray "%" would silently leave the whole text undecoded.
    for (const auto& item : items) {
      const std::size_t at = item.find('=');
      // Must stop here: npos + 1 wraps to 0, and the value check below would decode the whole item
      // instead.
      ASSERT_NE(at, std::string::npos) << item;
      EXPECT_TRUE(TextUtils::decodeComponent(item.substr(0, at))) << item;
      EXPECT_TRUE(TextUtils::decodeComponent(item.substr(at + 1))) << item;
    }
  }
}

TEST(TranslationTablesTest, TranslatedTablesCoverExactlyTheTranslatedKeys) {
  for (const auto& lang : TRANSLATED_LANGUAGES) {
    SCOPED_TRACE(lang);
    const auto entries = TextUtils::splitEncodedText(tableText(lang));
    for (const auto& key : keys::SCREEN_KEYS) {
      const auto value = entries.get(key);
      // A key meant to stay English must have no entry, since the lookup then shows the key
      // itself.
      if (keys::UNTRANSLATED_KEYS.count(key) != 0) {
        EXPECT_FALSE(value.has_value()) << "\"" << key << "\" stays English";
      } else {
        EXPECT_TRUE(value && !value->empty()) << "no entry for \"" << key << "\"";
      }
    }
  }
}

TEST(TranslationTablesTest, EnglishHoldsOnlyWhatDiffersOrHasPlaceholders) {
  const auto entries = TextUtils::splitEncodedText(tableText("EN"));
  // The exact count makes any added English entry fail here until it is listed below.
  EXPECT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries.get("entered"), "joined again");
  // No new password is mailed: a link to set one is.
  EXPECT_EQ(entries.get("New password was sent"), "A link to set a new password was sent to your email");
  EXPECT_EQ(entries.get(keys::PLACEHOLDER_KEY), keys::PLACEHOLDER_KEY);
  EXPECT_EQ(entries.get(keys::TURN_KEY), keys::TURN_KEY);
}

TEST(TranslationTablesTest, PlaceholderIsFilledInEveryLanguage) {
  Texts::resetInstanceForTests();
  Texts& texts = Texts::inst();
  TextUtils::TextMap replacements;
  replacements.put("num", "3");
  replacements.put("name", "Ben");
  struct Case {
    const std::string& key;
    const char* placeholder;
    const char* value;
  };
  for (const Case& c : {Case{keys::PLACEHOLDER_KEY, "[num]", "3"}, Case{keys::TURN_KEY, "[name]", "Ben"}}) {
    for (const auto& lang : ALL_LANGUAGES) {
      SCOPED_TRACE(lang + " " + c.key);
      const auto value = TextUtils::splitEncodedText(tableText(lang)).get(c.key);
      ASSERT_TRUE(value.has_value());
      // Checked on the raw entry first, because a translation that lost its placeholder would pass
      // the "nothing left unfilled" check below.
      EXPECT_NE(value->find(c.placeholder), std::string::npos);

      ASSERT_TRUE(texts.chooseLanguage(lang));
      const std::string filled = texts.get(c.key, &replacements);
      EXPECT_EQ(filled.find(c.placeholder), std::string::npos) << filled;
      EXPECT_NE(filled.find(c.value), std::string::npos) << filled;
    }
  }
  // These tests have no fixture, so the chosen language is dropped by hand.
  Texts::resetInstanceForTests();
}

}  // namespace
}  // namespace tessaland
