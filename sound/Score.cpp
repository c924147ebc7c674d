/*
 * Turns short text lines into timed notes and chords, and places rendered notes on a stereo mix.
 * Both parsers split the text into tokens and add up lengths in beats, throwing when a bar does
 * not come out right. chordAt then finds the chord for a beat, and a Performance converts beats to
 * seconds, adding small random shifts of time and level from its own seeded source.
 */
#include "sound/Score.h"

#include <cmath>
#include <stdexcept>

namespace tessaland::sound {

namespace {

// Splits at white space; a bar line is a token of its own even when it
// touches a note, so tune lines can be joined without care for spaces.
std::vector<std::string_view> splitTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
  std::size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '|') {
      tokens.push_back(text.substr(i++, 1));
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !isSpace(text[i]) && text[i] != '|') {
      ++i;
    }
    tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

double parseBeats(std::string_view text, std::string_view token) {
  const std::string digits(text);
  std::size_t used = 0;
  double beats = 0;
  try {
    beats = std::stod(digits, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // An empty length leaves beats at 0 and "1x" leaves a letter unread, so both are refused.
  if (used != digits.size() || beats <= 0) {
    throw std::invalid_argument("bad length in '" + std::string(token) + "'");
  }
  return beats;
}

void checkBar(double barBeats, double beatsPerBar, int bar) {
  if (std::fabs(barBeats - beatsPerBar) > 1e-9) {
    throw std::invalid_argument("bar " + std::to_string(bar) + " lasts " + std::to_string(barBeats) +
                                " beats instead of " + std::to_string(beatsPerBar));
  }
}

}  // namespace

int parsePitch(std::string_view name) {
  static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
    throw std::invalid_argument("bad pitch '" + std::string(name) + "'");
  }
  int pitch = STEPS[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++pitch;
    ++i;
  } else if (name[i] == 'b') {
    --pitch;
    ++i;
  }
  // Just one octave digit may remain. "C#" fails the size test first, so nothing is read past its
  // end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') {
    throw std::invalid_argument("bad pitch '" + std::string(name) + "'");
  }
  // C4 gives 0 + 12 * 5 = 60 and F#5 gives 6 + 12 * 6 = 78.
  return pitch + 12 * (name[i] - '0' + 1);
}

std::vector<Note> parseMelody(std::string_view text, double startBeat, double beatsPerBar) {
  std::vector<Note> notes;
  double beat = startBeat;
  double barBeats = 0;
  int bar = 1;
  for (std::string_view token : splitTokens(text)) {
    if (token == "|") {
      checkBar(barBeats, beatsPerBar, bar++);
      barBeats = 0;
      continue;
    }
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) {
      throw std::invalid_argument("note without length '" + std::string(token) + "'");
    }
    const double beats = parseBeats(token.substr(colon + 1), token);
    const std::string_view pitch = token.substr(0, colon);
    if (pitch != "r") {
      notes.push_back({beat, beats, parsePitch(pitch)});
    }
    beat += beats;
    barBeats += beats;
  }
  // The last bar has no bar line after it, so it is checked here; empty text throws as well.
  checkBar(barBeats, beatsPerBar, bar);
  return notes;
}

std::vector<ChordSpan> parseChords(std::string_view text, double startBeat, double beatsPerBar) {
  std::vector<ChordSpan> chords;
  double beat = startBeat;
  double barBeats = 0;
  int bar = 1;
  for (std::string_view token : splitTokens(text)) {
    if (token == "|") {
      // Bar lines are skipped unchecked; bars are counted from the lengths alone.
      continue;
    }
    const std::size_t colon = token.find(':');
    const double beats = colon == std::string_view::npos ? beatsPerBar : parseBeats(token.substr(colon + 1), token);
    chords.push_back({std::string(token.substr(0, colon)), beat, beats});
    beat += beats;
    barBeats += beats;
    if (barBeats > beatsPerBar + 1e-9) {
      checkBar(barBeats, beatsPerBar, bar);
    }
    if (std::fabs(barBeats - beatsPerBar) < 1e-9) {
      barBeats = 0;
      ++bar;
    }
  }
  if (barBeats != 0) {
    checkBar(barBeats, beatsPerBar, bar);
  }
  return chords;
}

const ChordSpan& chordAt(const std::vector<ChordSpan>& chords, double beat) {
  for (const ChordSpan& chord : chords) {
    // Spans are in time order, so the first one that ends after the beat wins. With D for four
    // beats and then A7, beat 4 gives A7, and the small margin does the same for a beat a rounding
    // error below 4. The list must not be empty.
    if (beat < chord.beat + chord.beats - 1e-9) {
      return chord;
    }
  }
  return chords.back();
}

Performance::Performance(double sampleRate, double beatsPerMinute, double lengthBeats, std::uint64_t seed,
                         double leadSeconds)
    : secondsPerBeat_(60.0 / beatsPerMinute),
      lead_(leadSeconds),
      mix_(sampleRate, lengthBeats * 60.0 / beatsPerMinute + leadSeconds),
      feel_(seed) {}

void Performance::place(const std::vector<float>& note, double beat, double gain, double pan, double jitter,
                        double gainSpread) {
  // Two random numbers are drawn even when jitter and spread are 0, so setting them to 0 leaves
  // the feel of later notes unchanged.
  const double shift = jitter * feel_.white();
  const double level = gain * (1.0 + gainSpread * feel_.white());
  // Jitter could move a note on beat 0 to before the start, hence the lower limit.
  mix_.add(note, std::max(0.0, lead_ + seconds(beat) + shift), level, pan);
}

}  // namespace tessaland::sound
