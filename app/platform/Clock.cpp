/*
 * Real time here is SDL's tick count less the count taken at construction.
 */
#include "app/platform/Clock.h"

#include <SDL.h>

namespace tessaland {

Clock::~Clock() = default;

RealClock::RealClock() : origin_(SDL_GetTicks64()) {}

std::int64_t RealClock::nowMs() const { return static_cast<std::int64_t>(SDL_GetTicks64() - origin_); }

}  // namespace tessaland
