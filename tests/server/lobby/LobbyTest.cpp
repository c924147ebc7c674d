/*
 * Runs a server for each test and talks to it in named JSON messages, to check logins, table
 * settings, seats, robots and the step from a full table to its running game. Lobby answers are
 * read with waitMessage and the game's commands with waitCommand. Where a step depends on the
 * server having acted on an earlier one, the test first waits for an answer. To show that nothing
 * was sent, it pumps a client for a fixed time and then looks at what came in.
 */
#include "PlayingTable.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace harness;

namespace {

json joinRequest(int64_t room, const std::string &action = "join", const std::string &password = "") {
  return json{{"roomID", room}, {"action", action}, {"password", password}};
}

// Gives -1 when no answer comes, a value none of the tests expects, so silence fails the
// comparison instead of crashing on an empty optional.
int joinCode(Client &client, const json &request) {
  client.send("join table", request);
  auto answer = client.waitMessage("join table response");
  return answer ? (*answer)["errorCode"].get<int>() : -1;
}

// Without an answer this gives a null json, whose size is 0 like that of an empty list.
json tablesSeenBy(Client &client) {
  client.send("get tables");
  auto tables = client.waitMessage("tables");
  return tables ? (*tables)["tables"] : json();
}

} // namespace

TEST(Lobby, ALoginWithoutAValidSessionIsToldAndClosed) {
  Server server;
  ASSERT_GT(server.port(), 0) << server.log();
  auto anna = server.account("anna");
  auto bystander = login(server, anna);
  bystander->send("get tables");
  ASSERT_TRUE(bystander->waitMessage("tables"));

  std::string forged = anna.session;
  // The character is swapped for a different one in every case, A for B or anything else for A, so
  // the forged token keeps its length and form.
  forged[forged.size() - 3] = forged[forged.size() - 3] == 'A' ? 'B' : 'A';
  // The expired session is issued 25 * 3600 * 1000 = 90,000,000 ms in the past, so this case needs
  // a token lifetime of no more than 25 hours. The session for no account names id 999, while the
  // test has made a single account.
  const std::vector<std::pair<const char *, json>> cases = {
      {"no session", json{{"nickname", "anna"}, {"id", anna.id}}},
      {"a forged session", json{{"nickname", "anna"}, {"id", anna.id}, {"session", forged}}},
      {"an expired session",
       json{{"session", server.token(anna.id, "anna", Server::nowMs() - 25LL * 3600 * 1000)}}},
      {"a session for no account", json{{"session", server.token(999, "ghost", Server::nowMs())}}},
      {"a session as a number", json{{"session", 12}}},
  };
  for (const auto &[what, message] : cases) {
    Client client(server.port());
    client.send("new player", message);
    auto told = client.waitMessage("message");
    ASSERT_TRUE(told) << what;
    EXPECT_FALSE((*told)["message"].get<std::string>().empty());
    EXPECT_TRUE(client.closedWithin(2000)) << what;
  }
  // The bystander has stayed connected through all the refused logins and is still served.
  bystander->send("get tables");
  EXPECT_TRUE(bystander->waitMessage("tables"));
  // A session is as good as a password while it lasts, so it must not show up in the log.
  EXPECT_EQ(server.log().find(anna.session), std::string::npos);
}

TEST(Lobby, ASecondLoginOverridesTheFirstAndTheNameComesFromTheAccount) {
  Server server;
  auto anna = server.account("anna");
  auto first = login(server, anna);
  first->send("get tables");
  ASSERT_TRUE(first->waitMessage("tables"));
  auto second = std::make_unique<Client>(server.port());
  // The nickname, id and vip flag are all false claims. Only the session may decide who this is,
  // which the table list below shows by naming anna and no vip.
  second->send("new player", json{{"nickname", "mallory"}, {"id", 1}, {"vip", true}, {"session", anna.session}});
  EXPECT_TRUE(first->waitMessage("overriden"));
  EXPECT_TRUE(first->closedWithin(2000));
  second->send("new table", newTable(3));
  auto created = second->waitMessage("new table response");
  ASSERT_TRUE(created);
  json tables = tablesSeenBy(*second);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]["creatorUsername"], "anna");
  EXPECT_EQ(tables[0]["participantUsernames"], json::array({"anna"}));
  EXPECT_EQ(tables[0]["vip"], false);
}

