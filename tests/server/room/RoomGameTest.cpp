#include "tests/server/PlayingTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace harness;

namespace {

std::vector<std::string> names(const std::vector<json> &messages) {
  std::vector<std::string> out;
  for (const json &m : messages) {
    out.push_back(m.value("name", "") == "game" ? m["message"].value("name", "") : m.value("name", ""));
  }
  return out;
}

} // namespace

TEST(RoomGame, TwoPeopleAndARobotPlayAWholeGameThatTheStoreKeepsMoveByMove) {
  Server server(fastClocks());
  ASSERT_GT(server.port(), 0) << server.log();
  SeatedTable table = seatTable(server, {"anna", "bert"}, 1);
  ASSERT_TRUE(playOn(table.all(), 20000)) << server.log();

  App &anna = table.apps[0];
  App &bert = table.apps[1];
  Client &annaClient = *table.clients[0];

  // Every command of the room names it.
  for (const json &m : annaClient.all()) {
    if (m.value("name", "") == "game") {
      EXPECT_EQ(m["message"]["message"]["targetRoomID"], table.room) << m.dump();
    }
  }
  auto info = annaClient.commands("players_info");
  ASSERT_EQ(info.size(), 1u);
  const json &players = info[0]["playersInfo"];
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[0]["id"], anna.id);
  EXPECT_EQ(players[0]["nickname"], "anna");
  EXPECT_EQ(players[1]["id"], bert.id);
  EXPECT_EQ(players[2]["id"], -1);
  EXPECT_EQ(players[2]["nickname"], "Robot 1");
  EXPECT_TRUE(players[0].contains("isVIP"));

  auto start = annaClient.commands("start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["places"], json::array({anna.id, bert.id, -1}));
  EXPECT_EQ(start[0]["timeToThink"], 45);
  EXPECT_EQ(start[0]["numFarmers"], 4);

  // The first turn: 40 tiles less the start tile and the one drawn.
  auto turns = annaClient.commands("current_player_turn");
  ASSERT_FALSE(turns.empty());
  EXPECT_EQ(turns[0]["currentPlayerID"], anna.id);
  EXPECT_EQ(turns[0]["numTiles"], 38);
  EXPECT_EQ(turns[0]["time"], 45);

  // The robot's moves were asked of the first person's app, with the bag.
  auto asks = annaClient.commands("get_play_ai");
  ASSERT_FALSE(asks.empty());
  EXPECT_EQ(asks[0]["robotID"], -1);
  EXPECT_EQ(asks[0]["tilesBag"].size(), 38u - 2u);
  EXPECT_TRUE(table.clients[1]->commands("get_play_ai").empty());
  EXPECT_GT(anna.robotAnswers, 0);

  // Both saw the same end; the ranking is by score.
  ASSERT_TRUE(anna.gameOver && bert.gameOver);
  EXPECT_EQ(*anna.gameOver, *bert.gameOver);
  const json &outcomes = (*anna.gameOver)["outcomesList"];
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_GE(outcomes[0]["score"], outcomes[1]["score"]);
  EXPECT_GE(outcomes[1]["score"], outcomes[2]["score"]);

  // Every placement reached the others: a board of the start tile and one
  // tile per turn.
  int placed = anna.turnsPlayed + int(annaClient.commands("place_update").size());
  EXPECT_EQ(size_t(placed + 1), anna.board.size());
  EXPECT_EQ(anna.board.size(), bert.board.size());

  // The store holds the finished room with every move.
  server.stop();
  tessaland::server::SqliteStore store(server.data() / "tessaland.db");
  auto stored = store.room(table.room);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, "finished");
  auto moves = store.roomMoves(table.room);
  EXPECT_EQ(int(moves.size()), placed);
  bool clientRobot = false;
  for (const auto &move : moves) {
    clientRobot = clientRobot || move.playedBy == "client robot";
  }
  EXPECT_TRUE(clientRobot);
  EXPECT_TRUE(store.runningRooms().empty());
}

