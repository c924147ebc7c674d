#pragma once
// One load run: N scripted clients on one thread, connected to one game
// server, paired at tables that play random legal moves game after game;
// the rest stay logged in and ping as an idle app does. After the warm-up
// the run measures for its duration and reports what it saw.

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tessaland::load {

class LoadClient;

struct LoadOptions {
  std::string host = "127.0.0.1";
  int port = 18001;
  int clients = 100;
  // Tables played at; 0 means clients / 2.
  int tables = 0;
  int robotsPerTable = 0;
  int tilesPerTable = 80;
  double warmupSeconds = 5;
  double durationSeconds = 60;
  // Each move waits the turn's announced delay (as the app shows it), then
  // up to this long more, at random.
  int thinkMs = 0;
  // Moves go out as soon as the turn is announced.
  bool noDelays = false;
  // The measurement waits after the warm-up until every table has begun a
  // game, but no longer than this.
  double startTimeoutSeconds = 120;
  int connectParallel = 256;
  double connectTimeoutSeconds = 60;
  // The server's process, for its CPU time and memory; 0 for none.
  int serverPid = 0;
  std::uint64_t seed = 1;
  // Writes every frame this client (0-based) sends and receives to the
  // error stream; -1 for none.
  int traceClient = -1;
};

using LoadClock = std::chrono::steady_clock;

// What the clients count while the run measures.
struct LoadCounters {
  // From the request handed to the socket to its answer's arrival in the
  // client's kernel, and to the read of it by the client (which waits its
  // turn among the run's other clients on the one thread).
  std::vector<std::uint32_t> latenciesUs;
  std::vector<std::uint32_t> readLatenciesUs;
  // Reads that came without the kernel's time of arrival.
  std::int64_t unstampedReads = 0;
  std::int64_t moves = 0;
  std::int64_t robotMoves = 0;
  std::int64_t games = 0;
  std::int64_t tablesCreated = 0;
  std::map<int, std::int64_t> refusedMoves;
  std::map<int, std::int64_t> refusedTables;
  // Commands the client's copy could not follow.
  std::int64_t unfollowed = 0;
  std::int64_t unreadable = 0;
  std::int64_t closedByServer = 0;
  std::map<std::string, std::int64_t> serverMessages;
};

class LoadRun {
 public:
  // One token per client.
  LoadRun(LoadOptions options, std::vector<std::string> tokens, std::ostream& out, std::ostream& err);
  ~LoadRun();

  // Runs to the end and prints the report. Returns the exit status: 0, or
  // 1 when no client could connect or log in.
  int run();

  // For the clients.
  asio::io_context& io() { return io_; }
  const LoadOptions& options() const { return options_; }
  LoadCounters& counters() { return counters_; }
  bool measuring() const { return measuring_; }
  std::ostream& traceStream() { return err_; }
  // A table's game began or ended (told by its creator); a table's first
  // game began.
  void tablePlays(bool playing);
  void tableBegan();

 private:
  void connectMore();
  void connectsDone();
  void startTables();
  void waitForTables();
  void startMeasuring();
  void finish();
  void tick();
  void report(double seconds);

  LoadOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  asio::io_context io_;
  asio::steady_timer phase_;
  asio::steady_timer ticker_;
  std::vector<asio::ip::tcp::endpoint> endpoints_;
  std::vector<std::unique_ptr<LoadClient>> clients_;
  std::size_t nextConnect_ = 0;
  int connecting_ = 0;
  int connected_ = 0;
  int connectFailed_ = 0;
  bool connectsOver_ = false;
  std::uint64_t ticks_ = 0;
  bool measuring_ = false;
  int tablesPlaying_ = 0;
  int tablesBegun_ = 0;
  bool waitingForTables_ = false;
  int tablesPlayingAtStart_ = 0;
  LoadClock::time_point warmupEnd_;
  LoadClock::time_point started_;
  LoadClock::time_point measureStart_;
  double serverCpuAtStart_ = 0;
  double ownCpuAtStart_ = 0;
  double connectSeconds_ = 0;
  LoadCounters counters_;
};

}  // namespace tessaland::load
