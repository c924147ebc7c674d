// Where the table puts its controls, panels and dialogs on the screen: after
// a resize of the window as when opened at that size, the dialogs in front of
// everything the table shows, and the bag's count on the sack's label.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Rect.h"
#include "app/display/Stage.h"
#include "app/table/AvatarsContainer.h"
#include "app/table/Background.h"
#include "app/table/BagTiles.h"
#include "app/table/BugPanel.h"
#include "app/table/FollowersList.h"
#include "app/table/GameOverPanel.h"
#include "app/table/SettingsPanel.h"
#include "app/widgets/Label.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

using Layout = std::vector<std::pair<std::string, RectF>>;

// The screen boxes of everything the table places from the screen's size.
Layout layoutOf(GameTableView& t) {
  Layout out;
  auto add = [&](const std::string& what, const Node* n) {
    // A null node is entered as a box of -1s rather than skipped, so two layouts keep the same
    // length and order and can be compared index by index.
    out.emplace_back(what, n ? n->screenBounds() : RectF{-1, -1, -1, -1});
  };
  add("board", t.mapContainer.get());
  add("backgroundFade", t.backgroundFade.get());
  add("fieldContainer", t.fieldContainer.get());
  // Between turns there may be no tile in hand, so the tile is tested before its image is read.
  add("currentTile", t.currentTile() ? t.currentTile()->image.get() : nullptr);
  add("okBtn", t.okBtn.get());
  add("cancelBtn", t.cancelBtn.get());
  add("exitButton", t.exitButton.get());
  add("settingsButton", t.settingsButton.get());
  add("bagButton", t.bagButton.get());
  add("bugButton", t.bugButton.get());
  add("followersList", t.followersList.get());
  add("avatarsContainer", t.avatarsContainer.get());
  add("bagTiles", t.bagTiles.get());
  add("bagTiles close", t.bagTiles->closeButton());
  add("settingsPanel", t.settingsPanel.get());
  add("bugPanel", t.bugPanel.get());
  return out;
}

// Entries are paired by position, so the sizes are asserted first: a failed ASSERT leaves this
// helper before the loop could read past the shorter list. A difference of one pixel is let pass
// for rounding.
void expectSameLayout(const Layout& actual, const Layout& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(actual[i].first);
    const RectF& a = actual[i].second;
    const RectF& e = expected[i].second;
    EXPECT_NEAR(a.x, e.x, 1);
    EXPECT_NEAR(a.y, e.y, 1);
    EXPECT_NEAR(a.width, e.width, 1);
    EXPECT_NEAR(a.height, e.height, 1);
  }
}

// Works by comparing two runs: one opened at the wanted size, one opened at another size and then
// resized.
class TableLayoutTest : public TableTest {
 protected:
  // A fresh run of the app in a window of that size, at the local player's
  // first turn, with the remaining-tiles dialog open.
  GameTableView& openAtFirstTurn(int width, int height) {
    // The app goes first, since open() builds a new one, and so heeds width and height, only when
    // rig_ is empty. The steps after it put the run back to where SetUp leaves it. A table
    // reference from an earlier call dangles from here on.
    rig_.reset();
    resetRunState();
    CommandHandler::resetInstanceForTests();
    registerScreen(ScreenRegistry::TABLE, viewClass<GameTableView>());
    GameTableView& t = open(soloParams(3, {"easy", "medium"}), width, height);
    // EXPECT, not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(untilMyTurn());
    rig().tap(*t.bagButton);
    rig().advance(100);
    EXPECT_TRUE(t.bagTiles->shown());
    return t;
  }
  void resize(int width, int height) {
    // Works on the running app, unlike openAtFirstTurn, and then lets 100 ms of virtual time pass
    // so that the table can settle.
    rig().app().resizeWindow(width, height);
    rig().advance(100);
  }
};