TEST(RoomGame, ADroppedPersonIsPlayedByTheRobotAndComesBackToTheResumedGame) {
  auto clocks = fastClocks();
  clocks.insert(clocks.end(), {"--test-dropped-turn-ms", "100"});
  Server server(clocks);
  SeatedTable table = seatTable(server, {"anna", "bert", "cleo"}, 0);
  // A few turns first.
  playOn(table.all(), 5000, [&] { return table.apps[0].turnsPlayed >= 2; });
  ASSERT_GE(table.apps[0].turnsPlayed, 2);

  // Cleo's line drops.
  int cleoId = table.apps[2].id;
  table.clients[2].reset();
  std::vector<App *> stayed = {&table.apps[0], &table.apps[1]};
  for (App *app : stayed) {
    auto left = app->client->waitFor([&](const json &m) {
      if (m.value("name", "") == "game") {
        app->handle(m);
      }
      return m.value("name", "") == "game" && m["message"]["name"] == "user_left";
    });
    ASSERT_TRUE(left);
    EXPECT_EQ((*left)["message"]["message"]["playerID"], cleoId);
    EXPECT_EQ((*left)["message"]["message"]["reason"], "socket end");
  }
  // Her turns go on without her, played by the server.
  int updatesBefore = int(table.clients[0]->commands("place_update").size());
  playOn(stayed, 5000, [&] {
    for (const json &u : table.clients[0]->commands("place_update")) {
      if (u["playerID"] == cleoId) {
        return int(table.clients[0]->commands("place_update").size()) > updatesBefore;
      }
    }
    return false;
  });

  // She comes back: the others hear of it, her app gets the room again.
  auto cleo = std::make_unique<Client>(server.port());
  cleo->send("reconnect player", json{{"session", table.accounts[2].session}});
  auto starting = cleo->waitMessage("game starting");
  ASSERT_TRUE(starting);
  EXPECT_EQ((*starting)["roomID"], table.room);
  for (App *app : stayed) {
    auto joined = app->client->waitFor([&](const json &m) {
      app->handle(m);
      return m.value("name", "") == "game" && m["message"]["name"] == "user_joined";
    });
    ASSERT_TRUE(joined);
    EXPECT_EQ((*joined)["message"]["message"]["playerID"], cleoId);
  }
  cleo->send("ready", json{{"to_room_id", table.room}});
  // The resume sequence, in order, before anything else of the room.
  std::vector<json> resumed;
  for (int i = 0; i < 6; ++i) {
    auto m = cleo->waitFor([](const json &m) { return m.value("name", "") == "game"; });
    ASSERT_TRUE(m);
    resumed.push_back(*m);
  }
  EXPECT_EQ(names(resumed), (std::vector<std::string>{"players_info", "start", "restore_game", "update_scores",
                                                       "update_meeples", "current_player_turn"}));
  App back;
  back.client = cleo.get();
  back.id = cleoId;
  back.room = table.room;
  for (const json &m : resumed) {
    back.handle(m);
  }
  EXPECT_EQ(resumed[5]["message"]["message"]["timeout"], 1000);
  std::vector<App *> everyone = {&table.apps[0], &table.apps[1], &back};
  ASSERT_TRUE(playOn(everyone, 20000)) << server.log();
  EXPECT_EQ(*back.gameOver, *table.apps[0].gameOver);
  EXPECT_EQ(back.board.size(), table.apps[0].board.size());
}

