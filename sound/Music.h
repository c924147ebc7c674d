#pragma once
// The game's two pieces of music, written out note by note in code.

#include "sound/Dsp.h"

namespace tessaland::sound {

// The table's background: a calm folk tune in G for guitar, flute, mandolin,
// bass and soft organ, 32 bars at 100 beats a minute. It is rendered as one
// turn of an endless performance (the tails of its last bars and its reverb
// are folded onto its start), so it repeats without a seam.
Sound composeTableLoop();

// The intro screen's tune: a bright, bouncy farm tune in D for tin whistle,
// banjo, accordion, tuba and light drums, played once with a proper ending.
Sound composeIntroTune();

}  // namespace tessaland::sound