TEST_F(TableLayoutTest, AResizedTableIsLaidOutAsOneOpenedAtTheNewSize) {
  struct Case {
    int width, height;
  };
  // Smaller, larger, and narrow enough for the dialogs' flatter close button.
  for (const Case c : {Case{800, 500}, Case{1920, 1080}, Case{1024, 768}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The boxes are copied out as plain numbers, so they outlive this first table, which the next
    // openAtFirstTurn destroys.
    const Layout expected = layoutOf(openAtFirstTurn(c.width, c.height));
    GameTableView& t = openAtFirstTurn(1280, 800);
    resize(c.width, c.height);
    ASSERT_EQ(t.W, c.width);
    ASSERT_EQ(t.H, c.height);
    // A tenth of the width, cut to a whole number: 1024 gives 102.
    EXPECT_EQ(t.ENSURE_VISIBLE, static_cast<int>(c.width * 0.1));
    EXPECT_EQ(t.camera()->width(), c.width);
    EXPECT_EQ(t.camera()->height(), c.height);
    expectSameLayout(layoutOf(t), expected);
  }
}

TEST_F(TableLayoutTest, TheBoardKeepsThePlaceAtTheScreensCentreThroughAResize) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  // The player has moved the board off the start tile.
  t.mapContainer->x += 140;
  t.mapContainer->y -= 60;
  t.updateBackground();
  const double scale = t.mapContainer->scaleX;
  // The point is kept in the board's own coordinates, which moving and scaling the board leave
  // alone, so it can be turned back into a screen position after the resize.
  const PointF centre = t.mapContainer->globalToLocal({640, 400});

  resize(800, 500);
  // The factor is 500 / 800 = 0.625: a stretch of board 160 pixels high becomes 100, a fifth of
  // the screen's height in both cases.
  EXPECT_NEAR(t.mapContainer->scaleX, scale * 500 / 800, 1e-9) << "as much of the board in the screen's height";
  const PointF now = t.mapContainer->localToGlobal(centre);
  EXPECT_NEAR(now.x, 400, 1);
  EXPECT_NEAR(now.y, 250, 1);
  EXPECT_EQ(t.ground->x, t.mapContainer->x);
  EXPECT_EQ(t.ground->y, t.mapContainer->y);
}

TEST_F(TableLayoutTest, DialogsOpenAtAResizeCoverTheNewScreen) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  rig().tap(*t.bugButton);
  // The ranking is shown directly, without playing a game, while the bug form is still open, so
  // one resize meets both dialogs.
  t.showGameOver(nlohmann::json::array({{{"playerID", 9}, {"playerUsername", "Anna"}, {"score", 12}},
                                        {{"playerID", -1}, {"playerUsername", "Robot"}, {"score", 8}}}));
  rig().advance(1100);
  ASSERT_TRUE(t.bugPanel->shown());

  resize(800, 500);
  // The casts give both panels one type, which the braced list needs.
  for (const Node* dialog : {static_cast<const Node*>(t.gameOverPanel.get()), static_cast<const Node*>(t.bugPanel.get())}) {
    SCOPED_TRACE(dialog->name);
    const RectF b = dialog->screenBounds();
    EXPECT_NEAR(b.x, 0, 0.5);
    EXPECT_NEAR(b.y, 0, 0.5);
    EXPECT_NEAR(b.width, 800, 0.5);
    EXPECT_NEAR(b.height, 500, 0.5);
  }
}

// ----- what lies in front of what

// Every node under the stage's roots, in the order they are drawn.
void collect(const Node& n, std::vector<const Node*>& out) {
  // A parent goes in before its children and siblings in their order, so a higher index means
  // drawn later, in front. The list is added to, not cleared, so several trees can be gathered in
  // one.
  out.push_back(&n);
  for (const auto& c : n.children()) collect(*c, out);
}