TEST(RoomGame, APersonWhoNeverMovesIsPlayedByTheServersRobotAtTheTurnsEnd) {
  auto clocks = fastClocks();
  clocks.insert(clocks.end(), {"--test-turn-ms", "60"});
  Server server(clocks);
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  table.apps[1].plays = false;
  ASSERT_TRUE(playOn(table.all(), 20000)) << server.log();
  int bertId = table.apps[1].id;
  // Bert's tiles reached both tables, his own too: his app took the tile
  // off when his time ran out.
  int toAnna = 0, toBert = 0;
  for (const json &u : table.clients[0]->commands("place_update")) {
    toAnna += u["playerID"] == bertId;
  }
  for (const json &u : table.clients[1]->commands("place_update")) {
    toBert += u["playerID"] == bertId;
  }
  EXPECT_GT(toAnna, 5);
  EXPECT_EQ(toAnna, toBert);
  EXPECT_TRUE(table.clients[1]->commands("place_tile_response").empty());
  EXPECT_EQ(table.apps[0].board.size(), table.apps[1].board.size());
}

TEST(RoomGame, TheOneWhoLeavesRanksLastWhileTheRobotPlaysTheSeatToTheEnd) {
  Server server(fastClocks());
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  playOn(table.all(), 5000, [&] { return table.apps[0].turnsPlayed >= 1; });
  table.clients[0]->send("leave", json{{"to_room_id", table.room}});
  auto left = table.clients[1]->waitFor([&](const json &m) {
    table.apps[1].handle(m);
    return m.value("name", "") == "game" && m["message"]["name"] == "user_left";
  });
  ASSERT_TRUE(left);
  EXPECT_EQ((*left)["message"]["message"]["reason"], "left");
  EXPECT_EQ((*left)["message"]["message"]["playerID"], table.apps[0].id);
  std::vector<App *> bertOnly = {&table.apps[1]};
  ASSERT_TRUE(playOn(bertOnly, 20000)) << server.log();
  const json &outcomes = (*table.apps[1].gameOver)["outcomesList"];
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[1]["playerID"], table.apps[0].id);
  // The leaver's app hears nothing more of the room, and is no longer
  // seated there.
  table.clients[0]->pump(100);
  EXPECT_TRUE(table.clients[0]->commands("game_over").empty());
  table.clients[0]->send("get tables");
  auto tables = table.clients[0]->waitMessage("tables");
  ASSERT_TRUE(tables);
  EXPECT_TRUE((*tables)["tables"].empty());
}

TEST(RoomGame, ChatIsCutToTwoHundredCharactersAndTheBagViewCountsTheRoomsBag) {
  Server server(fastClocks());
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  table.apps[0].plays = table.apps[1].plays = false;
  std::string text;
  for (int i = 0; i < 250; ++i) {
    text += i % 2 ? "é" : "a";
  }
  table.clients[1]->game(table.room, "room_message", json{{"message", text}});
  for (auto &client : table.clients) {
    auto chat = client->waitCommand("chat room msg");
    ASSERT_TRUE(chat);
    EXPECT_EQ((*chat)["sender"], table.apps[1].id);
    std::string got = (*chat)["message"];
    EXPECT_EQ(got, text.substr(0, 300));  // 100 "a" + 100 "é" of two bytes
  }
  table.clients[0]->game(table.room, "get_bag_tiles");
  auto bag = table.clients[0]->waitCommand("bag_tiles_response");
  ASSERT_TRUE(bag);
  int now = 0, total = 0;
  for (const auto &[pic, count] : (*bag)["bagTiles"].items()) {
    now += count["now"].get<int>();
    total += count["total"].get<int>();
    EXPECT_GE(count["total"].get<int>(), 1) << pic;
  }
  EXPECT_EQ(total, 40);
  EXPECT_EQ(now, 38);
  EXPECT_TRUE(table.clients[1]->commands("bag_tiles_response").empty());
}

