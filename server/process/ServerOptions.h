#pragma once

#include "server/net/NetSettings.h"
#include "server/room/RoomSettings.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tessaland::server {

struct ListenAddress {
  std::string host;
  int port = 0;
  std::string text() const;
};

// "HOST:PORT" or "[IPv6]:PORT"; the port 0 asks for any free one.
std::optional<ListenAddress> parseListenAddress(const std::string &text);

struct ServerOptions {
  enum class Command { Serve, AddUser, Reports, Message, LoadTokens } command = Command::Serve;

  std::filesystem::path dataDir;
  std::filesystem::path databaseFile;
  std::filesystem::path secretFile;
  ListenAddress gameListen{"127.0.0.1", 18001};
  ListenAddress webListen{"127.0.0.1", 18080};
  std::string smtpUrl;
  std::string mailFrom = "tessaland@localhost";
  std::string publicUrl;
  bool trustProxy = false;

  // adduser
  std::string newName;
  std::string newEmail;
  // reports
  int reportLimit = 50;
  // message
  std::string operatorsMessage;
  // load-tokens
  std::string loadPrefix;
  int loadCount = 0;

  // The game server's limits and clocks; only tests change them.
  NetSettings net;
  RoomTiming roomTiming;

  std::filesystem::path outboxFolder() const { return dataDir / "outbox"; }
  std::filesystem::path screenshotFolder() const { return dataDir / "reports"; }
  std::filesystem::path adminSocket() const { return dataDir / "admin.sock"; }
};

// The default data folder: $XDG_DATA_HOME/tessaland/server, else
// ~/.local/share/tessaland/server.
std::filesystem::path defaultDataDir();

// Reads the command line. Returns an exit status when the process should
// end at once (0 after --help, 2 for a bad option, with its one-line error
// on err), or nothing when options holds what to do.
std::optional<int> parseOptions(int argc, const char *const *argv, ServerOptions &options, std::ostream &out,
                                std::ostream &err);

} // namespace tessaland::server
