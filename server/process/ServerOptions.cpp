/*
 * Turns the command line into ServerOptions. parseOptions() declares the options, lets CLI11 write
 * the plain ones straight into the struct, then works out the rest by hand: addresses, database,
 * secret, mail server and public URL. Database and secret paths left out are derived from the data
 * folder, so that is settled before them. A fault ends the work with a message and status 2, and
 * the struct may then be half filled.
 */
#include "server/process/ServerOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace tessaland::server {

// An IPv6 host gets its brackets back, so that parseListenAddress() can read the result: host ::1
// with port 18001 gives [::1]:18001.
std::string ListenAddress::text() const {
  return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ListenAddress> parseListenAddress(const std::string &text) {
  // The last colon divides host from port, since an IPv6 host has colons of its own. An empty host
  // or port is refused.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    return std::nullopt;
  }
  std::string host = text.substr(0, colon);
  if (host.front() == '[') {
    // At least three characters, because [] holds no address.
    if (host.back() != ']' || host.size() < 3) {
      return std::nullopt;
    }
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    // Without brackets 1::2:80 could be one address or an address and a port, so it is refused.
    return std::nullopt;
  }
  std::string_view portText = std::string_view(text).substr(colon + 1);
  int port = -1;
  auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // The end check refuses 80x, where from_chars stops after the 80. A minus sign is read as part
  // of the number, so -1 needs the range check, and a number too big for an int comes back as an
  // error.
  if (error != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return ListenAddress{host, port};
}

std::filesystem::path defaultDataDir() {
  // A variable set to an empty text counts as unset.
  if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "tessaland" / "server";
  }
  if (const char *home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "tessaland" / "server";
  }
  // Relative to the working directory.
  return "tessaland-server-data";
}