TEST(RoomGame, AfterAKillTheRestartedServerResumesFromTheLastFinishedTurn) {
  Server server(fastClocks());
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  // Killed in the middle of play, moves under way.
  playOn(table.all(), 5000, [&] { return table.apps[0].turnsPlayed >= 4; });
  server.kill();
  // What the apps were shown had been stored first: the resumed board holds
  // every tile they saw, and at most the one move in flight more.
  size_t seen = std::max(table.apps[0].board.size(), table.apps[1].board.size());
  ASSERT_GE(seen, 8u);

  server.start();
  ASSERT_GT(server.port(), 0) << server.log();
  std::vector<std::unique_ptr<Client>> back;
  std::vector<App> apps;
  for (size_t i = 0; i < 2; ++i) {
    back.push_back(std::make_unique<Client>(server.port()));
    back[i]->send("reconnect player", json{{"session", table.accounts[i].session}});
    auto starting = back[i]->waitMessage("game starting");
    ASSERT_TRUE(starting) << server.log();
    EXPECT_EQ((*starting)["roomID"], table.room);
    back[i]->send("ready", json{{"to_room_id", table.room}});
    App app;
    app.client = back[i].get();
    app.id = table.accounts[i].id;
    app.room = table.room;
    apps.push_back(app);
  }
  auto restored = back[0]->waitCommand("restore_game");
  ASSERT_TRUE(restored);
  EXPECT_GE((*restored)["board"].size(), seen);
  EXPECT_LE((*restored)["board"].size(), seen + 1);
  apps[0].board.restore((*restored)["board"]);
  std::vector<App *> both = {&apps[0], &apps[1]};
  ASSERT_TRUE(playOn(both, 20000)) << server.log();
  EXPECT_EQ(apps[0].board.size(), apps[1].board.size());
  // The game's moves were stored once each, across both runs.
  server.stop();
  tessaland::server::SqliteStore store(server.data() / "tessaland.db");
  auto moves = store.roomMoves(table.room);
  EXPECT_EQ(moves.size() + 1, apps[0].board.size());
  for (size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].turn, int(i) + 1);
  }
}

TEST(RoomGame, AKillDuringABurstOfTurnsFromManyRoomsLosesNoTurnThatWasAnnounced) {
  Server server(fastClocks());
  std::vector<SeatedTable> tables;
  std::vector<App *> apps;
  for (int t = 0; t < 8; ++t) {
    tables.push_back(seatTable(server, {"anna" + std::to_string(t), "bert" + std::to_string(t)}, 0));
  }
  for (SeatedTable &table : tables) {
    for (App *app : table.all()) {
      apps.push_back(app);
    }
  }
  // Every table moves as fast as its apps answer: the turns of many rooms
  // finish together, and the kill falls among them while the apps play on.
  std::atomic<int> played{0};
  std::thread killer([&] {
    while (played < 100) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.kill();
  });
  playOn(apps, 10000, [&] {
    int sum = 0;
    for (App *app : apps) {
      sum += app->turnsPlayed;
    }
    played = sum;
    return std::all_of(apps.begin(), apps.end(), [](App *app) { return !app->client->pump(0); });
  });
  killer.join();
  for (App *app : apps) {
    while (app->client->pump(50)) {
    }
  }
  tessaland::server::SqliteStore store(server.data() / "tessaland.db");
  int stored = 0;
  for (SeatedTable &table : tables) {
    auto room = store.room(table.room);
    ASSERT_TRUE(room);
    auto moves = store.roomMoves(table.room);
    EXPECT_EQ(int(moves.size()), room->turn);
    for (auto &client : table.clients) {
      // The first turn is announced with the game's start; each later one
      // only after the turn before it was committed, and so is each tile
      // shown placed.
      size_t announced = client->commands("current_player_turn").size();
      EXPECT_LE(int(announced), room->turn + 1) << "room " << table.room;
      EXPECT_LE(int(client->commands("place_update").size()), room->turn) << "room " << table.room;
    }
    stored += room->turn;
  }
  EXPECT_GE(stored, played.load());
}

