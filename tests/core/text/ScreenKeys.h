#pragma once
// Every text the screens look up, and those that stay English in every
// language. Kept here as data, apart from the tables, so a table that loses or
// misspells a key is caught.

#include <set>
#include <string>
#include <vector>

namespace tessaland::keys {

inline const std::string PLACEHOLDER_KEY = "Game is created and will start when [num] players join";
inline const std::string TURN_KEY = "[name]'s turn";

inline const std::vector<std::string> SCREEN_KEYS{
    // alerts
    "OK", "Yes", "No",
    // intro, set-up, rules
    "PLAY ONLINE", "PLAY SOLO", "PASS TO PLAYER", "RULES",
    "It seems you are new. Do you want to see the rules ?", "START", "RESUME", "Player", "Robot",
    "EASY", "MEDIUM", "HARD",
    // login
    "LOGGING YOU IN...", "Login", "Register", "Lost password", "Google login",
    "Sign in with Apple", "Error", "Warning", "Enter at least 4 symbols",
    "Wrong username or password",
    "Login failed. Please ensure you have internet connection and try again", "Select username",
    "Nickname is taken", "Login failed. Please contact us",
    "Login failed. There is a problem with your account. Please contact us", "Google login fail",
    "Google/Apple login fail", "Error Logging In",
    // registration, lost password
    "REGISTRATION", "I accept", "terms of use", "Terms of use", "Invalid email",
    "Password does not match", "Invalid nickname", "Please accept terms of use", "Email is taken",
    "Username is taken", "Register failed. Please ensure you have internet and try again", "SEND",
    "The email does not exist", "New password was sent", "Sending failed. Please try again",
    // the account forms' field hints, and the login while the lobby is not built
    "Username", "Email", "Repeat password", "The online lobby is not in this build yet.",
    // table events and leaving
    "entered", "was disconnected", "left", "Are you sure you want to leave the table ?",
    "You will lose the game!",
    // lobby
    "SHOW ROOMS", "CREATE ROOM", "LOGOUT", "Connecting..", "LOBBY",
    "You were logged in from another computer. Disconnecting",
    // tables, new table, waiting
    "TABLES", "JOIN", "REJOIN", "WAITING", "game", "Password", "Enter room password",
    "Wrong password", "Room does not exist. Cant join",
    "Room is full. Probably somebody joined just before you",
    "Room is now playing. Please pick another one", "You are already joined here",
    "Cant join this room because the room creator has blocked you",
    "Cant join this room because it has bet and you do not have credits",
    "There are no free tables at the moment. Please wait..", "New table", "CREATE", "Players",
    "Num Tiles", "Num Farmers", "Num Tractors", "Set pass", "Settings",
    "Error creating the table. Please try again", "WAITING OTHERS", "Add Robot", PLACEHOLDER_KEY,
    // table dialogs
    "Remaining tiles", "GAME OVER", "Music enabled", "Sound effects enabled", "Report a bug",
    // the table's comforts
    TURN_KEY, "Board", "Play again", "Ranking", "Roads", "Fields", "Cloisters and windmills", "Farms",
    "Show what a move scores",
    // the intro while online play is not built
    "Online play is not in this build yet.",
};

inline const std::set<std::string> UNTRANSLATED_KEYS{
    "OK",
    "RESUME",
    "REGISTRATION",
    "TABLES",
    "Add Robot",
    "Google login",
    "Sign in with Apple",
    "Google login fail",
    "Google/Apple login fail",
    "Error Logging In",
    "Login failed. Please contact us",
    "Login failed. There is a problem with your account. Please contact us",
};

}  // namespace tessaland::keys
