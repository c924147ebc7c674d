// The intro screen's tune. Two bars of banjo and a trotting woodblock, the
// whistle's eight-bar verse over oom-pah, a four-bar answer with glockenspiel,
// and a cadence that rings out on D.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "sound/Instruments.h"
#include "sound/Music.h"
#include "sound/Score.h"

namespace tessaland::sound {

namespace {

constexpr double RATE = 44100;
constexpr double BPM = 120;
constexpr double BAR = 4;
constexpr int BARS = 16;
// Index 15, which starts at beat 60. The banjo, oom-pah and drum loops stop before it and strike
// their closing sounds there.
constexpr int LAST_BAR = BARS - 1;
constexpr double RMS_TARGET = 0.15;

struct Harmony {
  const char* name;
  int banjo[4];
  int reeds[3];
  int root;
  int fifth;
};

constexpr Harmony HARMONIES[] = {
    {"D", {62, 66, 69, 74}, {62, 66, 69}, 38, 45},  {"G", {62, 67, 71, 74}, {62, 67, 71}, 43, 38},
    {"A", {61, 64, 69, 73}, {61, 64, 69}, 45, 40},  {"A7", {61, 64, 67, 69}, {61, 67, 69}, 45, 40},
    {"Em", {59, 64, 67, 71}, {59, 64, 67}, 40, 47},
};

// Each chord name in CHORDS needs a row in the table; the reference returned points into that
// constant table and stays valid.
const Harmony& harmony(const std::string& name) {
  for (const Harmony& h : HARMONIES) {
    if (name == h.name) {
      return h;
    }
  }
  throw std::invalid_argument("no voicing for chord " + name);
}

// Adds up to 16 bars, as MELODY does. The two texts are parsed apart and nothing compares them, so
// change their lengths together.
constexpr const char* CHORDS = "D A7 | D G D A D G A7 D | G D Em:2 A7:2 D | G:2 A7:2 D";

// The pieces join without a space between them, which splitTokens allows. No bar line may follow
// the last note, because parseMelody would then find an empty bar and throw.
constexpr const char* MELODY =
    "r:4 | r:3 A4:.5 C#5:.5 |"
    "D5:.5 E5:.5 F#5:1 A5:1 F#5:1 | G5:.5 F#5:.5 E5:1 D5:1 B4:1 | A4:1 D5:.5 E5:.5 F#5:1 D5:1 | E5:2 C#5:1 A4:1 |"
    "D5:.5 E5:.5 F#5:1 A5:1 F#5:1 | B5:1 A5:.5 G5:.5 F#5:1 E5:1 | E5:1 G5:1 F#5:.5 E5:.5 C#5:1 | D5:2 r:1 A4:1 |"
    "B4:.5 D5:.5 G5:1 B5:1 G5:1 | F#5:1.5 E5:.5 D5:1 A4:1 | G5:.5 F#5:.5 E5:1 C#5:.5 D5:.5 E5:1 | F#5:1 D5:1 A4:1 r:1 |"
    "B4:.5 D5:.5 G5:1 E5:.5 F#5:.5 G5:1 | F#5:4";

// The scale tone just above a pitch in D major, for the whistle's cuts.
int stepAbove(int midi) {
  // Indexed by pitch class with C at 0. From B4, 71, the search below skips C, 72, and stops at
  // C#, 73.
  static constexpr bool IN_D[12] = {false, true, true, false, true, false, true, true, false, true, false, true};
  int m = midi + 1;
  while (!IN_D[m % 12]) {
    ++m;
  }
  return m;
}

// The seed goes up with each rendered sound, cuts included, and the drums carry on from it, so one
// cut more or less also changes the drum seeds.
void playWhistle(Performance& perf, Noise& choice, std::uint64_t& seed) {
  const WindVoice voice{{1.0, 0.14, 0.05, 0.02}, 0.03, 0.1, 0.07, 0.006, 5.6, 0.22};
  for (const Note& n : parseMelody(MELODY, 0, BAR)) {
    const bool onBeat = std::fabs(n.beat - std::round(n.beat)) < 1e-9;
    // A folk player's cut: a flick to the note above just before some long notes.
    if (onBeat && n.beats >= 1.0 && choice.uniform() < 0.35) {
      perf.place(wind(RATE, midiToHz(stepAbove(n.midi)), 0.035, voice, seed++), n.beat - 0.09, 0.22, 0.05, 0.0, 0.0);
    }
    // Leaves 40 ms between notes: one beat is held for 0.46 s of its 0.5 s. A note of four beats,
    // like the last, is held in full.
    const double hold = perf.seconds(n.beats) - (n.beats >= 4 ? 0.0 : 0.04);
    perf.place(wind(RATE, midiToHz(n.midi), hold, voice, seed++), n.beat, 0.36, 0.05, 0.004, 0.05);
  }
}

void playGlock(Performance& perf) {
  for (const Note& n : parseMelody(MELODY, 0, BAR)) {
    // From beat 40 up to 61: the answer, the cadence and the first beat of the last bar, so the
    // closing F# at beat 60 is doubled too.
    if (n.beat >= 10 * BAR && n.beat < LAST_BAR * BAR + 1) {
      perf.place(glock(RATE, midiToHz(n.midi + 12), 0.35), n.beat, 0.1, 0.4, 0.003, 0.1);
    }
  }
}

void playBanjo(Performance& perf, const std::vector<ChordSpan>& chords, std::uint64_t& seed) {
  // A forward roll: thumb, index, middle across the strings.
  static constexpr int ROLL[8] = {0, 1, 3, 0, 2, 3, 1, 3};
  const PluckVoice voice{0.9, 0.85, 0.1, 0.05};
  for (int bar = 0; bar < LAST_BAR; ++bar) {
    for (int eighth = 0; eighth < 8; ++eighth) {
      const double beat = bar * BAR + eighth * 0.5;
      // Looked up for each eighth, so a change in mid-bar is followed: at bar index 12 four notes
      // use Em and four use A7.
      const Harmony& h = harmony(chordAt(chords, beat).name);
      const double gain = eighth % 2 == 0 ? 0.7 : 0.52;
      perf.place(pluck(RATE, midiToHz(h.banjo[ROLL[eighth]]), perf.seconds(0.8), voice, seed++), beat, gain, -0.3);
    }
  }
  // The closing strum, low to high.
  const PluckVoice ring{2.6, 0.8, 0.12, 0.2};
  const int strum[5] = {50, 57, 62, 66, 69};
  for (int i = 0; i < 5; ++i) {
    perf.place(pluck(RATE, midiToHz(strum[i]), 2.6, ring, seed++), LAST_BAR * BAR + i * 0.06, 0.5, -0.3 + 0.12 * i, 0.0,
               0.0);
  }
}

void playOompah(Performance& perf, const std::vector<ChordSpan>& chords) {
  const BassVoice tuba{0.02, 0.3, 0.55, 0.06, 0.4, 0.15};
  const ReedVoice squeeze{0.012, 0.05, 7.0, 2400.0, 0.0};
  for (int bar = 0; bar < LAST_BAR; ++bar) {
    for (int beatInBar = 0; beatInBar < 4; ++beatInBar) {
      const double beat = bar * BAR + beatInBar;
      const ChordSpan& chord = chordAt(chords, beat);
      const Harmony& h = harmony(chord.name);
      if (beatInBar % 2 == 0) {
        // The third beat takes the fifth, unless a new chord starts there, as A7 does at beat 50;
        // then the root marks the change. The exact comparison works because the chord lengths are
        // whole beats.
        const int midi = beatInBar == 0 || chord.beat == beat ? h.root : h.fifth;
        perf.place(bass(RATE, midiToHz(midi), perf.seconds(0.8), tuba), beat, 0.26, 0.0, 0.003, 0.05);
      } else if (bar >= 2) {
        for (int i = 0; i < 3; ++i) {
          perf.place(reed(RATE, midiToHz(h.reeds[i]), perf.seconds(0.32), squeeze), beat, 0.14, 0.3, 0.002, 0.04);
        }
      }
    }
  }
  const ReedVoice hold{0.05, 0.6, 7.0, 2200.0, 0.12};
  const double last = LAST_BAR * BAR;
  perf.place(bass(RATE, midiToHz(38), 2.0, BassVoice{0.02, 0.8, 0.5, 0.4, 0.4, 0.15}), last, 0.35, 0.0, 0.0, 0.0);
  for (int midi : {62, 66, 69}) {
    perf.place(reed(RATE, midiToHz(midi), 2.2, hold), last, 0.12, 0.3, 0.0, 0.0);
  }
}

void playDrums(Performance& perf, std::uint64_t& seed) {
  const std::vector<float> thump = kick(RATE);
  const std::vector<float> clip = woodblock(RATE, 1050.0);
  const std::vector<float> clop = woodblock(RATE, 780.0);
  for (int bar = 0; bar < LAST_BAR; ++bar) {
    // The woodblock trots through the two opening bars and again in the bar before the last, where
    // it joins the other drums.
    const bool trotting = bar < 2 || bar == LAST_BAR - 1;
    for (int eighth = 0; eighth < 8; ++eighth) {
      const double beat = bar * BAR + eighth * 0.5;
      if (trotting) {
        perf.place(eighth % 2 == 0 ? clip : clop, beat, eighth % 2 == 0 ? 0.3 : 0.22, 0.25, 0.004, 0.1);
      }
      if (bar >= 2) {
        perf.place(shaker(RATE, seed++), beat, eighth % 2 == 1 ? 0.45 : 0.28, 0.45, 0.006, 0.2);
      }
    }
    if (bar >= 2) {
      perf.place(thump, bar * BAR, 0.22, 0.0, 0.002, 0.04);
      perf.place(thump, bar * BAR + 2, 0.19, 0.0, 0.002, 0.04);
      perf.place(brush(RATE, seed++), bar * BAR + 1, 0.4, -0.15);
      perf.place(brush(RATE, seed++), bar * BAR + 3, 0.4, -0.15);
    }
  }
  perf.place(thump, LAST_BAR * BAR, 0.3, 0.0, 0.0, 0.0);
  perf.place(cymbal(RATE, 2.4, seed++), LAST_BAR * BAR, 0.16, 0.2, 0.0, 0.0);
}

// Cuts the silence after the last ring and fades the final few milliseconds.
void trimTail(std::vector<float>& left, std::vector<float>& right) {
  std::size_t end = left.size();
  // Both channels must be quiet before a frame is dropped. They must have equal lengths, since
  // right is read at left's index.
  while (end > 0 && std::fabs(left[end - 1]) < 1e-4f && std::fabs(right[end - 1]) < 1e-4f) {
    --end;
  }
  left.resize(end);
  right.resize(end);
  // At most 2205 samples. A shorter sound fades over its whole length, and an empty one skips the
  // loop and so the division.
  const std::size_t fade = std::min<std::size_t>(end, static_cast<std::size_t>(0.05 * RATE));
  for (std::size_t i = 0; i < fade; ++i) {
    const auto g = static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
    left[end - 1 - i] *= g;
    right[end - 1 - i] *= g;
  }
}

}  // namespace

// The order of the players matters: several share the seed and all draw on the performance's
// random source, so swapping two changes the timing, levels and seeds of what follows.
Sound composeIntroTune() {
  Performance perf(RATE, BPM, BARS * BAR, 0xFA4A1F7ULL);
  const std::vector<ChordSpan> chords = parseChords(CHORDS, 0, BAR);
  Noise choice(0xC075ULL);
  std::uint64_t seed = 0x1A7E0ULL;

  playBanjo(perf, chords, seed);
  playOompah(perf, chords);
  playWhistle(perf, choice, seed);
  playGlock(perf);
  playDrums(perf, seed);

  std::vector<float>& left = perf.mix().left();
  std::vector<float>& right = perf.mix().right();
  // Reverb comes before the trim so that its tail counts as sound.
  addReverb(left, right, RATE, 0.4, 0.45, 0.18, 2.5);
  trimTail(left, right);

  Sound sound = interleave(left, right, static_cast<int>(RATE));
  // Measured after the trim, so silence at the end does not pull the average down. The limiter
  // comes last because this gain can raise peaks.
  const double gain = RMS_TARGET / rmsOf(sound.samples);
  for (float& s : sound.samples) {
    s = static_cast<float>(softLimit(s * gain, 0.7, 0.92));
  }
  return sound;
}

}  // namespace tessaland::sound