TEST(RoomGame, ARoomResumesFromItsLastRecordAndTheMovesPlayedSince) {
  Server server(fastClocks());
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  // Thirteen turns, and the last stored record older than the last turn: a
  // turn that drew at random stores the whole record, and the server's
  // robot plays on between checks, so the server is held still while the
  // database is read and killed only when the record is behind.
  const auto recordIsBehind = [&] {
    if (table.apps[0].turnsPlayed + table.apps[1].turnsPlayed < 13) return false;
    server.child().signal(SIGSTOP);
    bool behind = false;
    {
      tessaland::server::SqliteStore store(server.data() / "tessaland.db");
      auto room = store.room(table.room);
      behind = room && room->turn > room->stateTurn && room->stateTurn > 0;
    }
    if (!behind) server.child().signal(SIGCONT);
    return behind;
  };
  ASSERT_FALSE(playOn(table.all(), 30000, recordIsBehind));
  ASSERT_TRUE(table.apps[0].turnsPlayed + table.apps[1].turnsPlayed >= 13) << server.log();
  server.kill();
  for (auto &client : table.clients) {
    while (client->pump(50)) {
    }
  }
  int turn = 0;
  {
    tessaland::server::SqliteStore store(server.data() / "tessaland.db");
    auto room = store.room(table.room);
    ASSERT_TRUE(room);
    turn = room->turn;
    // The record is older than the last turn: the resume must play moves.
    ASSERT_GT(room->turn, room->stateTurn);
    ASSERT_GT(room->stateTurn, 0);
  }
  auto seenScores = table.clients[0]->commands("update_scores");
  ASSERT_FALSE(seenScores.empty());
  size_t seen = table.apps[0].board.size();

  server.start();
  ASSERT_GT(server.port(), 0) << server.log();
  std::vector<std::unique_ptr<Client>> back;
  for (size_t i = 0; i < 2; ++i) {
    back.push_back(std::make_unique<Client>(server.port()));
    back[i]->send("reconnect player", json{{"session", table.accounts[i].session}});
    ASSERT_TRUE(back[i]->waitMessage("game starting")) << server.log();
    back[i]->send("ready", json{{"to_room_id", table.room}});
  }
  auto restored = back[0]->waitCommand("restore_game");
  ASSERT_TRUE(restored) << server.log();
  // Every stored turn is on the board again, and the points with it.
  EXPECT_EQ((*restored)["board"].size(), size_t(turn) + 1);
  auto scores = back[0]->waitCommand("update_scores");
  ASSERT_TRUE(scores);
  if ((*restored)["board"].size() == seen) {
    EXPECT_EQ((*scores)["scores"], seenScores.back()["scores"]) << scores->dump();
  }
  App apps[2];
  for (size_t i = 0; i < 2; ++i) {
    apps[i].client = back[i].get();
    apps[i].id = table.accounts[i].id;
    apps[i].room = table.room;
  }
  apps[0].board.restore((*restored)["board"]);
  apps[1].board.restore((*restored)["board"]);
  ASSERT_TRUE(playOn({&apps[0], &apps[1]}, 20000)) << server.log();
}

