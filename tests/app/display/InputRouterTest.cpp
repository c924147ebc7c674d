/*
 * Feeds touches, wheel turns, pointer hovers and keys into the router and checks which nodes,
 * gestures and modal boxes receive them, and in what order. Handlers append short strings to a
 * shared log that is compared whole, so a missing, extra or reordered delivery fails the test.
 * Pointer tests build a small scene of a nested and a separate node; keyboard tests build a screen
 * field behind two hidden boxes. A touch is followed by its id from began through moved to ended.
 */
#include "app/display/InputRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "app/display/Rect.h"

namespace tessaland {
namespace {

using test::StageRig;

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
  }
  // Reached only by a value outside the three phases; without it such a value would run off the
  // end of the function.
  return "?";
}

// Logs every touch event a node's handlers see as "<node>:<phase>[:cancelled]".
void logTouches(Node& n, std::vector<std::string>& log) {
  // One handler serves all three slots, as the event carries its own phase. It holds the node and
  // the log by reference, so both must be alive whenever an event is delivered.
  const auto handler = [&n, &log](TouchEvent& e) {
    log.push_back(n.name + ":" + phaseName(e.phase) + (e.cancelled ? ":cancelled" : ""));
  };
  n.onTouchBegan = handler;
  n.onTouchMoved = handler;
  n.onTouchEnded = handler;
}

struct Scene : StageRig {
  Scene() {
    outer = std::make_shared<Container>("outer");
    stage.screenHolder().addChild(outer);
    inner = std::make_shared<Rect>(100, 100, Color{}, "inner");
    outer->addChild(inner);
    other = std::make_shared<Rect>(100, 100, Color{}, "other");
    // Leaves a gap: inner covers x 0 to 100 and other 200 to 300, both over y 0 to 100. So (50,
    // 50) hits inner and (250, 50) hits other.
    other->setPosition(200, 0);
    stage.screenHolder().addChild(other);
    logTouches(*outer, log);
    logTouches(*inner, log);
    logTouches(*other, log);
  }
  std::shared_ptr<Container> outer;
  std::shared_ptr<Rect> inner;
  std::shared_ptr<Rect> other;
  std::vector<std::string> log;
};

TEST(InputRouterTest, ATouchStaysWithTheNodeItBeganOnAndBubblesUp) {
  Scene s;
  s.input.touchBegan(0, {50, 50});
  s.input.touchMoved(0, {250, 50});  // over "other" now
  s.input.touchEnded(0, {250, 50});
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:began", "outer:began", "inner:moved", "outer:moved",
                                             "inner:ended", "outer:ended"}));
  EXPECT_EQ(s.input.activeTouches(), 0u);
}

TEST(InputRouterTest, StoppingPropagationKeepsTheEventFromAncestors) {
  Scene s;
  // This replaces the logging handler set by the scene, so it has to write its own log entry. The
  // outer node keeps its logging handler and would show up if the event still bubbled.
  s.inner->onTouchBegan = [&](TouchEvent& e) {
    s.log.push_back("inner:began");
    EXPECT_EQ(e.target, s.inner.get());
    EXPECT_EQ(e.current, s.inner.get());
    e.stopPropagation();
  };
  s.input.touchBegan(0, {50, 50});
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:began"}));
}

TEST(InputRouterTest, AClaimCancelsTheNodesBelowAndOwnsTheRestOfTheTouch) {
  Scene s;
  // The claim comes during the first move, after inner has already seen that move. Inner then gets
  // one cancelled end, and the second move and the real end reach outer alone.
  s.outer->onTouchMoved = [&](TouchEvent& e) {
    s.log.push_back("outer:moved");
    e.claim();
  };
  s.input.touchBegan(0, {50, 50});
  s.input.touchMoved(0, {60, 50});
  s.input.touchMoved(0, {70, 50});
  s.input.touchEnded(0, {70, 50});
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:began", "outer:began", "inner:moved", "outer:moved",
                                             "inner:ended:cancelled", "outer:moved", "outer:ended"}));
}

TEST(InputRouterTest, TouchesOnEmptySpaceGoNowhere) {
  Scene s;
  s.input.touchBegan(3, {150, 500});
  // The finger slides onto inner, but a touch that began on nothing is not picked up later.
  s.input.touchMoved(3, {50, 50});
  s.input.touchEnded(3, {50, 50});
  EXPECT_TRUE(s.log.empty());
}

