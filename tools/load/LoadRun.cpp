/*
 * Runs a load test from start to end on one thread: connect the clients, open tables during a
 * warm-up, wait until they play, measure for a fixed time and report. One timer, phase_, carries
 * the run from each stage to the next, while a second one keeps the pings going throughout. The
 * clients report back through shared counters and through tablePlays and tableBegan. The counters
 * are cleared when the measurement starts, so the report covers that window alone.
 */
#include "tools/load/LoadRun.h"

#include <sys/resource.h>

#include <algorithm>
#include <iomanip>

#include "tools/load/LoadClient.h"
#include "tools/load/RunFigures.h"

namespace tessaland::load {

namespace {

// Every client pings once in this many ticks, spread over the ticks.
constexpr int TICK_MS = 50;
constexpr int TICKS_PER_PING = 5000 / TICK_MS;

double seconds(LoadClock::duration d) { return std::chrono::duration<double>(d).count(); }

LoadClock::duration after(double s) {
  return std::chrono::duration_cast<LoadClock::duration>(std::chrono::duration<double>(s));
}

double ownCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto tv = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return tv(usage.ru_utime) + tv(usage.ru_stime);
}

}  // namespace

LoadRun::LoadRun(LoadOptions options, std::vector<std::string> tokens, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err), phase_(io_), ticker_(io_) {
  // Without a number of tables every client gets a partner: 101 clients make 50 tables, and the
  // last client stays connected without one.
  if (options_.tables <= 0) options_.tables = options_.clients / 2;
  for (std::size_t i = 0; i < tokens.size() && static_cast<int>(i) < options_.clients; ++i) {
    // A token whose claims cannot be read still gets a client, with empty claims.
    auto claims = readTokenClaims(tokens[i]);
    // Each client has its own random stream, and nearby run seeds do not overlap: seed 2 and
    // client 3 give 2 * 1000003 + 3 = 2000009.
    clients_.push_back(std::make_unique<LoadClient>(*this, tokens[i], claims.value_or(TokenClaims{}),
                                                    options_.seed * 1000003 + i,
                                                    static_cast<int>(i) == options_.traceClient));
  }
  // Neighbours form a pair, the even one creating: table 0 has clients 0 and 1, table 1 has 2 and
  // 3. startTables and waitForTables count on the same layout.
  for (int t = 0; t < options_.tables && 2 * t + 1 < static_cast<int>(clients_.size()); ++t) {
    clients_[static_cast<std::size_t>(2 * t)]->pairWith(*clients_[static_cast<std::size_t>(2 * t + 1)]);
  }
}

// Defined here because deleting the clients needs the whole LoadClient type.
LoadRun::~LoadRun() = default;

int LoadRun::run() {
  asio::ip::tcp::resolver resolver(io_);
  asio::error_code error;
  for (const auto& entry : resolver.resolve(options_.host, std::to_string(options_.port), error)) {
    endpoints_.push_back(entry.endpoint());
  }
  if (error || endpoints_.empty()) {
    err_ << "tessaland-load: cannot resolve " << options_.host << ": " << error.message() << "\n";
    return 1;
  }
  started_ = LoadClock::now();
  out_ << "connecting " << clients_.size() << " clients to " << options_.host << ":" << options_.port << "\n"
       << std::flush;
  connectMore();
  // A limit for all the connections together. When the last one is settled earlier, connectsDone
  // sets phase_ anew and so cancels this wait.
  phase_.expires_after(after(options_.connectTimeoutSeconds));
  phase_.async_wait([this](const asio::error_code& e) {
    if (!e) connectsDone();
  });
  ticker_.expires_after(std::chrono::milliseconds(TICK_MS));
  ticker_.async_wait([this](const asio::error_code& e) {
    if (!e) tick();
  });
  // Returns once finish or a run without any connection stops the loop; the ticker always sets
  // itself again, so the work never runs out by itself.
  io_.run();
  return connected_ > 0 ? 0 : 1;
}

void LoadRun::connectMore() {
  // Keeps up to connectParallel attempts open at a time; each one that ends calls this again to
  // fill its place.
  while (!connectsOver_ && connecting_ < options_.connectParallel && nextConnect_ < clients_.size()) {
    LoadClient& client = *clients_[nextConnect_++];
    ++connecting_;
    client.connect(endpoints_, [this](bool ok) {
      --connecting_;
      ok ? ++connected_ : ++connectFailed_;
      // An attempt that ends after the time limit is still counted, but starts nothing more.
      if (connectsOver_) return;
      if (connected_ + connectFailed_ == static_cast<int>(clients_.size())) {
        connectsDone();
      } else {
        connectMore();
      }
    });
  }
}

