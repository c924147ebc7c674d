#pragma once
// The socket's framing: each message is one JSON text followed by a zero
// byte. Splitting is a pure function, so the app's connection and the server
// cut bytes into texts the same way.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaland::protocol {

// The server's limit on one frame, its zero byte not counted.
inline constexpr std::size_t MAX_FRAME_BYTES = 8 * 1024;

struct FrameSplit {
  // Complete texts in arrival order; empty ones (two zero bytes in a row) are dropped.
  std::vector<std::string> texts;
  // The bytes after the last zero byte, to be put before the next bytes.
  std::string rest;
  // A frame grew past the cap: the texts before it are kept, the rest is
  // dropped, and the connection is for its owner to close.
  bool overflow = false;
};

// Cuts `carried` (what the previous call kept) followed by `bytes` into texts.
FrameSplit splitFrames(std::string_view carried, std::string_view bytes, std::size_t maxFrameBytes = MAX_FRAME_BYTES);

// The text as sent: followed by one zero byte.
std::string frame(std::string_view text);

}  // namespace tessaland::protocol
