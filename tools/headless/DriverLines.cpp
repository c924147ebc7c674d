/*
 * Turns the optional fields of a driver line into the seed, names, levels and colours that a game
 * set-up takes. The list readers share one base, so an absent or null list reads as empty, and a
 * malformed field throws RecordError, which the driver prints as an error line. Seat names are
 * then filled up from the given names and the default texts.
 */
#include "tools/headless/DriverLines.h"

#include "core/model/serialization/RecordError.h"
#include "core/session/SinglePlayerServer.h"
#include "core/session/commands/PlayerRecord.h"
#include "core/text/Texts.h"

namespace tessaland::headless {

using nlohmann::json;

std::uint64_t readSeed(const json& line) {
  auto it = line.find("seed");
  if (it == line.end()) return 0;
  // Tested first, because the library also counts unsigned values as integers, and seeds above the
  // signed 64-bit range would be mangled below.
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  // A negative seed wraps around: -1 becomes 18446744073709551615.
  if (it->is_number_integer()) return static_cast<std::uint64_t>(it->get<std::int64_t>());
  throw RecordError("seed is not a whole number");
}

std::vector<std::string> readTexts(const json& line, const char* name) {
  std::vector<std::string> out;
  auto it = line.find(name);
  if (it == line.end() || it->is_null()) return out;
  if (!it->is_array()) throw RecordError(std::string(name) + " is not a list");
  for (const auto& v : *it) {
    if (!v.is_string()) throw RecordError(std::string(name) + " holds an entry that is not a text");
    out.push_back(v.get<std::string>());
  }
  return out;
}

std::vector<std::string> readNames(const json& line) {
  std::vector<std::string> names = readTexts(line, "names");
  for (const auto& n : names) {
    const auto chars = utf8Chars(n);
    if (!chars || *chars > MAX_NICKNAME_CHARS) {
      throw RecordError("a name has more than " + std::to_string(MAX_NICKNAME_CHARS) + " characters");
    }
  }
  return names;
}

std::vector<std::string> readLevels(const json& line, std::size_t count) {
  std::vector<std::string> levels = readTexts(line, "levels");
  for (const auto& l : levels) {
    if (l != "easy" && l != "medium" && l != "hard") {
      throw RecordError("unknown robot level \"" + l + "\" (easy, medium or hard)");
    }
  }
  // Checked before the resize, which would silently cut the surplus. With a count of 3, one "hard"
  // becomes hard, medium, medium.
  if (levels.size() > count) throw RecordError("more levels than robot seats");
  levels.resize(count, "medium");
  return levels;
}

std::vector<std::string> seatColors(int players) {
  // The caller keeps players within the number of colours; nothing is checked here.
  return std::vector<std::string>(SEAT_COLORS.begin(), SEAT_COLORS.begin() + players);
}

// Given names fill the first seats. With "Ann" and three seats, a solo game gets Ann, Robot 1,
// Robot 2 and a pass game Ann, Player 2, Player 3.
std::vector<std::string> seatNames(bool pass, int players, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (int seat = 0; seat < players; ++seat) {
    const auto s = static_cast<std::size_t>(seat);
    if (s < names.size()) {
      out.push_back(names[s]);
    } else if (pass) {
      out.push_back(Texts::inst().get("Player") + " " + std::to_string(seat + 1));
    } else {
      out.push_back(seat == 0 ? Texts::inst().get("Player")
                              : Texts::inst().get("Robot") + " " + std::to_string(seat));
    }
  }
  return out;
}

}  // namespace tessaland::headless
