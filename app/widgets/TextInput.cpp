/*
 * Edits the UTF-8 string in text_, with the caret kept as a byte offset on a character boundary.
 * Typed and pasted text goes through insert(), deletions change the string directly, and both end
 * in edited(), which redraws and then calls onChange. refresh() rebuilds the visible side from the
 * fields: text or placeholder, scroll offset and caret. A password is drawn as a masked string, so
 * shownIndex() and byteOffsetOfShown() convert offsets between the drawn and the stored text.
 */
#include "app/widgets/TextInput.h"

#include <SDL.h>

#include <algorithm>

#include "app/display/InputRouter.h"
#include "app/display/Utf8.h"

namespace tessaland {

namespace {

constexpr Color PLACEHOLDER_COLOR{140, 140, 140, 255};
constexpr double CARET_WIDTH = 2;

std::string singleLine(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }), s.end());
  return s;
}

}  // namespace

TextInput::TextInput(double width, double height, TextStyle style, bool multiline, std::string nodeName)
    : width_(width), height_(height), multiline_(multiline), style_(style) {
  name = std::move(nodeName);
  background_ = std::make_shared<Rect>(width, height, Color{255, 255, 255, 255});
  background_->outlineWidth = 2;
  background_->outline = Color{120, 100, 70, 255};
  background_->touchable = false;
  addChild(background_);
  viewport_ = std::make_shared<Container>();
  viewport_->setPosition(PADDING, PADDING);
  // The clamping keeps the clip size from going negative when the field is smaller than its
  // padding.
  viewport_->clipRect = RectF{0, 0, std::max(0.0, width - 2 * PADDING), std::max(0.0, height - 2 * PADDING)};
  viewport_->touchable = false;
  addChild(viewport_);
  shown_ = std::make_shared<Text>(std::string{}, style);
  viewport_->addChild(shown_);
  caretRect_ = std::make_shared<Rect>(CARET_WIDTH, 0, style.color);
  viewport_->addChild(caretRect_);
  refresh();
}

void TextInput::setText(std::string text) {
  // Line breaks go first, so that they do not use up the character limit applied next. Unlike
  // typing, setting the text does not call onChange.
  if (!multiline_) text = singleLine(std::move(text));
  if (maxLength_ > 0) text = std::string(utf8Prefix(text, maxLength_));
  text_ = std::move(text);
  caret_ = text_.size();
  refresh();
}

void TextInput::setPassword(bool on) {
  password_ = on;
  refresh();
}

void TextInput::setMaxLength(std::size_t n) {
  maxLength_ = n;
  // The limit counts characters, not bytes, and 0 means no limit. After a cut the caret may lie
  // past the new end, so it is pulled back.
  if (n > 0 && utf8Length(text_) > n) {
    text_ = std::string(utf8Prefix(text_, n));
    caret_ = std::min(caret_, text_.size());
  }
  refresh();
}

void TextInput::setPlaceholder(std::string text) {
  placeholder_ = std::move(text);
  refresh();
}

void TextInput::setCaret(std::size_t byteOffset) {
  byteOffset = std::min(byteOffset, text_.size());
  // Never inside a character.
  std::size_t at = 0;
  // Steps by whole characters up to the offset. With a one-byte letter followed by a two-byte one,
  // offset 2 falls inside the second, so the caret stops at 1.
  while (at < byteOffset) {
    const std::size_t next = utf8Next(text_, at);
    if (next > byteOffset) break;
    at = next;
  }
  caret_ = at;
  caretOn_ = focused_;
  refresh();
}

void TextInput::focus() {
  if (InputRouter* r = InputRouter::active()) r->focus(this);
}

void TextInput::blur() {
  if (!focused_) return;
  InputRouter* r = InputRouter::active();
  // While the router holds this field as its focus, the focus has to be cleared there; otherwise
  // only the field's own state is reset.
  if (r && r->focused() == this) {
    r->clearFocus();
  } else {
    focusChanged(false);
  }
}

void TextInput::removedFromStage() {
  // Gives the focus up first, so that the router does not go on holding a field that has left the
  // stage.
  blur();
  FocusableNode::removedFromStage();
}

