// The table's background loop. Form: A (flute), A' (mandolin over organ),
// B (flute, lower and warmer), A'' (flute with the mandolin an octave up,
// brushes); the last bar turns back to G through D7 so the repeat lands home.

#include <cmath>
#include <stdexcept>
#include <string>

#include "sound/Instruments.h"
#include "sound/Music.h"
#include "sound/Score.h"

namespace tessaland::sound {

namespace {

constexpr double RATE = 44100;
constexpr double BPM = 100;
constexpr double BAR = 4;
constexpr int BARS = 32;
constexpr double RMS_TARGET = 0.08;  // quiet: the table plays it under the game's effects
// The seam falls this long before the first downbeat, in the last bar's decay.
constexpr double LEAD = 0.06;

struct Harmony {
  const char* name;
  int guitar[4];  // low to high; the picking pattern indexes into it
  int bassRoot;
  int bassFifth;
  int pad[3];
};

// Voicings move by small steps between neighbours so the guitar does not jump.
constexpr Harmony HARMONIES[] = {
    {"G", {55, 59, 62, 67}, 43, 50, {59, 62, 67}},  {"C", {55, 60, 64, 67}, 48, 43, {60, 64, 67}},
    {"D", {57, 62, 66, 69}, 38, 45, {57, 62, 66}},  {"D7", {57, 60, 66, 69}, 38, 45, {57, 60, 66}},
    {"Em", {55, 59, 64, 67}, 40, 47, {59, 64, 67}}, {"Am", {57, 60, 64, 69}, 45, 40, {57, 60, 64}},
};

const Harmony& harmony(const std::string& name) {
  for (const Harmony& h : HARMONIES) {
    if (name == h.name) {
      return h;
    }
  }
  throw std::invalid_argument("no voicing for chord " + name);
}

constexpr const char* CHORDS =
    "G C G D G C D G | G C G Em C D G G | Em C G D Em C Am D | G C G D G C D7 G:2 D7:2";

constexpr const char* MELODY_A =
    "D5:1 B4:.5 G4:.5 B4:1 D5:1 | E5:1.5 D5:.5 C5:1 E5:1 | D5:1 B4:1 G4:1 B4:.5 C5:.5 | A4:3 r:1 |"
    "D5:1 B4:.5 G4:.5 B4:1 D5:1 | G5:1.5 E5:.5 C5:1 E5:1 | D5:1 C5:.5 B4:.5 A4:1 F#4:1 | G4:3 r:1";

constexpr const char* MELODY_A2 =
    "B4:1 D5:1 G5:1.5 F#5:.5 | E5:1 C5:1 E5:1 G5:1 | D5:1.5 B4:.5 G4:1 B4:1 | E5:2 B4:1 G4:1 |"
    "C5:1 E5:1 G5:1 E5:1 | F#5:1.5 E5:.5 D5:1 A4:1 | B4:1 A4:.5 G4:.5 A4:1 B4:1 | G4:3 r:1";

constexpr const char* MELODY_B =
    "B4:2 G4:1 E4:1 | C5:2 G4:1 E4:1 | D5:2 B4:1 G4:1 | A4:3 F#4:1 |"
    "B4:1.5 C5:.5 B4:1 G4:1 | E5:1.5 D5:.5 C5:1 G4:1 | C5:1.5 B4:.5 A4:1 E5:1 | D5:2 C5:1 A4:1";

constexpr const char* MELODY_A3 =
    "D5:1 B4:.5 G4:.5 B4:1 D5:.5 E5:.5 | E5:1.5 D5:.5 C5:1 E5:.5 G5:.5 | D5:1.5 B4:.5 G4:1 B4:.5 C5:.5 | A4:3 r:1 |"
    "D5:1 B4:.5 G4:.5 B4:1 D5:1 | G5:1.5 E5:.5 C5:1 E5:1 | D5:1 C5:.5 B4:.5 A4:1 F#4:1 | G4:2 r:2";

enum Section { A = 0, A2 = 1, B = 2, A3 = 3 };

Section sectionOf(double beat) { return static_cast<Section>(static_cast<int>(beat / (8 * BAR)) % 4); }

// Each instrument draws its notes' noise from its own run of seeds.
struct Seeds {
  std::uint64_t next = 0;
  std::uint64_t take(std::uint64_t family) { return family * 1000003ULL + next++; }
};

void playGuitar(Performance& perf, const std::vector<ChordSpan>& chords, Seeds& seeds) {
  // Thumb on the lowest string, fingers rolling over the upper three.
  static constexpr int PATTERN[8] = {0, 1, 2, 1, 3, 1, 2, 1};
  const PluckVoice voice{2.4, 0.42, 0.18, 0.12};
  for (int bar = 0; bar < BARS; ++bar) {
    for (int eighth = 0; eighth < 8; ++eighth) {
      const double beat = bar * BAR + eighth * 0.5;
      const Harmony& h = harmony(chordAt(chords, beat).name);
      const double freq = midiToHz(h.guitar[PATTERN[eighth]]);
      double gain = eighth == 0 ? 0.65 : eighth % 2 == 0 ? 0.5 : 0.42;
      if (sectionOf(beat) == B) {
        gain *= 0.85;
      }
      perf.place(pluck(RATE, freq, perf.seconds(1.4), voice, seeds.take(1)), beat, gain, -0.35);
    }
  }
}

void playBass(Performance& perf, const std::vector<ChordSpan>& chords) {
  const BassVoice voice{0.01, 0.5, 0.4, 0.08, 0.35, 0.1};
  for (int bar = 0; bar < BARS; ++bar) {
    for (int half = 0; half < 2; ++half) {
      const double beat = bar * BAR + half * 2.0;
      const ChordSpan& chord = chordAt(chords, beat);
      const Harmony& h = harmony(chord.name);
      // The fifth on beat three, unless the chord has just changed there.
      const int midi = half == 0 || chord.beat == beat ? h.bassRoot : h.bassFifth;
      perf.place(bass(RATE, midiToHz(midi), perf.seconds(1.8), voice), beat, 0.3, 0.0, 0.004, 0.05);
    }
  }
}

void playFlute(Performance& perf, const char* melody, double startBeat, double gain, Seeds& seeds) {
  const WindVoice voice;
  for (const Note& n : parseMelody(melody, startBeat, BAR)) {
    // Slightly detached, as a player breathes between notes.
    const double hold = perf.seconds(n.beats) - 0.05;
    perf.place(wind(RATE, midiToHz(n.midi), hold, voice, seeds.take(2)), n.beat, gain, 0.1, 0.008, 0.06);
  }
}

void playMandolin(Performance& perf, const char* melody, double startBeat, int transpose, double gain,
                  double pan, Seeds& seeds) {
  const PluckVoice voice{1.1, 0.72, 0.12, 0.06};
  for (const Note& n : parseMelody(melody, startBeat, BAR)) {
    const double freq = midiToHz(n.midi + transpose);
    if (n.beats < 1.5) {
      perf.place(pluck(RATE, freq, perf.seconds(n.beats), voice, seeds.take(3)), n.beat, gain, pan);
      continue;
    }
    // Long notes are held the mandolin's way: a tremolo of sixteenths.
    for (double b = 0; b < n.beats - 1e-9; b += 0.25) {
      const double g = b == 0 ? gain : gain * 0.55;
      perf.place(pluck(RATE, freq, perf.seconds(0.25), voice, seeds.take(3)), n.beat + b, g, pan, 0.01);
    }
  }
}

void playOrgan(Performance& perf, const std::vector<ChordSpan>& chords, double gain) {
  static constexpr double PANS[3] = {-0.45, 0.05, 0.45};
  for (const ChordSpan& chord : chords) {
    if (sectionOf(chord.beat) == A) {
      continue;
    }
    const Harmony& h = harmony(chord.name);
    const double g = sectionOf(chord.beat) == A2 ? gain * 0.7 : gain;
    for (int i = 0; i < 3; ++i) {
      const double hold = perf.seconds(chord.beats) - 0.05;
      perf.place(organ(RATE, midiToHz(h.pad[i]), hold, 0.35, 0.5), chord.beat, g, PANS[i], 0.0, 0.0);
    }
  }
}

void playPercussion(Performance& perf, Seeds& seeds) {
  const std::vector<float> thump = kick(RATE);
  for (int bar = 0; bar < BARS; ++bar) {
    const Section section = sectionOf(bar * BAR);
    const bool lastBar = bar == BARS - 1;
    for (int eighth = 0; eighth < 8; ++eighth) {
      const double beat = bar * BAR + eighth * 0.5;
      // The shaker leans on the off-beats; it whispers in the first verse.
      double gain = eighth % 2 == 1 ? 0.3 : 0.18;
      if (section == A) {
        gain *= 0.55;
      }
      if (lastBar && eighth >= 4) {
        gain *= 0.6;
      }
      perf.place(shaker(RATE, seeds.take(4)), beat, gain, 0.45, 0.008, 0.2);
    }
    if (section != A) {
      perf.place(thump, bar * BAR, 0.15, 0.0, 0.003, 0.05);
    }
    if (section == A3 && !lastBar) {
      perf.place(brush(RATE, seeds.take(5)), bar * BAR + 1, 0.25, -0.15);
      perf.place(brush(RATE, seeds.take(5)), bar * BAR + 3, 0.25, -0.15);
    }
  }
}

}  // namespace

Sound composeTableLoop() {
  const double lengthBeats = BARS * BAR;
  Performance perf(RATE, BPM, lengthBeats, 0x7AB1E1009ULL, LEAD);
  Seeds seeds;
  const std::vector<ChordSpan> chords = parseChords(CHORDS, 0, BAR);

  playGuitar(perf, chords, seeds);
  playBass(perf, chords);
  playOrgan(perf, chords, 0.07);
  playFlute(perf, MELODY_A, 0 * BAR, 0.4, seeds);
  playMandolin(perf, MELODY_A2, 8 * BAR, 0, 0.85, 0.3, seeds);
  playFlute(perf, MELODY_B, 16 * BAR, 0.42, seeds);
  playFlute(perf, MELODY_A3, 24 * BAR, 0.4, seeds);
  playMandolin(perf, MELODY_A3, 24 * BAR, 12, 0.3, 0.35, seeds);
  playPercussion(perf, seeds);

  std::vector<float>& left = perf.mix().left();
  std::vector<float>& right = perf.mix().right();
  addReverb(left, right, RATE, 0.55, 0.5, 0.22, 4.0);
  foldLoop(left, right, static_cast<std::size_t>(std::llround(perf.seconds(lengthBeats) * RATE)));

  Sound sound = interleave(left, right, static_cast<int>(RATE));
  const double gain = RMS_TARGET / rmsOf(sound.samples);
  for (float& s : sound.samples) {
    s = static_cast<float>(softLimit(s * gain, 0.7, 0.9));
  }
  return sound;
}

}  // namespace tessaland::sound
