/*
 * Drives Button and Checkbox with simulated touches and hover on a stage, then checks the
 * callbacks that fired, the picture that shows and the place of the label. ButtonRig puts one
 * button on the stage and counts its presses, so a test feeds points to the input router and reads
 * the counter or the button's state afterwards. Every test builds its own rig, which keeps presses
 * and hover from carrying over. The down hook belongs to the Button class and not to a rig, so the
 * test that sets it has to clear it.
 */
#include "app/widgets/Button.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"
#include "app/display/Rect.h"
#include "app/widgets/Checkbox.h"

namespace tessaland {
namespace {

using test::Fonts;
using test::StageRig;

std::shared_ptr<Rect> picture(const std::string& name) { return std::make_shared<Rect>(100, 40, Color{}, name); }

struct ButtonRig : StageRig {
  ButtonRig() {
    button = std::make_shared<Button>(picture("up"), picture("down"), picture("over"), "start_btn");
    // The picture is 100 by 40, so the button covers x from 100 to 200 and y from 100 to 140. The
    // touch points in the tests depend on this.
    button->setPosition(100, 100);
    button->onPress = [this] { ++presses; };
    stage.screenHolder().addChild(button);
  }
  void tap(PointF down, PointF up) {
    input.touchBegan(0, down);
    input.touchEnded(0, up);
  }
  Fonts fonts;
  std::shared_ptr<Button> button;
  int presses = 0;
};

TEST(ButtonTest, FiresWhenATouchEndsOnItWhereItBegan) {
  struct Case {
    const char* what;
    PointF down;
    PointF up;
    int presses;
  };
  // A press needs both ends inside: (101, 101) and (199, 139) are just within opposite corners, x
  // = 250 is past the right edge at 200, and (50, 50) is left of and above the button.
  const Case cases[] = {
      {"tap", {150, 120}, {150, 120}, 1},
      {"slide within", {101, 101}, {199, 139}, 1},
      {"slide off", {150, 120}, {250, 120}, 0},
      {"began elsewhere", {50, 50}, {150, 120}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonRig rig;
    rig.tap(c.down, c.up);
    EXPECT_EQ(rig.presses, c.presses);
    EXPECT_EQ(rig.button->state(), ButtonState::Up);
  }
}

TEST(ButtonTest, ShowsThePictureOfItsState) {
  ButtonRig rig;
  // Joins the names of all visible pictures, so two shown at once, or none, would fail the
  // comparison as well.
  const auto shown = [&] {
    std::string names;
    rig.button->findByName("up")->visible ? names += "up" : names;
    rig.button->findByName("down")->visible ? names += "down" : names;
    rig.button->findByName("over")->visible ? names += "over" : names;
    return names;
  };
  EXPECT_EQ(shown(), "up");
  rig.input.hover({150, 120});
  EXPECT_EQ(shown(), "over");
  rig.input.touchBegan(0, {150, 120});
  EXPECT_EQ(shown(), "down");
  // The touch is still held here, which is why moving back onto the button shows the down picture
  // again without a new touch.
  rig.input.touchMoved(0, {300, 120});
  EXPECT_EQ(shown(), "up") << "dragged off while pressed";
  rig.input.touchMoved(0, {150, 120});
  EXPECT_EQ(shown(), "down");
  rig.input.touchEnded(0, {150, 120});
  EXPECT_EQ(shown(), "over") << "the pointer is still over it";
  rig.input.hoverLeft();
  EXPECT_EQ(shown(), "up");
}

TEST(ButtonTest, WithoutADownPictureItShrinksWhilePressed) {
  StageRig rig;
  auto b = std::make_shared<Button>(picture("up"));
  rig.stage.screenHolder().addChild(b);
  const RectF before = b->screenBounds();
  // This button was never moved from the origin, so (50, 20) is the middle of its picture.
  rig.input.touchBegan(0, {50, 20});
  const RectF pressed = b->screenBounds();
  EXPECT_NEAR(pressed.width, before.width * Button::PRESSED_SCALE, 1e-9);
  // Scaling about the top left corner alone would pull the centre towards that corner.
  EXPECT_NEAR(pressed.centre().x, before.centre().x, 1e-9) << "about its centre";
  rig.input.touchEnded(0, {50, 20});
  EXPECT_EQ(b->screenBounds(), before);
}

TEST(ButtonTest, ADisabledButtonIsDimAndSilent) {
  ButtonRig rig;
  int downs = 0;
  Button::setDownHook([&](Button&) { ++downs; });
  rig.button->setEnabled(false);
  EXPECT_DOUBLE_EQ(rig.button->alpha, Button::DISABLED_ALPHA);
  rig.tap({150, 120}, {150, 120});
  EXPECT_EQ(rig.presses, 0);
  EXPECT_EQ(downs, 0);
  rig.button->setEnabled(true);
  EXPECT_DOUBLE_EQ(rig.button->alpha, 1);
  rig.tap({150, 120}, {150, 120});
  EXPECT_EQ(rig.presses, 1);
  EXPECT_EQ(downs, 1);
  // The hook refers to the local counter, so it must not outlive this test.
  Button::setDownHook(nullptr);
}

TEST(ButtonTest, ItsLabelFitsInsideTheButtonAndShowsInTheDump) {
  ButtonRig rig;
  rig.button->setButtonLabel("START");
  EXPECT_EQ(rig.button->label(), "START");
  EXPECT_EQ(rig.button->dumpText(), "START");
  rig.button->setButtonLabel("A VERY LONG TRANSLATION OF START");
  // The text node is measured on screen, so any scale put on it to make it fit is counted.
  const RectF label = rig.button->labelNode().textNode().screenBounds();
  const RectF box = rig.button->screenBounds();
  EXPECT_LE(label.width, box.width + 1e-6);
  EXPECT_GE(label.x, box.x - 1e-6);
  // The label never takes the touch from the button.
  EXPECT_EQ(rig.stage.hitTest({150, 120})->parent()->parent(), rig.button.get());
}

TEST(CheckboxTest, ATapFlipsItAndTheFrameLabelFollows) {
  StageRig rig;
  auto box = std::make_shared<Checkbox>(picture("unchecked"), picture("checked"), "music_toggle");
  rig.stage.screenHolder().addChild(box);
  std::vector<bool> changes;
  box->onChange = [&](bool on) { changes.push_back(on); };
  EXPECT_EQ(box->stateLabel(), "unchecked");
  // Frames count from 1, and the unchecked picture is the first.
  EXPECT_EQ(box->currentFrame(), 1);
  rig.input.touchBegan(0, {10, 10});
  rig.input.touchEnded(0, {10, 10});
  EXPECT_TRUE(box->checked());
  EXPECT_EQ(box->stateLabel(), "checked");
  EXPECT_TRUE(box->findByName("checked")->visible);
  EXPECT_FALSE(box->findByName("unchecked")->visible);
  rig.input.touchBegan(0, {10, 10});
  rig.input.touchEnded(0, {500, 10});  // released elsewhere: no change
  box->setChecked(false);                 // from code: no callback
  // The single entry comes from the first tap.
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  // The box is unchecked at this point, so a tap that got through would turn it on.
  box->enabled = false;
  rig.input.touchBegan(0, {10, 10});
  rig.input.touchEnded(0, {10, 10});
  EXPECT_FALSE(box->checked());
}

}  // namespace
}  // namespace tessaland
