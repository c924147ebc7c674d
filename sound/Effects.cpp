/*
 * Builds the effects by layering short instrument renders into an empty mono buffer. mixInto grows
 * that buffer as later layers land, and finish then adds the room, trims and fades the tail and
 * sets the peak. Gains inside an effect therefore matter relative to one another, while the last
 * argument of finish decides the final level. Nothing is carried from one call to the next and the
 * noise seeds are fixed, so a repeated call renders the same samples.
 */
#include "sound/Effects.h"

#include <algorithm>
#include <cmath>

#include "sound/Instruments.h"

namespace tessaland::sound {

namespace {

constexpr double SR = EFFECT_RATE;

// Works on a copy, so the shared table stays as it is. Levels are kept: with pitch 1.06 and decay
// 0.8, the 180 Hz mode becomes 190.8 Hz with a time constant of 0.032 s.
std::vector<float> scaledModes(const std::vector<Mode>& modes, double pitch, double decay, double seconds) {
  std::vector<Mode> scaled = modes;
  for (Mode& m : scaled) {
    m.freq *= pitch;
    m.decay *= decay;
  }
  return modal(SR, scaled, seconds);
}

// The body of a wooden tile meeting a table top: a few plate modes, all short.
const std::vector<Mode> TILE_MODES = {{180, 0.04, 0.45},  {395, 0.03, 0.6},   {720, 0.022, 0.55},
                                      {1160, 0.015, 0.4}, {1730, 0.010, 0.25}, {2650, 0.006, 0.15}};

// A little room, then the tail cut where it falls 50 dB below the peak (the
// room's last whisper is inaudible under a game), a short fade, and the level set.
Sound finish(std::vector<float> dry, double roomWet, double peak) {
  // addReverb works in place on a stereo pair, so the mono input goes in as two equal sides,
  // averaged again afterwards.
  std::vector<float> wetL = dry, wetR = dry;
  addReverb(wetL, wetR, SR, 0.25, 0.6, roomWet, 0.35);
  std::vector<float> mono(wetL.size());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    mono[i] = 0.5f * (wetL[i] + wetR[i]);
  }
  // Runs before the floor is measured, since a leftover offset could hold the tail above it and
  // stop the trimming.
  DcBlocker dc(SR, 20.0);
  for (float& s : mono) {
    s = static_cast<float>(dc.process(s));
  }
  // 0.00316 is 10^(-50/20). For silence the floor is 0, no sample lies below it and the buffer
  // keeps its length.
  const double floor = peakOf(mono) * 0.00316;
  std::size_t end = mono.size();
  while (end > 0 && std::fabs(mono[end - 1]) < floor) {
    --end;
  }
  mono.resize(end);
  // 330 samples at this rate, or the whole buffer when that is shorter, which keeps the index
  // below from running under zero.
  const std::size_t fade = std::min<std::size_t>(end, static_cast<std::size_t>(0.015 * SR));
  for (std::size_t i = 0; i < fade; ++i) {
    mono[end - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
  }
  // Comes last because the room, the DC filter and the fade can all shift the peak.
  normalizePeak(mono, peak);
  return Sound{EFFECT_RATE, 1, std::move(mono)};
}

void lowPass(std::vector<float>& x, double cutoff) {
  Biquad lp = Biquad::lowPass(SR, cutoff);
  for (float& s : x) {
    s = static_cast<float>(lp.process(s));
  }
}

}  // namespace

Sound placeTileEffect() {
  std::vector<float> x;
  mixInto(x, noiseBurst(SR, 2400, 1.0, 0.0025, 0.02, 11), SR, 0.0, 0.9);
  mixInto(x, modal(SR, TILE_MODES, 0.3), SR, 0.0, 1.0);
  // The table answers lower down.
  mixInto(x, modal(SR, {{92, 0.04, 0.6}, {150, 0.03, 0.3}}, 0.3), SR, 0.0, 0.45);
  // The tile rocks once and settles.
  mixInto(x, noiseBurst(SR, 2600, 1.0, 0.002, 0.015, 12), SR, 0.03, 0.3);
  mixInto(x, scaledModes(TILE_MODES, 1.06, 0.8, 0.25), SR, 0.03, 0.3);
  lowPass(x, 4500);
  return finish(std::move(x), 0.15, 0.7);
}

Sound placeTileOthers() {
  std::vector<float> x;
  mixInto(x, noiseBurst(SR, 3200, 1.0, 0.002, 0.015, 21), SR, 0.0, 0.6);
  // The same tile modes raised by 1.3, so 180 Hz becomes 234 Hz, with shorter decays. More room
  // and a lower peak in finish set it further back.
  mixInto(x, scaledModes(TILE_MODES, 1.3, 0.7, 0.22), SR, 0.0, 0.8);
  mixInto(x, scaledModes(TILE_MODES, 1.36, 0.5, 0.15), SR, 0.022, 0.15);
  lowPass(x, 5000);
  return finish(std::move(x), 0.2, 0.5);
}

Sound followerEffect() {
  std::vector<float> x;
  mixInto(x, noiseBurst(SR, 4000, 1.2, 0.0015, 0.01, 31), SR, 0.0, 0.6);
  mixInto(x, modal(SR, {{1350, 0.012, 0.8}, {2250, 0.008, 0.5}, {3400, 0.005, 0.3}, {320, 0.02, 0.4}}, 0.12), SR,
          0.0, 0.9);
  const PluckVoice voice{0.9, 0.55, 0.2, 0.08};
  mixInto(x, pluck(SR, midiToHz(79), 0.35, voice, 32), SR, 0.035, 0.55);
  // Seven semitones above the first pluck, which is held until 0.385 s, so the two ring together.
  mixInto(x, pluck(SR, midiToHz(86), 0.3, voice, 33), SR, 0.11, 0.45);
  return finish(std::move(x), 0.12, 0.75);
}

Sound farmerEffect() {
  std::vector<float> x;
  mixInto(x, noiseBurst(SR, 3000, 1.2, 0.002, 0.012, 41), SR, 0.0, 0.5);
  mixInto(x, modal(SR, {{900, 0.014, 0.8}, {1500, 0.009, 0.45}, {2400, 0.006, 0.25}}, 0.1), SR, 0.0, 0.7);
  // The engine catches and runs a little faster as it goes.
  static constexpr double SWELL[] = {0.6, 0.85, 1.0, 1.0, 0.95, 0.8, 0.6, 0.4};
  double t = 0.04;
  for (int i = 0; i < 8; ++i) {
    // Pitch climbs from 120 to 148 Hz while the gap shrinks from 85 to 73 ms, putting the last
    // puff at 0.593 s. Seeds move with i so successive puffs differ in texture. The loop count
    // must match the length of SWELL.
    const double f0 = 120.0 + 4.0 * i;
    const double a = SWELL[i];
    mixInto(x, modal(SR, {{f0, 0.022, 1.0}, {2 * f0, 0.015, 0.5}, {3.1 * f0, 0.01, 0.25}}, 0.12), SR, t, a);
    mixInto(x, noiseBurst(SR, 700, 0.9, 0.012, 0.06, 42 + i), SR, t, 0.8 * a);
    mixInto(x, noiseBurst(SR, 2500, 1.0, 0.004, 0.02, 60 + i), SR, t, 0.2 * a);
    t += 0.085 - 0.002 * i;
  }
  lowPass(x, 6000);
  return finish(std::move(x), 0.1, 0.7);
}

Sound scoreSmall() {
  std::vector<float> x;
  const PluckVoice pick{0.35, 0.8, 0.15, 0.05};
  const int notes[3] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) {
    const double at = 0.055 * i;
    const bool last = i == 2;
    const double f = midiToHz(notes[i]);
    mixInto(x, glock(SR, f, last ? 0.12 : 0.08), SR, at, last ? 0.65 : 0.55);
    mixInto(x, pluck(SR, f, 0.1, pick, 50 + static_cast<std::uint64_t>(i)), SR, at, 0.25);
  }
  return finish(std::move(x), 0.15, 0.7);
}