TEST(RoomGame, ARobotMoveIsTakenOnlyFromTheAppAskedAndTheServerPlaysWhenItKeepsSilent) {
  Server server(fastClocks(60));
  SeatedTable table = seatTable(server, {"anna", "bert"}, 1);
  // Anna's app is asked for the robot's moves and never answers; Bert's
  // answers every robot turn unasked.
  table.apps[0].answersRobots = false;
  int forged = 0;
  App &bert = table.apps[1];
  auto bertPlays = [&] {
    for (auto *app : table.all()) {
      app->client->pump(5);
      while (auto m = app->client->take()) {
        app->handle(*m);
        if (app == &bert && m->value("name", "") == "game" && (*m)["message"]["name"] == "current_player_turn" &&
            (*m)["message"]["message"]["currentPlayerID"] == -1) {
          auto place = bert.board.placeFor((*m)["message"]["message"]["picID"]);
          ASSERT_TRUE(place);
          json answer = *place;
          answer["senderID"] = -1;
          bert.client->game(table.room, "place_tile_request_ai", answer);
          ++forged;
        }
      }
    }
  };
  int64_t end = steadyMs() + 20000;
  while (!(table.apps[0].over && table.apps[1].over) && steadyMs() < end) {
    bertPlays();
  }
  ASSERT_TRUE(table.apps[0].over) << server.log();
  EXPECT_GT(forged, 0);
  auto asks = table.clients[0]->commands("get_play_ai");
  ASSERT_GE(asks.size(), 2u);
  EXPECT_FALSE(asks[0].contains("SECOND_TRY"));
  EXPECT_EQ(asks[1]["SECOND_TRY"], "yes");
  EXPECT_EQ(asks[0]["robotID"], asks[1]["robotID"]);
  EXPECT_TRUE(table.clients[1]->commands("get_play_ai").empty());
  server.stop();
  tessaland::server::SqliteStore store(server.data() / "tessaland.db");
  int robotTurns = 0;
  for (const auto &move : store.roomMoves(table.room)) {
    if (move.playerId == -1) {
      ++robotTurns;
      EXPECT_EQ(move.playedBy, "server robot");
    }
  }
  EXPECT_GT(robotTurns, 5);
  // Two asks per robot turn, none answered.
  EXPECT_EQ(int(asks.size()), 2 * robotTurns);
}

TEST(RoomGame, MalformedRequestsAreRefusedOrIgnoredAndTheGamePlaysOn) {
  Server server(fastClocks());
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  Client &anna = *table.clients[0];
  auto turn = anna.waitCommand("current_player_turn");
  ASSERT_TRUE(turn);
  ASSERT_EQ((*turn)["currentPlayerID"], table.apps[0].id);
  const std::vector<json> unreadable = {
      json::object(),
      json{{"xPos", "1"}, {"yPos", 0}, {"rotation", 0}},
      json{{"xPos", 1.5}, {"yPos", 0}, {"rotation", 0}},
      json{{"xPos", 4294967297LL}, {"yPos", 0}, {"rotation", 0}},
      json{{"xPos", 1}, {"yPos", 0}, {"rotation", 9}},
      json{{"xPos", 1}, {"yPos", 0}, {"rotation", 0}, {"regionOnTile", 7}},
      json{{"xPos", 1}, {"yPos", 0}, {"rotation", 0}, {"regionOnTile", 1}, {"quadrantOnTile", 1}},
      json{{"xPos", json::array({1})}, {"yPos", 0}, {"rotation", 0}},
  };
  for (const json &request : unreadable) {
    anna.game(table.room, "place_tile_request", request);
    auto answer = anna.waitCommand("place_tile_response");
    ASSERT_TRUE(answer) << request.dump();
    EXPECT_GT((*answer)["errorCode"].get<int>(), 0) << request.dump();
  }
  // Envelopes the room cannot read, and names it does not know.
  anna.send("game", json{{"name", 5}, {"message", json::object()}, {"to_room_id", table.room}});
  anna.send("game", json{{"name", "place_tile_request"}, {"message", "x"}, {"to_room_id", table.room}});
  anna.send("game", json{{"name", "place_tile_request"}, {"message", json::object()}, {"to_room_id", "abc"}});
  anna.game(table.room + 1, "place_tile_request", json::object());
  anna.game(table.room, "room_message", json{{"message", json::array()}});
  anna.game(table.room, "no_such_command");
  anna.send("ready", json{{"to_room_id", json::object()}});
  // The one answer is to the request with an empty record; then the game
  // goes on to its end.
  ASSERT_TRUE(anna.waitCommand("place_tile_response"));
  anna.pump(100);
  // Anna's app takes up the game from everything it was sent.
  for (const json &m : anna.all()) {
    table.apps[0].handle(m);
  }
  anna.forget();
  ASSERT_TRUE(playOn(table.all(), 20000)) << server.log();
  EXPECT_EQ(table.apps[0].board.size(), table.apps[1].board.size());
  EXPECT_EQ(server.log().find("error"), std::string::npos) << server.log();
}
