#pragma once
// The headless script: one JSON object per line, each one command (see the
// run-headless guide in the shared docs). Parsing checks every line before
// anything runs, so a typo on the last line costs no run time.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/display/Geometry.h"

namespace tessaland {

struct ScriptLine {
  enum class Kind { Wait, Until, Down, Move, Up, Tap, Drag, TapNode, DragNode, Key, Text, Shot, Dump, Store, Resize };

  static constexpr double DEFAULT_UNTIL_MAX_MS = 30000;
  static constexpr double DEFAULT_DRAG_MS = 400;
  static constexpr double TAP_MS = 50;

  Kind kind = Kind::Wait;
  // 1-based line of the script file.
  int line = 0;
  // wait: the time; until: the limit; drag and dragNode: the drag's length.
  double ms = 0;
  // until, tapNode, dragNode: the node; key: the key's name; text: the text;
  // shot, dump, store: the file in the output folder.
  std::string name;
  // dragNode: the node dropped onto; until: the node that ends the script (orStop).
  std::string other;
  // Design coordinates: the touch, or the drag's start and end; resize: the
  // window's new width and height in pixels, in `to`.
  PointF from;
  PointF to;
};

struct ScriptError {
  int line = 0;
  std::string what;
};

// One line; blank lines give none. A line that is not a valid command gives an error.
std::variant<std::optional<ScriptLine>, ScriptError> parseScriptLine(std::string_view text, int line);
// Every line of a script, or the first bad one.
std::variant<std::vector<ScriptLine>, ScriptError> parseScript(std::string_view text);

}  // namespace tessaland
