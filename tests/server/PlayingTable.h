#pragma once
// Scripted apps at one room: each plays its own turns with a legal move and
// answers the server's robot asks, as the app's table would, until the game
// is over.

#include "GameServerHarness.h"

#include <gtest/gtest.h>

namespace harness {

struct App {
  Client *client = nullptr;
  int id = 0;
  int64_t room = 0;
  // Plays its own turns (a person who never moves does not).
  bool plays = true;
  bool answersRobots = true;
  TableBoard board;
  bool over = false;
  int turnsPlayed = 0;
  int robotAnswers = 0;
  std::optional<json> gameOver;

  // Acts on one received message.
  void handle(const json &m) {
    if (m.value("name", "") != "game") {
      return;
    }
    const std::string name = m["message"].value("name", "");
    const json &data = m["message"]["message"];
    if (name == "start") {
      board.start(data["startTileIndex"]);
    } else if (name == "restore_game") {
      board.restore(data["board"]);
    } else if (name == "place_update") {
      board.addUpdate(data);
    } else if (name == "current_player_turn" && plays && data["currentPlayerID"] == id) {
      auto place = board.placeFor(data["picID"]);
      ASSERT_TRUE(place.has_value());
      pendingPic_ = data["picID"];
      pendingPlace_ = place;
      client->game(room, "place_tile_request", *place);
    } else if (name == "place_tile_response" && data["errorCode"] == 0 && pendingPlace_) {
      json update = {{"picID", pendingPic_}, {"id", 1000 + turnsPlayed}, {"rotation", (*pendingPlace_)["rotation"]},
                     {"indexes", {{"x", (*pendingPlace_)["xPos"]}, {"y", (*pendingPlace_)["yPos"]}}}};
      board.addUpdate(update);
      pendingPlace_.reset();
      ++turnsPlayed;
    } else if (name == "get_play_ai" && answersRobots) {
      TableBoard theirs;
      theirs.restore(data["tilesBoard"]);
      auto place = theirs.placeFor(data["currentTile"]["pic"]);
      ASSERT_TRUE(place.has_value());
      json answer = *place;
      answer["senderID"] = data["robotID"];
      client->game(room, "place_tile_request_ai", answer);
      ++robotAnswers;
    } else if (name == "game_over") {
      over = true;
      gameOver = data;
    }
  }

  void drain() {
    while (auto m = client->take()) {
      handle(*m);
    }
  }

private:
  int pendingPic_ = 0;
  std::optional<json> pendingPlace_;
};

// Runs the apps until every one has seen "game_over" or ms have passed;
// until() may stop earlier. Returns whether the game ended.
inline bool playOn(std::vector<App *> apps, int ms, const std::function<bool()> &until = {}) {
  int64_t end = steadyMs() + ms;
  while (steadyMs() < end) {
    bool allOver = true;
    for (App *app : apps) {
      app->client->pump(5);
      app->drain();
      allOver = allOver && app->over;
    }
    if (allOver) {
      return true;
    }
    if (until && until()) {
      return false;
    }
  }
  return false;
}

} // namespace harness

namespace harness {

// People seated at a new table of theirs and robots added by its creator,
// every app opened on "game starting" and ready.
struct SeatedTable {
  std::vector<Server::Account> accounts;
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<App> apps;
  int64_t room = 0;

  std::vector<App *> all() {
    std::vector<App *> out;
    for (App &app : apps) {
      out.push_back(&app);
    }
    return out;
  }
};

inline SeatedTable seatTable(Server &server, const std::vector<std::string> &names, int robots, int tiles = 40,
                             bool sendReady = true) {
  SeatedTable table;
  for (const std::string &name : names) {
    table.accounts.push_back(server.account(name));
    table.clients.push_back(login(server, table.accounts.back()));
  }
  Client &creator = *table.clients[0];
  creator.send("new table", newTable(int(names.size()) + robots, tiles));
  auto created = creator.waitMessage("new table response");
  EXPECT_TRUE(created && (*created)["errorCode"] == 0);
  table.room = created ? (*created)["roomID"].get<int64_t>() : 0;
  for (size_t i = 1; i < names.size(); ++i) {
    table.clients[i]->send("join table", json{{"roomID", table.room}, {"action", "join"}, {"password", ""}});
    auto joined = table.clients[i]->waitMessage("join table response");
    EXPECT_TRUE(joined && (*joined)["errorCode"] == 0);
  }
  for (int r = 0; r < robots; ++r) {
    creator.send("add robot", json{{"roomID", table.room}});
  }
  for (size_t i = 0; i < names.size(); ++i) {
    auto starting = table.clients[i]->waitMessage("game starting");
    EXPECT_TRUE(starting && (*starting)["roomID"] == table.room);
    App app;
    app.client = table.clients[i].get();
    app.id = table.accounts[i].id;
    app.room = table.room;
    table.apps.push_back(app);
  }
  if (sendReady) {
    for (auto &client : table.clients) {
      client->send("ready", json{{"to_room_id", table.room}, {"extras", {{"pawn", ""}}}});
    }
  }
  return table;
}

} // namespace harness
