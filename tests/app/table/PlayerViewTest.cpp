/*
 * Checks a player's panel and the row that holds the panels: the turn countdown with its warning
 * sound, the chat balloon, the counters and the avatar picture. Time is moved by hand through the
 * rig, in countdown ticks or milliseconds, so each test can stop exactly before and after a
 * change. Sounds go to a fake backend that records the calls, and pictures come through a loader
 * the test supplies, which lets it choose when and how a request is answered.
 */
#include "app/table/PlayerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Image.h"
#include "app/shell/SoundUtils.h"
#include "app/table/AvatarsContainer.h"
#include "tests/app/platform/FakeAudioBackend.h"
#include "tests/app/table/TableTestSupport.h"

namespace tessaland {
namespace {

using test::TableApp;

constexpr int SELF_ID = 9;
// Negative, like the ids of robots in a real game.
constexpr int ROBOT_ID = -1;

PlayerVO player(int id, const std::string& name, const std::string& colour, const std::string& avatar = {}) {
  PlayerVO p;
  p.playerID = id;
  p.username = name;
  p.color = colour;
  p.avatar = avatar;
  return p;
}

// The first node of that name in a dump.
const nlohmann::ordered_json* findDumped(const nlohmann::ordered_json& node, const std::string& name) {
  // Nodes without a name count as empty here. The search goes depth first, and the result points
  // into the dump, so the dump has to outlive it.
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (const auto& child : node["children"]) {
    if (const auto* found = findDumped(child, name)) return found;
  }
  return nullptr;
}

class PlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetRunState();
    // A new recorder for each test, so the warnings are counted from zero.
    audio = std::make_shared<testing::FakeAudioBackend>();
    SoundUtils::instance().setBackend(audio);
  }
  void TearDown() override { test::resetRunState(); }

  std::shared_ptr<PlayerView> panel(int id, bool self, const std::string& avatar = {}) {
    return std::make_shared<PlayerView>(rig.app(), player(id, "Ann", "red", avatar), self);
  }
  int noTimePlayed() const {
    int n = 0;
    // The comparison adds 1 for each recorded effect of that name and 0 for any other call.
    for (const auto& call : audio->calls) n += call.what == "effect" && call.name == SoundUtils::NO_TIME;
    return n;
  }
  void ticks(int count) { rig.advance(count * PlayerView::TICK_MS); }

  TableApp rig;
  std::shared_ptr<testing::FakeAudioBackend> audio;
};

TEST_F(PlayerViewTest, CountdownShrinksTheBarAndWarnsOnlyTheOwnPanel) {
  auto own = panel(SELF_ID, true);
  auto other = panel(ROBOT_ID, false);
  own->setTurn(45);
  other->setTurn(45);
  // Starting the countdown does not show the bar yet; the first tick does.
  EXPECT_FALSE(own->turnVisible());

  struct Step {
    int tick;
    double width;
  };
  int at = 0;
  for (const Step& step : {Step{1, 475}, Step{225, 238}, Step{389, 64}, Step{390, 63}, Step{449, 1}}) {
    // The table gives ticks since the start, so only the difference is advanced: from 1 to 225
    // that is 224.
    ticks(step.tick - at);
    at = step.tick;
    SCOPED_TRACE(step.tick);
    EXPECT_TRUE(own->turnVisible());
    EXPECT_DOUBLE_EQ(own->turnWidth(), step.width);
    // Both bars shrink alike. Both panels share one recorder, so a warning from the other panel
    // would raise the count to 2.
    EXPECT_DOUBLE_EQ(other->turnWidth(), step.width);
    // 6 s before the end, and not one tick earlier.
    EXPECT_EQ(noTimePlayed(), step.tick >= 390 ? 1 : 0);
  }
  // Tick 450 ends the 45 seconds, at ten ticks a second, and hides the bar.
  ticks(1);
  EXPECT_FALSE(own->turnVisible());
  EXPECT_FALSE(other->turnVisible());
  // The countdown is over: no timer left behind, no second warning.
  EXPECT_EQ(rig.app().scheduler().pending(), 0u);
  ticks(100);
  EXPECT_EQ(noTimePlayed(), 1);
}