TEST(Lobby, NewTableChecksEverySettingAndListsTheTable) {
  Server server;
  auto anna = server.account("anna");
  auto client = login(server, anna);
  // Takes a request that is valid for three players and changes one setting, so a refusal can only
  // come from that setting. The flag tells whether the key lies inside customData or at the top
  // level.
  auto with = [](const char *key, json value, bool custom) {
    json request = newTable(3);
    (custom ? request["customData"] : request)[key] = value;
    return request;
  };
  // Number limits are tried from both sides, such as 1 and 6 players. Three robots at three seats
  // are refused because the creator takes a seat too.
  const std::vector<std::pair<const char *, json>> refused = {
      {"1 player", with("numPlayers", 1, false)},       {"6 players", with("numPlayers", 6, false)},
      {"50 tiles", with("numTiles", 50, true)},         {"82 tiles", with("numTiles", 82, true)},
      {"1 farmer", with("numFarmers", 1, true)},        {"8 farmers", with("numFarmers", 8, true)},
      {"0 tractors", with("numTractors", 0, true)},     {"6 tractors", with("numTractors", 6, true)},
      {"another game", with("gameType", "blitz", false)}, {"players as text", with("numPlayers", "3", false)},
      {"no settings", json{{"numPlayers", 3}, {"gameType", "standard"}}},
      {"3 robots of 3 seats", with("numRobots", 3, false)},
  };
  for (const auto &[what, request] : refused) {
    client->send("new table", request);
    auto answer = client->waitMessage("new table response");
    ASSERT_TRUE(answer) << what;
    EXPECT_EQ((*answer)["errorCode"], 16) << what;
  }
  // A refused request must not leave a table behind either.
  EXPECT_TRUE(tablesSeenBy(*client).empty());

  // Taken before the request, so the table's creation time can't be earlier.
  int64_t before = Server::nowMs();
  client->send("new table", newTable(3, 120, "sesame"));
  auto first = client->waitMessage("new table response");
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["errorCode"], 0);
  int64_t room = (*first)["roomID"];
  EXPECT_GT(room, 0);
  json tables = tablesSeenBy(*client);
  ASSERT_EQ(tables.size(), 1u);
  const json &t = tables[0];
  EXPECT_EQ(t["id"], room);
  EXPECT_EQ(t["maxPlayers"], 3);
  EXPECT_EQ(t["numPlayers"], 1);
  EXPECT_EQ(t["hasPassword"], true);
  EXPECT_EQ(t["numTiles"], 120);
  EXPECT_EQ(t["timeToThink"], 45);
  EXPECT_GE(t["dateCreated"].get<int64_t>(), before);
  // A second table takes the creator from the first, and a new id.
  client->send("new table", newTable(2));
  auto second = client->waitMessage("new table response");
  ASSERT_TRUE(second);
  // Ids only have to grow; the test does not rely on them being consecutive.
  EXPECT_GT((*second)["roomID"].get<int64_t>(), room);
  tables = tablesSeenBy(*client);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]["id"], (*second)["roomID"]);
  // The password is nowhere in the database.
  server.stop();
  // With write-ahead logging, rows may still sit in the -wal file, so both files are searched. If
  // there is no such file, the stream yields no bytes and the search covers the database alone.
  std::ifstream db(server.data() / "tessaland.db", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(db)), {});
  std::ifstream wal(server.data() / "tessaland.db-wal", std::ios::binary);
  bytes += std::string((std::istreambuf_iterator<char>(wal)), {});
  EXPECT_EQ(bytes.find("sesame"), std::string::npos);
}

