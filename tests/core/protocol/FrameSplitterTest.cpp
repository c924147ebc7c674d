// The socket's zero-byte framing: texts come out whole and in order however
// the bytes are cut, what follows the last zero byte waits for the next
// bytes, and a frame past the cap is reported instead of growing.

#include "core/protocol/FrameSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaland::protocol {
namespace {

using namespace std::string_literals;

// Feeds the bytes in pieces of `step`, carrying the rest from call to call.
std::vector<std::string> splitInSteps(const std::string& bytes, std::size_t step, std::size_t cap = MAX_FRAME_BYTES) {
  std::vector<std::string> texts;
  std::string rest;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    FrameSplit s = splitFrames(rest, std::string_view(bytes).substr(at, step), cap);
    EXPECT_FALSE(s.overflow);
    texts.insert(texts.end(), s.texts.begin(), s.texts.end());
    rest = s.rest;
  }
  EXPECT_EQ(rest, "");
  return texts;
}

TEST(FrameSplitter, TextsComeOutWholeAndInOrderHoweverTheBytesAreCut) {
  const std::string bytes = frame(R"({"name":"ping","message":{}})") + frame(R"({"name":"game","message":{"a":1}})") +
                            "\0"s + frame("{}");
  const std::vector<std::string> expected = {R"({"name":"ping","message":{}})",
                                             R"({"name":"game","message":{"a":1}})", "{}"};
  for (std::size_t step : {1u, 2u, 7u, 29u, 1000u}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(splitInSteps(bytes, step), expected);
  }
}

TEST(FrameSplitter, TheRestWaitsForTheNextBytes) {
  FrameSplit first = splitFrames("", "{\"na"s);
  EXPECT_TRUE(first.texts.empty());
  EXPECT_EQ(first.rest, "{\"na");
  FrameSplit second = splitFrames(first.rest, "me\":1}\0{"s);
  EXPECT_EQ(second.texts, std::vector<std::string>{"{\"name\":1}"});
  EXPECT_EQ(second.rest, "{");
}

TEST(FrameSplitter, AFramePastTheCapIsReported) {
  const std::string atCap(16, 'a');
  EXPECT_EQ(splitInSteps(frame(atCap), 5, 16), std::vector<std::string>{atCap});

  FrameSplit over = splitFrames("", frame("ok") + std::string(17, 'b') + "\0"s, 16);
  EXPECT_TRUE(over.overflow);
  EXPECT_EQ(over.texts, std::vector<std::string>{"ok"});
  EXPECT_EQ(over.rest, "");
  // The cap holds across calls too: the carried rest counts.
  EXPECT_TRUE(splitFrames(std::string(10, 'c'), std::string(7, 'c'), 16).overflow);
}

}  // namespace
}  // namespace tessaland::protocol
