#pragma once
// The short sound effects of the table, each synthesised from scratch as a
// mono sound at EFFECT_RATE.

#include "sound/Dsp.h"

namespace tessaland::sound {

// Effects carry nothing above 11 kHz, so half the music's rate keeps them small.
constexpr int EFFECT_RATE = 22050;

// A tile laid on the table: a soft wooden clack and a lighter settling tap.
Sound placeTileEffect();
// Another player's tile: the same gesture, lighter and further away.
Sound placeTileOthers();
// A small wooden figure set down, answered by a friendly two-note pluck.
Sound followerEffect();
// A toy tractor set down, its little engine putting off.
Sound farmerEffect();
// A quick rising chime for each score badge.
Sound scoreSmall();
// A clock's tick-tock with a soft marimba pulse: time is running out.
Sound noTime();
// A short brass fanfare landing on a bright chord.
Sound winner();
// A good-natured descending phrase on a muted horn, softened by a chord.
Sound loser();

}  // namespace tessaland::sound
