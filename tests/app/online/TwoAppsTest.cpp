// Whole online games between two real app processes, headless on scripts,
// through the real server on loopback: each app logs in through its login
// screen, one makes a table, the other joins it from the list, and both play
// their own turns to the ranking: once with a robot in the third seat, once
// with the joiner's process killed mid-game and started again.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "tests/app/screens/TurnScript.h"
#include "tests/app/online/OnlineTestSupport.h"
#include "tests/app/screens/ScriptedRun.h"

namespace tessaland::test {
namespace {

using nlohmann::json;

constexpr const char* PASSWORD = "hay-bales-9";
constexpr const char* GREETING = "good luck, neighbour";

// Every node of that name under `node`.
void collect(const json& node, const std::string& name, std::vector<const json*>& out) {
  if (node.value("name", "") == name) out.push_back(&node);
  for (const auto& c : node["children"]) collect(c, name, out);
}

// Whether a node under `node` shows exactly that text.
bool showsText(const json& node, const std::string& text) {
  if (!node.value("visible", true)) return false;
  if (node.value("text", "") == text) return true;
  for (const auto& c : node["children"]) {
    if (showsText(c, text)) return true;
  }
  return false;
}

// The player panel (`PlayerView:<id>`) that shows the nickname.
const json* panelOf(const json& node, const std::string& nickname) {
  if (node.value("name", "").starts_with("PlayerView:") && showsText(node, nickname)) return &node;
  for (const auto& c : node["children"]) {
    if (const json* p = panelOf(c, nickname)) return p;
  }
  return nullptr;
}

// A tile as a player sees it: its cell, counted from the board's top-left
// corner, its picture and, when asked for, its pieces' pictures and places.
struct Laid {
  long x, y;
  std::string what;
  auto operator<=>(const Laid&) const = default;
};

// The board of a dump, in one order whatever the camera.
std::vector<Laid> board(const json& dump, bool withPieces = true) {
  std::vector<const json*> tiles;
  collect(dump, "tile", tiles);
  struct Seen {
    double x, y, size;
    std::string what;
  };
  std::vector<Seen> seen;
  for (const json* t : tiles) {
    const json* art = nullptr;
    for (const json& c : (*t)["children"]) {
      if (c.value("texture", "").starts_with("tile")) art = &c;
    }
    if (!art) continue;
    const json& b = (*art)["bounds"];
    const double size = b[2].get<double>();
    std::vector<const json*> images;
    collect(*t, "meeple", images);
    std::vector<std::string> pieces;
    for (const json* m : images) {
      // A piece that went home fades out and stays, unseen.
      if (!withPieces || !m->contains("texture") || m->value("alpha", 1.0) < 0.5) continue;
      const json& mb = (*m)["bounds"];
      // Centres: a piece grows about its centre.
      const auto offset = [&](int i) {
        const double centre = mb[i].get<double>() + mb[i + 2].get<double>() / 2 - b[i].get<double>();
        return std::to_string(std::lround(8 * centre / size));
      };
      pieces.push_back((*m)["texture"].get<std::string>() + "@" + offset(0) + "," + offset(1));
    }
    std::sort(pieces.begin(), pieces.end());
    std::string what = (*art)["texture"].get<std::string>();
    for (const auto& p : pieces) what += " " + p;
    seen.push_back({b[0].get<double>(), b[1].get<double>(), size, what});
  }
  std::vector<Laid> out;
  if (seen.empty()) return out;
  double left = seen[0].x, top = seen[0].y;
  for (const Seen& s : seen) {
    left = std::min(left, s.x);
    top = std::min(top, s.y);
  }
  for (const Seen& s : seen) out.push_back({std::lround((s.x - left) / s.size), std::lround((s.y - top) / s.size), s.what});
  std::sort(out.begin(), out.end());
  return out;
}

// Whether every tile of `part` lies on `whole` as it is, the whole board
// shifted by the tiles laid since at its top or left.
bool liesWithin(const std::vector<Laid>& part, const std::vector<Laid>& whole) {
  for (long dx = 0; dx <= 40; ++dx) {
    for (long dy = 0; dy <= 40; ++dy) {
      const bool all = std::all_of(part.begin(), part.end(), [&](const Laid& t) {
        return std::binary_search(whole.begin(), whole.end(), Laid{t.x + dx, t.y + dy, t.what});
      });
      if (all) return true;
    }
  }
  return false;
}

std::string shown(const std::vector<Laid>& tiles) {
  std::string out;
  for (const Laid& t : tiles) out += std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.what + "\n";
  return out;
}

// The alert's title and text, "" when none shows.
std::string alertShown(const json& dump) {
  const json* alert = findNode(dump, "Alert");
  if (!alert) return "";
  const json* title = findNode(*alert, "title");
  const json* text = findNode(*alert, "text");
  return (title ? title->value("text", "") : "") + " | " + (text ? text->value("text", "") : "");
}

// The ranking's lines, top first.
std::vector<std::string> ranking(const json& dump) {
  std::vector<std::string> lines;
  const json* panel = findNode(dump, "GameOverPanel");
  if (!panel) return lines;
  std::vector<const json*> ranks;
  collect(*panel, "rankLine", ranks);
  for (const json* r : ranks) lines.push_back(r->value("text", ""));
  return lines;
}

class TwoAppsTest : public ::testing::Test {
 protected:
  // Short robot and start clocks; the turn's own time stays the service's.
  // The room waits the usual 10 s for both apps' "ready", so that a slow
  // start of one cannot begin the game, or miss the chat, without it.
  TwoAppsTest() : server({"--test-robot-think-ms", "200", "--test-robot-answer-ms", "2000", "--test-pace-percent", "50"}) {}

