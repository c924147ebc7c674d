#pragma once
// The instruments of the effects and the music. Each renders one note as a
// mono buffer that starts at the note's onset and runs until its release has
// died away; the caller places it in a mix.

#include <cstdint>
#include <vector>

namespace tessaland::sound {

// A plucked string by Karplus-Strong: a noise burst circulating in a tuned,
// damped delay line.
struct PluckVoice {
  double decaySeconds = 2.0;   // time to fall by 60 dB while the string rings
  double brightness = 0.6;     // 0 dull thumb, 1 bright pick
  double pluckPosition = 0.2;  // fraction of the string; nearer the bridge is thinner
  double muteSeconds = 0.08;   // how fast a released string is damped
};
std::vector<float> pluck(double sampleRate, double freq, double holdSeconds, const PluckVoice& voice,
                         std::uint64_t seed);

// A breathy wind voice (flute, tin whistle): a few sine partials with a
// delayed vibrato and a whisper of band-passed breath.
struct WindVoice {
  double partials[4] = {1.0, 0.22, 0.07, 0.03};
  double attack = 0.06;
  double release = 0.14;
  double breath = 0.06;
  double vibratoDepth = 0.004;  // fraction of the frequency
  double vibratoRate = 5.0;
  double vibratoDelay = 0.25;
};
std::vector<float> wind(double sampleRate, double freq, double holdSeconds, const WindVoice& voice,
                        std::uint64_t seed);

// Two slightly detuned reeds with a band-limited sawtooth spectrum (an
// accordion's voice), softened by a low pass.
struct ReedVoice {
  double attack = 0.02;
  double release = 0.08;
  double detuneCents = 6.0;
  double cutoff = 2600.0;
  double tremoloDepth = 0.0;
};
std::vector<float> reed(double sampleRate, double freq, double holdSeconds, const ReedVoice& voice);

// Round bass: fundamental with a little second and third partial.
struct BassVoice {
  double attack = 0.008;
  double decay = 0.6;   // time constant of the pluck's fall
  double sustain = 0.35;
  double release = 0.07;
  double second = 0.3;
  double third = 0.08;
};
std::vector<float> bass(double sampleRate, double freq, double holdSeconds, const BassVoice& voice);

// Soft drawbar organ for held chords.
std::vector<float> organ(double sampleRate, double freq, double holdSeconds, double attack, double release);

// A brassy voice whose spectrum opens with its envelope, with a small
// upward scoop into the pitch. cutoffHz tames the top for a muted horn.
struct BrassVoice {
  double attack = 0.04;
  double release = 0.12;
  double brightness = 0.75;
  double scoopCents = 35.0;
  double vibratoDepth = 0.0;
  double vibratoRate = 5.5;
  double wahRate = 0.0;  // a slow swell of the brightness, for a plunger mute
};
std::vector<float> brass(double sampleRate, double freq, double holdSeconds, const BrassVoice& voice);

// Struck metal bar: the partials of a glockenspiel, upper ones decaying first.
std::vector<float> glock(double sampleRate, double freq, double decaySeconds);

// Struck wooden bar: fundamental and its fourth partial, short.
std::vector<float> marimba(double sampleRate, double freq, double decaySeconds);

// A resonant mode of a struck body: frequency, time constant of its fall, level.
struct Mode {
  double freq;
  double decay;
  double amp;
};
// Sum of damped modes, with a one millisecond rise so the strike has no step.
std::vector<float> modal(double sampleRate, const std::vector<Mode>& modes, double seconds);

// A noise burst through a band pass with an exponential fall.
std::vector<float> noiseBurst(double sampleRate, double centre, double q, double decay, double seconds,
                              std::uint64_t seed);

// Light percussion.
std::vector<float> kick(double sampleRate);
std::vector<float> brush(double sampleRate, std::uint64_t seed);
std::vector<float> shaker(double sampleRate, std::uint64_t seed);
std::vector<float> woodblock(double sampleRate, double freq);
std::vector<float> cymbal(double sampleRate, double seconds, std::uint64_t seed);

// Adds src into dst starting at atSeconds, growing dst when needed.
void mixInto(std::vector<float>& dst, const std::vector<float>& src, double sampleRate, double atSeconds,
             double gain);

}  // namespace tessaland::sound
