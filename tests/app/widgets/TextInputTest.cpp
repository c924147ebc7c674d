/*
 * Sends touches, typed text and keys through the input router and checks the text, caret, focus
 * and callbacks of TextInput. FieldRig puts a field and a plain rectangle on the stage, the
 * rectangle serving as somewhere else to touch, and makes its router the active one while the rig
 * lives. Typed text reaches a field only while it has the focus, so a test taps the field or calls
 * focus() before it types.
 */
#include "app/widgets/TextInput.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/AppTestSupport.h"

namespace tessaland {
namespace {

using test::Fonts;
using test::StageRig;

struct FieldRig : StageRig {
  FieldRig(bool multiline = false) {
    InputRouter::setActive(&input);
    field = std::make_shared<TextInput>(400, multiline ? 200 : 50, TextStyle{}, multiline, "name_input");
    field->onChange = [this](const std::string& t) { changes.push_back(t); };
    stage.screenHolder().addChild(field);
    other = std::make_shared<Rect>(100, 100, Color{}, "elsewhere");
    // The field is 400 wide from x = 0, so a touch at x = 650 cannot land on it.
    other->setPosition(600, 0);
    stage.screenHolder().addChild(other);
  }
  // The active router is set by a static call and would otherwise still point to this rig's input
  // after the rig is gone.
  ~FieldRig() { InputRouter::setActive(nullptr); }
  void tapAt(PointF p) {
    input.touchBegan(0, p);
    input.touchEnded(0, p);
  }
  void type(const std::string& s) { input.textInput(s); }
  bool key(SDL_Keycode k) { return input.keyDown(k, 0); }

