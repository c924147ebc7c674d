#pragma once

#include <string>
#include <string_view>

// The service's few HTML pages: small, valid, readable on a phone. Every
// text that came from outside is escaped before it is written into a page.
namespace tessaland::server::pages {

// Where the pages live; the reset link in mail points at RESET_PATH.
inline constexpr const char *HOME_PATH = "/";
inline constexpr const char *TERMS_PATH = "/Help/terms";
inline constexpr const char *RESET_PATH = "/Auth/reset";
inline constexpr const char *RESET_TOKEN_FIELD = "token";

std::string escape(std::string_view text);

std::string home();
std::string terms();
// The form that sets a new password; message (may be empty) says what was
// wrong with the last try.
std::string resetForm(std::string_view token, std::string_view message);
// A page with a heading and one paragraph.
std::string notice(std::string_view title, std::string_view text);

} // namespace tessaland::server::pages
