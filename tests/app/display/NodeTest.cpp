/*
 * Checks the display tree through its public calls: coordinate mapping, bounds, hit testing,
 * parent and child links, stage hooks, name lookup and the JSON dump. Trees are built from boxes
 * and containers, either standing alone or hung under the layers of a Stage, and the results are
 * compared with values worked out by hand. Several tests change one tree step by step and check
 * after each change, so their later expectations rest on the earlier lines and the order of
 * statements matters.
 */
#include "app/display/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Rect.h"
#include "app/display/Stage.h"

namespace tessaland {
namespace {

// The tolerance is needed because the cosine of a quarter turn in doubles is a tiny non-zero
// number, so turned points miss whole values by a hair.
void expectPoint(PointF got, PointF want) {
  EXPECT_NEAR(got.x, want.x, 1e-6);
  EXPECT_NEAR(got.y, want.y, 1e-6);
}

void expectRect(RectF got, RectF want) {
  EXPECT_NEAR(got.x, want.x, 1e-6);
  EXPECT_NEAR(got.y, want.y, 1e-6);
  EXPECT_NEAR(got.width, want.width, 1e-6);
  EXPECT_NEAR(got.height, want.height, 1e-6);
}

std::shared_ptr<Rect> box(double w, double h, const std::string& name = {}) {
  return std::make_shared<Rect>(w, h, Color{}, name);
}

// The pivot is subtracted first, then come scale, rotation and position. For the turn about the
// pivot, (512, 256) less (256, 256) is (256, 0), which a quarter turn makes (0, 256), and the
// position brings it to (50, 306). Scaling before turning matters in the last case: (1, 1) becomes
// (2, 1) and then (-1, 2), whereas turning first would give (-2, 1).
TEST(NodeTransformTest, MapsLocalPointsThroughPivotScaleRotationAndPosition) {
  struct Case {
    const char* what;
    double x, y, pivotX, pivotY, scaleX, scaleY, rotation;
    PointF local;
    PointF global;
  };
  const double quarter = std::numbers::pi / 2;
  const Case cases[] = {
      {"identity", 0, 0, 0, 0, 1, 1, 0, {3, 4}, {3, 4}},
      {"moved", 10, 20, 0, 0, 1, 1, 0, {3, 4}, {13, 24}},
      {"pivot lands on the position", 10, 20, 5, 5, 1, 1, 0, {5, 5}, {10, 20}},
      {"uneven scale about the pivot", 100, 100, 10, 10, 2, 3, 0, {20, 20}, {120, 130}},
      // Clockwise on screen: the local x axis turns to point down.
      {"quarter turn", 0, 0, 0, 0, 1, 1, quarter, {10, 0}, {0, 10}},
      {"turn about the pivot", 50, 50, 256, 256, 1, 1, quarter, {512, 256}, {50, 306}},
      {"scale then turn", 0, 0, 0, 0, 2, 1, quarter, {1, 1}, {-1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a parent, the node's own transform is the whole way to global space.
    Container n;
    n.x = c.x;
    n.y = c.y;
    n.pivotX = c.pivotX;
    n.pivotY = c.pivotY;
    n.scaleX = c.scaleX;
    n.scaleY = c.scaleY;
    n.rotation = c.rotation;
    expectPoint(n.localToGlobal(c.local), c.global);
    // The way back needs an invertible transform, so no case uses a scale of zero.
    expectPoint(n.globalToLocal(c.global), c.local);
  }
}

TEST(NodeTransformTest, ChainsThroughAncestorsAndConvertsBetweenSiblings) {
  auto root = std::make_shared<Container>();
  auto board = root->addChildAt(std::make_shared<Container>(), 0).shared_from_this();
  board->setPosition(100, 50);
  board->setScale(0.5);
  auto& tile = board->addChild(box(512, 512));
  tile.setPosition(522, 0);
  auto& panel = root->addChild(std::make_shared<Container>());
  panel.setPosition(10, 10);

  // The board halves the tile's offset before adding its own: 522 * 0.5 + 100 = 361.
  expectPoint(tile.localToGlobal({0, 0}), {100 + 261, 50});
  expectPoint(tile.localToGlobal({512, 512}), {100 + 261 + 256, 50 + 256});
  // A point of the tile seen from the panel's space.
  expectPoint(tile.transformTo(&panel).apply({0, 0}), {351, 40});
  // Converting to the direct parent stops there, so the board's own scale and position play no
  // part.
  expectPoint(tile.transformTo(board.get()).apply({0, 0}), {522, 0});
}

TEST(NodeBoundsTest, UnitesOwnContentWithVisibleChildrenOnly) {
  auto group = std::make_shared<Container>();
  group->setPosition(100, 100);
  auto& a = group->addChild(box(50, 20));
  a.setPosition(-10, 0);
  auto& b = group->addChild(box(10, 10));
  b.setPosition(30, 40);
  auto& hidden = group->addChild(box(1000, 1000));
  hidden.visible = false;

  // The boxes span x -10..40 and 30..40, y 0..20 and 40..50, which unite to (-10, 0, 50, 50); the
  // group's position then shifts that by 100 each way. The hidden box would have made it 1000
  // wide.
  expectRect(group->bounds(), {90, 100, 50, 50});
  // With the group itself as the target space, its own position drops out.
  expectRect(group->bounds(group.get()), {-10, 0, 50, 50});

  // A turned child contributes the box around its turned corners.
  b.rotation = std::numbers::pi / 4;
  // A square of side 10 turned by 45 degrees is as wide as its diagonal, about 14.14.
  const double diagonal = 10 * std::sqrt(2.0);
  const RectF turned = b.bounds();
  EXPECT_NEAR(turned.width, diagonal, 1e-6);
  EXPECT_NEAR(turned.height, diagonal, 1e-6);
}

TEST(NodeBoundsTest, AnEmptyGroupIsAPointAtItsOriginAndAClipCutsTheBounds) {
  Container empty;
  empty.setPosition(7, 9);
  expectRect(empty.bounds(), {7, 9, 0, 0});

  auto clipped = std::make_shared<Container>();
  // The clip is in the container's own coordinates and cuts the 300 by 300 child down to 100 by
  // 40.
  clipped->clipRect = RectF{0, 0, 100, 40};
  clipped->addChild(box(300, 300));
  expectRect(clipped->bounds(), {0, 0, 100, 40});
}

TEST(NodeHitTestTest, FindsTheFrontMostTouchableNode) {
  Stage stage;
  auto& back = stage.screenHolder().addChild(box(100, 100, "back"));
  auto& front = stage.screenHolder().addChild(box(50, 50, "front"));
  front.setPosition(25, 25);
  auto& popup = stage.popupHolder().addChild(box(10, 10, "popup"));
  popup.setPosition(40, 40);

  struct Case {
    PointF at;
    const char* expected;
  };
  // The point (45, 45) lies in all three boxes, so the popup must win by being in front, not by
  // being the only candidate.
  const Case cases[] = {{{5, 5}, "back"}, {{30, 30}, "front"}, {{45, 45}, "popup"}, {{150, 5}, nullptr},
                        // Right and bottom edges are outside.
                        {{100, 50}, nullptr}};
  for (const auto& c : cases) {
    const auto hit = stage.hitTest(c.at);
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    if (c.expected) {
      // Stops the test before a missing hit is dereferenced on the next line.
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->name, c.expected);
    } else {
      EXPECT_FALSE(hit);
    }
  }

  // Hidden and untouchable nodes let touches through; a transparent one does not.
  popup.visible = false;
  // The changes from here on add up: each takes one more node out of the way at the same point.
  EXPECT_EQ(stage.hitTest({45, 45})->name, "front");
  front.touchable = false;
  EXPECT_EQ(stage.hitTest({45, 45})->name, "back");
  back.alpha = 0;
  EXPECT_EQ(stage.hitTest({45, 45})->name, "back");
}

TEST(NodeHitTestTest, HonoursTransformsAndClips) {
  Stage stage;
  auto& holder = stage.gpuLayer().addChild(std::make_shared<Container>());
  holder.setPosition(200, 200);
  holder.rotation = std::numbers::pi / 2;
  holder.addChild(box(100, 20, "turned"));
  // Turned a quarter: it now covers x 180..200, y 200..300.
  EXPECT_TRUE(stage.hitTest({190, 250}));
  // This point would be inside if the turn were ignored, as the unturned box covers x 200..300, y
  // 200..220.
  EXPECT_FALSE(stage.hitTest({250, 210}));

  // The clip turns with the holder, so its 50 units of width run down the screen and end at y 250.
  holder.clipRect = RectF{0, 0, 50, 20};
  EXPECT_TRUE(stage.hitTest({190, 240}));
  EXPECT_FALSE(stage.hitTest({190, 260}));

  // A zero scale has no inverse to map the touch back with. Even the point onto which the whole
  // box collapses must count as a miss.
  holder.setScale(0);
  EXPECT_FALSE(stage.hitTest({200, 200}));
}

// Records the order of the stage hooks.
class Probe : public Container {
 public:
  // The name belongs to the base class, so it is assigned in the body. The log is held by
  // reference and has to outlive any hook call.
  Probe(std::string n, std::vector<std::string>& log) : log_(log) { name = std::move(n); }

 protected:
  void addedToStage() override { log_.push_back("+" + name); }
  void removedFromStage() override { log_.push_back("-" + name); }

 private:
  std::vector<std::string>& log_;
};

// Parents are told before their children, both on joining and on leaving.
TEST(NodeTreeTest, TellsWholeSubtreesWhenTheyJoinOrLeaveTheStage) {
  Stage stage;
  std::vector<std::string> log;
  auto parent = std::make_shared<Probe>("parent", log);
  parent->addChild(std::make_shared<Probe>("child", log));
  EXPECT_TRUE(log.empty()) << "off the stage nothing is told";

  stage.screenHolder().addChild(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"+parent", "+child"}));
  EXPECT_TRUE(parent->childAt(0).onStage());