TEST_F(PlayerViewTest, ANewTurnReplacesTheRunningCountdown) {
  auto own = panel(SELF_ID, true);
  own->setTurn(45);
  ticks(100);
  own->setTurn(45);
  // The first countdown would have warned at its 390th tick.
  ticks(300);
  // 400 ticks after the first start but only 300 after the second, so a surviving first countdown
  // would already have been heard.
  EXPECT_EQ(noTimePlayed(), 0);
  // The second countdown reaches its own 390th tick.
  ticks(90);
  EXPECT_EQ(noTimePlayed(), 1);
  ticks(100);
  EXPECT_EQ(noTimePlayed(), 1);
}

TEST_F(PlayerViewTest, PauseKeepsTheBarClearTurnHidesIt) {
  auto view = panel(ROBOT_ID, false);
  view->setTurn(10);
  ticks(50);
  view->pause();
  // Half of the 100 ticks are gone, which gives the same 238 as tick 225 of 450.
  const double width = view->turnWidth();
  EXPECT_DOUBLE_EQ(width, 238);
  // Well past the end of the countdown, so a timer still running would have hidden the bar.
  ticks(200);
  EXPECT_TRUE(view->turnVisible());
  EXPECT_DOUBLE_EQ(view->turnWidth(), width);

  view->clearTurn();
  EXPECT_FALSE(view->turnVisible());

  view->setTurn(10);
  ticks(10);
  // Called while a countdown runs: it must be dropped and the bar brought back to full width.
  view->setSinglePlayerTurn();
  EXPECT_TRUE(view->turnVisible());
  EXPECT_DOUBLE_EQ(view->turnWidth(), PlayerView::TURN_LINE_WIDTH);
  // Without a countdown the bar stays full.
  ticks(200);
  EXPECT_TRUE(view->turnVisible());
  EXPECT_DOUBLE_EQ(view->turnWidth(), PlayerView::TURN_LINE_WIDTH);
}

TEST_F(PlayerViewTest, ChatLinesAreCutAtFiftyCharacters) {
  const std::string fifty(50, 'a');
  // Each of these letters takes two bytes in UTF-8, so the string has 50 characters but 100 bytes.
  // A cut by bytes would shorten it.
  const std::string cyrillic50 = [] {
    std::string s;
    for (int i = 0; i < 50; ++i) s += "ж";
    return s;
  }();
  struct Case {
    std::string in;
    std::string out;
  };
  // Exactly 50 characters stay as they are. The dots come on top of the 50 kept, so a line of 51
  // turns into one of 52.
  for (const Case& c : {Case{"hello", "hello"}, Case{fifty, fifty}, Case{fifty + "b", fifty + ".."},
                        Case{cyrillic50, cyrillic50}, Case{cyrillic50 + "ж", cyrillic50 + ".."}}) {
    EXPECT_EQ(PlayerView::chatLine(c.in), c.out) << c.in;
  }
}

TEST_F(PlayerViewTest, ChatBaloonHidesThreeSecondsAfterTheLatestLine) {
  auto view = panel(ROBOT_ID, false);
  EXPECT_FALSE(view->chatVisible());
  view->showChatBaloon(std::string(51, 'x'));
  EXPECT_TRUE(view->chatVisible());
  EXPECT_EQ(view->chatText(), std::string(50, 'x') + "..");

  rig.advance(2000);
  view->showChatBaloon("second");
  EXPECT_EQ(view->chatText(), "second");
  // 4999 ms after the first line, whose own three seconds ended at 3000; the balloon is still
  // there because the second line restarted the wait.
  rig.advance(2999);
  EXPECT_TRUE(view->chatVisible());
  rig.advance(1);
  EXPECT_FALSE(view->chatVisible());
}

TEST_F(PlayerViewTest, CountersAndNameShowInTheSceneDump) {
  auto view = panel(SELF_ID, true);
  view->points(17);
  view->numFarmers(3);
  view->numTractors(2);
  // Kept in a variable because the nodes found below are pointers into it.
  const auto dump = view->dump();
  EXPECT_EQ(dump["name"], "PlayerView:9");
  for (const auto& [node, text] : std::vector<std::pair<std::string, std::string>>{
           {"playerName", "Ann"}, {"points", "17"}, {"numFarmers", "3"}, {"numTractors", "2"}}) {
    const auto* found = findDumped(dump, node);
    ASSERT_NE(found, nullptr) << node;
    EXPECT_EQ((*found)["text"], text) << node;
  }
  EXPECT_EQ((*findDumped(dump, "panel"))["texture"], "player_panel_red");
}

