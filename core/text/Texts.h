#pragma once
// The texts of the current language. Every text the app shows is looked up by
// its English wording; the current table maps that wording to the words of
// the chosen language, and a key without an entry shows as itself. Until a
// language is chosen the table is empty, so everything reads in English.

#include <memory>
#include <optional>
#include <string>

#include "core/text/TextUtils.h"

namespace tessaland {

class Texts {
 public:
  static constexpr const char* SECOND_INSTANCE_MESSAGE = "You Can Only Have One Instance";
  static constexpr const char* TABLE_PREFIX = "TEXTS_";

  // The one instance, made on first use.
  static Texts& inst();
  // Drops the instance inst() made, so the next inst() starts afresh. Tests only.
  static void resetInstanceForTests();

  // Throws std::logic_error(SECOND_INSTANCE_MESSAGE) while another instance lives.
  Texts();
  ~Texts();
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;

  // The embedded table of "EN", "DE", "FR" or "BG"; none for any other code.
  static std::optional<std::string> tableFor(const std::string& langCode);

  // Forgets every entry.
  void reset();
  // Adds the items of table, replacing entries with the same key. Tabs and
  // line breaks anywhere in table are layout and are dropped first.
  void appendTexts(const std::string& table);
  // key's text in the current language with its placeholders filled from
  // replacements; key itself, unfilled, when there is no (non-empty) entry.
  std::string get(const std::string& key,
                  const TextUtils::TextMap* replacements = nullptr) const;

  // Replaces all entries by the table of langCode and makes it the current
  // language. False, with nothing changed, for a code without a table.
  bool chooseLanguage(const std::string& langCode);

  std::string lang = "EN";

 private:
  static Texts* current;
  static std::unique_ptr<Texts> owned;

  TextUtils::TextMap entries;
};

}  // namespace tessaland
