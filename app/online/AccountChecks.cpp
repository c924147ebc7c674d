/*
 * Checks what a registration form holds and converts account text, without state or side effects.
 * The form check runs the single checks and boils their results down to one message, or none when
 * the form can be sent on.
 */
#include "app/online/AccountChecks.h"

#include "app/display/Utf8.h"
#include "app/online/AccountTexts.h"
#include "core/util/CUtils.h"

namespace tessaland {

namespace {

bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char32_t upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // Latin-1 letters, but not the division sign; ß and ÿ have no single capital here.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // Cyrillic capitals lie at two distances: U+0430 to U+044F are 0x20 above theirs, U+0450 to
  // U+045F are 0x50 above, so U+0451 becomes U+0401.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

bool AccountChecks::hasMinSymbols(std::string_view text) { return utf8Length(text) >= MIN_SYMBOLS; }

bool AccountChecks::isValidNickname(std::string_view name) {
  // The size is in bytes, which equals characters here because the loop accepts ASCII only.
  if (name.size() < MIN_SYMBOLS || name.size() > MAX_NICKNAME) return false;
  for (const char c : name) {
    if (!nameChar(c)) return false;
  }
  return true;
}

std::optional<std::string> AccountChecks::registrationProblem(const Registration& form) {
  std::optional<std::string> shown;
  // Each failed check overwrites the one before, so the order is the priority, lowest first. A bad
  // email with unaccepted terms shows ACCEPT_TERMS, and a too short username shows
  // INVALID_NICKNAME.
  if (!CUtils::isValidEmail(form.email)) shown = AccountTexts::INVALID_EMAIL;
  if (form.password != form.password2) shown = AccountTexts::PASSWORD_MISMATCH;
  if (!hasMinSymbols(form.password) || !hasMinSymbols(form.username)) shown = AccountTexts::AT_LEAST_4;
  if (!isValidNickname(form.username)) shown = AccountTexts::INVALID_NICKNAME;
  if (!form.termsAccepted) shown = AccountTexts::ACCEPT_TERMS;
  return shown;
}

std::string AccountChecks::upperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : utf8Decode(text)) out += utf8Encode(upper(c));
  return out;
}

std::string AccountChecks::escapeAppleEmail(std::string_view email) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : email) {
    // Where char is signed, a byte above 0x7F would be negative and c >> 4 would index outside
    // HEX.
    const auto c = static_cast<unsigned char>(ch);
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("@*_+-./").find(ch) != std::string_view::npos;
    if (kept) {
      out += ch;
    } else {
      // Escaping goes byte by byte: a space becomes %20, and the two bytes of a UTF-8 é become
      // %C3%A9.
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0x0F];
    }
  }
  return out;
}

}  // namespace tessaland
