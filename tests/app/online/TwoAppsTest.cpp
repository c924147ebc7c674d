// Whole online games between two real app processes, headless on scripts,
// through the real server on loopback: each app logs in through its login
// screen, one makes a table, the other joins it from the list, a robot fills
// the third seat, and both play their own turns to the ranking.

#include <chrono>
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

}  // namespace
}  // namespace tessaland::test
