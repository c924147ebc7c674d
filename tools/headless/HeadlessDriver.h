#pragma once
// The headless game driver: reads one JSON object per line and runs local
// games (solo and pass-to-player) on a virtual clock. It writes one JSON
// object per line: every command the local game server sends to the person's
// client as {"t":ms,"name":…,"data":…}, every hand-over as {"t":ms,"passTo":id},
// and {"error":…} for a line it cannot read or act on, after which the game
// is unchanged. Same seed and same input give the same output, byte for byte.
//
// Lines: "new" (mode "solo" or "pass", players, levels, names, seed),
// "restore" (save, seed), "send" (from, name, data), "advance" (ms), "run",
// "save", "robot" and "selfplay".

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/session/SinglePlayerController.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class HeadlessDriver {
 public:
  using Output = std::function<void(const std::string&)>;
  // Lines longer than this are refused unread.
  static constexpr std::size_t MAX_LINE_BYTES = 16 * 1024 * 1024;
  // `run` gives up after this many timer firings (a game needs a few hundred).
  static constexpr std::size_t RUN_FIRING_LIMIT = 1'000'000;

  explicit HeadlessDriver(Output out);
  ~HeadlessDriver();

  void handleLine(const std::string& line);

  // The running game, if any (tests look inside).
  SinglePlayerController* game();

 private:
  struct Game;
  class Client;

  void cmdNew(const nlohmann::json& line);
  void cmdRestore(const nlohmann::json& line);
  void cmdSend(const nlohmann::json& line);
  void cmdAdvance(const nlohmann::json& line);
  void cmdRun();
  void cmdSave();
  void error(const std::string& what);
  std::unique_ptr<Game> makeGame(std::uint64_t seed);
  void replaceGame(std::unique_ptr<Game> game);

  Output out_;
  std::unique_ptr<Game> game_;
};

}  // namespace tessaland