  // Emptied so that the next comparison sees the leaving messages alone.
  log.clear();
  parent->removeFromParent();
  EXPECT_EQ(log, (std::vector<std::string>{"-parent", "-child"}));
  EXPECT_FALSE(parent->onStage());
  EXPECT_EQ(parent->parent(), nullptr);
}

TEST(NodeTreeTest, AddingMovesANodeAndReorderingKeepsOneCopy) {
  auto a = std::make_shared<Container>("a");
  auto b = std::make_shared<Container>("b");
  auto c = std::make_shared<Container>("c");
  auto d = std::make_shared<Container>("d");
  a->addChild(c);
  a->addChild(d);
  // A node has one parent at a time, so adding it to b takes it out of a, which keeps only d.
  b->addChild(c);
  EXPECT_EQ(a->numChildren(), 1u);
  EXPECT_EQ(c->parent(), b.get());

  a->addChild(c);
  a->setChildIndex(*c, 0);
  EXPECT_EQ(a->childIndex(*c), 0);
  EXPECT_EQ(a->childIndex(*d), 1);
  // Index 5 is past the end of two children and is taken as the last place, so c goes to 1 and d
  // to 0.
  a->addChildAt(c, 5);  // already a child: moved to the top, not duplicated
  EXPECT_EQ(a->numChildren(), 2u);
  EXPECT_EQ(a->childIndex(*c), 1);

  // c is a child of a, so this would close a loop in the tree; it is refused and c stays where it
  // was.
  EXPECT_THROW(c->addChild(a), std::invalid_argument);
  EXPECT_EQ(a->findByName("c"), c.get());
  EXPECT_EQ(a->childByName("zzz"), nullptr);
}

// The inner block holds the parent's only owner, while the child has a second one outside. The
// child's link to its parent must be cleared, or it would point to a destroyed node.
TEST(NodeTreeTest, DestroyingAParentOrphansChildrenKeptElsewhere) {
  auto kept = std::make_shared<Container>("kept");
  {
    auto parent = std::make_shared<Container>();
    parent->addChild(kept);
  }
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_FALSE(kept->onStage());
}

TEST(StageTest, FindsTheFrontMostVisibleNodeOfAName) {
  Stage stage;
  auto& under = stage.gpuLayer().addChild(box(10, 10, "okBtn"));
  auto& group = stage.screenHolder().addChild(std::make_shared<Container>());
  auto& inner = group.addChild(box(10, 10, "okBtn"));
  auto& later = group.addChild(box(10, 10, "okBtn"));

  EXPECT_EQ(stage.findVisible("okBtn").get(), &later);
  later.visible = false;
  EXPECT_EQ(stage.findVisible("okBtn").get(), &inner);
  // Hiding the group hides inner too, though inner's own flag is still true, so the search falls
  // through to the layer behind.
  group.visible = false;
  EXPECT_EQ(stage.findVisible("okBtn").get(), &under);
  EXPECT_FALSE(stage.findVisible("nothing"));
}

TEST(StageTest, DumpsEveryNodeWithItsScreenBounds) {
  Stage stage;
  stage.setSize(640, 400);
  auto& group = stage.screenHolder().addChild(std::make_shared<Container>("group"));
  group.setPosition(10, 20);
  group.setScale(2);
  auto& r = group.addChild(box(5, 5, "square"));
  r.visible = false;
  r.alpha = 0.25;

  const auto dump = stage.dump();
  EXPECT_EQ(dump["type"], "Stage");
  EXPECT_EQ(dump["bounds"], nlohmann::ordered_json({0.0, 0.0, 640.0, 400.0}));
  ASSERT_EQ(dump["children"].size(), 3u);
  // The layers are listed from back to front.
  EXPECT_EQ(dump["children"][0]["name"], Stage::GPU_LAYER_NAME);
  EXPECT_EQ(dump["children"][1]["name"], Stage::SCREEN_HOLDER_NAME);
  EXPECT_EQ(dump["children"][2]["name"], Stage::POPUP_HOLDER_NAME);
  const auto& g = dump["children"][1]["children"][0];
  EXPECT_EQ(g["name"], "group");
  EXPECT_EQ(g["type"], "Container");
  const auto& sq = g["children"][0];
  EXPECT_EQ(sq["type"], "Rect");
  EXPECT_EQ(sq["visible"], false);
  EXPECT_DOUBLE_EQ(sq["alpha"].get<double>(), 0.25);
  // A hidden node still reports where it would be.
  EXPECT_EQ(sq["bounds"], nlohmann::ordered_json({10.0, 20.0, 10.0, 10.0}));
  EXPECT_FALSE(sq.contains("text"));
  // A node without children still carries the key, so a reader need not test for it.
  EXPECT_TRUE(sq["children"].is_array());
}

}  // namespace
}  // namespace tessaland