  void SetUp() override {
    resetOnlineState();
    ASSERT_GT(server.gamePort(), 0);
    ASSERT_EQ(server.registerAccount("Anna", PASSWORD, "anna@example.org"), 9);
    ASSERT_EQ(server.registerAccount("Bobby", PASSWORD, "bob@example.org"), 9);
  }

  // A data folder of the app's own, pointed at the server.
  std::filesystem::path dataFor(const std::string& who) const {
    const auto data = dir.path / ("data-" + who);
    std::filesystem::create_directories(data);
    SettingsStore preset(data);
    preset.setString("selectedLang", "EN");
    preset.setBool("rulesAsked", true);
    preset.flush();
    std::ofstream(data / "config.json") << json{{"SERVER_HOST", "127.0.0.1"},
                                                {"GAME_PORT", server.gamePort()},
                                                {"WEB_SERVICE_URL", server.url()}}
                                               .dump();
    return data;
  }

  // From the menu through the login form to the lobby.
  static std::vector<json> login(const std::string& name) {
    return {{{"until", "online_btn"}, {"max", 3000}},
            {{"tapNode", "online_btn"}},
            {{"until", "OnlineClass"}, {"max", 5000}},
            {{"tapNode", "login_register_btn"}},
            {{"tapNode", "username_mc"}},
            {{"text", name}},
            {{"key", "Tab"}},
            {{"text", PASSWORD}},
            {{"key", "Return"}},
            {{"until", "LoggedClass"}, {"max", 20000}}};
  }

  // Own turns until the ranking: the first place offered, no piece. More
  // blocks than a 40-tile game gives one seat; the ranking ends the script.
  static void playToTheRanking(std::vector<json>& lines) {
    appendFirstPlaceTurns(lines, 30, true);
  }

  static std::vector<std::string> text(const std::vector<json>& lines) {
    std::vector<std::string> out;
    for (const json& l : lines) out.push_back(l.dump());
    return out;
  }