std::optional<int> parseOptions(int argc, const char *const *argv, ServerOptions &options, std::ostream &out,
                                std::ostream &err) {
  CLI::App app{"Tessaland's online server: the accounts web service and, in one process with it, the game "
               "server.",
               "tessaland-server"};
  app.footer("HTTPS is a reverse proxy's job: the service speaks plain HTTP on loopback unless told otherwise.");
  // Lets the service's own options stand after a subcommand too, as in reports --data-dir DIR.
  app.fallthrough();

  // These need work after parsing. The two addresses start as the text of their defaults, so an
  // option left out simply reads its default back.
  std::string dataDir, db, secret, gameListen = options.gameListen.text(), webListen = options.webListen.text();
  app.add_option("--data-dir", dataDir, "folder of the database, secret, outbox and reports")
      ->default_str(defaultDataDir().string());
  app.add_option("--db", db, "the database, as sqlite:PATH (default sqlite:DATA-DIR/tessaland.db)");
  app.add_option("--secret-file", secret, "the signing secret, made on first start (default DATA-DIR/secret.key)");
  app.add_option("--game-listen", gameListen, "the game server's TCP address HOST:PORT")->capture_default_str();
  app.add_option("--web-listen", webListen, "the web service's HTTP address HOST:PORT (port 0: any free port)")
      ->capture_default_str();
  app.add_option("--smtp", options.smtpUrl, "send mail through this SMTP server (smtp://host:587 or smtps://...); "
                                            "without it mail goes to DATA-DIR/outbox as .eml files");
  app.add_option("--mail-from", options.mailFrom, "sender address of the service's mail")->capture_default_str();
  app.add_option("--public-url", options.publicUrl,
                 "the address players reach the web service at, for links in mail (default http://WEB-LISTEN)");
  app.add_flag("--trust-proxy", options.trustProxy,
               "take the player's address from X-Forwarded-For (only behind a reverse proxy)");

  CLI::App *addUser = app.add_subcommand("adduser", "create an account; the password is asked for on the terminal "
                                                    "(or read from standard input)");
  addUser->add_option("NAME", options.newName, "the account's name")->required();
  addUser->add_option("EMAIL", options.newEmail, "its e-mail address")->required();
  CLI::App *reports = app.add_subcommand("reports", "list the stored bug and crash reports, newest first");
  reports->add_option("--limit", options.reportLimit, "how many")->capture_default_str()->check(CLI::PositiveNumber);
  CLI::App *message = app.add_subcommand("message", "send a text to every player connected to the running server");
  message->add_option("TEXT", options.operatorsMessage, "the text")->required();
  CLI::App *loadTokens = app.add_subcommand("load-tokens", "print session tokens for a load run, one a line, "
                                                           "for the accounts PREFIX1..PREFIXN (made when missing)");
  loadTokens->add_option("--prefix", options.loadPrefix, "the accounts' names before their numbers")->required();
  loadTokens->add_option("--count", options.loadCount, "how many")->required()->check(CLI::PositiveNumber);
  // No subcommand leaves the command at Serve.
  app.require_subcommand(0, 1);

  // Shorter clocks for tests; hidden from --help, the defaults are the
  // service's.
  const std::string hidden;
  app.add_option("--test-ready-wait-ms", options.roomTiming.readyWaitMs)->group(hidden);
  app.add_option("--test-turn-ms", options.roomTiming.turnMs)->group(hidden);
  app.add_option("--test-dropped-turn-ms", options.roomTiming.droppedTurnMs)->group(hidden);
  app.add_option("--test-robot-answer-ms", options.roomTiming.robotAnswerMs)->group(hidden);
  app.add_option("--test-robot-think-ms", options.roomTiming.robotThinkMaxMs)->group(hidden);
  app.add_option("--test-pace-percent", options.roomTiming.pacePercent)->group(hidden);
  app.add_option("--test-silence-ms", options.net.silenceMs)->group(hidden);
  app.add_option("--test-sweep-ms", options.net.sweepMs)->group(hidden);

  try {
    // CLI11's two help exceptions derive from ParseError, so their handlers must come before that
    // one.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp &) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError &error) {
    err << "tessaland-server: " << error.what() << " (see --help)\n";
    return 2;
  }

  auto game = parseListenAddress(gameListen);
  auto web = parseListenAddress(webListen);
  // When both are bad, the message names the game address.
  if (!game || !web) {
    err << "tessaland-server: " << (!game ? "--game-listen " + gameListen : "--web-listen " + webListen)
        << " is not HOST:PORT with a port from 0 to 65535\n";
    return 2;
  }
  options.gameListen = *game;
  options.webListen = *web;

  options.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
  if (db.empty()) {
    options.databaseFile = options.dataDir / "tessaland.db";
  } else if (db.rfind("sqlite:", 0) == 0 && db.size() > 7) {
    // Drops the 7 characters of the prefix. A relative path stays relative to the working
    // directory, not to the data folder.
    options.databaseFile = db.substr(7);
  } else {
    err << "tessaland-server: --db must be sqlite:PATH (the only database this build speaks)\n";
    return 2;
  }
  options.secretFile = secret.empty() ? options.dataDir / "secret.key" : std::filesystem::path(secret);
  // Empty means that mail goes to the outbox folder. rfind from position 0 can match at the start
  // of the text and nowhere else.
  if (!options.smtpUrl.empty() && options.smtpUrl.rfind("smtp://", 0) != 0 && options.smtpUrl.rfind("smtps://", 0) != 0) {
    err << "tessaland-server: --smtp must be an smtp:// or smtps:// URL\n";
    return 2;
  }
  if (!options.publicUrl.empty()) {
    while (!options.publicUrl.empty() && options.publicUrl.back() == '/') {
      options.publicUrl.pop_back();
    }
    if (options.publicUrl.rfind("http://", 0) != 0 && options.publicUrl.rfind("https://", 0) != 0) {
      err << "tessaland-server: --public-url must be an http:// or https:// address\n";
      return 2;
    }
  }
  if (addUser->parsed()) {
    options.command = ServerOptions::Command::AddUser;
  } else if (reports->parsed()) {
    options.command = ServerOptions::Command::Reports;
  } else if (message->parsed()) {
    options.command = ServerOptions::Command::Message;
  } else if (loadTokens->parsed()) {
    options.command = ServerOptions::Command::LoadTokens;
  }
  // --test-robot-think-ms sets the maximum alone, so the minimum is pulled down with it. With a
  // minimum of 800 and a maximum of 100, both end at 100.
  options.roomTiming.robotThinkMinMs = std::min(options.roomTiming.robotThinkMinMs, options.roomTiming.robotThinkMaxMs);
  return std::nullopt;
}

} // namespace tessaland::server