void LoadRun::connectsDone() {
  // Both the time limit and the last connection lead here, and the tables must be started once.
  if (connectsOver_) return;
  connectsOver_ = true;
  connectSeconds_ = seconds(LoadClock::now() - started_);
  out_ << "connected " << connected_ << " of " << clients_.size() << " in " << std::fixed << std::setprecision(1)
       << connectSeconds_ << " s (" << connectFailed_ << " failed)\n"
       << std::flush;
  if (connected_ == 0) {
    io_.stop();
    return;
  }
  startTables();
  phase_.expires_after(after(options_.warmupSeconds));
  phase_.async_wait([this](const asio::error_code& e) {
    if (e) return;
    warmupEnd_ = LoadClock::now();
    waitForTables();
  });
}

// Tables are created spread over the warm-up, as players arrive, so that
// their turns do not all fall at the same moments.
void LoadRun::startTables() {
  const int tables = std::min(options_.tables, static_cast<int>(clients_.size()) / 2);
  for (int t = 0; t < tables; ++t) {
    // Uses the first 80 % of the warm-up, so the last tables have some time to fill: with 10 s and
    // 4 tables they are created at 0, 2, 4 and 6 s.
    const double at = options_.warmupSeconds * 0.8 * t / tables;
    clients_[static_cast<std::size_t>(2 * t)]->createTableAfter(after(at));
  }
}

// Each call with true needs one with false later, when the game ends or the creator's connection
// is lost, or the number drifts.
void LoadRun::tablePlays(bool playing) { tablesPlaying_ += playing ? 1 : -1; }

void LoadRun::tableBegan() {
  ++tablesBegun_;
  // The last table to begin opens the window at once: short games would
  // otherwise be half over before a poll sees them.
  if (waitingForTables_) waitForTables();
}

// A server slow to seat the tables would otherwise be measured while it is
// still opening them.
void LoadRun::waitForTables() {
  // Only tables whose two clients are still connected can begin.
  int tables = 0;
  // Counted afresh at each call, because clients may drop out while the run waits.
  for (int t = 0; t < options_.tables && 2 * t + 1 < static_cast<int>(clients_.size()); ++t) {
    tables += clients_[static_cast<std::size_t>(2 * t)]->open() && clients_[static_cast<std::size_t>(2 * t + 1)]->open();
  }
  waitingForTables_ = true;
  // With no table left that could begin, 0 >= 0 holds and the window opens at once. The time limit
  // covers tables that never start.
  if (tablesBegun_ >= tables || seconds(LoadClock::now() - warmupEnd_) >= options_.startTimeoutSeconds) {
    startMeasuring();
    return;
  }
  phase_.expires_after(std::chrono::milliseconds(100));
  phase_.async_wait([this](const asio::error_code& e) {
    if (!e) waitForTables();
  });
}

void LoadRun::startMeasuring() {
  // Cleared first, so that a table beginning later does not open the window a second time.
  waitingForTables_ = false;
  // Drops what was counted while connecting and warming up. tablesPlaying_ is kept outside the
  // counters, as it has to carry on across this point.
  counters_ = LoadCounters{};
  tablesPlayingAtStart_ = tablesPlaying_;
  measuring_ = true;
  measureStart_ = LoadClock::now();
  ownCpuAtStart_ = ownCpuSeconds();
  if (options_.serverPid > 0) {
    if (auto usage = readProcessUsage(options_.serverPid)) serverCpuAtStart_ = usage->cpuSeconds;
  }
  out_ << "measuring for " << options_.durationSeconds << " s from " << seconds(measureStart_ - started_)
       << " s, " << tablesPlaying_ << " tables playing\n"
       << std::flush;
  phase_.expires_after(after(options_.durationSeconds));
  phase_.async_wait([this](const asio::error_code& e) {
    if (!e) finish();
  });
}

void LoadRun::finish() {
  // Stops the counting before the report reads the counters. The window is the time that really
  // passed, which can be longer than asked for when the loop runs late.
  measuring_ = false;
  report(seconds(LoadClock::now() - measureStart_));
  io_.stop();
}

