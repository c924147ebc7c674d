/*
 * Plays a batch of games in which every seat is a robot, and hands each result to the caller as a
 * line of JSON. Each game gets its own clock, random source, client, server and seats, wired
 * together before it starts; running the clock until it is idle then carries the game to its end.
 * Wins, score totals and decision times gather across the games and feed the summary line that
 * closes the batch.
 */
#include "tools/headless/SelfPlay.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "tools/headless/DriverLines.h"
#include "core/model/serialization/RecordReader.h"
#include "core/session/LocalRobotSeats.h"
#include "core/session/SinglePlayerController.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland {

using nlohmann::json;

namespace {

constexpr int MAX_GAMES = 1'000'000;
constexpr std::size_t FIRING_LIMIT = 100'000;

// The person's client: seat 9 is a robot seat like the others.
class RobotPersonClient final : public CommandReceiver {
 public:
  // Null until the game's seats exist; a command that comes before then is dropped.
  LocalRobotSeats* seats = nullptr;
  void handleCommand(const std::string& name, const json& data) override {
    if (seats) seats->handleCommandToRobot(SinglePlayerServer::PLAYER_ID, name, data);
  }
};

// CPU time of the whole process, not wall time, so a decision is not charged for moments when
// other processes had the core.
double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double tenth(double v) { return std::round(v * 10.0) / 10.0; }

}  // namespace

void runSelfPlay(const json& line, const std::function<void(const std::string&)>& out) {
  const int players = record::intFieldIn(line, "players", "selfplay", 2, 5);
  const int games = record::intFieldIn(line, "games", "selfplay", 1, MAX_GAMES);
  // The first level is seat 9's, the others the robot seats'.
  const std::vector<std::string> levels = headless::readLevels(line, static_cast<std::size_t>(players));
  // One value is drawn per game, finished or not, so the seed of game n depends on the line's seed
  // and n alone.
  SeededRandom seeds(headless::readSeed(line));
  const std::vector<std::string> colors = headless::seatColors(players);

  std::vector<int> wins(static_cast<std::size_t>(players), 0);
  std::vector<double> totals(static_cast<std::size_t>(players), 0.0);
  std::vector<double> decisions;
  int played = 0;
  for (int n = 0; n < games; ++n) {
    // Seeds that JSON readers keep exactly.
    const std::uint64_t gameSeed = seeds.nextU64() >> 11;
    // Locals are destroyed in reverse order, so the seats go before the server, and the server
    // before the client, random source and clock it was given.
    VirtualScheduler clock;
    SeededRandom random(gameSeed);
    RobotPersonClient client;
    SinglePlayerController server(
        clock, random, &client,
        SinglePlayerServer::localSetup(false, players, 4, 3, SinglePlayerServer::GAME_TYPE_STANDARD, colors,
                                       headless::seatNames(false, players, {}),
                                       std::vector<std::string>(levels.begin() + 1, levels.end())));
    // The setup above gets the levels from the second on, so the first has to be set by hand.
    server.players[0].customData.robotLevel = levels[0];
    LocalRobotSeats seats(server);
    server.robotSeats = &seats;
    client.seats = &seats;
    double started = 0;
    seats.beforeDecision = [&] { started = cpuMicros(); };
    seats.afterDecision = [&] { decisions.push_back(cpuMicros() - started); };

    server.startGame();
    clock.runUntilIdle(FIRING_LIMIT);
    // A game still open when the clock stops gets an error line and stays out of the wins and
    // means, though its decision times are kept.
    if (!server.gameOver()) {
      out(json{{"error", "game " + std::to_string(n) + " did not finish"}, {"seed", gameSeed}}.dump());
      server.leave();
      continue;
    }
    ++played;
    json scores = json::array();
    int best = 0;
    for (const auto& p : server.players) best = std::max(best, p.customData.score);
    for (std::size_t seat = 0; seat < server.players.size(); ++seat) {
      const auto& p = server.players[seat];
      scores.push_back(json{{"id", p.id}, {"level", levels[seat]}, {"score", p.customData.score}});
      totals[seat] += p.customData.score;
      // A tie gives each top seat a win: scores 80, 80 and 61 add two wins, so the wins can sum to
      // more than the games.
      if (p.customData.score == best) ++wins[seat];
    }
    out(json{{"game", n},
             {"seed", gameSeed},
             {"turns", static_cast<int>(server.tilesBoard.size()) - 1},
             {"scores", scores}}
            .dump());
  }

  json meanScore = json::array();
  for (double t : totals) meanScore.push_back(played > 0 ? tenth(t / played) : 0.0);
  json micros = json{{"median", 0}, {"p99", 0}, {"max", 0}};
  if (!decisions.empty()) {
    std::sort(decisions.begin(), decisions.end());
    const auto at = [&](double q) {
      // Nearest rank, counted from zero: with 150 samples, 0.99 gives ceil(148.5) - 1 = 148, the
      // 149th smallest.
      const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(decisions.size()))) - 1;
      return tenth(decisions[std::min(i, decisions.size() - 1)]);
    };
    micros = json{{"median", at(0.5)}, {"p99", at(0.99)}, {"max", tenth(decisions.back())}};
  }
  out(json{{"summary",
            {{"games", played},
             {"wins", wins},
             {"meanScore", meanScore},
             {"decisions", decisions.size()},
             {"decisionMicros", micros}}}}
          .dump());
}

}  // namespace tessaland