TEST_F(PlayerViewTest, AvatarComesThroughTheLoaderOrNotAtAll) {
  std::vector<std::string> asked;
  std::function<void(std::shared_ptr<Texture>)> answer;
  PlayerView::PictureLoader loader = [&](const std::string& url,
                                         std::function<void(std::shared_ptr<Texture>)> done) {
    asked.push_back(url);
    // Only the latest callback is kept, so each request is answered before the next panel is made.
    answer = std::move(done);
  };
  rig.app().provide(&loader);

  // Without an avatar address the loader is not asked at all.
  auto none = panel(SELF_ID, true);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(none->avatarImage(), nullptr);

  auto failed = panel(ROBOT_ID, false, "pic/failed");
  answer(nullptr);
  EXPECT_EQ(failed->avatarImage(), nullptr);

  auto loaded = panel(ROBOT_ID, false, "pic/ann");
  answer(rig.textures().get("blue_follower"));
  ASSERT_NE(loaded->avatarImage(), nullptr);
  // The picture takes the panel's fixed avatar size, whatever the size of its texture.
  EXPECT_DOUBLE_EQ(loaded->avatarImage()->width, PlayerView::AVATAR_WIDTH);
  EXPECT_DOUBLE_EQ(loaded->avatarImage()->height, PlayerView::AVATAR_HEIGHT);
  EXPECT_EQ(asked, (std::vector<std::string>{"pic/failed", "pic/ann"}));

  // An answer after the panel went away is dropped.
  auto gone = panel(ROBOT_ID, false, "pic/late");
  // Drops the only reference the test holds. There is nothing left to compare afterwards; the late
  // answer simply has to pass without touching the panel.
  gone.reset();
  answer(rig.textures().get("blue_follower"));
}

// "p" and the id; appended, since GCC 12 warns falsely about "p" + a temporary.
std::string seatName(int id) {
  std::string name(1, 'p');
  name += std::to_string(id);
  return name;
}

TEST_F(PlayerViewTest, AvatarsContainerLaysOutSeatsWithEarlierSeatsOnTop) {
  const std::vector<int> places{SELF_ID, ROBOT_ID, -2};
  AvatarsContainer row(rig.app(), places, [](int id) { return player(id, seatName(id), "green"); },
                       SELF_ID, 1280);
  EXPECT_EQ(row.name, "AvatarsContainer");
  EXPECT_DOUBLE_EQ(row.x, 5);
  EXPECT_DOUBLE_EQ(row.y, 2);
  // The scale comes to 0.4 here.
  EXPECT_DOUBLE_EQ(row.scaleX, 0.8 * 1280 / 2560);

  ASSERT_EQ(row.numChildren(), 3u);
  ASSERT_EQ(row.playerViews().size(), 3u);
  for (std::size_t seat = 0; seat < places.size(); ++seat) {
    PlayerView* view = row.getPlayerViewByID(places[seat]);
    ASSERT_NE(view, nullptr);
    // Seats are 512 apart in the row's own units, about 205 pixels on screen after scaling.
    EXPECT_DOUBLE_EQ(view->x, 512.0 * seat);
    EXPECT_EQ(view->isSelf, places[seat] == SELF_ID);
    EXPECT_EQ(view->model.username, seatName(places[seat]));
    // Children draw back to front: the first seat is the last child.
    EXPECT_EQ(row.childIndex(*view), static_cast<int>(places.size() - 1 - seat));
  }
  // An id without a seat gives null, so callers have to check.
  EXPECT_EQ(row.getPlayerViewByID(42), nullptr);

  row.getPlayerViewByID(SELF_ID)->setSinglePlayerTurn();
  row.getPlayerViewByID(ROBOT_ID)->setTurn(30);
  ticks(5);
  // Must hide both kinds of turn bar: the full one without a timer and the one counting down.
  row.clearTurns();
  for (const auto& [id, view] : row.playerViews()) EXPECT_FALSE(view->turnVisible()) << id;
  // A countdown that was only hidden would show its bar again at the next tick.
  ticks(5);
  EXPECT_FALSE(row.getPlayerViewByID(ROBOT_ID)->turnVisible());
}

}  // namespace
}  // namespace tessaland
