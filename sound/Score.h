#pragma once
// Writing music down in code: melodies and chord changes as short text lines
// ("D5:1 B4:.5 r:1 | ..."), and a performance that turns beats into seconds,
// adds a player's small unevenness and mixes the notes onto a stereo bus.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sound/Dsp.h"

namespace tessaland::sound {

struct Note {
  double beat;   // onset, in beats from the start of the piece
  double beats;  // written length
  int midi;
};

// "C4" is MIDI 60; sharps with '#', flats with 'b'. Throws std::invalid_argument
// on anything else, so a typo in a tune stops the build instead of playing wrong.
int parsePitch(std::string_view name);

// Space-separated pitch:beats tokens, "r" for a rest, '|' between bars. Every
// bar must last beatsPerBar; a bar that does not is a writing mistake and throws.
std::vector<Note> parseMelody(std::string_view text, double startBeat, double beatsPerBar);

struct ChordSpan {
  std::string name;
  double beat;
  double beats;
};

// Chord names separated by spaces, each lasting a bar unless written name:beats.
// '|' may group bars for reading; a chord that runs over a bar line throws.
std::vector<ChordSpan> parseChords(std::string_view text, double startBeat, double beatsPerBar);

// The chord sounding at a beat (the last one when past the end).
const ChordSpan& chordAt(const std::vector<ChordSpan>& chords, double beat);

class Performance {
 public:
  // Every note sounds leadSeconds later than its beat; a loop uses this to put
  // its seam just before a downbeat instead of on one.
  Performance(double sampleRate, double beatsPerMinute, double lengthBeats, std::uint64_t seed,
              double leadSeconds = 0.0);

  double sampleRate() const { return mix_.sampleRate(); }
  double secondsPerBeat() const { return secondsPerBeat_; }
  double seconds(double beats) const { return beats * secondsPerBeat_; }

  // Places a rendered note at a beat. jitter is the largest random shift in
  // seconds; gainSpread the largest random change of level, as a fraction.
  void place(const std::vector<float>& note, double beat, double gain, double pan, double jitter = 0.006,
             double gainSpread = 0.08);

  StereoMix& mix() { return mix_; }

 private:
  double secondsPerBeat_;
  double lead_;
  StereoMix mix_;
  Noise feel_;
};

}  // namespace tessaland::sound
