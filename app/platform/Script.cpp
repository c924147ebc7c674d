/*
 * Turns script text into a list of checked ScriptLine values, or into an error carrying the line
 * number. parseScript cuts the text into lines and passes each to parseScriptLine, which finds the
 * one command in the JSON object, refuses fields that the command table does not allow, and lets
 * build fill in the values. The small readers for numbers, texts and points throw Bad, which
 * parseScriptLine catches and turns into a ScriptError. A new command needs an entry in the table
 * as well as a case in build.
 */
#include "app/platform/Script.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace tessaland {

namespace {

using Kind = ScriptLine::Kind;
using json = nlohmann::ordered_json;

struct CommandShape {
  // Picks the case in build; several commands may share one case there.
  Kind kind;
  // Fields the command may carry besides its own.
  std::set<std::string> extras;
};

const std::map<std::string, CommandShape>& commands() {
  static const std::map<std::string, CommandShape> table = {
      {"wait", {Kind::Wait, {}}},
      {"until", {Kind::Until, {"max", "orStop"}}},
      {"down", {Kind::Down, {}}},
      {"move", {Kind::Move, {}}},
      {"up", {Kind::Up, {}}},
      {"tap", {Kind::Tap, {}}},
      {"drag", {Kind::Drag, {"ms"}}},
      {"tapNode", {Kind::TapNode, {}}},
      {"dragNode", {Kind::DragNode, {"to", "ms"}}},
      {"key", {Kind::Key, {}}},
      {"text", {Kind::Text, {}}},
      {"shot", {Kind::Shot, {}}},
      {"dump", {Kind::Dump, {}}},
      {"store", {Kind::Store, {}}},
      {"resize", {Kind::Resize, {}}},
  };
  return table;
}

// Carries a message without a line number, since the readers do not know it; parseScriptLine adds
// it.
struct Bad {
  std::string what;
};

// allowZero separates values where 0 has a use, such as a wait or an instant drag, from the limit
// of an until, which must be above 0.
double number(const json& v, const std::string& field, bool allowZero) {
  if (!v.is_number()) throw Bad{"\"" + field + "\" must be a number"};
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < 0 || (!allowZero && d == 0)) {
    throw Bad{"\"" + field + "\" must be " + (allowZero ? "0 or more" : "more than 0")};
  }
  return d;
}

std::string text(const json& v, const std::string& field, bool allowEmpty) {
  if (!v.is_string()) throw Bad{"\"" + field + "\" must be a text"};
  std::string s = v.get<std::string>();
  if (!allowEmpty && s.empty()) throw Bad{"\"" + field + "\" must not be empty"};
  return s;
}

PointF point(const json& v, const std::string& field) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    throw Bad{"\"" + field + "\" must be a point [x, y]"};
  }
  const PointF p{v[0].get<double>(), v[1].get<double>()};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw Bad{"\"" + field + "\" must be a point [x, y]"};
  return p;
}

// Output files stay inside the output folder.
std::string outputFile(const json& v, const std::string& field) {
  // A name such as "shots/a.png" passes, while "a/../b.png" is refused although it would end up
  // inside, because any ".." part is enough.
  const std::string name = text(v, field, false);
  const std::filesystem::path p(name);
  if (p.is_absolute() || std::any_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; })) {
    throw Bad{"\"" + field + "\" must name a file inside the output folder"};
  }
  return name;
}

