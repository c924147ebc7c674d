#pragma once
// The keys of the texts the menu screens look up (their English wording).

namespace tessaland::MenuTexts {

inline constexpr const char* PLAY_ONLINE = "PLAY ONLINE";
inline constexpr const char* PLAY_SOLO = "PLAY SOLO";
inline constexpr const char* PASS_TO_PLAYER = "PASS TO PLAYER";
inline constexpr const char* RULES = "RULES";
inline constexpr const char* RULES_OFFER = "It seems you are new. Do you want to see the rules ?";
inline constexpr const char* START = "START";
inline constexpr const char* RESUME = "RESUME";
inline constexpr const char* PLAYER = "Player";
inline constexpr const char* ROBOT = "Robot";
inline constexpr const char* EASY = "EASY";
inline constexpr const char* MEDIUM = "MEDIUM";
inline constexpr const char* HARD = "HARD";

}  // namespace tessaland::MenuTexts
