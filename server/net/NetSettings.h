#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaland::server {

// The connections' limits; the defaults are the service's.
struct NetSettings {
  int tableBudget = 100;
  int64_t tableWindowMs = 20'000;
  int lobbyBudget = 30;
  int64_t lobbyWindowMs = 30'000;
  // A connection that sends nothing (the app pings every 5 s) for this long
  // is closed.
  int64_t silenceMs = 20'000;
  int64_t sweepMs = 1'000;
  // Messages waiting to be written; one more closes the connection.
  std::size_t maxQueuedMessages = 256;
  // A connection closed by the server may take this long to take its last
  // messages before it is cut.
  int64_t lingerMs = 2'000;
  // The kernel's send buffer per connection, so that a client that does not
  // read shows up in the queue instead of in the kernel's memory.
  int sendBufferBytes = 64 * 1024;
};

} // namespace tessaland::server
