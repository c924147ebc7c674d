// The game server's reader of socket messages, fed any bytes cut into frames
// as the server cuts them. It must never crash, and what it takes must be a
// message: a text name and an object, nested no deeper than the limit, that
// reads back the same once written out.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/protocol/FrameSplitter.h"
#include "server/net/MessageReader.h"

namespace {

int depth(const nlohmann::json &value) {
  if (!value.is_structured()) return 0;
  int deepest = 0;
  for (const auto &inner : value) deepest = std::max(deepest, depth(inner));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace tessaland;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  // Also the whole input as one frame, so texts with zero bytes inside reach
  // the reader too.
  auto split = protocol::splitFrames({}, bytes);
  split.texts.emplace_back(bytes);
  for (const std::string &text : split.texts) {
    auto envelope = server::readMessage(text);
    if (!envelope) continue;
    if (!envelope->message.is_object()) __builtin_trap();
    // The message sits inside the envelope's object.
    if (depth(envelope->message) + 1 > server::MAX_MESSAGE_DEPTH) __builtin_trap();
    nlohmann::json written = {{"name", envelope->name}, {"message", envelope->message}};
    auto again = server::readMessage(written.dump());
    if (!again || again->name != envelope->name || again->message != envelope->message) __builtin_trap();
  }
  return 0;
}
