#pragma once
// The real server on loopback with a fresh data folder, accounts made in its
// database, session tokens signed with its secret, and scripted socket
// clients that speak the app's side of the wire.

#include "ServerChild.h"
#include "TempFolder.h"

#include "core/model/Board.h"
#include "core/model/Tile.h"
#include "core/model/TileCatalogue.h"
#include "core/protocol/FrameSplitter.h"
#include "core/rules/Placement.h"
#include "server/auth/SecretFile.h"
#include "server/auth/SessionTokens.h"
#include "server/store/SqliteStore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harness {

using nlohmann::json;

inline int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One client of the game server. Every received message is kept in order;
// the wait functions look through what has not been taken yet.
class Client {
public:
  explicit Client(int port, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) {
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  }
  ~Client() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Client(const Client &) = delete;
  Client &operator=(const Client &) = delete;

  bool connected() const { return connected_; }

  bool sendRaw(const std::string &bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) {
        return false;
      }
      sent += size_t(n);
    }
    return true;
  }
  bool send(const std::string &name, const json &message = json::object()) {
    return sendRaw(tessaland::protocol::frame(json{{"name", name}, {"message", message}}.dump()));
  }
  // An in-room request inside "game".
  bool game(int64_t roomId, const std::string &name, const json &message = json::object()) {
    return send("game", json{{"name", name}, {"message", message}, {"to_room_id", roomId}});
  }

  // Reads what arrives within ms; false when the server closed the line.
  bool pump(int ms) {
    int64_t until = steadyMs() + ms;
    while (!eof_) {
      int64_t left = until - steadyMs();
      pollfd p{fd_, POLLIN, 0};
      int ready = ::poll(&p, 1, int(std::max<int64_t>(0, left)));
      if (ready <= 0) {
        break;
      }
      char buffer[65536];
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        eof_ = true;
        break;
      }
      auto split = tessaland::protocol::splitFrames(carried_, std::string_view(buffer, size_t(n)), 1 << 30);
      carried_ = split.rest;
      for (auto &text : split.texts) {
        json parsed = json::parse(text, nullptr, false);
        if (parsed.is_object()) {
          inbox_.push_back(parsed);
          all_.push_back(parsed);
        }
      }
      if (left <= 0) {
        break;
      }
    }
    return !eof_;
  }

  // The first message not yet taken that matches, waiting up to ms for it;
  // the messages before it are taken too.
  std::optional<json> waitFor(const std::function<bool(const json &)> &match, int ms = 3000) {
    int64_t until = steadyMs() + ms;
    while (true) {
      while (!inbox_.empty()) {
        json front = inbox_.front();
        inbox_.pop_front();
        if (match(front)) {
          return front;
        }
      }
      if (eof_ || steadyMs() >= until) {
        return std::nullopt;
      }
      pump(int(std::min<int64_t>(50, until - steadyMs())));
    }
  }
  // The next message not yet taken, if one has arrived.
  std::optional<json> take() {
    if (inbox_.empty()) {
      pump(0);
    }
    if (inbox_.empty()) {
      return std::nullopt;
    }
    json front = inbox_.front();
    inbox_.pop_front();
    return front;
  }
  // A lobby message by name: its `message`.
  std::optional<json> waitMessage(const std::string &name, int ms = 3000) {
    auto found = waitFor([&](const json &m) { return m.value("name", "") == name; }, ms);
    return found ? std::optional<json>((*found)["message"]) : std::nullopt;
  }
  // A room command inside "game": its data.
  std::optional<json> waitCommand(const std::string &name, int ms = 3000,
                                  const std::function<bool(const json &)> &also = {}) {
    auto found = waitFor(
        [&](const json &m) {
          return m.value("name", "") == "game" && m["message"].value("name", "") == name &&
                 (!also || also(m["message"]["message"]));
        },
        ms);
    return found ? std::optional<json>((*found)["message"]["message"]) : std::nullopt;
  }
  // Whether the server closes the line within ms.
  bool closedWithin(int ms) {
    int64_t until = steadyMs() + ms;
    while (!eof_ && steadyMs() < until) {
      pump(50);
    }
    return eof_;
  }
  // Every message received so far, taken or not.
  const std::vector<json> &all() const { return all_; }
  std::vector<json> commands(const std::string &name) const {
    std::vector<json> out;
    for (const json &m : all_) {
      if (m.value("name", "") == "game" && m["message"].value("name", "") == name) {
        out.push_back(m["message"]["message"]);
      }
    }
    return out;
  }
  void forget() { inbox_.clear(); }

private:
  int fd_ = -1;
  bool connected_ = false;
  bool eof_ = false;
  std::string carried_;
  std::deque<json> inbox_;
  std::vector<json> all_;
};

