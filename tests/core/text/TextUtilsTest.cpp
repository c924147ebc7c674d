/*
 * Checks the text helpers that read "key=value&key=value" text into an ordered map, decode percent
 * escapes and fill named placeholders. Splitting and filling run from tables of named cases, where
 * one row is one test. Maps are turned into lists of pairs for comparison, so the order of the
 * entries is tested along with their values. Bad input is expected to be skipped, kept raw or
 * reported as no value, depending on the helper.
 */
#include "core/text/TextUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaland {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The dereference is sound because each key comes from the map itself.
Entries entriesOf(const TextUtils::TextMap& map) {
  Entries out;
  for (const auto& key : map.keys()) out.emplace_back(key, *map.get(key));
  return out;
}

TextUtils::TextMap mapOf(const Entries& entries) {
  TextUtils::TextMap map;
  for (const auto& [key, value] : entries) map.put(key, value);
  return map;
}

struct SplitCase {
  const char* name;
  std::string text;
  Entries expected;
};

class SplitEncodedTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitEncodedTextTest, Parses) {
  EXPECT_EQ(entriesOf(TextUtils::splitEncodedText(GetParam().text)), GetParam().expected);
}

// Items are cut at & and at the first = before escapes are decoded, so "a%26b=c%3Dd%26e" is one
// entry, "a&b" with "c=d&e". Key length counts letters, not bytes: "Д" takes two bytes in UTF-8
// and is still skipped as a single character. Decoding is all or nothing for a value: in "%26 and
// 50%" the last percent sign is no escape, so %26 stays as written too.
INSTANTIATE_TEST_SUITE_P(
    Items, SplitEncodedTextTest,
    ::testing::Values(
        SplitCase{"SingleCharacterKeySkipped", "a=value&ok=yes", {{"ok", "yes"}}},
        SplitCase{"SingleCyrillicLetterKeySkipped", "Д=value&ok=yes", {{"ok", "yes"}}},
        SplitCase{"NothingAfterEqualsSkipped", "empty=&ok=yes", {{"ok", "yes"}}},
        SplitCase{"NoEqualsOrNoKeySkipped", "loose words&=x&ok=yes", {{"ok", "yes"}}},
        SplitCase{"EmptyItemsSkipped", "&&k1=v1&&k2=v2&", {{"k1", "v1"}, {"k2", "v2"}}},
        SplitCase{"ValueKeepsLaterEquals", "two=a=b=&", {{"two", "a=b="}}},
        SplitCase{"KeyTrimmed", "  padded key \t=v", {{"padded key", "v"}}},
        SplitCase{"LeadingSpaceOfValueKept", "key= spaced ", {{"key", " spaced "}}},
        SplitCase{"LineBreaksLeaveKeyAfterTrim", "\nke\r\ny\n=v", {{"key", "v"}}},
        SplitCase{"CarriageReturnLeavesValue", "key=a\rb\n", {{"key", "ab\n"}}},
        SplitCase{"EscapedPercent", "pct=100%25", {{"pct", "100%"}}},
        SplitCase{"LonePercentKeptRaw", "pct=100%", {{"pct", "100%"}}},
        SplitCase{"OneBadEscapeKeepsWholeValueRaw", "mix=%26 and 50%", {{"mix", "%26 and 50%"}}},
        SplitCase{"EscapedSeparators", "a%26b=c%3Dd%26e", {{"a&b", "c=d&e"}}},
        SplitCase{"EscapedSpaceInKeyIsTrimmed", "%20key%20=v", {{"key", "v"}}},
        SplitCase{"EscapedUtf8", "%D0%94a=%E2%82%AC", {{"Дa", "€"}}},
        SplitCase{"EscapeOfBrokenUtf8KeptRaw", "bad=%C3", {{"bad", "%C3"}}},
        SplitCase{"CyrillicAsWritten", "ключ=стойност", {{"ключ", "стойност"}}},
        SplitCase{"LaterDuplicateWinsAndKeepsPlace", "dup=first&other=x&dup=second",
                  {{"dup", "second"}, {"other", "x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a map passed in, entries are added to it and the same map is returned. "swap" gets its new
// value but stays second, "add" goes to the end, and "keep" is untouched.
TEST(SplitEncodedTextTest, FillsAGivenMapReplacingEntries) {
  TextUtils::TextMap map = mapOf({{"keep", "old"}, {"swap", "old"}});
  TextUtils::TextMap& result = TextUtils::splitEncodedText("swap=new&add=new", map);
  EXPECT_EQ(&result, &map);
  EXPECT_EQ(entriesOf(map), (Entries{{"keep", "old"}, {"swap", "new"}, {"add", "new"}}));
}

// One bad escape makes the whole result nullopt, with no partial text. Empty text is valid and
// decodes to an empty string, and a plus sign stays a plus sign. Hex digits may be in either case.
TEST(DecodeComponentTest, AcceptsOnlyWellFormedEscapesOfValidUtf8) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"", ""},
      {"a+b c", "a+b c"},
      {"%41%62", "Ab"},
      {"%e2%82%ac", "€"},
      {"%", std::nullopt},
      {"a%4", std::nullopt},
      {"%zz", std::nullopt},
      {"%C3", std::nullopt},         // cut-off sequence
      {"%C0%AF", std::nullopt},      // overlong "/"
      {"%ED%A0%80", std::nullopt},   // surrogate half
      {"%F4%90%80%80", std::nullopt},  // past U+10FFFF
      {"%F0%9F%8C%BE", "🌾"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TextUtils::decodeComponent(text), expected) << "decoding \"" << text << "\"";
  }
}

// Marks left as nullopt mean the default square brackets. A missing text is expected to come back
// as nullopt, not as an empty string.
struct ReplaceCase {
  const char* name;
  std::optional<std::string> text;
  Entries replacements;
  std::optional<std::string> open;
  std::optional<std::string> close;
  std::optional<std::string> expected;
};

class ReplaceMapTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceMapTest, Fills) {
  const ReplaceCase& c = GetParam();
  const TextUtils::TextMap map = mapOf(c.replacements);
  EXPECT_EQ(TextUtils::replaceMap(c.text, &map, c.open, c.close), c.expected);
}

// Text is scanned once from left to right and inserted values are not scanned again: "[a][b]" with
// a = "[b]" gives "[b]B". In "[[num]]" the outer bracket stays as text and the inner one opens the
// name, giving "[3]". Custom marks count only as a pair: with just "{" given, the square brackets
// apply. Empty marks leave the text unchanged, even if the map has an entry with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, ReplaceMapTest,
    ::testing::Values(
        ReplaceCase{"NoText", std::nullopt, {{"num", "2"}}, {}, {}, std::nullopt},
        ReplaceCase{"EmptyMap", "[num] left", {}, {}, {}, "[num] left"},
        ReplaceCase{"Fills", "wait for [num] players", {{"num", "2"}}, {}, {}, "wait for 2 players"},
        ReplaceCase{"EveryOccurrence", "[a]+[a]=[b]", {{"a", "1"}, {"b", "2"}}, {}, {}, "1+1=2"},
        ReplaceCase{"UnknownNameStays", "[x] and [num]", {{"num", "3"}}, {}, {}, "[x] and 3"},
        ReplaceCase{"OpenWithoutCloseEnds", "[num] then [num", {{"num", "3"}}, {}, {}, "3 then [num"},
        ReplaceCase{"InnerOpeningMarkFound", "[[num]]", {{"num", "3"}}, {}, {}, "[3]"},
        ReplaceCase{"InsertedValueNotRefilled", "[a][b]", {{"a", "[b]"}, {"b", "B"}}, {}, {}, "[b]B"},
        ReplaceCase{"EmptyValue", "x[num]y", {{"num", ""}}, {}, {}, "xy"},
        ReplaceCase{"CustomMarks", "{{num}} of [num]", {{"num", "4"}}, "{{", "}}", "4 of [num]"},
        ReplaceCase{"OneMarkMissingUsesDefaults", "{num} [num]", {{"num", "5"}}, "{", std::nullopt,
                    "{num} 5"},
        ReplaceCase{"EmptyMarkChangesNothing", "[num]", {{"", "x"}, {"num", "1"}}, "", "", "[num]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A null map is allowed and differs from the empty map in the table above only in how it is
// passed: nothing is filled in either case.
TEST(ReplaceMapTest, NoMapLeavesTextAlone) {
  EXPECT_EQ(TextUtils::replaceMap(std::string("[num]"), nullptr), "[num]");
}

}  // namespace
}  // namespace tessaland