std::string TextInput::shownText() const {
  if (!password_) return text_;
  std::string masked;
  // One mask for each character, not for each byte, so a two-byte letter shows as one.
  for (std::size_t i = utf8Length(text_); i > 0; --i) masked += MASK;
  return masked;
}

std::size_t TextInput::shownIndex(std::size_t byteOffset) const {
  if (!password_) return byteOffset;
  // Characters before the offset times the bytes of one mask: a caret at byte 3, after a one-byte
  // and a two-byte letter, lands behind the second mask.
  return utf8Length(std::string_view(text_).substr(0, byteOffset)) * std::char_traits<char>::length(MASK);
}

std::size_t TextInput::byteOffsetOfShown(std::size_t shownIndex) const {
  if (!password_) return shownIndex;
  // The whole-number division moves an index inside a mask back to that mask's start.
  return utf8Prefix(text_, shownIndex / std::char_traits<char>::length(MASK)).size();
}

void TextInput::refresh() {
  const bool showPlaceholder = text_.empty() && !focused_ && !placeholder_.empty();
  TextStyle s = style_;
  if (showPlaceholder) s.color = PLACEHOLDER_COLOR;
  if (multiline_) s.align = HAlign::Left;
  shown_->setStyle(s);
  shown_->setText(showPlaceholder ? placeholder_ : shownText());
  const double innerW = std::max(0.0, width_ - 2 * PADDING);
  const double innerH = std::max(0.0, height_ - 2 * PADDING);
  // Set before anything is measured below, because rows, caret position and height depend on the
  // wrapping.
  shown_->setWrapWidth(multiline_ ? innerW : 0);

  const PointF c = showPlaceholder ? PointF{} : shown_->caretPosition(shownIndex(caret_));
  const double lineH = shown_->lineHeight();
  if (multiline_) {
    scrollX_ = 0;
    if (c.y - scrollY_ < 0) scrollY_ = c.y;
    // Scrolls only as far as the caret's row needs. A row at 100 with height 20 in a view of 90
    // gives 30; the clamp below then takes back any space left after the last row.
    if (c.y + lineH - scrollY_ > innerH) scrollY_ = c.y + lineH - innerH;
    scrollY_ = std::clamp(scrollY_, 0.0, std::max(0.0, shown_->height() - innerH));
    shown_->setPosition(0, -scrollY_);
  } else {
    // Keep the caret inside the line, and no empty space after the text's end.
    const double textW = shown_->width();
    if (textW <= innerW) {
      scrollX_ = 0;
    } else {
      // Leaves room for the caret itself: at x 250 in a line of 200, the scroll becomes 52 and the
      // caret is drawn from 198 to 200.
      if (c.x - scrollX_ > innerW - CARET_WIDTH) scrollX_ = c.x - innerW + CARET_WIDTH;
      if (c.x - scrollX_ < 0) scrollX_ = c.x;
      scrollX_ = std::clamp(scrollX_, 0.0, textW - innerW + CARET_WIDTH);
    }
    double x = -scrollX_;
    // Alignment counts only while the text fits; a longer text is placed by its scroll offset
    // alone.
    if (textW <= innerW) {
      if (style_.align == HAlign::Center) x = (innerW - textW) / 2;
      if (style_.align == HAlign::Right) x = innerW - textW;
    }
    shown_->setPosition(x, (innerH - lineH) / 2);
  }
  caretRect_->height = lineH;
  // Relative to the text's position, so the caret follows both scrolling and alignment.
  caretRect_->setPosition(shown_->x + c.x, shown_->y + c.y);
  caretRect_->visible = focused_ && caretOn_ && editable;
}

void TextInput::edited() {
  caretOn_ = true;
  refresh();
  if (onChange) {
    const auto fn = onChange;
    fn(text_);
  }
}

