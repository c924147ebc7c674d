// The socket's frame splitter under arbitrary bytes, cut into arbitrary
// pieces as a network would deliver them. It must give the same texts as
// cutting the whole stream at once at its zero bytes, no matter where the
// pieces end; stop at the first frame over the cap and keep the texts before
// it; and frame() must read back as the one text it framed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/FrameSplitter.h"

namespace {

using tessaland::protocol::FrameSplit;
using tessaland::protocol::frame;
using tessaland::protocol::splitFrames;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// The texts of the whole stream, up to the first one longer than the cap.
struct Expected {
  std::vector<std::string> texts;
  std::string rest;
  bool overflow = false;
};

Expected cutAtOnce(std::string_view stream, std::size_t cap) {
  Expected e;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = stream.find('\0', start);
    const std::string_view piece = stream.substr(start, end == std::string_view::npos ? end : end - start);
    if (piece.size() > cap) {
      e.overflow = true;
      return e;
    }
    if (end == std::string_view::npos) {
      e.rest = std::string(piece);
      return e;
    }
    if (!piece.empty()) e.texts.emplace_back(piece);
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte chooses a small cap, so that inputs of a few bytes reach
  // it, or the real one; the second seeds where the pieces end.
  const std::size_t cap = data[0] == 0xff ? tessaland::protocol::MAX_FRAME_BYTES : static_cast<std::size_t>(data[0] % 32 + 1);
  std::uint32_t cuts = data[1] * 2654435761u + 1;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

  const Expected expected = cutAtOnce(stream, cap);

  std::vector<std::string> texts;
  std::string carried;
  bool overflow = false;
  std::size_t at = 0;
  while (at < stream.size() && !overflow) {
    cuts = cuts * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>(stream.size() - at, (cuts >> 16) % 40);
    FrameSplit split = splitFrames(carried, stream.substr(at, length), cap);
    at += length;
    for (auto& t : split.texts) {
      if (t.empty() || t.size() > cap || t.find('\0') != std::string::npos) fail("a text that is no frame");
      texts.push_back(std::move(t));
    }
    if (split.overflow && !split.rest.empty()) fail("an overflow kept bytes to carry");
    if (split.rest.size() > cap) fail("more carried than the cap");
    overflow = split.overflow;
    carried = std::move(split.rest);
  }

  if (overflow != expected.overflow) fail("the overflow depends on where the pieces end");
  if (texts != expected.texts) fail("the texts depend on where the pieces end");
  if (!overflow && carried != expected.rest) fail("the carried bytes depend on where the pieces end");

  // Every text read back from its frame alone, and all frames in one piece.
  std::string framed;
  for (const auto& t : texts) {
    const FrameSplit one = splitFrames("", frame(t), cap);
    if (one.overflow || one.texts.size() != 1 || one.texts[0] != t || !one.rest.empty()) {
      fail("a framed text does not read back as itself");
    }
    framed += frame(t);
  }
  const FrameSplit all = splitFrames("", framed, cap);
  if (all.overflow || all.texts != texts || !all.rest.empty()) fail("the framed texts do not read back in order");
  return 0;
}
