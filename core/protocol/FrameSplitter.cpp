/*
 * Cuts a byte stream into zero-terminated texts, keeping an unfinished tail for the next call.
 */
#include "core/protocol/FrameSplitter.h"

namespace tessaland::protocol {

FrameSplit splitFrames(std::string_view carried, std::string_view bytes, std::size_t maxFrameBytes) {
  FrameSplit out;
  std::string current(carried);
  for (const char c : bytes) {
    if (c != '\0') {
      // Carried bytes count too: a text of exactly maxFrameBytes passes, one byte more overflows,
      // and rest stays empty.
      if (current.size() >= maxFrameBytes) {
        out.overflow = true;
        return out;
      }
      current.push_back(c);
      continue;
    }
    if (!current.empty()) out.texts.push_back(std::move(current));
    current.clear();
  }
  out.rest = std::move(current);
  return out;
}

std::string frame(std::string_view text) {
  std::string out(text);
  out.push_back('\0');
  return out;
}

}  // namespace tessaland::protocol