void TextInput::insert(const std::string& utf8) {
  std::string add = multiline_ ? utf8 : singleLine(utf8);
  if (maxLength_ > 0) {
    const std::size_t have = utf8Length(text_);
    if (have >= maxLength_) return;
    // Keeps the part that still fits: with a limit of 10 and 8 characters present, a paste of 5
    // adds its first 2.
    add = std::string(utf8Prefix(add, maxLength_ - have));
  }
  if (add.empty()) return;
  text_.insert(caret_, add);
  caret_ += add.size();
  edited();
}

void TextInput::moveVertically(int rows) {
  const PointF c = shown_->caretPosition(shownIndex(caret_));
  // Aims at the middle of the wanted row, clear of the border between two rows. From a row at 40
  // with height 20, one row up gives 40 - 20 + 10 = 30, halfway between 20 and 40.
  const PointF target{c.x, c.y + rows * shown_->lineHeight() + shown_->lineHeight() / 2};
  setCaret(byteOffsetOfShown(shown_->indexAt(target)));
}

bool TextInput::keyDown(SDL_Keycode key, Uint16 mod) {
  if (!editable) return false;
  // The GUI modifier counts as Ctrl, so Command+V pastes on a Mac keyboard.
  const bool ctrl = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (key) {
    case SDLK_BACKSPACE:
      if (caret_ > 0) {
        // Removes the whole character before the caret, however many bytes it has.
        const std::size_t from = utf8Prev(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        edited();
      }
      return true;
    case SDLK_DELETE:
      if (caret_ < text_.size()) {
        text_.erase(caret_, utf8Next(text_, caret_) - caret_);
        edited();
      }
      return true;
    case SDLK_LEFT:
      setCaret(utf8Prev(text_, caret_));
      return true;
    case SDLK_RIGHT:
      setCaret(utf8Next(text_, caret_));
      return true;
    case SDLK_HOME:
      setCaret(multiline_ ? byteOffsetOfShown(shown_->indexAt({0, shown_->caretPosition(shownIndex(caret_)).y})) : 0);
      return true;
    case SDLK_END:
      if (multiline_) {
        const PointF c = shown_->caretPosition(shownIndex(caret_));
        // The huge x lies beyond the row's last letter, so the lookup is aimed at the end of the
        // caret's row, which with wrapping need not be the end of the text.
        setCaret(byteOffsetOfShown(shown_->indexAt({1e9, c.y + shown_->lineHeight() / 2})));
      } else {
        setCaret(text_.size());
      }
      return true;
    case SDLK_UP:
    case SDLK_DOWN:
      // A single line has no use for these keys and leaves them to the caller.
      if (!multiline_) return false;
      moveVertically(key == SDLK_UP ? -1 : 1);
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (multiline_) {
        insert("\n");
      } else if (onEnter) {
        const auto fn = onEnter;
        fn();
      }
      return true;
    case SDLK_v:
      if (ctrl && SDL_HasClipboardText()) {
        if (char* clip = SDL_GetClipboardText()) {
          // Copied first, so that SDL's buffer can be freed before insert() runs and calls
          // onChange.
          const std::string pasted(clip);
          SDL_free(clip);
          insert(pasted);
        }
        return true;
      }
      break;
    default:
      break;
  }
  // Letters arrive as text input; their key presses are ours too, so they do
  // not trigger the screen's shortcuts while typing.
  return key >= SDLK_SPACE && key < SDLK_DELETE && !ctrl;
}

void TextInput::textInput(const std::string& utf8) {
  if (editable) insert(utf8);
}

void TextInput::focusChanged(bool focused) {
  focused_ = focused;
  caretOn_ = focused;
  refresh();
}

void TextInput::caretBlink() {
  caretOn_ = !caretOn_;
  // Only the rectangle changes here; a blink needs no new text layout.
  caretRect_->visible = focused_ && caretOn_ && editable;
}

void TextInput::focusTouch(PointF stagePoint) {
  // Without text, the drawn string may be the placeholder, whose offsets mean nothing in text_.
  if (text_.empty()) return;
  setCaret(byteOffsetOfShown(shown_->indexAt(shown_->globalToLocal(stagePoint))));
}

// Gives the masked form for a password, so the dump does not contain the typed text.
std::optional<std::string> TextInput::dumpText() const { return shownText(); }

}  // namespace tessaland