Sound noTime() {
  std::vector<float> x;
  const std::vector<float> tick = woodblock(SR, 2100);
  const std::vector<float> tock = woodblock(SR, 1500);
  for (int i = 0; i < 6; ++i) {
    const double at = 0.2 * i;
    mixInto(x, i % 2 == 0 ? tick : tock, SR, at, i % 2 == 0 ? 0.7 : 0.55);
    mixInto(x, noiseBurst(SR, 5000, 1.5, 0.0015, 0.008, 70 + static_cast<std::uint64_t>(i)), SR, at, 0.2);
    if (i % 2 == 0) {
      mixInto(x, marimba(SR, midiToHz(81), 0.12), SR, at, 0.35);
    }
  }
  return finish(std::move(x), 0.1, 0.75);
}

Sound winner() {
  std::vector<float> x;
  BrassVoice horn{0.025, 0.15, 0.78, 25.0, 0.0, 5.5, 0.0};
  struct Call {
    double at, hold;
    int midi;
    double gain;
  };
  const Call calls[] = {{0.00, 0.10, 67, 0.5}, {0.12, 0.10, 72, 0.5}, {0.24, 0.10, 76, 0.5},
                        {0.36, 0.30, 79, 0.6}, {0.70, 0.12, 76, 0.5}, {0.84, 0.95, 84, 0.6}};
  for (const Call& c : calls) {
    // Just the 0.95 s note passes this test. The field keeps its value after the loop, hence the
    // reset before the chord horns.
    horn.vibratoDepth = c.hold > 0.5 ? 0.004 : 0.0;
    mixInto(x, brass(SR, midiToHz(c.midi), c.hold, horn), SR, c.at, c.gain);
  }
  // Second and third horns fill the long notes into chords.
  horn.vibratoDepth = 0.0;
  mixInto(x, brass(SR, midiToHz(76), 0.30, horn), SR, 0.36, 0.35);
  mixInto(x, brass(SR, midiToHz(79), 0.95, horn), SR, 0.84, 0.35);
  mixInto(x, brass(SR, midiToHz(76), 0.95, horn), SR, 0.84, 0.3);
  const PluckVoice strum{1.4, 0.6, 0.18, 0.2};
  const int chord[4] = {60, 64, 67, 72};
  for (int i = 0; i < 4; ++i) {
    mixInto(x, pluck(SR, midiToHz(chord[i]), 0.9, strum, 80 + static_cast<std::uint64_t>(i)), SR, 0.84 + 0.012 * i,
            0.3);
    mixInto(x, glock(SR, midiToHz(chord[i] + 24), 0.3), SR, 0.86 + 0.05 * i, 0.18);
  }
  mixInto(x, kick(SR), SR, 0.84, 0.5);
  mixInto(x, cymbal(SR, 1.3, 90), SR, 0.84, 0.2);
  return finish(std::move(x), 0.18, 0.8);
}

