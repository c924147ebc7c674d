/*
 * Parses each input line, picks the handler by its "cmd" and turns exceptions into error lines.
 * "new" and "restore" build a complete game aside and swap it in once it is ready; "send",
 * "advance", "run" and "save" then act on that game and refuse when there is none. Time moves only
 * when a line advances the virtual clock, and the game's commands come back through the client,
 * which prints them with that clock's time.
 */
#include "tools/headless/HeadlessDriver.h"

#include <array>

#include "core/model/serialization/RecordReader.h"
#include "tools/headless/DriverLines.h"
#include "tools/headless/RobotQuery.h"
#include "tools/headless/SelfPlay.h"
#include "core/protocol/CommandNames.h"
#include "core/session/LocalRobotSeats.h"

namespace tessaland {

using nlohmann::json;

namespace {

// Dumps on one line, with line breaks inside texts escaped, so one object stays one output line.
// Invalid UTF-8 is replaced, where the library's default would throw.
std::string textOf(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// Prints what the server sends to the person's client, stamped with the
// virtual time at which it was sent.
class HeadlessDriver::Client final : public CommandReceiver {
 public:
  // Keeps references only: the output belongs to the driver and the clock to the game, and both
  // must outlive the client.
  Client(Output& out, Scheduler& clock) : out_(out), clock_(clock) {}
  void handleCommand(const std::string& name, const json& data) override {
    // Put together by hand because the JSON library sorts an object's keys, which would print data
    // before name and t.
    out_("{\"t\":" + std::to_string(clock_.nowMs()) + ",\"name\":" + textOf(json(name)) +
         ",\"data\":" + textOf(data) + "}");
  }
  void passTo(int id) {
    out_("{\"t\":" + std::to_string(clock_.nowMs()) + ",\"passTo\":" + std::to_string(id) + "}");
  }

 private:
  Output& out_;
  Scheduler& clock_;
};

// Members in the order they may depend on each other; the seats go first.
struct HeadlessDriver::Game {
  VirtualScheduler clock;
  std::unique_ptr<SeededRandom> random;
  std::unique_ptr<Client> client;
  std::unique_ptr<SinglePlayerController> server;
  std::unique_ptr<LocalRobotSeats> seats;
  // The server leaves while its robot seats still exist, and the seats go before the server they
  // refer to. The other members then fall in reverse order, so the server goes before its client,
  // random source and clock. The server is null when setting up a game failed early.
  ~Game() {
    if (server) server->leave();
    seats.reset();
  }
  // Call it once the server exists. The two refer to each other: the seats take the server, and
  // the server gets a plain pointer to seats that this struct owns.
  void attachSeats() {
    seats = std::make_unique<LocalRobotSeats>(*server);
    server->robotSeats = seats.get();
  }
};

HeadlessDriver::HeadlessDriver(Output out) : out_(std::move(out)) {}

// Defined here because destroying the game pointer needs the full Game type, which the header only
// declares.
HeadlessDriver::~HeadlessDriver() = default;

SinglePlayerController* HeadlessDriver::game() { return game_ ? game_->server.get() : nullptr; }

void HeadlessDriver::error(const std::string& what) { out_(textOf(json{{"error", what}})); }

// Returns a game without a server, which the caller adds. The game lives on the heap, so the clock
// keeps its address when the pointer is moved, and the client and server can hold references to
// it.
std::unique_ptr<HeadlessDriver::Game> HeadlessDriver::makeGame(std::uint64_t seed) {
  auto g = std::make_unique<Game>();
  g->random = std::make_unique<SeededRandom>(seed);
  g->client = std::make_unique<Client>(out_, g->clock);
  return g;
}

// Destroys the earlier game, which makes its server leave. Call it when the new game is complete,
// so that a failed set-up keeps the old one.
void HeadlessDriver::replaceGame(std::unique_ptr<Game> game) { game_ = std::move(game); }

void HeadlessDriver::handleLine(const std::string& line) {
  if (line.size() > MAX_LINE_BYTES) {
    error("line too long");
    return;
  }
  // Blank lines are skipped without any output.
  if (line.find_first_not_of(" \t\r") == std::string::npos) return;
  json j;
  try {
    j = record::parseRecordText(line);
  } catch (const RecordError& e) {
    error(e.what());
    return;
  }
  if (!j.is_object()) {
    error("a line must be a JSON object");
    return;
  }
  auto c = j.find("cmd");
  if (c == j.end() || !c->is_string()) {
    error("missing \"cmd\"");
    return;
  }
  const std::string name = c->get<std::string>();
  // A RecordError goes out in its own words; other exceptions get a prefix. Either way the driver
  // goes on to the next line.
  try {
    if (name == "new") {
      cmdNew(j);
    } else if (name == "restore") {
      cmdRestore(j);
    } else if (name == "send") {
      cmdSend(j);
    } else if (name == "advance") {
      cmdAdvance(j);
    } else if (name == "run") {
      cmdRun();
    } else if (name == "save") {
      cmdSave();
    } else if (name == "robot") {
      // This query and self-play need no running game and leave a running one alone.
      out_(textOf(answerRobotQuery(j)));
    } else if (name == "selfplay") {
      runSelfPlay(j, out_);
    } else {
      error("unknown cmd \"" + name + "\"");
    }
  } catch (const RecordError& e) {
    error(e.what());
  } catch (const std::exception& e) {
    error(std::string("cannot do that: ") + e.what());
  }
}


void HeadlessDriver::cmdNew(const json& j) {
  const std::string mode = record::stringField(j, "mode", "new");
  if (mode != "solo" && mode != "pass") throw RecordError("mode must be \"solo\" or \"pass\"");
  const bool pass = mode == "pass";
  // The range also protects the colour list, which is cut to this length without a check.
  const int players = record::intFieldIn(j, "players", "new", 2, 5);
  const std::uint64_t seed = headless::readSeed(j);

  const std::vector<std::string> names = headless::readNames(j);
  if (names.size() > static_cast<std::size_t>(players)) throw RecordError("more names than seats");
  // Robot levels by seat from the second on.
  const std::vector<std::string> levels =
      pass ? std::vector<std::string>{} : headless::readLevels(j, static_cast<std::size_t>(players - 1));
  const std::vector<std::string> colors = headless::seatColors(players);
  // The 4 and 3 are the farmers and tractors of each player.
  GameSetup setup = SinglePlayerServer::localSetup(pass, players, 4, 3, SinglePlayerServer::GAME_TYPE_STANDARD, colors,
                                                   headless::seatNames(pass, players, names), levels);

  auto g = makeGame(seed);
  g->server = std::make_unique<SinglePlayerController>(g->clock, *g->random, g->client.get(), std::move(setup));
  // The handler captures the client itself, because g is emptied when the game is handed over
  // below. The client stays at its address and outlives the server that holds the handler.
  Client* client = g->client.get();
  if (pass) {
    g->server->passClientHandler = [client](int id) { client->passTo(id); };
  } else {
    g->attachSeats();
  }
  replaceGame(std::move(g));
  game_->server->startGame();
}

void HeadlessDriver::cmdRestore(const json& j) {
  auto it = j.find("save");
  if (it == j.end()) throw RecordError("missing field restore.save");
  json record = *it;
  // The save may be an object or a text that holds one, so both a "save" line's output and a saved
  // file's text fit.
  if (record.is_string()) {
    record = parseSavedGameText(record.get<std::string>());
  }
  record::requireObject(record, "restore.save");
  const std::uint64_t seed = headless::readSeed(j);
  // The server is built from the record's own supplies and colours.
  GameState state;
  try {
    state = record.get<GameState>();
  } catch (const RecordError& e) {
    throw RecordError(std::string("not a saved game: ") + e.what());
  }
  auto g = makeGame(seed);
  // The player count is 0 and names and levels are empty here, because restoreGame fills the game
  // from the record afterwards.
  g->server = std::make_unique<SinglePlayerController>(
      g->clock, *g->random, g->client.get(),
      SinglePlayerServer::localSetup(state.isPassToPlayer, 0, state.numFarmers, state.numTractors, state.gameType,
                                     state.playerColors, {}, {}));
  Client* client = g->client.get();
  if (state.isPassToPlayer) {
    g->server->passClientHandler = [client](int id) { client->passTo(id); };
  } else {
    g->attachSeats();
  }
  // Failure comes back as a text, empty on success. Throwing here drops the half-built game and
  // leaves the running one in place.
  const std::string problem = g->server->restoreGame(record);
  if (!problem.empty()) throw RecordError(problem);
  replaceGame(std::move(g));
}

void HeadlessDriver::cmdSend(const json& j) {
  if (!game_) throw RecordError("no game: start one with \"new\" or \"restore\"");
  const int from = record::intField(j, "from", "send");
  const std::string name = record::stringField(j, "name", "send");
  // A missing or null "data" is sent as an empty object.
  json data = json::object();
  if (auto it = j.find("data"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) throw RecordError("send.data is not an object");
    data = *it;
  }
  game_->server->handleCommand(from, name, data);
}

void HeadlessDriver::cmdAdvance(const json& j) {
  if (!game_) throw RecordError("no game: start one with \"new\" or \"restore\"");
  auto it = j.find("ms");
  if (it == j.end() || !it->is_number()) throw RecordError("advance needs a number \"ms\"");
  const double ms = it->get<double>();
  // Written as a negation so that a NaN is refused too.
  if (!(ms >= 0)) throw RecordError("advance.ms must not be negative");
  // Capped before the cast, as converting a double beyond the 64-bit range is undefined. Fractions
  // are cut, so 2.7 advances by 2 ms.
  game_->clock.advance(ms > 1e15 ? static_cast<std::int64_t>(1e15) : static_cast<std::int64_t>(ms));
}

void HeadlessDriver::cmdRun() {
  if (!game_) throw RecordError("no game: start one with \"new\" or \"restore\"");
  // The limit ends a run whose timers keep setting new ones. The game stays as far as it got.
  if (!game_->clock.runUntilIdle(RUN_FIRING_LIMIT)) error("timers still pending after the run limit");
}

void HeadlessDriver::cmdSave() {
  if (!game_) throw RecordError("no game: start one with \"new\" or \"restore\"");
  out_("{\"t\":" + std::to_string(game_->clock.nowMs()) + ",\"save\":" + textOf(json(game_->server->save())) +
       "}");
}

}  // namespace tessaland