  ScratchDir dir;
  AccountsServer server;
};

TEST_F(TwoAppsTest, TwoAppsAndARobotPlayAFortyTileTableToTheSameRankingAndTheChatReachesTheOther) {
  // Anna makes a table for three and fills a seat with a robot.
  std::vector<json> anna = login("Anna");
  for (const json& l : std::vector<json>{{{"tapNode", "create_room_btn"}},
                                         {{"until", "NewTableClass"}, {"max", 5000}},
                                         {{"tapNode", "players_3"}},
                                         {{"tapNode", "tiles_40"}},
                                         {{"tapNode", "create_btn"}},
                                         {{"until", "WaitingOpenClass"}, {"max", 10000}},
                                         {{"until", "add_robot_btn"}, {"max", 10000}},
                                         {{"tapNode", "add_robot_btn"}},
                                         // Once the game runs (both tables open), a word to the others.
                                         {{"until", "chat_btn"}, {"max", 40000}},
                                         {{"until", "marker"}, {"max", 40000}},
                                         {{"tapNode", "chat_btn"}},
                                         {{"until", "chat_input"}, {"max", 3000}},
                                         {{"tapNode", "chat_input"}},
                                         {{"text", GREETING}},
                                         {{"tapNode", "send_btn"}},
                                         {{"tapNode", "close_btn"}}}) {
    anna.push_back(l);
  }
  playToTheRanking(anna);

  // Bobby joins it from the table list (refreshed while it shows) and keeps
  // a dump of the table while Anna's balloon shows.
  std::vector<json> bobby = login("Bobby");
  for (const json& l : std::vector<json>{{{"wait", 1000}},
                                         {{"tapNode", "show_rooms_btn"}},
                                         {{"until", "join_btn"}, {"max", 20000}},
                                         {{"tapNode", "join_btn"}},
                                         {{"until", "chatBaloon"}, {"max", 40000}},
                                         {{"dump", "chat.json"}}}) {
    bobby.push_back(l);
  }
  playToTheRanking(bobby);

  const auto started = std::chrono::steady_clock::now();
  ScriptedApp a(dir, "anna", dataFor("anna"), text(anna), 3);
  ScriptedApp b(dir, "bobby", dataFor("bobby"), text(bobby), 5);
  const AppRun runA = a.wait();
  const AppRun runB = b.wait();
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(runA.status, 0) << runA.errors << server.log();
  ASSERT_EQ(runB.status, 0) << runB.errors << server.log();
  RecordProperty("seconds", std::to_string(seconds));

  // The greeting shows in the balloon of Anna's panel on Bobby's table.
  const json chat = runB.file("chat.json");
  const json* annasPanel = panelOf(chat, "Anna");
  ASSERT_NE(annasPanel, nullptr);
  const json* balloon = findNode(*annasPanel, "chatBaloon");
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(showsText(*balloon, GREETING)) << balloon->dump();

  // Both tables ranked the same three seats with the same points.
  const std::vector<std::string> rankedA = ranking(runA.file("stop.json"));
  const std::vector<std::string> rankedB = ranking(runB.file("stop.json"));
  ASSERT_EQ(rankedA.size(), 3u);
  EXPECT_EQ(rankedA, rankedB);
  const std::string log = server.log();
  EXPECT_NE(log.find(" game start "), std::string::npos) << log;
  EXPECT_NE(log.find(" game end "), std::string::npos) << log;
}

// Waits in real time for the run to write that file; false when it did not
// within `seconds`.
bool written(const ScriptedApp& app, const std::string& file, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(app.out() / file)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Bobby's app dies mid-game (killed, as a phone ends an app): Anna is told,
// the server's robot plays his seat, and when he starts the app again on the
// same device (his data folder, so the remembered login) he is back at the
// table with its board, and both finish to the same ranking.
TEST_F(TwoAppsTest, AKilledAppStartedAgainRejoinsItsTableAndBothFinishTheGameAlike) {
  constexpr int TURNS_BEFORE_DROP = 3;
  std::vector<json> anna = login("Anna");
  for (const json& l : std::vector<json>{{{"tapNode", "create_room_btn"}},
                                         {{"until", "NewTableClass"}, {"max", 5000}},
                                         {{"tapNode", "tiles_40"}},
                                         {{"tapNode", "create_btn"}},
                                         {{"until", "WaitingOpenClass"}, {"max", 10000}}}) {
    anna.push_back(l);
  }
  for (int turn = 0; turn < TURNS_BEFORE_DROP; ++turn) appendFirstPlaceTurn(anna, true);
  // Bobby is killed once this is written; his seat's turn comes next.
  anna.push_back({{"dump", "before-drop.json"}});
  anna.push_back({{"until", "Alert"}, {"max", 30000}});
  anna.push_back({{"dump", "left.json"}});
  anna.push_back({{"tapNode", "ok_btn"}});
  // Her next turn comes once the server's robot has played his.
  appendFirstPlaceTurn(anna, true);
  anna.push_back({{"dump", "robot-played.json"}});
  anna.push_back({{"until", "Alert"}, {"max", 60000}});
  anna.push_back({{"dump", "joined.json"}});
  anna.push_back({{"tapNode", "ok_btn"}});
  playToTheRanking(anna);

  std::vector<json> bobby = login("Bobby");
  for (const json& l : std::vector<json>{{{"wait", 1000}},
                                         {{"tapNode", "show_rooms_btn"}},
                                         {{"until", "join_btn"}, {"max", 20000}},
                                         {{"tapNode", "join_btn"}}}) {
    bobby.push_back(l);
  }
  playToTheRanking(bobby);

  // Started again: PLAY ONLINE logs in by itself, and the server brings the table.
  std::vector<json> again = {{{"until", "online_btn"}, {"max", 3000}},
                             {{"tapNode", "online_btn"}},
                             {{"until", "LoggedClass"}, {"max", 20000}},
                             {{"until", "marker"}, {"max", 60000}},
                             {{"dump", "rejoined.json"}}};
  playToTheRanking(again);

  const auto started = std::chrono::steady_clock::now();
  const auto bobbysData = dataFor("bobby");
  ScriptedApp a(dir, "anna", dataFor("anna"), text(anna), 3);
  std::optional<AppRun> runB;
  {
    ScriptedApp b(dir, "bobby", bobbysData, text(bobby), 5);
    ASSERT_TRUE(written(a, "before-drop.json", 180)) << a.out() << server.log();
    b.kill();
    runB = b.wait();
  }
  const auto killed = std::chrono::steady_clock::now();
  EXPECT_NE(runB->status, 0) << "Bobby's first app ended by itself, before the drop";
  ASSERT_TRUE(written(a, "robot-played.json", 60)) << server.log();
  // His seat was held for its 10 s before the robot played it.
  EXPECT_GE(std::chrono::steady_clock::now() - killed, std::chrono::seconds(9));
  ScriptedApp b2(dir, "bobby-again", bobbysData, text(again), 6);
  const AppRun runA = a.wait();
  const AppRun runB2 = b2.wait();
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(runA.status, 0) << runA.errors << server.log();
  ASSERT_EQ(runB2.status, 0) << runB2.errors << server.log();
  RecordProperty("seconds", std::to_string(seconds));

  // Anna was told of both.
  EXPECT_EQ(alertShown(runA.file("left.json")), "Warning | Bobby was disconnected");
  EXPECT_EQ(alertShown(runA.file("joined.json")), "Warning | Bobby joined again");

  // Back at the table, Bobby sees the tiles laid before he dropped and the
  // robot's for him since, and none that she does not get (pieces come and
  // go as features close, so these compare tiles alone).
  const std::vector<Laid> beforeDrop = board(runA.file("before-drop.json"), false);
  const std::vector<Laid> rejoined = board(runB2.file("rejoined.json"), false);
  const std::vector<Laid> finalA = board(runA.file("stop.json"), false);
  ASSERT_GE(beforeDrop.size(), 1u + 2 * TURNS_BEFORE_DROP - 1);
  EXPECT_GT(rejoined.size(), beforeDrop.size());
  EXPECT_TRUE(liesWithin(beforeDrop, rejoined)) << shown(beforeDrop) << "on\n" << shown(rejoined);
  EXPECT_TRUE(liesWithin(rejoined, finalA)) << shown(rejoined) << "on\n" << shown(finalA);
  // And at the end the same board, pieces included, and the same ranking as hers.
  EXPECT_EQ(shown(board(runB2.file("stop.json"))), shown(board(runA.file("stop.json"))));
  const std::vector<std::string> rankedA = ranking(runA.file("stop.json"));
  ASSERT_EQ(rankedA.size(), 2u);
  EXPECT_EQ(ranking(runB2.file("stop.json")), rankedA);
  const std::string log = server.log();
  EXPECT_NE(log.find(" game end "), std::string::npos) << log;
}

}  // namespace
}  // namespace tessaland::test
