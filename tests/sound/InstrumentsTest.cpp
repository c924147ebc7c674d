// The instruments play in tune, and the mixing stages keep their promises.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "sound/Dsp.h"
#include "sound/Instruments.h"

namespace tessaland::sound {
namespace {

// Renders notes from each instrument, measures their pitch and checks how they end, then feeds a
// limiter and a reverb with known input. Pitch comes from comparing a signal with a delayed copy
// of itself: this function scores one delay, readPitch searches for the best one, and the tuning
// test turns the result into cents. The table from voices() gives both instrument tests the same
// set of renders, so a new entry there is covered by both.
double autocorrelation(const std::vector<float>& x, std::size_t from, std::size_t to, int lag) {
  double s = 0, e1 = 0, e2 = 0;
  // The sum stops early enough that the delayed sample stays inside the window, so longer lags
  // compare fewer samples; dividing by both energies keeps their scores comparable.
  for (std::size_t i = from; i + static_cast<std::size_t>(lag) < to; ++i) {
    s += static_cast<double>(x[i]) * x[i + static_cast<std::size_t>(lag)];
    e1 += static_cast<double>(x[i]) * x[i];
    e2 += static_cast<double>(x[i + static_cast<std::size_t>(lag)]) * x[i + static_cast<std::size_t>(lag)];
  }
  return e1 > 0 && e2 > 0 ? s / std::sqrt(e1 * e2) : 0.0;
}

struct PitchReading {
  double freq;
  // A note an octave too high also repeats at the expected period, so freq alone cannot expose it.
  // It repeats at half that period too, which pushes this value towards 1.
  double halfPeriodSimilarity;  // high when the note is really an octave up
};

// Frequency from the autocorrelation peak near a whole number of expected
// periods (the more periods, the finer the reading), refined by a parabola.
PitchReading readPitch(const std::vector<float>& x, double sampleRate, double expected) {
  const auto from = static_cast<std::size_t>(0.1 * sampleRate);
  const auto to = std::min(x.size(), static_cast<std::size_t>(0.3 * sampleRate));
  const double period = sampleRate / expected;
  // At 44100 Hz, 440 Hz has a period of 100.2 samples, giving 1 period and a centre of 100; at
  // 22050 Hz it is 50.1, giving 3 and 150. Low notes with periods above 200 samples still get one.
  const int periods = std::max(1, static_cast<int>(200.0 / period));
  const int centre = static_cast<int>(std::lround(periods * period));
  // Half a period each way keeps the search away from the neighbouring peaks, which lie a full
  // period off.
  const int reach = std::max(1, static_cast<int>(period / 2));
  int best = centre;
  for (int lag = centre - reach; lag <= centre + reach; ++lag) {
    if (autocorrelation(x, from, to, lag) > autocorrelation(x, from, to, best)) {
      best = lag;
    }
  }
  const double l = autocorrelation(x, from, to, best - 1);
  const double m = autocorrelation(x, from, to, best);
  const double r = autocorrelation(x, from, to, best + 1);
  // Whole lags are too coarse: 150 against 151 samples is already about 11 cents. With l = 0.90, m
  // = 0.98 and r = 0.94 the shift is 0.5 * -0.04 / -0.12, about +0.17, towards the higher side. A
  // flat top would divide by almost zero, so it gets no shift.
  const double shift = std::fabs(l - 2 * m + r) > 1e-12 ? 0.5 * (l - r) / (l - 2 * m + r) : 0.0;
  return {sampleRate * periods / (best + shift),
          autocorrelation(x, from, to, static_cast<int>(std::lround(period / 2)))};
}

using Render = std::function<std::vector<float>(double sampleRate, double freq)>;

// The render leaves only sample rate and frequency open, so the tests can loop over unlike
// instruments in the same way.
struct Voice {
  const char* name;
  Render render;
};

const std::vector<Voice>& voices() {
  static const std::vector<Voice> table = {
      {"bright pluck", [](double sr, double f) { return pluck(sr, f, 0.5, PluckVoice{2.0, 0.85, 0.1, 0.05}, 7); }},
      {"dull pluck", [](double sr, double f) { return pluck(sr, f, 0.5, PluckVoice{2.4, 0.3, 0.2, 0.1}, 8); }},
      {"wind", [](double sr, double f) { return wind(sr, f, 0.5, WindVoice{}, 9); }},
      {"reed", [](double sr, double f) { return reed(sr, f, 0.5, ReedVoice{}); }},
      {"bass", [](double sr, double f) { return bass(sr, f, 0.5, BassVoice{}); }},
      {"organ", [](double sr, double f) { return organ(sr, f, 0.5, 0.05, 0.1); }},
      {"brass", [](double sr, double f) { return brass(sr, f, 0.5, BrassVoice{}); }},
  };
  return table;
}

TEST(Instruments, PlayInTuneAcrossTheirRange) {
  for (const Voice& voice : voices()) {
    for (double sampleRate : {22050.0, 44100.0}) {
      for (int midi : {40, 52, 64, 76, 88, 96}) {
        const double expected = midiToHz(midi);
        const PitchReading reading = readPitch(voice.render(sampleRate, expected), sampleRate, expected);
        const double cents = 1200.0 * std::log2(reading.freq / expected);
        // Five cents is a twentieth of a semitone, about 1.3 Hz at 440 Hz.
        EXPECT_LT(std::fabs(cents), 5.0) << voice.name << " at MIDI " << midi << ", " << sampleRate << " Hz";
        EXPECT_LT(reading.halfPeriodSimilarity, 0.5)
            << voice.name << " at MIDI " << midi << " sounds an octave up";
      }
    }
  }
}

TEST(Instruments, NotesEndInSilence) {
  for (const Voice& voice : voices()) {
    const std::vector<float> note = voice.render(44100, 440);
    // back() on an empty vector is undefined, so the test has to stop here.
    ASSERT_FALSE(note.empty());
    EXPECT_LT(std::fabs(note.back()), 1e-3) << voice.name << " would click when its render ends";
  }
}

TEST(SoftLimit, PassesQuietSignalsAndNeverGoesPastTheCeiling) {
  constexpr double KNEE = 0.7, CEILING = 0.9;
  double previous = softLimit(-100.0, KNEE, CEILING);
  for (double x = -100.0; x <= 100.0; x += 0.001) {
    const double y = softLimit(x, KNEE, CEILING);
    if (std::fabs(x) <= KNEE) {
      EXPECT_EQ(y, x);
    }
    EXPECT_LE(std::fabs(y), CEILING);
    EXPECT_GE(y, previous) << "not monotonic at " << x;
    // Continuous: a small step in never makes a large step out.
    EXPECT_LE(y - previous, 0.0011) << "jump at " << x;
    EXPECT_DOUBLE_EQ(softLimit(-x, KNEE, CEILING), -y);
    previous = y;
  }
}

// The rooms the sounds use must fall silent well within the tail that the
// loop folds back and the effects keep.
TEST(Reverb, TailDiesAwayAtBothRates) {
  for (double sampleRate : {22050.0, 44100.0}) {
    for (double room : {0.0, 0.25, 0.55}) {
      // A fresh reverb for each pair keeps one room's tail out of the next measurement.
      Reverb reverb(sampleRate, room, 0.5);
      double firstHalfSecond = 0, afterThreeSeconds = 0;
      const auto total = static_cast<std::size_t>(4 * sampleRate);
      for (std::size_t i = 0; i < total; ++i) {
        double l = 0, r = 0;
        // A single impulse goes in, so whatever comes out later is the room's own decay.
        const double in = i == 0 ? 1.0 : 0.0;
        reverb.process(in, in, l, r);
        const double t = static_cast<double>(i) / sampleRate;
        if (t < 0.5) {
          firstHalfSecond += l * l + r * r;
        } else if (t >= 3.0) {
          afterThreeSeconds += l * l + r * r;
        }
      }
      EXPECT_GT(firstHalfSecond, 0.0);
      // These are energies, so a ratio of 1e-6 means 60 dB down. The late sum covers the last of
      // the four rendered seconds.
      EXPECT_LT(afterThreeSeconds, 1e-6 * firstHalfSecond) << "room " << room << " at " << sampleRate << " Hz";
    }
  }
}

}  // namespace
}  // namespace tessaland::sound