TEST(InputRouterTest, GesturesGetTheTouchesThatBeganInsideTheirNode) {
  Scene s;
  auto gesture = s.input.addGesture(s.outer);
  std::vector<GestureReport> reports;
  gesture->onGesture = [&](const GestureReport& r) { reports.push_back(r); };

  s.input.touchBegan(1, {250, 50});  // on "other": not the gesture's
  s.input.touchMoved(1, {290, 50});
  s.input.touchEnded(1, {290, 50});
  EXPECT_TRUE(reports.empty());

  s.input.touchBegan(1, {10, 10});
  s.input.touchMoved(1, {60, 10});
  // Must stop on failure, because reports[0] is read next. The distance is measured from the start
  // of the touch: 60 - 10 = 50.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_DOUBLE_EQ(reports[0].dx, 50);

  // A node that claims the touch takes it from the gesture.
  s.inner->onTouchMoved = [](TouchEvent& e) { e.claim(); };
  s.input.touchMoved(1, {70, 10});
  EXPECT_EQ(reports.back().phase, GesturePhase::Ended);
  // The count is saved rather than written as a number, so the test does not depend on how many
  // reports the claiming move produced, only on none following it.
  const std::size_t n = reports.size();
  s.input.touchMoved(1, {90, 10});
  EXPECT_EQ(reports.size(), n);
}

TEST(InputRouterTest, TheWheelGoesToNodesFirstThenToTheInnermostGesture) {
  Scene s;
  auto outerGesture = s.input.addGesture(s.outer);
  int outerWheels = 0;
  outerGesture->onGesture = [&](const GestureReport& r) {
    // Counts only the start of a gesture, so further reports from the same wheel turn do not add
    // to the total.
    if (r.phase == GesturePhase::Began) ++outerWheels;
  };
  s.input.wheel({50, 50}, 1);
  EXPECT_EQ(outerWheels, 1);

  bool consumed = false;
  s.inner->onWheel = [&](WheelEvent& e) {
    consumed = true;
    // The return value decides who gets the wheel: true for +1 keeps it from the gesture, so the
    // count stays at 1, and false for -1 lets it through, making 2.
    return e.notches > 0;
  };
  s.input.wheel({50, 50}, 1);
  EXPECT_TRUE(consumed);
  EXPECT_EQ(outerWheels, 1);
  s.input.wheel({50, 50}, -1);
  EXPECT_EQ(outerWheels, 2);
}

TEST(InputRouterTest, AGestureEndsWithItsNode) {
  Scene s;
  auto gesture = s.input.addGesture(s.outer);
  int reports = 0;
  gesture->onGesture = [&](const GestureReport&) { ++reports; };
  // Leaving the tree and dropping the scene's own pointers releases the nodes, while the test
  // still holds the gesture. Its silence must therefore come from the node being gone.
  s.outer->removeFromParent();
  s.outer.reset();
  s.inner.reset();
  s.input.wheel({50, 50}, 1);
  s.input.mousePanBegan({50, 50});
  s.input.mousePanMoved({80, 50});
  EXPECT_EQ(reports, 0);
}

TEST(InputRouterTest, HoverTellsNodesWhenThePointerComesAndGoes) {
  Scene s;
  std::vector<std::string> hovers;
  // The casts give the list a single element type; three different pointer types would not compile
  // here.
  for (Node* n : {static_cast<Node*>(s.outer.get()), static_cast<Node*>(s.inner.get()),
                  static_cast<Node*>(s.other.get())}) {
    n->onHover = [n, &hovers](bool over) { hovers.push_back(n->name + (over ? "+" : "-")); };
  }
  s.input.hover({10, 10});
  // Still over inner, so this adds nothing to the log. Entering runs from ancestor to child,
  // leaving from child to ancestor, and the old nodes are told before the new one.
  s.input.hover({20, 20});
  s.input.hover({210, 10});
  s.input.hoverLeft();
  EXPECT_EQ(hovers, (std::vector<std::string>{"outer+", "inner+", "inner-", "outer-", "other+", "other-"}));
}

TEST(InputRouterTest, CancellingAllTouchesEndsThemAsCancelled) {
  Scene s;
  s.input.touchBegan(0, {50, 50});
  s.input.touchBegan(1, {250, 50});
  // Drops the began entries so that only the effect of cancelling is compared.
  s.log.clear();
  s.input.cancelAllTouches();
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:ended:cancelled", "outer:ended:cancelled",
                                             "other:ended:cancelled"}));
  EXPECT_EQ(s.input.activeTouches(), 0u);
}

