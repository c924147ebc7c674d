#pragma once
// Field readers shared by the driver's line handlers.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessaland::headless {

// The line's "seed" (0 when absent); RecordError when it is not a whole number.
std::uint64_t readSeed(const nlohmann::json& line);
// An optional list of texts.
std::vector<std::string> readTexts(const nlohmann::json& line, const char* name);
// The line's optional "names", each no longer than the set-up's name fields
// allow, so that every game the driver starts saves as a record that resumes.
std::vector<std::string> readNames(const nlohmann::json& line);
// `count` robot levels from the line's "levels" ("easy", "medium" or "hard"),
// "medium" for those it does not name, as the set-up screen starts.
std::vector<std::string> readLevels(const nlohmann::json& line, std::size_t count);
// The seat colours in screen order, for the first `players` seats.
std::vector<std::string> seatColors(int players);
// Seat names as the set-up screen gives them, unless `names` gives them:
// "Player 1".."Player 5" in pass-to-player games, "Player", "Robot 1".. solo.
std::vector<std::string> seatNames(bool pass, int players, const std::vector<std::string>& names);

}  // namespace tessaland::headless