  Fonts fonts;
  std::shared_ptr<TextInput> field;
  std::shared_ptr<Rect> other;
  std::vector<std::string> changes;
};

TEST(TextInputTest, TakesTheKeyboardWhenTouchedAndLetsGoWhenTouchedElsewhere) {
  FieldRig rig;
  std::vector<bool> states;
  rig.input.onTextInputChanged = [&](bool on, RectF) { states.push_back(on); };
  rig.type("ignored");
  EXPECT_EQ(rig.field->text(), "");
  rig.tapAt({20, 20});
  EXPECT_TRUE(rig.field->focused());
  rig.type("Anna");
  EXPECT_EQ(rig.field->text(), "Anna");
  rig.tapAt({650, 50});
  EXPECT_FALSE(rig.field->focused());
  rig.type("x");
  EXPECT_EQ(rig.field->text(), "Anna");
  // Typing in between adds no entry: only gaining and losing the focus are announced.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST(TextInputTest, EditsAtTheCaretByCharacterNotByByte) {
  FieldRig rig;
  rig.field->focus();
  rig.type("Борис");
  // The caret is an offset in bytes: five Cyrillic letters of two bytes each put it at 10.
  EXPECT_EQ(rig.field->caret(), rig.field->text().size());
  EXPECT_TRUE(rig.key(SDLK_BACKSPACE));
  EXPECT_EQ(rig.field->text(), "Бори");
  EXPECT_TRUE(rig.key(SDLK_LEFT));
  EXPECT_TRUE(rig.key(SDLK_LEFT));
  // Two steps left from the end of "Бори" leave the caret between "о" and "р".
  rig.type("x");
  EXPECT_EQ(rig.field->text(), "Боxри");
  EXPECT_TRUE(rig.key(SDLK_DELETE));
  EXPECT_EQ(rig.field->text(), "Боxи");
  EXPECT_TRUE(rig.key(SDLK_HOME));
  EXPECT_TRUE(rig.key(SDLK_BACKSPACE));  // nothing before the caret
  EXPECT_TRUE(rig.key(SDLK_END));
  rig.type("!");
  EXPECT_EQ(rig.field->text(), "Боxи!");
  // One entry for each real change; caret moves and the backspace at the start of the text add
  // none.
  EXPECT_EQ(rig.changes, (std::vector<std::string>{"Борис", "Бори", "Боxри", "Боxи", "Боxи!"}));
  // Keys a field has no use for go on to the screen.
  EXPECT_FALSE(rig.key(SDLK_F5));
  EXPECT_FALSE(rig.key(SDLK_ESCAPE));
}

TEST(TextInputTest, CapsItsLengthInCharacters) {
  FieldRig rig;
  rig.field->setMaxLength(5);
  rig.field->focus();
  rig.type("Zoë");
  // "Zoë" uses three of the five characters, so "Mü" still fits. The result is seven bytes long,
  // more than a cap counted in bytes would let through.
  rig.type("Müller");
  EXPECT_EQ(rig.field->text(), "ZoëMü");
  rig.type("x");
  EXPECT_EQ(rig.field->text(), "ZoëMü");
  // The cap holds for text set from code too.
  rig.field->setText("abcdefgh");
  EXPECT_EQ(rig.field->text(), "abcde");
}

TEST(TextInputTest, MasksPasswordsOnScreenAndInTheDump) {
  FieldRig rig;
  rig.field->setPassword(true);
  rig.field->focus();
  rig.type("sëcret");
  EXPECT_EQ(rig.field->text(), "sëcret");
  std::string dots;
  // Six marks for six characters, although "ë" takes two bytes.
  for (int i = 0; i < 6; ++i) dots += TextInput::MASK;
  EXPECT_EQ(rig.field->dumpText(), dots);
  const auto dump = rig.stage.dump().dump();
  // Searches the dump of the whole stage, not just the field's own text, for a plain ASCII part of
  // the password.
  EXPECT_EQ(dump.find("cret"), std::string::npos);
  // Editing still works character by character behind the mask.
  rig.key(SDLK_LEFT);
  // The caret is now before the final "t", so this removes the "e".
  rig.key(SDLK_BACKSPACE);
  EXPECT_EQ(rig.field->text(), "sëcrt");
}

TEST(TextInputTest, OneLineFieldsKeepToOneLineAndReturnSubmits) {
  FieldRig rig;
  int enters = 0;
  rig.field->onEnter = [&] { ++enters; };
  rig.field->focus();
  rig.type("a\nb\r\nc");
  // Both kinds of line break are dropped with no space left in their place.
  EXPECT_EQ(rig.field->text(), "abc");
  EXPECT_TRUE(rig.key(SDLK_RETURN));
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(rig.field->text(), "abc");
}

TEST(TextInputTest, MultiLineFieldsTakeLineBreaksAndMoveBetweenLines) {
  FieldRig rig(true);
  rig.field->focus();
  rig.type("first");
  rig.key(SDLK_RETURN);
  rig.type("second");
  EXPECT_EQ(rig.field->text(), "first\nsecond");
  rig.key(SDLK_HOME);
  // Home goes to the start of the line, not of the text: "first" is 5 bytes and the break makes 6.
  EXPECT_EQ(rig.field->caret(), 6u);
  rig.key(SDLK_UP);
  // Up keeps the column, here 0. End then stops at 5, just before the break.
  EXPECT_EQ(rig.field->caret(), 0u);
  rig.key(SDLK_END);
  EXPECT_EQ(rig.field->caret(), 5u);
}

TEST(TextInputTest, TheCaretBlinksOnlyWhileFocused) {
  FieldRig rig;
  // Finds the caret by its place in the tree, the second child of the field's second child, so a
  // change in how the field is put together breaks this test.
  auto* caret = rig.field->children()[1]->children()[1].get();
  EXPECT_FALSE(caret->visible);
  rig.field->focus();
  EXPECT_TRUE(caret->visible);
  rig.advance(InputRouter::CARET_BLINK_MS);
  EXPECT_FALSE(caret->visible);
  rig.advance(InputRouter::CARET_BLINK_MS);
  EXPECT_TRUE(caret->visible);
  rig.type("a");
  rig.field->blur();
  EXPECT_FALSE(caret->visible);
  // Three more blink periods would show the caret again if the timer were still running.
  rig.advance(InputRouter::CARET_BLINK_MS * 3);
  EXPECT_FALSE(caret->visible);
  EXPECT_EQ(rig.scheduler.pending(), 0u) << "the blink timer ends with the focus";
}

TEST(TextInputTest, LeavingTheStageDropsTheFocus) {
  FieldRig rig;
  rig.field->focus();
  // The rig still owns the field, so it can be asked about its focus after leaving the stage.
  rig.field->removeFromParent();
  EXPECT_FALSE(rig.field->focused());
  EXPECT_EQ(rig.input.focused(), nullptr);
}

TEST(TextInputTest, TabMovesTheFocusToTheNextField) {
  FieldRig rig;
  auto second = std::make_shared<TextInput>(400, 50, TextStyle{}, false, "password_input");
  second->setPosition(0, 100);
  rig.stage.screenHolder().addChild(second);
  rig.field->focus();
  EXPECT_TRUE(rig.key(SDLK_TAB));
  EXPECT_TRUE(second->focused());
  // From the last field Tab goes round to the first.
  EXPECT_TRUE(rig.key(SDLK_TAB));
  EXPECT_TRUE(rig.field->focused());
}

}  // namespace
}  // namespace tessaland