TEST_F(TableLayoutTest, TheTablesDialogsAreDrawnInFrontOfEveryTableLayer) {
  GameTableView& t = open(soloParams(3, {"easy", "medium"}));
  ASSERT_TRUE(untilMyTurn());
  ASSERT_NE(t.followersList, nullptr);
  for (const auto& [button, dialog] : {std::pair<Node*, Node*>{t.bagButton.get(), t.bagTiles.get()},
                                       std::pair<Node*, Node*>{t.settingsButton.get(), t.settingsPanel.get()}}) {
    SCOPED_TRACE(dialog->name);
    rig().tap(*button);
    rig().advance(100);
    ASSERT_TRUE(dialog->visible);

    std::vector<const Node*> order;
    for (const auto& root : rig().app().stage().roots()) collect(*root, order);
    // A node that isn't under a root gets the index past the end, which counts as in front of the
    // dialog and fails the check below.
    const auto at = [&](const Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    const auto dialogAt = at(dialog);
    std::vector<const Node*> table;
    collect(t, table);
    collect(*t.avatarsContainer, table);
    for (const Node* n : table) {
      // Hidden nodes can't cover anything, and the dialog's own parts rightly come after it in the
      // order, so both are left out.
      if (n->visibleOnStage() && !dialog->contains(*n)) {
        EXPECT_LT(at(n), dialogAt) << n->name << " is drawn over the dialog";
      }
    }
    // A touch where the pieces column lies reaches the dialog.
    const auto hit = rig().app().stage().hitTest(t.followersList->screenBounds().centre());
    ASSERT_TRUE(hit);
    EXPECT_TRUE(dialog->contains(*hit)) << hit->name;

    // The dialog is closed before the next round, whose button it could otherwise cover.
    rig().back();
    rig().advance(100);
    ASSERT_FALSE(dialog->visible);
  }
}

// ----- the bag's count

TEST_F(TableLayoutTest, TheBagsCountStandsInsideTheSacksLabel) {
  const auto manifest =
      nlohmann::json::parse(readFile(std::filesystem::path(TESSALAND_TEST_ASSETS) / "img" / "manifest.json"));
  nlohmann::json bag;
  for (const auto& p : manifest.at("pictures")) {
    if (p.at("name") == "bag_up") bag = p;
  }
  // If no picture had the name, bag is still null and contains() is false, so this catches a
  // missing picture as well as missing boxes.
  ASSERT_TRUE(bag.contains("boxes")) << "the sack's picture names its label";
  // Read as x, y, width and height, in the picture's own pixels.
  const auto slot = bag["boxes"].at("label").get<std::vector<double>>();

  // The box the picture names lies on the painted patch: light paper, no outline.
  const std::string file = std::string(TESSALAND_TEST_ASSETS) + "/img/" + bag.at("file").get<std::string>();
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << file;
  // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the px
  // indexes below rely on. The result is a separate surface, so the loaded one can be freed at
  // once.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  int dark = 0;
  // Both ends are cut to whole pixels and the far one is left out: a start of 10.5 with a length
  // of 20 covers 10 to 29.
  for (int y = static_cast<int>(slot[1]); y < static_cast<int>(slot[1] + slot[3]); ++y) {
    for (int x = static_cast<int>(slot[0]); x < static_cast<int>(slot[0] + slot[2]); ++x) {
      // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond four bytes
      // a pixel.
      const auto* px = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
      // One channel under its limit is enough: (230, 220, 180) counts as dark, since its blue is
      // below 192.
      if (px[0] < 0xE0 || px[1] < 0xD8 || px[2] < 0xC0) ++dark;
    }
  }
  SDL_FreeSurface(rgba);
  EXPECT_EQ(dark, 0) << "pixels of the label box off the patch";

  for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{800, 500}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    rig_.reset();
    GameTableView& t = open(soloParams(2, {"easy"}), w, h);
    ASSERT_TRUE(untilMyTurn());
    const RectF button = t.bagButton->screenBounds();
    // Screen pixels per picture pixel, taken from the button as drawn. If a picture 100 wide is
    // drawn 50 wide, kx is 0.5 and a box starting at 20 lies 10 pixels from the button's left
    // edge.
    const double kx = button.width / bag.at("width").get<double>();
    const double ky = button.height / bag.at("height").get<double>();
    const RectF label{button.x + slot[0] * kx, button.y + slot[1] * ky, slot[2] * kx, slot[3] * ky};
    const RectF digits = t.bagButton->labelNode().textNode().screenBounds();
    EXPECT_EQ(t.bagButton->label(), "80");
    EXPECT_GE(digits.x, label.x - 0.5);
    EXPECT_GE(digits.y, label.y - 0.5);
    EXPECT_LE(digits.right(), label.right() + 0.5);
    EXPECT_LE(digits.bottom(), label.bottom() + 0.5);
    // Filling the label's height, not shrunk away.
    EXPECT_GT(digits.height, label.height * 0.7);
    // Puts back the state SetUp made, so that the next size starts a fresh run; TearDown copes
    // with an already empty rig_ after the last one.
    rig_.reset();
    resetRunState();
    CommandHandler::resetInstanceForTests();
    registerScreen(ScreenRegistry::TABLE, viewClass<GameTableView>());
  }
}

}  // namespace
}  // namespace tessaland::test