Sound loser() {
  std::vector<float> x;
  BrassVoice muted{0.05, 0.22, 0.85, 30.0, 0.0, 5.0, 0.0};
  const int fall[4] = {67, 66, 65, 64};
  for (int i = 0; i < 3; ++i) {
    // One swell of the mute per note: wah.
    muted.wahRate = 1.0 / (2.0 * 0.3);
    // At this rate the wah is fully open 0.3 s in, about when the 0.28 s hold ends. The release
    // overlaps the next note, 0.34 s after this one.
    mixInto(x, brass(SR, midiToHz(fall[i]), 0.28, muted), SR, 0.34 * i, 0.55);
  }
  muted.wahRate = 2.5;
  muted.vibratoDepth = 0.012;
  mixInto(x, brass(SR, midiToHz(fall[3]), 1.0, muted), SR, 1.02, 0.6);
  // A soft C major under the last note turns the shrug into a smile.
  const PluckVoice soft{1.6, 0.3, 0.25, 0.3};
  // Only C and G are plucked; the E that makes the chord major is the horn's last note, 64.
  const int chord[3] = {48, 55, 60};
  for (int i = 0; i < 3; ++i) {
    mixInto(x, pluck(SR, midiToHz(chord[i]), 1.0, soft, 100 + static_cast<std::uint64_t>(i)), SR, 1.02 + 0.02 * i,
            0.3);
  }
  return finish(std::move(x), 0.15, 0.6);
}

}  // namespace tessaland::sound
