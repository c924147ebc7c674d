// Writes the seed corpora of the fuzz targets:
//   OUT/restore/  saved games of pass-to-player games at several moments,
//                 pieces on the board, and games a few tiles from their end;
//   OUT/lines/    driver scripts of legal moves in the line fuzzer's game,
//                 with saving, resuming, the clock and the bag view.
// Usage: tessaland-fuzz-corpus OUT

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/FuzzPlay.h"
#include "tools/headless/HeadlessDriver.h"

namespace {

using nlohmann::json;
using namespace tessaland;
namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

class NoClient final : public CommandReceiver {
 public:
  void handleCommand(const std::string&, const json&) override {}
};

// Saved games of one pass-to-player game at the given turns, and the last
// of them again with all but `shortBag` tiles taken out of the bag.
void savedGames(const fs::path& dir, int players, std::uint64_t seed, const std::vector<int>& at, std::size_t shortBag) {
  VirtualScheduler clock;
  SeededRandom random(seed);
  NoClient client;
  const std::vector<std::string> colors = {"blue", "red", "green", "purple", "yellow"};
  SinglePlayerController g(clock, random, true, &client, players, 4, 3, SinglePlayerServer::GAME_TYPE_STANDARD,
                           std::vector<std::string>(colors.begin(), colors.begin() + players));
  g.passClientHandler = [](int) {};
  g.startGame();
  std::uint32_t choice = static_cast<std::uint32_t>(seed) * 2654435761u;
  std::string last;
  int turn = 0;
  for (int stop : at) {
    while (turn < stop && !g.gameOver()) {
      choice = choice * 1664525u + 1013904223u;
      const json request = fuzz::legalRequest(g, choice >> 8);
      if (request.is_null()) break;
      g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST, request);
      ++turn;
    }
    if (g.gameOver()) break;
    last = g.save();
    write(dir / ("pass" + std::to_string(players) + "-seed" + std::to_string(seed) + "-turn" + std::to_string(turn) +
                 ".json"),
          last);
  }
  if (last.empty()) return;
  json record = json::parse(last);
  auto& bag = record[fld::TILES_BAG];
  if (bag.size() > shortBag) bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(shortBag), bag.end());
  write(dir / ("pass" + std::to_string(players) + "-seed" + std::to_string(seed) + "-shortbag.json"), record.dump());
}

// A driver script: legal moves in the line fuzzer's game, mixed with the
// other kinds of line. The opening line itself is not part of the script.
std::string script(int moves, bool withRestore, std::uint32_t choice) {
  std::vector<std::string> lines;
  std::vector<std::string> out;
  HeadlessDriver d([&out](const std::string& line) { out.push_back(line); });
  d.handleLine(fuzz::NEW_GAME_LINE);
  auto feed = [&](const std::string& line) {
    lines.push_back(line);
    d.handleLine(line);
  };
  for (int i = 0; i < moves && !d.game()->gameOver(); ++i) {
    choice = choice * 1664525u + 1013904223u;
    const json request = fuzz::legalRequest(*d.game(), choice >> 8);
    if (request.is_null()) break;
    const int from = d.game()->currentPlayerID;
    if (i % 5 == 1) feed(json{{"cmd", "send"}, {"from", from}, {"name", cmd::GET_BAG_TILES}, {"data", json::object()}}.dump());
    if (i % 7 == 2) feed(R"({"cmd":"advance","ms":4200})");
    feed(json{{"cmd", "send"}, {"from", from}, {"name", cmd::PLACE_TILE_REQUEST}, {"data", request}}.dump());
    if (withRestore && i == moves / 2) {
      feed(R"({"cmd":"save"})");
      const std::string saved = json::parse(out.back())["save"].get<std::string>();
      feed(json{{"cmd", "restore"}, {"save", json::parse(saved)}, {"seed", 4}}.dump());
    }
  }
  feed(R"({"cmd":"run"})");
  feed(R"({"cmd":"save"})");
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tessaland-fuzz-corpus OUT\n";
    return 2;
  }
  const fs::path out(argv[1]);
  const fs::path restore = out / "restore";
  const fs::path lines = out / "lines";
  fs::create_directories(restore);
  fs::create_directories(lines);

  savedGames(restore, 2, 11, {0, 20, 60}, 3);
  savedGames(restore, 3, 12, {8, 40}, 2);
  savedGames(restore, 4, 13, {30, 75}, 4);
  savedGames(restore, 5, 14, {50}, 1);

  write(lines / "moves-short.txt", script(6, false, 1));
  write(lines / "moves-long.txt", script(40, false, 2));
  write(lines / "moves-restore.txt", script(16, true, 3));
  write(lines / "other-lines.txt",
        std::string(R"({"cmd":"new","mode":"pass","players":2,"seed":9,"names":["Ann","Bo"]})") + "\n" +
            R"({"cmd":"new","mode":"solo","players":3,"levels":["easy","hard"],"seed":7})" + "\n" +
            R"({"cmd":"send","from":9,"name":"place_tile_request","data":{"xPos":0,"yPos":-1,"rotation":3,"regionOnTile":4,"quadrantOnTile":-1}})" +
            "\n" + R"({"cmd":"advance","ms":1e308})" + "\n" + R"({"cmd":"restore","save":"{}","seed":1})" + "\n");
  std::cout << "corpus written to " << out << "\n";
  return 0;
}