void LoadRun::tick() {
  // Each tick takes every hundredth client: with 250 clients, tick 7 pings 7, 107 and 207. A
  // client's turn comes round every 100 ticks of 50 ms, and the pings never go out in one burst.
  const std::uint64_t slot = ticks_++ % TICKS_PER_PING;
  for (std::size_t i = slot; i < clients_.size(); i += TICKS_PER_PING) clients_[i]->ping();
  ticker_.expires_after(std::chrono::milliseconds(TICK_MS));
  ticker_.async_wait([this](const asio::error_code& e) {
    if (!e) tick();
  });
}

void LoadRun::report(double window) {
  int held = 0;
  // Clients that never connected are not open either, so they lower this number as well.
  for (const auto& c : clients_) held += c->open() ? 1 : 0;
  LoadCounters& c = counters_;
  const LatencySummary lat = summarize(c.latenciesUs);
  const LatencySummary read = summarize(c.readLatenciesUs);
  const auto ms = [](std::uint32_t us) { return static_cast<double>(us) / 1000.0; };
  out_ << std::fixed << std::setprecision(2);
  out_ << "connections held:  " << held << " of " << clients_.size() << " (connected " << connected_ << " in "
       << connectSeconds_ << " s; " << c.closedByServer << " closed during the measurement)\n";
  out_ << "tables:            " << options_.tables << ", each of 2 clients and " << options_.robotsPerTable
       << " robots, " << options_.tilesPerTable << " tiles; playing " << tablesPlayingAtStart_
       << " at the start of the window, " << tablesPlaying_ << " at its end\n";
  out_ << "window:            " << window << " s\n";
  out_ << "moves:             " << c.moves << " (" << static_cast<double>(c.moves) / window << " per second), "
       << c.robotMoves << " robot moves answered, " << c.games << " games ended, " << c.tablesCreated
       << " tables created\n";
  // The first line ends at the kernel's time stamp, the second when this program got to the bytes.
  // A wide gap between them means the tool itself was behind, not the server.
  out_ << "latency request->response: n=" << lat.count << " p50 " << ms(lat.p50) << " ms, p99 " << ms(lat.p99)
       << " ms, max " << ms(lat.max) << " ms (to its arrival)\n";
  out_ << "  as the tool read it:     n=" << read.count << " p50 " << ms(read.p50) << " ms, p99 " << ms(read.p99)
       << " ms, max " << ms(read.max) << " ms\n";
  for (const auto& [code, n] : c.refusedMoves) out_ << "refused moves, code " << code << ": " << n << "\n";
  for (const auto& [code, n] : c.refusedTables) out_ << "refused tables, code " << code << ": " << n << "\n";
  if (c.unfollowed > 0) out_ << "commands the clients' copies could not follow: " << c.unfollowed << "\n";
  if (c.unstampedReads > 0) out_ << "reads without the kernel's time of arrival: " << c.unstampedReads << "\n";
  if (c.unreadable > 0) out_ << "unreadable frames: " << c.unreadable << "\n";
  for (const auto& [text, n] : c.serverMessages) out_ << "server said \"" << text << "\": " << n << "\n";
  if (options_.serverPid > 0) {
    if (auto usage = readProcessUsage(options_.serverPid)) {
      // CPU time used since the window opened. A server with several threads can pass 100 %: 15 s
      // in a window of 10 s is 150 % of one core.
      const double cpu = usage->cpuSeconds - serverCpuAtStart_;
      out_ << "server " << options_.serverPid << ": CPU " << cpu << " s in the window (" << 100.0 * cpu / window
           << " % of one core), " << usage->cpuSeconds << " s in all; memory " << usage->rssKiB / 1024.0
           << " MiB now, peak " << usage->peakRssKiB / 1024.0 << " MiB\n";
    } else {
      out_ << "server " << options_.serverPid << ": cannot read its /proc entry\n";
    }
  }
  // All clients share one thread, so a figure near 100 % means the tool had reached its own limit.
  const double own = ownCpuSeconds() - ownCpuAtStart_;
  out_ << "load tool: CPU " << own << " s in the window (" << 100.0 * own / window << " % of one core)\n"
       << std::flush;
}

}  // namespace tessaland::load
