/*
 * Runs the game's parts on one event loop in a thread of its own. start() binds and resumes rooms
 * on the caller's thread; after that they belong to the loop's thread, which is why stop() posts
 * its work instead of doing it directly.
 */
#include "server/process/GameServer.h"

#include <asio/post.hpp>

namespace tessaland::server {

GameServer::GameServer(const ServerOptions &options, ServiceContext &context)
    : options_(options), context_(context), scheduler_(io_), listener_(io_, options.net, context.log),
      turns_(*context.store, [this](std::function<void()> done) { asio::post(io_, std::move(done)); }),
      lobby_(listener_, scheduler_, *context.store, turns_, *context.sessions, context.clock, context.log,
             options.roomTiming),
      admin_(io_, [this](const std::string &text) { return lobby_.broadcast(text); }) {
  listener_.setHandler(lobby_);
  scheduler_.onError = [this](const std::exception &error) {
    context_.log.event("error", {{"what", "timer"}, {"why", error.what()}});
  };
}

GameServer::~GameServer() { stop(); }

int GameServer::start(std::string &why) {
  int port = listener_.listen(options_.gameListen.host, options_.gameListen.port);
  if (port < 0) {
    why = "cannot listen on " + options_.gameListen.text();
    return -1;
  }
  if (!admin_.listen(options_.adminSocket())) {
    // The game goes on without it; only the operators' messages are lost.
    context_.log.event("error", {{"what", "no operators' socket"}, {"path", options_.adminSocket().string()}});
  }
  try {
    // Done before the thread starts, so the loop cannot touch the lobby meanwhile.
    lobby_.resumeRooms();
  } catch (const std::exception &error) {
    context_.log.event("error", {{"what", "rooms not resumed"}, {"why", error.what()}});
  }
  thread_ = std::thread([this] { io_.run(); });
  return port;
}

void GameServer::stop() {
  // Not started or already stopped; this lets the destructor call again.
  if (!thread_.joinable()) {
    return;
  }
  asio::post(io_, [this] {
    listener_.stop();
    admin_.stop();
    // Makes run() return, which the join below waits for.
    io_.stop();
  });
  thread_.join();
}

} // namespace tessaland::server
