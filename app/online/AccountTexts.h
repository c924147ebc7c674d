/*
 * Supplies the account screens with the keys they pass to the text table, as compile-time C
 * strings grouped by screen. The login screen hands each one it needs to Texts::inst().get() and
 * shows the result as a label or an alert. Because the English wording is itself the key, editing
 * a string here also changes what is looked up.
 */
#pragma once
// The keys of the texts the account screens look up (their English wording).

namespace tessaland::AccountTexts {

// Login screen.
inline constexpr const char* LOGGING_IN = "LOGGING YOU IN...";
inline constexpr const char* PLAY_ONLINE = "PLAY ONLINE";
inline constexpr const char* LOST_PASSWORD = "Lost password";
inline constexpr const char* LOGIN = "Login";
inline constexpr const char* REGISTER = "Register";
inline constexpr const char* GOOGLE_LOGIN = "Google login";
inline constexpr const char* USERNAME = "Username";
inline constexpr const char* PASSWORD = "Password";
inline constexpr const char* ERROR = "Error";
inline constexpr const char* WARNING = "Warning";
// The number in the wording is AccountChecks::MIN_SYMBOLS written out, so the two must change
// together.
inline constexpr const char* AT_LEAST_4 = "Enter at least 4 symbols";
inline constexpr const char* WRONG_PASSWORD = "Wrong username or password";
inline constexpr const char* LOGIN_FAILED = "Login failed. Please ensure you have internet connection and try again";
// Shown when the accounts service refuses a Google or Apple sign-in; ACCOUNT_PROBLEM is for the
// reply that reports a fault in the account itself.
inline constexpr const char* CONTACT_US = "Login failed. Please contact us";
inline constexpr const char* ACCOUNT_PROBLEM = "Login failed. There is a problem with your account. Please contact us";
inline constexpr const char* SELECT_USERNAME = "Select username";
inline constexpr const char* NICKNAME_TAKEN = "Nickname is taken";
// The login screen appends the error's code and message, so code 7 with the message "x" reads
// "Google login fail [7]: x".
inline constexpr const char* GOOGLE_FAIL = "Google login fail";
inline constexpr const char* SIGN_IN_FAIL = "Google/Apple login fail";
inline constexpr const char* APPLE_ERROR = "Error Logging In";
// Shown when the switch to the lobby screen reports that it did not happen.
inline constexpr const char* LOBBY_MISSING = "The online lobby is not in this build yet.";

// Registration.
inline constexpr const char* REGISTRATION = "REGISTRATION";
inline constexpr const char* EMAIL = "Email";
inline constexpr const char* REPEAT_PASSWORD = "Repeat password";
inline constexpr const char* I_ACCEPT = "I accept";
inline constexpr const char* TERMS_LOWER = "terms of use";
inline constexpr const char* TERMS = "Terms of use";
inline constexpr const char* INVALID_EMAIL = "Invalid email";
inline constexpr const char* PASSWORD_MISMATCH = "Password does not match";
inline constexpr const char* INVALID_NICKNAME = "Invalid nickname";
inline constexpr const char* ACCEPT_TERMS = "Please accept terms of use";
inline constexpr const char* EMAIL_TAKEN = "Email is taken";
inline constexpr const char* USERNAME_TAKEN = "Username is taken";
inline constexpr const char* REGISTER_FAILED = "Register failed. Please ensure you have internet and try again";

// Lost password.
inline constexpr const char* SEND = "SEND";
inline constexpr const char* NO_SUCH_EMAIL = "The email does not exist";
inline constexpr const char* LINK_SENT = "New password was sent";
inline constexpr const char* SENDING_FAILED = "Sending failed. Please try again";

}  // namespace tessaland::AccountTexts