// A board as a table keeps it, to find legal places for a tile.
class TableBoard {
public:
  void start(int startTileIndex) {
    board_ = tessaland::Board();
    tessaland::TileServerSerialize first;
    first.pic = startTileIndex + 1;
    first.id = 0;
    first.indexes.x = 0;
    first.indexes.y = 0;
    add(first);
  }
  void add(const tessaland::TileServerSerialize &record) { board_.add(tessaland::Tile::toTileServer(record)); }
  void addUpdate(const json &update) {
    tessaland::TileServerSerialize record;
    record.pic = update["picID"];
    record.id = update["id"];
    record.rotation = update["rotation"];
    record.indexes.x = update["indexes"]["x"];
    record.indexes.y = update["indexes"]["y"];
    add(record);
  }
  void restore(const json &board) {
    board_ = tessaland::Board();
    for (const json &tile : board) {
      add(tile.get<tessaland::TileServerSerialize>());
    }
  }
  // A legal cell and turn for a tile of that picture, no piece.
  std::optional<json> placeFor(int picID) const {
    const auto &row = tessaland::tilesInit()[size_t(picID - 1)];
    tessaland::Tile tile(row, 999, true);
    for (const auto &laid : board_.tiles()) {
      const int dx[] = {-1, 0, 1, 0};
      const int dy[] = {0, -1, 0, 1};
      for (int side = 0; side < 4; ++side) {
        int x = laid->indexes.x + dx[side], y = laid->indexes.y + dy[side];
        for (int rotation = 0; rotation < 4; ++rotation) {
          if (tessaland::canPlace(board_, tile, x, y, rotation)) {
            return json{{"xPos", x}, {"yPos", y}, {"rotation", rotation}, {"regionOnTile", -1},
                        {"quadrantOnTile", -1}};
          }
        }
      }
    }
    return std::nullopt;
  }
  size_t size() const { return board_.tiles().size(); }

private:
  tessaland::Board board_;
};

// The server as a child process with a data folder of its own.
class Server {
public:
  explicit Server(std::vector<std::string> extra = {}) : extra_(std::move(extra)) { start(); }

  void start() {
    std::vector<std::string> args = {"--data-dir", data().string(), "--web-listen", "127.0.0.1:0", "--game-listen",
                                     "127.0.0.1:0"};
    args.insert(args.end(), extra_.begin(), extra_.end());
    child_ = std::make_unique<ServerChild>(args, folder_.path());
    port_ = child_->gamePort();
  }
  void kill() {
    child_->signal(SIGKILL);
    child_->wait();
  }
  int stop() {
    child_->signal(SIGTERM);
    return child_->wait();
  }

  int port() const { return port_; }
  std::filesystem::path data() const { return folder_.path() / "data"; }
  std::string log() const { return child_->err(); }
  ServerChild &child() { return *child_; }

  // An account in the server's database and a session token for it.
  struct Account {
    int id;
    std::string nickname;
    std::string session;
  };
  Account account(const std::string &nickname) {
    tessaland::server::SqliteStore store(data() / "tessaland.db");
    tessaland::server::NewAccount fresh{nickname, nickname + "@example.com", "not-a-hash", 0};
    int64_t id = 0;
    store.createAccount(fresh, &id);
    return Account{int(id), nickname, tokens().issue(id, nickname, nowMs())};
  }
  std::string token(int64_t id, const std::string &nickname, int64_t atMs) { return tokens().issue(id, nickname, atMs); }
  static int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

private:
  tessaland::server::SessionTokens tokens() {
    return tessaland::server::SessionTokens(tessaland::server::loadOrCreateSecret(data() / "secret.key"));
  }

  TempFolder folder_;
  std::vector<std::string> extra_;
  std::unique_ptr<ServerChild> child_;
  int port_ = 0;
};

// A client logged in as an account.
inline std::unique_ptr<Client> login(Server &server, const Server::Account &account) {
  auto client = std::make_unique<Client>(server.port());
  client->send("new player", json{{"nickname", account.nickname}, {"id", account.id}, {"session", account.session},
                                  {"client", "android"}, {"lang", "en"}});
  return client;
}

inline json newTable(int players, int tiles = 40, const std::string &password = "") {
  return json{{"numPlayers", players},
              {"numRobots", 0},
              {"gameType", "standard"},
              {"password", password},
              {"customData", {{"numTiles", tiles}, {"numFarmers", 4}, {"numTractors", 3}}}};
}

// Fast clocks: no waiting for animations, robots think at once.
inline std::vector<std::string> fastClocks(int robotAnswerMs = 300) {
  return {"--test-pace-percent", "0", "--test-robot-think-ms", "0", "--test-ready-wait-ms", "3000",
          "--test-robot-answer-ms", std::to_string(robotAnswerMs)};
}

} // namespace harness
