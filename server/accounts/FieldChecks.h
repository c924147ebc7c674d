#pragma once

#include <string_view>

// The app's own checks of the registration fields, which the service
// repeats, and the service's limits on what it stores.
namespace tessaland::server::fields {

constexpr size_t MIN_LENGTH = 4;
constexpr size_t MAX_PASSWORD_BYTES = 256;
constexpr size_t MAX_EMAIL_BYTES = 254;

// The app's name check: 4 to 16 Latin letters, digits or "_".
bool isValidNickname(std::string_view name);

// The app's e-mail check (a match of [a-z0-9._-]+@[a-z0-9.-]+\.[a-z]{2,4}
// anywhere in the text), and, since the address goes into a mail's header,
// valid UTF-8 of at most 254 bytes with no space, control character or
// header punctuation.
bool isValidEmail(std::string_view email);

bool isValidUtf8(std::string_view text);

// A password the service accepts to store: at least 4 characters, at most
// 256 bytes, valid UTF-8 without NUL.
bool isAcceptablePassword(std::string_view password);

// Length in characters (code points) of valid UTF-8.
size_t characterCount(std::string_view text);

} // namespace tessaland::server::fields
