#pragma once
// Moved to the game session; kept so the includes of the app keep working.
#include "session/LocalRobotSeats.h"
