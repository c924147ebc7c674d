#pragma once

#include "server/admin/AdminSocket.h"
#include "server/lobby/Lobby.h"
#include "server/net/AsioScheduler.h"
#include "server/net/GameListener.h"
#include "server/process/ServerOptions.h"
#include "server/process/ServiceContext.h"
#include "server/store/TurnWriter.h"

#include <asio/io_context.hpp>

#include <memory>
#include <thread>

namespace tessaland::server {

// The game server on its own thread: one event loop for the connections,
// the lobby, every room and the operators' socket.
class GameServer {
public:
  GameServer(const ServerOptions &options, ServiceContext &context);
  ~GameServer();

  // Listens, resumes the stored rooms and starts the thread. Returns the
  // bound port, or -1 (why says what) when it cannot listen.
  int start(std::string &why);
  void stop();

private:
  const ServerOptions &options_;
  ServiceContext &context_;
  asio::io_context io_;
  AsioScheduler scheduler_;
  GameListener listener_;
  // Before the lobby: its rooms' last turns are committed once they are gone.
  TurnWriter turns_;
  Lobby lobby_;
  AdminSocket admin_;
  std::thread thread_;
};

} // namespace tessaland::server
