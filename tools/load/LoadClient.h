#pragma once
// One scripted client on its own connection: it logs in with its session
// token, and, when it has a partner, creates or joins a table with it,
// opens the game when it starts, plays its turns with random legal moves,
// answers the room's requests to play for a robot seat, and starts over
// when the game ends. It pings every 5 s, as the app does.

#include <sys/socket.h>

#include <asio.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/util/Random.h"
#include "tools/load/LoadRun.h"
#include "tools/load/SessionToken.h"
#include "tools/load/TableModel.h"

namespace tessaland::load {

class LoadClient {
 public:
  enum class Role { IDLE, CREATOR, JOINER };

  LoadClient(LoadRun& run, std::string token, TokenClaims claims, std::uint64_t seed, bool traced = false);
  LoadClient(const LoadClient&) = delete;
  LoadClient& operator=(const LoadClient&) = delete;

  // Connects and logs in; `done` says whether the connection was made.
  void connect(const std::vector<asio::ip::tcp::endpoint>& endpoints, std::function<void(bool)> done);
  bool open() const { return open_; }
  void ping();

  // Pairs this client as the creator of tables that `joiner` joins.
  void pairWith(LoadClient& joiner);
  void createTable();
  void createTableAfter(LoadClock::duration wait);
  void joinTable(std::int64_t roomId);

 private:
  // When a read's bytes came: into the kernel, and out of it to this client.
  struct Arrival {
    LoadClock::time_point kernel;
    LoadClock::time_point read;
  };
  void readMore();
  static std::optional<LoadClock::time_point> arrivedAt(const msghdr& header);
  void received(std::size_t bytes, Arrival at);
  void message(const std::string& name, const nlohmann::json& data, Arrival at);
  void game(const std::string& name, const nlohmann::json& data, Arrival at);
  void send(const char* name, nlohmann::json data);
  void sendGame(const char* name, nlohmann::json data);
  void writeMore();
  void lost();
  void planMove();
  void move(std::int64_t turn);
  void answerRobot(const nlohmann::json& request);
  // Creates a table after ms (again, unless a game starts or the server
  // answers first).
  void waitForTable(int ms);
  int delayMs(int announcedMs, int appMs);

  LoadRun& run_;
  std::string token_;
  TokenClaims claims_;
  SeededRandom random_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer moveTimer_;
  asio::steady_timer robotTimer_;
  asio::steady_timer tableTimer_;
  std::array<char, 4096> buffer_{};
  std::string carried_;
  std::string writing_;
  std::string queued_;
  bool open_ = false;
  bool traced_ = false;
  bool begun_ = false;
  Role role_ = Role::IDLE;
  LoadClient* partner_ = nullptr;
  std::int64_t roomId_ = 0;
  std::optional<TableModel> table_;
  // Counts turn announcements, so that a planned move of an earlier turn
  // is not sent.
  std::int64_t turn_ = 0;
  std::optional<protocol::PlaceTileRequest> asked_;
  LoadClock::time_point askedAt_;
};

}  // namespace tessaland::load
