// tessaland-load: loads a running game server with scripted clients and
// reports connections, moves per second, the latency of placement requests
// and the server's CPU time and memory.

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "tools/load/LoadRun.h"

// Turns the command line into a LoadOptions, reads the session tokens and hands both to a LoadRun,
// whose status becomes the exit status. Checks on a single option are made while parsing; those
// that compare two values, tokens with clients and tables with clients, follow once all are known.
// Too few tokens or clients end the program with status 2 before any connection is opened, apart
// from the run's own 0 and 1.
int main(int argc, char** argv) {
  using tessaland::load::LoadOptions;
  LoadOptions o;
  std::string tokensFile;
  CLI::App app{"Scripted clients at tables of a running game server, playing random legal moves.",
               "tessaland-load"};
  // capture_default_str puts the value that the field holds at this moment into the help text, so
  // the defaults are kept in LoadOptions alone.
  app.add_option("--host", o.host, "the game server's host")->capture_default_str();
  app.add_option("--port", o.port, "its port")->capture_default_str()->check(CLI::Range(1, 65535));
  app.add_option("--clients", o.clients, "connections to open")->capture_default_str()->check(CLI::PositiveNumber);
  // The default is described in words, as the stored 0 would read as no tables at all.
  app.add_option("--tables", o.tables, "tables of two clients playing (default: clients / 2); the other clients "
                                       "stay in the lobby")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--robots", o.robotsPerTable, "robot seats added to each table")
      ->capture_default_str()
      ->check(CLI::Range(0, 3));
  app.add_option("--tiles", o.tilesPerTable, "tiles per table")
      ->capture_default_str()
      ->check(CLI::IsMember({40, 60, 80, 100, 120}));
  app.add_option("--duration", o.durationSeconds, "seconds to measure")->capture_default_str()->check(CLI::PositiveNumber);
  app.add_option("--warmup", o.warmupSeconds, "seconds of play after connecting before measuring")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_option("--start-timeout", o.startTimeoutSeconds,
                 "after the warm-up, seconds to wait at most for every table to play before measuring")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_option("--think-ms", o.thinkMs, "each move waits the turn's announced delay and up to this long more")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--no-delays", o.noDelays, "move as soon as a turn is announced, ignoring its delay");
  app.add_option("--tokens", tokensFile, "session tokens, one a line, one per client (tessaland-server load-tokens)")
      ->required()
      ->check(CLI::ExistingFile);
  app.add_option("--server-pid", o.serverPid, "the server's process id, for its CPU time and memory");
  app.add_option("--connect-parallel", o.connectParallel, "connection attempts under way at once")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--connect-timeout", o.connectTimeoutSeconds, "seconds allowed for connecting")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--trace-client", o.traceClient, "write the frames of this client (from 0) to standard error");
  app.add_option("--seed", o.seed, "seed of the clients' choices")->capture_default_str();
  // Returns from main at once for --help or a bad option, so nothing below sees unchecked values.
  CLI11_PARSE(app, argc, argv);

  std::ifstream in(tokensFile);
  std::vector<std::string> tokens;
  for (std::string line; std::getline(in, line);) {
    // A file with Windows line ends leaves a carriage return on each line, which would become part
    // of the token.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped, so the count below is one of tokens, not of lines.
    if (!line.empty()) tokens.push_back(line);
  }
  // More tokens than clients are accepted.
  if (static_cast<int>(tokens.size()) < o.clients) {
    std::cerr << "tessaland-load: " << tokensFile << " holds " << tokens.size() << " tokens for " << o.clients
              << " clients\n";
    return 2;
  }
  // The division rounds down: 5 clients allow 2 tables, and 3 are refused as needing 6 clients.
  // The default of 0 passes.
  if (o.tables > o.clients / 2) {
    std::cerr << "tessaland-load: " << o.tables << " tables need " << 2 * o.tables << " clients\n";
    return 2;
  }
  tessaland::load::LoadRun run(o, std::move(tokens), std::cout, std::cerr);
  return run.run();
}
