/*
 * Checks the parser that turns JSON lines into ScriptLine commands, without running any of them.
 * One table lists accepted lines with every field they must produce, another lists refused lines
 * with a part of the expected message. Both go through parseScriptLine(), which is handed the line
 * number and must carry it into the command or the error. The last test feeds whole texts to
 * parseScript(), which does the counting itself and stops at the first bad line.
 */
#include "app/platform/Script.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaland {
namespace {

using Kind = ScriptLine::Kind;

// The result has three forms: an error, an empty optional, or a command. The first two fail the
// test here, and a default ScriptLine is returned so that the caller can go on to the next row.
// The line number 7 is the one the caller compares with.
ScriptLine parseOk(const std::string& text) {
  auto r = parseScriptLine(text, 7);
  if (auto* err = std::get_if<ScriptError>(&r)) {
    ADD_FAILURE() << text << ": " << err->what;
    return {};
  }
  auto line = std::get<std::optional<ScriptLine>>(r);
  EXPECT_TRUE(line) << text;
  return line.value_or(ScriptLine{});
}

TEST(ScriptParseTest, ReadsEveryCommand) {
  // A row states the whole expected command, including the fields it does not use, so a value that
  // leaks into the wrong field is caught too.
  struct Case {
    const char* text;
    Kind kind;
    // The length of a wait, the limit of an "until" or the duration of a touch; commands without a
    // time have 0.
    double ms;
    const char* name;
    // The second node name: "orStop" for an "until", "to" for a "dragNode".
    const char* other;
    // A command with one point has it in both from and to, so {"tap":[640,400]} gives (640, 400)
    // twice. A "resize" fills only to.
    PointF from;
    PointF to;
  };
  const Case cases[] = {
      {R"({"wait":700})", Kind::Wait, 700, "", "", {}, {}},
      {R"({"wait":0})", Kind::Wait, 0, "", "", {}, {}},
      {R"({"until":"marker","max":30000,"orStop":"GameOverPanel"})", Kind::Until, 30000, "marker", "GameOverPanel", {}, {}},
      {R"({"until":"marker"})", Kind::Until, ScriptLine::DEFAULT_UNTIL_MAX_MS, "marker", "", {}, {}},
      {R"({"down":[10,20.5]})", Kind::Down, ScriptLine::TAP_MS, "", "", {10, 20.5}, {10, 20.5}},
      {R"({"move":[1,2]})", Kind::Move, ScriptLine::TAP_MS, "", "", {1, 2}, {1, 2}},
      {R"({"up":[-5,2]})", Kind::Up, ScriptLine::TAP_MS, "", "", {-5, 2}, {-5, 2}},
      {R"({"tap":[640,400]})", Kind::Tap, ScriptLine::TAP_MS, "", "", {640, 400}, {640, 400}},
      {R"({"drag":[[1,2],[3,4]],"ms":400})", Kind::Drag, 400, "", "", {1, 2}, {3, 4}},
      {R"({"drag":[[1,2],[3,4]]})", Kind::Drag, ScriptLine::DEFAULT_DRAG_MS, "", "", {1, 2}, {3, 4}},
      {R"({"tapNode":"online_btn"})", Kind::TapNode, 0, "online_btn", "", {}, {}},
      {R"({"dragNode":"currentTile","to":"marker"})", Kind::DragNode, ScriptLine::DEFAULT_DRAG_MS, "currentTile", "marker", {}, {}},
      {R"({"key":"Escape"})", Kind::Key, 0, "Escape", "", {}, {}},
      {R"({"key":"R"})", Kind::Key, 0, "R", "", {}, {}},
      {R"({"text":"Anna Борисова"})", Kind::Text, 0, "Anna Борисова", "", {}, {}},
      {R"({"text":""})", Kind::Text, 0, "", "", {}, {}},
      {R"({"shot":"intro.png"})", Kind::Shot, 0, "intro.png", "", {}, {}},
      {R"({"dump":"shots/scene.json"})", Kind::Dump, 0, "shots/scene.json", "", {}, {}},
      {R"(  {"store":"store.json"}  )", Kind::Store, 0, "store.json", "", {}, {}},
      {R"({"resize":[800,500]})", Kind::Resize, 0, "", "", {}, {800, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ScriptLine l = parseOk(c.text);
    EXPECT_EQ(l.kind, c.kind);
    EXPECT_EQ(l.line, 7);
    EXPECT_DOUBLE_EQ(l.ms, c.ms);
    EXPECT_EQ(l.name, c.name);
    EXPECT_EQ(l.other, c.other);
    EXPECT_EQ(l.from, c.from);
    EXPECT_EQ(l.to, c.to);
  }
}

TEST(ScriptParseTest, ExplainsWhatIsWrongWithABadLine) {
  struct Case {
    const char* text;
    // A part of the message is enough, so the wording around it can change without breaking the
    // row.
    const char* what;
  };
  // Some rows fix the order of the checks. {"drag":[[1,2],[3]]} has its two items, so the
  // complaint is about the second point; {"resize":[800]} fails as a point before its size is
  // looked at, while [0,500] is a proper point but no size.
  const Case cases[] = {
      {R"({"wait":)", "not a JSON object"},
      {R"([1,2])", "not a JSON object"},
      {R"("wait")", "not a JSON object"},
      {R"({})", "no command in line"},
      {R"({"sleep":5})", "no command in line"},
      {R"({"wait":5,"tap":[1,2]})", "two commands in one line"},
      {R"({"wait":-1})", "\"wait\" must be 0 or more"},
      {R"({"wait":"700"})", "\"wait\" must be a number"},
      {R"({"wait":5,"max":3})", "\"wait\" takes no field \"max\""},
      {R"({"until":""})", "\"until\" must not be empty"},
      {R"({"until":"m","max":0})", "\"max\" must be more than 0"},
      {R"({"until":"m","orStop":7})", "\"orStop\" must be a text"},
      {R"({"tap":[1]})", "\"tap\" must be a point [x, y]"},
      {R"({"tap":[1,"2"]})", "\"tap\" must be a point [x, y]"},
      {R"({"drag":[[1,2]]})", "\"drag\" must be two points"},
      {R"({"drag":[[1,2],[3]]})", "\"drag\" must be a point [x, y]"},
      {R"({"dragNode":"a"})", "\"dragNode\" needs \"to\""},
      {R"({"key":"NoSuchKey"})", "unknown key \"NoSuchKey\""},
      {R"({"shot":"/tmp/x.png"})", "inside the output folder"},
      {R"({"dump":"../x.json"})", "inside the output folder"},
      {R"({"resize":[0,500]})", "\"resize\" must be a size"},
      {R"({"resize":[800.5,500]})", "\"resize\" must be a size"},
      {R"({"resize":[800]})", "\"resize\" must be a point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = parseScriptLine(c.text, 3);
    // This has to be an ASSERT, because std::get below throws when the line was accepted by
    // mistake.
    ASSERT_TRUE(std::holds_alternative<ScriptError>(r));
    const auto& err = std::get<ScriptError>(r);
    EXPECT_EQ(err.line, 3);
    EXPECT_NE(err.what.find(c.what), std::string::npos) << err.what;
  }
}

TEST(ScriptParseTest, NumbersLinesFromOneAndSkipsBlankOnes) {
  auto ok = parseScript("{\"wait\":1}\n\n  \r\n{\"shot\":\"a.png\"}\r\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(ok));
  const auto& lines = std::get<std::vector<ScriptLine>>(ok);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].line, 1);
  EXPECT_EQ(lines[1].line, 4);

  auto bad = parseScript("{\"wait\":1}\n{\"wait\":2}\n\n{\"tapNode\":}\n{\"wait\":\"x\"}\n");
  ASSERT_TRUE(std::holds_alternative<ScriptError>(bad));
  EXPECT_EQ(std::get<ScriptError>(bad).line, 4) << "the first bad line";
}

}  // namespace
}  // namespace tessaland
