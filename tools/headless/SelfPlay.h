#pragma once
// The driver's "selfplay" line: whole solo games with no person, the first
// seat (id 9) played by the robot player too, for tournaments and
// measurements. Prints one line per game and a summary.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace tessaland {

// Throws RecordError for a line that cannot be read.
void runSelfPlay(const nlohmann::json& line, const std::function<void(const std::string&)>& out);

}  // namespace tessaland