TEST(Lobby, JoiningAndLeavingTablesAnswerTheirCodes) {
  // The wait for "ready" is set to a minute so that the full table stays in its waiting state
  // while the codes for that state are checked. Only the two "ready" messages end it.
  Server server({"--test-ready-wait-ms", "60000"});
  auto anna = server.account("anna");
  auto bert = server.account("bert");
  auto cleo = server.account("cleo");
  auto a = login(server, anna);
  auto b = login(server, bert);
  auto c = login(server, cleo);
  a->send("new table", newTable(2, 40, "sesame"));
  int64_t locked = (*a->waitMessage("new table response"))["roomID"];
  // Each code stands for one cause: 11 for an unknown table, 9 for a wrong password, 10 for
  // leaving a table one has no seat at, 6 for joining one's own table again and 0 for success. The
  // failed tries must not seat bert, or his last join would not give 0.
  EXPECT_EQ(joinCode(*b, joinRequest(locked + 100)), 11);
  EXPECT_EQ(joinCode(*b, joinRequest(locked, "join", "wrong")), 9);
  EXPECT_EQ(joinCode(*b, joinRequest(locked, "unjoin")), 10);
  EXPECT_EQ(joinCode(*a, joinRequest(locked, "join", "sesame")), 6);
  EXPECT_EQ(joinCode(*b, joinRequest(locked, "join", "sesame")), 0);
  // Full: the table starts, and waits for the apps.
  EXPECT_TRUE(a->waitMessage("game starting"));
  EXPECT_TRUE(b->waitMessage("game starting"));
  // While the table waits for its apps, an outsider is told 8, that it is full, and a seated
  // player can no longer leave and gets 12. Once the game runs, the outsider gets 12 as well.
  EXPECT_EQ(joinCode(*c, joinRequest(locked, "join", "sesame")), 8);
  EXPECT_EQ(joinCode(*b, joinRequest(locked, "unjoin")), 12);
  a->send("ready", json{{"to_room_id", locked}});
  b->send("ready", json{{"to_room_id", locked}});
  // Waiting for "start" makes sure the game is running; before that, the join below would still
  // answer 8.
  ASSERT_TRUE(a->waitCommand("start"));
  EXPECT_EQ(joinCode(*c, joinRequest(locked, "join", "sesame")), 12);
  // The running table is listed only to its players.
  EXPECT_EQ(tablesSeenBy(*a).size(), 1u);
  EXPECT_EQ(tablesSeenBy(*c).size(), 0u);

  // Unjoin and "dont find room" unseat; an emptied table goes.
  c->send("new table", newTable(3));
  int64_t open = (*c->waitMessage("new table response"))["roomID"];
  auto dana = server.account("dana");
  auto d = login(server, dana);
  EXPECT_EQ(joinCode(*d, joinRequest(open)), 0);
  // Names are listed in the order of the seats, the creator first.
  EXPECT_EQ(tablesSeenBy(*d)[0]["participantUsernames"], json::array({"cleo", "dana"}));
  EXPECT_EQ(joinCode(*d, joinRequest(open, "unjoin")), 0);
  EXPECT_EQ(tablesSeenBy(*d)[0]["numPlayers"], 1);
  c->send("dont find room");
  EXPECT_TRUE(tablesSeenBy(*d).empty());
}

TEST(Lobby, OnlyTheCreatorAddsRobotsAndAFullTableStarts) {
  // A short wait, because this test lets it run out instead of sending "ready".
  Server server({"--test-ready-wait-ms", "200"});
  auto anna = server.account("anna");
  auto bert = server.account("bert");
  auto a = login(server, anna);
  auto b = login(server, bert);
  a->send("new table", newTable(3));
  int64_t room = (*a->waitMessage("new table response"))["roomID"];
  EXPECT_EQ(joinCode(*b, joinRequest(room)), 0);
  b->send("add robot", json{{"roomID", room}});
  // The list is asked for on the connection that sent the robot request, after it, so the count of
  // 2 shows that bert's request was ignored. Anna's own request then fills the third seat.
  EXPECT_EQ(tablesSeenBy(*b)[0]["numPlayers"], 2);
  a->send("add robot", json{{"roomID", room}});
  auto starting = a->waitMessage("game starting");
  ASSERT_TRUE(starting);
  EXPECT_EQ((*starting)["roomID"], room);
  ASSERT_TRUE(b->waitMessage("game starting"));
  // Nobody sent "ready": the game starts after the wait anyway, and an app
  // that opens the table later gets the running game.
  b->pump(400);
  // The 400 ms pumped above are twice the wait for "ready", so the game has begun, yet an app that
  // has not sent "ready" gets none of its commands.
  EXPECT_TRUE(b->commands("players_info").empty());
  json tables = tablesSeenBy(*b);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]["participantUsernames"], json::array({"anna", "bert", "Robot 1"}));
  b->send("ready", json{{"to_room_id", room}});
  auto info = b->waitCommand("players_info");
  ASSERT_TRUE(info);
  // The robot sits at index 2, behind the two people, and has a negative id.
  EXPECT_EQ((*info)["playersInfo"][2]["id"], -1);
}

