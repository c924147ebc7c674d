#pragma once
// Moved to the protocol; kept so the includes of the app keep working.
#include "protocol/CommandNames.h"