// A field that logs what the keyboard gives it; it uses letters and Enter.
class LogField final : public FocusableNode {
 public:
  // The log is kept by reference and must outlive the field. The name belongs to a base class, so
  // it is assigned in the body and not in the initialiser list.
  LogField(std::string nodeName, std::vector<std::string>& log) : log_(log) { name = std::move(nodeName); }
  std::string typeName() const override { return "LogField"; }
  bool keyDown(SDL_Keycode key, Uint16) override {
    // The result tells the router whether the key was used up; an unused one can go on to a modal
    // box or the app. The letter keycodes run without gaps from a to z, so a range test is enough.
    const bool used = key == SDLK_RETURN || (key >= SDLK_a && key <= SDLK_z);
    if (used) log_.push_back(name + ":key " + SDL_GetKeyName(key));
    return used;
  }
  void textInput(const std::string& utf8) override { log_.push_back(name + ":text " + utf8); }
  void focusChanged(bool) override {}

 private:
  std::vector<std::string>& log_;
};

// A screen with a field, and two modal boxes over it (the second in front),
// each with a field of its own; both boxes start hidden.
struct ModalScene : StageRig {
  ModalScene() {
    screenField = std::make_shared<LogField>("screenField", log);
    stage.screenHolder().addChild(screenField);
    // The order matters: the box added last is in front, and the tests rely on index 0 being back
    // and index 1 front.
    for (const char* boxName : {"back", "front"}) {
      auto box = std::make_shared<Container>(boxName);
      box->visible = false;
      auto field = std::make_shared<LogField>(std::string(boxName) + "Field", log);
      box->addChild(field);
      stage.popupHolder().addChild(box);
      // The callback copies the box name into a string of its own, but reaches the log through
      // this, so the scene must stay in place while the router can call it.
      input.addModal(box, [this, boxName = std::string(boxName)](SDL_Keycode key, Uint16) {
        log.push_back(boxName + ":modal " + SDL_GetKeyName(key));
      });
      boxes.push_back(box);
      fields.push_back(field);
    }
  }
  bool key(SDL_Keycode k) { return input.keyDown(k, 0); }
  std::shared_ptr<LogField> screenField;
  std::vector<std::shared_ptr<Container>> boxes;
  std::vector<std::shared_ptr<LogField>> fields;
  std::vector<std::string> log;
};

TEST(InputRouterTest, TheFrontMostShownModalTakesEveryKeyAndNothingBehindItSeesOne) {
  ModalScene s;
  // No modal shown: the focused field types, the back key goes on to the app.
  s.input.focus(s.screenField.get());
  EXPECT_TRUE(s.key(SDLK_a));
  EXPECT_FALSE(s.key(SDLK_ESCAPE));
  EXPECT_FALSE(s.key(SDLK_F5));

  s.boxes[0]->visible = true;
  s.boxes[1]->visible = true;
  s.log.clear();
  // The field behind the boxes keeps the focus but gets neither keys nor text.
  EXPECT_TRUE(s.key(SDLK_a));
  EXPECT_TRUE(s.key(SDLK_ESCAPE));
  // Neither a field nor a box logs this text, so the expected log holds just the two keys.
  s.input.textInput("x");
  EXPECT_EQ(s.log, (std::vector<std::string>{"front:modal A", "front:modal Escape"}));

  // The front box hidden (or gone), the one behind is next.
  s.log.clear();
  // The scene shares ownership of the box and its field, so all three steps are needed for them to
  // go away. The screen field still has the focus and would use Return, yet the back box gets it.
  s.boxes[1]->removeFromParent();
  s.boxes[1].reset();
  s.fields[1].reset();
  EXPECT_TRUE(s.key(SDLK_RETURN));
  EXPECT_EQ(s.log, (std::vector<std::string>{"back:modal Return"}));
}

TEST(InputRouterTest, AFieldInsideTheModalTypesFirstAndTabStaysInside) {
  ModalScene s;
  s.boxes[1]->visible = true;
  s.input.focus(s.fields[1].get());
  EXPECT_TRUE(s.key(SDLK_a));
  // Key presses and typed text arrive by separate calls, so one letter leaves two entries.
  s.input.textInput("a");
  EXPECT_TRUE(s.key(SDLK_RETURN));
  // What the field leaves, and the back key, go to its box.
  EXPECT_TRUE(s.key(SDLK_F5));
  EXPECT_TRUE(s.key(SDLK_ESCAPE));
  EXPECT_EQ(s.log, (std::vector<std::string>{"frontField:key A", "frontField:text a", "frontField:key Return",
                                             "front:modal F5", "front:modal Escape"}));
  // Tab finds no field outside the box: the focus stays where it is.
  EXPECT_TRUE(s.key(SDLK_TAB));
  // Tab counts as handled although nothing moved. The screen field could take focus but lies
  // outside the shown box.
  EXPECT_EQ(s.input.focused(), s.fields[1].get());
}

}  // namespace
}  // namespace tessaland