TEST(Lobby, ASeatedPlayerWhoLogsInAgainIsSentToTheRunningGame) {
  Server server(fastClocks());
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  ASSERT_TRUE(table.clients[0]->waitCommand("start"));
  // Destroying the client drops bert's connection in the middle of the game, while his seat stays
  // his.
  table.clients[1].reset();
  auto again = login(server, table.accounts[1]);
  // This comes without a request: logging in is enough for a seated player to be pointed to the
  // game.
  auto starting = again->waitMessage("game starting");
  ASSERT_TRUE(starting);
  EXPECT_EQ((*starting)["roomID"], table.room);
  // A legal move out of turn is refused and changes nothing.
  again->send("ready", json{{"to_room_id", table.room}});
  auto restored = again->waitCommand("restore_game");
  auto turn = again->waitCommand("current_player_turn");
  ASSERT_TRUE(restored && turn);
  // The refusal below means something only if it is anna's turn, so the test stops here if it
  // isn't.
  ASSERT_EQ((*turn)["currentPlayerID"], table.accounts[0].id);
  // The board is rebuilt from what the server sent, so that the chosen place is legal for the
  // current tile. That leaves the turn as the only reason for code 40.
  TableBoard board;
  board.restore((*restored)["board"]);
  auto place = board.placeFor((*turn)["picID"]);
  ASSERT_TRUE(place);
  again->game(table.room, "place_tile_request", *place);
  auto refused = again->waitCommand("place_tile_response");
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["errorCode"], 40);
  // An unasked robot move is ignored.
  json unasked = *place;
  // Bert's connection sends a move in anna's name, marked as a robot's, for the player whose turn
  // it really is.
  unasked["senderID"] = table.accounts[0].id;
  again->game(table.room, "place_tile_request_ai", unasked);
  // Anna would get a place_update if either move had counted, so 300 ms without one shows that
  // both left the board alone.
  table.clients[0]->pump(300);
  EXPECT_TRUE(table.clients[0]->commands("place_update").empty());
}

TEST(Lobby, TheOperatorsMessageReachesEveryConnectedPlayer) {
  Server server;
  auto a = login(server, server.account("anna"));
  auto b = login(server, server.account("bert"));
  // The answered requests show that both logins are through before the message goes out; otherwise
  // the count of 2 players could come up short.
  a->send("get tables");
  ASSERT_TRUE(a->waitMessage("tables"));
  b->send("get tables");
  ASSERT_TRUE(b->waitMessage("tables"));
  struct stat info {};
  ASSERT_EQ(::stat((server.data() / "admin.sock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The command runs as a second process with its own output folder, and finds the running server
  // through the shared data folder.
  TempFolder out;
  ServerChild message({"message", "Back in five minutes", "--data-dir", server.data().string()}, out.path());
  EXPECT_EQ(message.wait(), 0) << message.err();
  EXPECT_NE(message.out().find("sent to 2 players"), std::string::npos) << message.out();
  for (Client *client : {a.get(), b.get()}) {
    auto told = client->waitMessage("message");
    ASSERT_TRUE(told);
    EXPECT_EQ((*told)["message"], "Back in five minutes");
  }
}

TEST(Lobby, ALoginElsewhereDuringAGameTakesTheSeatOverWithoutTheOthersSeeingADrop) {
  Server server(fastClocks());
  SeatedTable table = seatTable(server, {"anna", "bert"}, 0);
  ASSERT_TRUE(table.clients[1]->waitCommand("start"));
  auto elsewhere = login(server, table.accounts[0]);
  // The older connection is told why before it is closed, so its app can tell this from a network
  // failure.
  EXPECT_TRUE(table.clients[0]->waitMessage("overriden"));
  EXPECT_TRUE(table.clients[0]->closedWithin(2000));
  auto starting = elsewhere->waitMessage("game starting");
  ASSERT_TRUE(starting);
  EXPECT_EQ((*starting)["roomID"], table.room);
  elsewhere->send("ready", json{{"to_room_id", table.room}});
  auto turn = elsewhere->waitCommand("current_player_turn");
  ASSERT_TRUE(turn);
  // The game has not moved on: it is still anna's turn, now on the new connection.
  EXPECT_EQ((*turn)["currentPlayerID"], table.accounts[0].id);
  table.clients[1]->pump(200);
  // A drop followed by a return would show as "user_left" and "user_joined". Bert is given 200 ms
  // to receive either, and must get neither.
  EXPECT_TRUE(table.clients[1]->commands("user_left").empty());
  EXPECT_TRUE(table.clients[1]->commands("user_joined").empty());
}
