#pragma once
// A node that takes the keyboard while focused (text fields). The input
// router focuses one when a touch begins on it, or on something inside it,
// and drops the focus when a touch begins anywhere else.

#include <SDL.h>

#include <string>

#include "app/display/Node.h"

namespace tessaland {

class FocusableNode : public Node {
 public:
  // True when the key was used (editing keys); others go on to the app.
  virtual bool keyDown(SDL_Keycode key, Uint16 mod) = 0;
  // Typed text, already composed by the platform's input method.
  virtual void textInput(const std::string& utf8) = 0;
  virtual void focusChanged(bool focused) = 0;
  // Called twice a second while focused, for a blinking caret.
  virtual void caretBlink() {}
  // Touch began on this field at a stage point (to place the caret).
  virtual void focusTouch(PointF /*stagePoint*/) {}
};

}  // namespace tessaland
