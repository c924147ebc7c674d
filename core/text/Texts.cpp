/*
 * Holds the entries of one language and looks texts up in them. chooseLanguage fetches an embedded
 * table through tableFor, empties the entries and passes the table to appendTexts, which parses it
 * with TextUtils; get then reads the result. The constructor registers the object in current and
 * the destructor clears it, which is how a second instance is detected.
 */
#include "core/text/Texts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/text/EmbeddedTables.h"

namespace tessaland {

namespace {

struct EmbeddedTable {
  std::string_view name;
  const unsigned char* bytes;
  const std::size_t* size;
};

// The size is read through a pointer: the arrays live in other translation
// units, so their sizes are not constants here.
const std::array<EmbeddedTable, 4> TABLES{{
    {"TEXTS_EN", embedded::TEXTS_EN, &embedded::TEXTS_EN_SIZE},
    {"TEXTS_DE", embedded::TEXTS_DE, &embedded::TEXTS_DE_SIZE},
    {"TEXTS_FR", embedded::TEXTS_FR, &embedded::TEXTS_FR_SIZE},
    {"TEXTS_BG", embedded::TEXTS_BG, &embedded::TEXTS_BG_SIZE},
}};

}  // namespace

Texts* Texts::current = nullptr;
std::unique_ptr<Texts> Texts::owned;

Texts& Texts::inst() {
  // The constructor sets current itself, so the dereference below is valid after this line.
  if (current == nullptr) owned = std::make_unique<Texts>();
  return *current;
}

void Texts::resetInstanceForTests() {
  owned.reset();
  current = nullptr;
}

Texts::Texts() {
  if (current != nullptr) throw std::logic_error(SECOND_INSTANCE_MESSAGE);
  current = this;
}

Texts::~Texts() {
  if (current == this) current = nullptr;
}

std::optional<std::string> Texts::tableFor(const std::string& langCode) {
  const std::string name = TABLE_PREFIX + langCode;
  for (const auto& table : TABLES) {
    // Case-sensitive: "DE" finds TEXTS_DE, "de" finds nothing.
    if (table.name == name) {
      return std::string(reinterpret_cast<const char*>(table.bytes), *table.size);
    }
  }
  return std::nullopt;
}

void Texts::reset() { entries.clear(); }

void Texts::appendTexts(const std::string& table) {
  std::string flat = table;
  // Runs before any decoding, so a line break escaped as %0A inside a value survives.
  flat.erase(std::remove_if(flat.begin(), flat.end(),
                            [](char c) { return c == '\t' || c == '\r' || c == '\n'; }),
             flat.end());
  TextUtils::splitEncodedText(flat, entries);
}

std::string Texts::get(const std::string& key, const TextUtils::TextMap* replacements) const {
  const auto text = TextUtils::replaceMap(entries.get(key), replacements);
  if (!text || text->empty()) return key;
  return *text;
}

bool Texts::chooseLanguage(const std::string& langCode) {
  // Looked up before reset, so an unknown code leaves entries and lang alone.
  const auto table = tableFor(langCode);
  if (!table) return false;
  reset();
  appendTexts(*table);
  lang = langCode;
  return true;
}

}  // namespace tessaland