ScriptLine build(const std::string& command, const CommandShape& shape, const json& obj) {
  ScriptLine l;
  l.kind = shape.kind;
  const json& v = obj.at(command);
  switch (shape.kind) {
    case Kind::Wait:
      l.ms = number(v, command, true);
      break;
    case Kind::Until:
      l.name = text(v, command, false);
      // obj is const, so operator[] must not be used on a key that is absent; contains guards each
      // optional field here and below.
      l.ms = obj.contains("max") ? number(obj["max"], "max", false) : ScriptLine::DEFAULT_UNTIL_MAX_MS;
      if (obj.contains("orStop")) l.other = text(obj["orStop"], "orStop", false);
      break;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Tap:
      // A single point fills both ends; the runner reads only from for these four commands.
      l.from = l.to = point(v, command);
      l.ms = ScriptLine::TAP_MS;
      break;
    case Kind::Drag:
      if (!v.is_array() || v.size() != 2) throw Bad{"\"drag\" must be two points [[x1, y1], [x2, y2]]"};
      l.from = point(v[0], "drag");
      l.to = point(v[1], "drag");
      l.ms = obj.contains("ms") ? number(obj["ms"], "ms", true) : ScriptLine::DEFAULT_DRAG_MS;
      break;
    case Kind::TapNode:
      l.name = text(v, command, false);
      break;
    case Kind::DragNode:
      l.name = text(v, command, false);
      // The table lists "to" as merely permitted, so its presence has to be demanded here.
      if (!obj.contains("to")) throw Bad{"\"dragNode\" needs \"to\""};
      l.other = text(obj["to"], "to", false);
      l.ms = obj.contains("ms") ? number(obj["ms"], "ms", true) : ScriptLine::DEFAULT_DRAG_MS;
      break;
    case Kind::Key:
      l.name = text(v, command, false);
      // Looking the name up now reports a misspelt key before the script starts; the runner
      // repeats the lookup without checking it.
      if (SDL_GetKeyFromName(l.name.c_str()) == SDLK_UNKNOWN) throw Bad{"unknown key \"" + l.name + "\""};
      break;
    case Kind::Text:
      l.name = text(v, command, true);
      break;
    case Kind::Shot:
    case Kind::Dump:
    case Kind::Store:
      l.name = outputFile(v, command);
      break;
    case Kind::Resize:
      l.to = point(v, command);
      // The runner casts both sides to int, so a fraction such as 800.5 is refused rather than cut
      // to 800, and 0 is refused too.
      if (l.to.x < 1 || l.to.y < 1 || l.to.x != std::floor(l.to.x) || l.to.y != std::floor(l.to.y)) {
        throw Bad{"\"resize\" must be a size [width, height] in whole pixels"};
      }
      break;
  }
  return l;
}

}  // namespace

std::variant<std::optional<ScriptLine>, ScriptError> parseScriptLine(std::string_view line, int lineNumber) {
  const auto first = line.find_first_not_of(" \t\r\n");
  // An empty optional means a line to skip, which parseScript tells apart from an error. A lone
  // carriage return also counts as blank.
  if (first == std::string_view::npos) return std::optional<ScriptLine>{};
  json obj;
  try {
    obj = json::parse(line);
  } catch (const json::parse_error&) {
    return ScriptError{lineNumber, "not a JSON object"};
  }
  if (!obj.is_object()) return ScriptError{lineNumber, "not a JSON object"};
  const std::string* found = nullptr;
  for (const auto& [key, value] : obj.items()) {
    if (!commands().count(key)) continue;
    if (found) return ScriptError{lineNumber, "two commands in one line: \"" + *found + "\" and \"" + key + "\""};
    // Points at the key in the static table, which stays valid after the loop, unlike the key of
    // the current item.
    found = &commands().find(key)->first;
  }
  if (!found) return ScriptError{lineNumber, "no command in line"};
  const CommandShape& shape = commands().at(*found);
  for (const auto& [key, value] : obj.items()) {
    // For example, {"tap": [10, 20], "ms": 5} is refused because tap has no extras, while drag
    // accepts "ms".
    if (key != *found && !shape.extras.count(key)) {
      return ScriptError{lineNumber, "\"" + *found + "\" takes no field \"" + key + "\""};
    }
  }
  try {
    ScriptLine l = build(*found, shape, obj);
    l.line = lineNumber;
    return std::optional<ScriptLine>{std::move(l)};
  } catch (const Bad& bad) {
    return ScriptError{lineNumber, bad.what};
  }
}

std::variant<std::vector<ScriptLine>, ScriptError> parseScript(std::string_view text) {
  std::vector<ScriptLine> lines;
  int number = 0;
  std::size_t at = 0;
  // The <= lets the empty piece after a final newline through as one more blank line: for a text
  // of size 8 ending in a newline, at becomes 8, substr(8, 0) is empty, and the missing newline
  // ends the loop.
  while (at <= text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    ++number;
    auto parsed = parseScriptLine(text.substr(at, end - at), number);
    // The first bad line ends the parse and the lines gathered so far are dropped, so a caller
    // never gets half a script.
    if (auto* err = std::get_if<ScriptError>(&parsed)) return *err;
    if (auto& l = std::get<std::optional<ScriptLine>>(parsed)) lines.push_back(std::move(*l));
    if (nl == std::string_view::npos) break;
    at = nl + 1;
  }
  return lines;
}

}  // namespace tessaland
