/*
 * Renders single notes and hits into fresh mono buffers, and mixes such buffers together. The
 * sustained voices advance a phase sample by sample, turn it into a few partials with harmonicSum,
 * limited by harmonicsBelowNyquist, and shape the result with an Adsr. The struck bars and the
 * woodblock are small mode tables handed to modal, the noise sounds pass seeded noise through
 * biquads, and pluck runs a delay line as a string. Phases, filters and noise sources are local to
 * a call, so renders do not affect one another. The renders finish with fadeEnd, directly or
 * through modal.
 */
#include "sound/Instruments.h"

#include <algorithm>
#include <cmath>

#include "sound/Dsp.h"

namespace tessaland::sound {

namespace {

// Rounds up, so a part of a sample counts as a whole one: 0.005 s at 22050 Hz is 110.25 and gives
// 111. Negative times give 0.
std::size_t framesFor(double sampleRate, double seconds) {
  return static_cast<std::size_t>(std::ceil(std::max(0.0, seconds) * sampleRate));
}

// A few milliseconds of fade at the very end, so a cut render never clicks.
void fadeEnd(std::vector<float>& out, double sampleRate, double seconds = 0.005) {
  // A buffer shorter than the fade is faded over its whole length, and an empty one is left alone.
  // The last sample is multiplied by exactly 0.
  const std::size_t n = std::min(out.size(), framesFor(sampleRate, seconds));
  for (std::size_t i = 0; i < n; ++i) {
    out[out.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
  }
}

// Sum of sin(k*phase) * weight(k) for k = 1..count, by the Chebyshev recurrence
// sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), one sin and one cos per sample.
template <typename Weight>
double harmonicSum(double phase, int count, Weight weight) {
  // The recurrence starts from sin(0) = 0 and sin(phase), so the first step gives 2 cos(x) sin(x)
  // = sin(2x). weight is called once per k in rising order; brass depends on that because its
  // weight carries state between calls.
  const double c2 = 2.0 * std::cos(phase);
  double prev = 0;
  double cur = std::sin(phase);
  double sum = 0;
  for (int k = 1; k <= count; ++k) {
    sum += weight(k) * cur;
    const double next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return sum;
}

// Keeps partials under 0.45 of the sample rate so they do not alias: 1000 Hz at 22050 Hz allows 9.
// At least the fundamental is kept, however high the note. freq must be above zero, and most must
// not exceed the size of a caller's weight table.
int harmonicsBelowNyquist(double sampleRate, double freq, int most) {
  return std::clamp(static_cast<int>(0.45 * sampleRate / freq), 1, most);
}

}  // namespace

std::vector<float> pluck(double sampleRate, double freq, double holdSeconds, const PluckVoice& voice,
                         std::uint64_t seed) {
  // The loop is line + averager (half a sample) + tuning all-pass (the fraction).
  // The all-pass coefficient gives exactly that fractional delay at the
  // fundamental, so high notes stay in tune too.
  const double delay = sampleRate / freq - 0.5;
  // Taking 0.1 off before rounding down keeps the fraction between 0.1 and 1.1 for ordinary notes.
  // Near 0 the all-pass coefficient would approach 1 and its own ringing would hardly die. For 440
  // Hz at 22050 Hz the delay is 49.61, so the length is 49 and the fraction 0.61. The minimum of 2
  // leaves the apex clamp a valid range.
  const int length = std::max(2, static_cast<int>(std::floor(delay - 0.1)));
  const double frac = delay - length;
  const double w = TWO_PI * freq / sampleRate;
  const double tune = std::sin(w * (1.0 - frac) / 2.0) / std::sin(w * (1.0 + frac) / 2.0);

  // The string starts as a finger leaves it: drawn into a triangle with its
  // apex at the plucking point, which keeps the fundamental strong on every
  // note, roughened by a little filtered noise for the pick's texture.
  Noise noise(seed);
  // Squaring gives finer control at the dull end: brightness 0 means 300 Hz, 0.55 about 3020 Hz
  // and 0.8 means 6060 Hz. Two poles in a row make the slope steeper than one.
  const double cutoff = 300.0 + 9000.0 * voice.brightness * voice.brightness;
  OnePole tone1(sampleRate, cutoff), tone2(sampleRate, cutoff);
  const auto size = static_cast<std::size_t>(length);
  // Staying between 1 and length - 1 keeps both divisions in the triangle away from zero. With
  // length 49 and position 0.2 the apex is at 10, so the shape rises over 10 samples and falls
  // over 39.
  const double apex = std::clamp(std::round(voice.pluckPosition * length), 1.0, length - 1.0);
  const double roughness = 0.15 + 0.35 * voice.brightness;
  std::vector<double> line(size);
  double mean = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const double x = static_cast<double>(i);
    const double shape = x < apex ? x / apex : (length - x) / (length - apex);
    line[i] = shape + roughness * tone2.process(tone1.process(noise.white()));
    mean += line[i];
  }
  // The averager and the all-pass both let a constant through unchanged, so an offset left in the
  // line would circulate for as long as the note rings.
  mean /= static_cast<double>(size);
  // Level by energy rather than peak, so strings of any brightness start
  // about equally loud.
  double energy = 1e-12;
  for (double& x : line) {
    x -= mean;
    energy += x * x;
  }
  // Brings the line to an RMS of 0.5. Energy is summed after the mean is removed, and its tiny
  // starting value prevents a division by zero.
  const double scale = 0.5 / std::sqrt(energy / static_cast<double>(line.size()));
  for (double& x : line) {
    x *= scale;
  }

  // Each loss is applied once per trip round the loop, and a trip takes one period. 440 Hz with a
  // 2 s decay makes 880 trips, so the factor is 0.001^(1/880), about 0.992. The averager adds
  // further loss that grows with frequency, so upper partials die sooner. Both times in the voice
  // must be above zero.
  const double ringLoss = std::pow(0.001, 1.0 / (freq * voice.decaySeconds));
  const double muteLoss = std::pow(0.001, 1.0 / (freq * voice.muteSeconds));
  const std::size_t hold = framesFor(sampleRate, holdSeconds);
  // The mute loss alone falls 60 dB in muteSeconds, so 1.3 times that leaves the string about 78
  // dB down before the final fade.
  std::vector<float> out(hold + framesFor(sampleRate, voice.muteSeconds * 1.3));
  double prev = 0, apIn = 0, apOut = 0;
  std::size_t idx = 0;
  DcBlocker dc(sampleRate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double x = line[idx];
    // Release is just a heavier loss from frame hold onwards, so the string is damped without a
    // jump in level. Averaging with the previous sample supplies the half-sample delay allowed for
    // in the tuning.
    const double avg = 0.5 * (x + prev) * (n < hold ? ringLoss : muteLoss);
    prev = x;
    const double y = tune * avg + apIn - tune * apOut;
    apIn = avg;
    apOut = y;
    // The slot is overwritten after it has been read, so this value comes round again one line
    // length later. The output is taken from x, ahead of the loop's filters.
    line[idx] = y;
    idx = (idx + 1) % line.size();
    out[n] = static_cast<float>(dc.process(x));
  }
  // The flesh of a finger takes a millisecond to let go of the string.
  const std::size_t rise = std::min(out.size(), framesFor(sampleRate, 0.001));
  for (std::size_t n = 0; n < rise; ++n) {
    out[n] *= static_cast<float>(static_cast<double>(n) / static_cast<double>(rise));
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> wind(double sampleRate, double freq, double holdSeconds, const WindVoice& voice,
                        std::uint64_t seed) {
  const Adsr env{voice.attack, 0.6, 0.85, voice.release};
  std::vector<float> out(framesFor(sampleRate, holdSeconds + voice.release));
  Noise noise(seed);
  // The breath sits an octave above the note, held at 0.4 of the sample rate so the filter's
  // centre stays below Nyquist.
  Biquad breathBand = Biquad::bandPass(sampleRate, std::min(freq * 2.0, 0.4 * sampleRate), 1.5);
  // The extra 1% leaves room for the upward swing of a shallow vibrato. The limit of 4 is the size
  // of the partials array.
  const int count = harmonicsBelowNyquist(sampleRate, freq * 1.01, 4);
  const auto partial = [&voice](int k) { return voice.partials[k - 1]; };
  double phase = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    const double vibratoIn = std::clamp((t - voice.vibratoDelay) / 0.3, 0.0, 1.0);
    const double f = freq * (1.0 + voice.vibratoDepth * vibratoIn * std::sin(TWO_PI * voice.vibratoRate * t));
    // The changing frequency is accumulated instead of computed as f * t, so the vibrato bends the
    // pitch without breaks in the waveform.
    phase += TWO_PI * f / sampleRate;
    if (phase > TWO_PI) {
      phase -= TWO_PI;
    }
    const double tone = harmonicSum(phase, count, partial);
    const double level = env.at(t, holdSeconds);
    // The chiff: a little more air while the note speaks.
    const double chiff = 1.0 + 3.0 * std::exp(-t / 0.03);
    // Breath starts at four times its level and is down to about 2.1 times after 30 ms. It shares
    // the tone's envelope, so both stop together.
    const double air = breathBand.process(noise.white()) * voice.breath * chiff;
    out[n] = static_cast<float>(level * (tone + air));
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> reed(double sampleRate, double freq, double holdSeconds, const ReedVoice& voice) {
  const Adsr env{voice.attack, 0.3, 0.9, voice.release};
  std::vector<float> out(framesFor(sampleRate, holdSeconds + voice.release));
  const double ratio = std::pow(2.0, voice.detuneCents / 1200.0);
  // Splitting the ratio evenly keeps the pair centred on freq. At 6 cents each reed is 3 cents
  // off, and at 440 Hz they beat about 1.5 times a second.
  const double f1 = freq / std::sqrt(ratio);
  const double f2 = freq * std::sqrt(ratio);
  const int count1 = harmonicsBelowNyquist(sampleRate, f1, 24);
  const int count2 = harmonicsBelowNyquist(sampleRate, f2, 24);
  OnePole lp1(sampleRate, voice.cutoff), lp2(sampleRate, voice.cutoff);
  // The second phase starts elsewhere so the two reeds do not begin exactly aligned.
  double p1 = 0, p2 = 0.7;
  const auto sawWeight = [](int k) { return 1.0 / k; };
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    p1 = std::fmod(p1 + TWO_PI * f1 / sampleRate, TWO_PI);
    p2 = std::fmod(p2 + TWO_PI * f2 / sampleRate, TWO_PI);
    const double raw = 0.5 * (harmonicSum(p1, count1, sawWeight) + harmonicSum(p2, count2, sawWeight));
    // Swings between 1 and 1 - tremoloDepth, so the tremolo only lowers the level.
    const double tremolo = 1.0 - voice.tremoloDepth * 0.5 * (1.0 + std::sin(TWO_PI * 5.5 * t));
    // The envelope comes after the filters, so their ringing cannot outlast the release.
    out[n] = static_cast<float>(lp2.process(lp1.process(raw)) * env.at(t, holdSeconds) * tremolo);
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> bass(double sampleRate, double freq, double holdSeconds, const BassVoice& voice) {
  const Adsr env{voice.attack, voice.decay, voice.sustain, voice.release};
  std::vector<float> out(framesFor(sampleRate, holdSeconds + voice.release));
  const int count = harmonicsBelowNyquist(sampleRate, freq, 3);
  const double step = TWO_PI * freq / sampleRate;
  // The upper partials fade faster, like a finger on a gut string.
  const double fade = std::exp(-1.0 / (0.25 * sampleRate));
  double phase = 0, upper = 1.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    phase += step;
    if (phase > TWO_PI) {
      phase -= TWO_PI;
    }
    upper *= fade;
    // The fundamental keeps weight 1 while partials 2 and 3 share the falling factor: the default
    // 0.3 of the second is down to about 0.11 after 0.25 s.
    const double s = harmonicSum(phase, count, [&](int k) {
      return k == 1 ? 1.0 : (k == 2 ? voice.second : voice.third) * upper;
    });
    out[n] = static_cast<float>(s * env.at(t, holdSeconds));
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> organ(double sampleRate, double freq, double holdSeconds, double attack, double release) {
  // Levels of the partials 1 to 6; the fifth drawbar is left out.
  static constexpr double DRAWBARS[6] = {1.0, 0.45, 0.2, 0.12, 0.0, 0.05};
  // With a sustain of 1 there is nothing to decay towards, so the level stays full until the gate
  // closes.
  const Adsr env{attack, 1.0, 1.0, release};
  std::vector<float> out(framesFor(sampleRate, holdSeconds + release));
  // Six is the size of DRAWBARS, and the 1% margin covers the drift of 0.12%, about 2 cents either
  // way.
  const int count = harmonicsBelowNyquist(sampleRate, freq * 1.01, 6);
  const auto drawbar = [](int k) { return DRAWBARS[k - 1]; };
  const double drift = TWO_PI * 0.7 / sampleRate;
  double phase = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    // A slow, shallow drift keeps held chords from sounding frozen.
    const double f = freq * (1.0 + 0.0012 * std::sin(drift * static_cast<double>(n)));
    phase += TWO_PI * f / sampleRate;
    if (phase > TWO_PI) {
      phase -= TWO_PI;
    }
    out[n] = static_cast<float>(harmonicSum(phase, count, drawbar) * env.at(t, holdSeconds));
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> brass(double sampleRate, double freq, double holdSeconds, const BrassVoice& voice) {
  const Adsr env{voice.attack, 0.25, 0.8, voice.release};
  std::vector<float> out(framesFor(sampleRate, holdSeconds + voice.release));
  const int count = harmonicsBelowNyquist(sampleRate, freq * 1.05, 30);
  double phase = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    const double level = env.at(t, holdSeconds);
    // The note starts scoopCents flat and closes in on the pitch: from 35 cents below, about 13
    // remain after 30 ms.
    const double cents = -voice.scoopCents * std::exp(-t / 0.03);
    const double vibratoIn = std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
    const double vibrato = voice.vibratoDepth * vibratoIn * std::sin(TWO_PI * voice.vibratoRate * t);
    const double f = freq * std::pow(2.0, cents / 1200.0) * (1.0 + vibrato);
    phase = std::fmod(phase + TWO_PI * f / sampleRate, TWO_PI);
    // Brightness follows the envelope, from 0.35 of its setting at silence to all of it at full
    // level, so louder moments carry stronger upper partials.
    double bright = voice.brightness * (0.35 + 0.65 * std::min(1.0, level));
    // The wah factor starts at 0.35 and reaches 1 half a cycle later. A rate of 0 has to skip it,
    // because the cosine would otherwise hold the factor at 0.35 and dull an open horn.
    if (voice.wahRate > 0) {
      bright *= 0.35 + 0.65 * (0.5 - 0.5 * std::cos(TWO_PI * voice.wahRate * t));
    }
    double weight = 1.0;
    // Partial k gets bright^(k-1) / k; at 0.5 that is 1, 0.25, 0.083. The running power relies on
    // harmonicSum asking for weights in order and is reset to 1 for each sample.
    const double s = harmonicSum(phase, count, [&](int k) {
      const double w = weight / k;
      weight *= bright;
      return w;
    });
    out[n] = static_cast<float>(s * level);
  }
  fadeEnd(out, sampleRate);
  return out;
}

// Five time constants bring the fundamental to under 1% before the end. Upper partials that are
// too high for the sample rate are dropped by modal.
std::vector<float> glock(double sampleRate, double freq, double decaySeconds) {
  return modal(sampleRate,
               {{freq, decaySeconds, 1.0},
                {freq * 2.76, decaySeconds * 0.35, 0.4},
                {freq * 5.40, decaySeconds * 0.15, 0.22},
                {freq * 8.93, decaySeconds * 0.08, 0.1}},
               decaySeconds * 5.0);
}

std::vector<float> marimba(double sampleRate, double freq, double decaySeconds) {
  return modal(sampleRate,
               {{freq, decaySeconds, 1.0}, {freq * 3.99, decaySeconds * 0.25, 0.3}, {freq * 9.9, decaySeconds * 0.08, 0.08}},
               decaySeconds * 5.0);
}

std::vector<float> modal(double sampleRate, const std::vector<Mode>& modes, double seconds) {
  std::vector<float> out(framesFor(sampleRate, seconds));
  for (const Mode& m : modes) {
    // A mode up here would alias or sit at the edge of the band. In a 1568 Hz glock at 22050 Hz
    // the limit is 9922.5 Hz: the third partial at 8467 Hz stays, the fourth at 14002 Hz goes.
    if (m.freq >= 0.45 * sampleRate) {
      continue;
    }
    // Each mode as a decaying phasor: rotate and shrink once per sample.
    const double w = TWO_PI * m.freq / sampleRate;
    const double shrink = std::exp(-1.0 / (m.decay * sampleRate));
    const double c = std::cos(w) * shrink, s = std::sin(w) * shrink;
    // Output is the imaginary part, so a mode begins at zero as a sine. Both parts must be updated
    // from the old pair, hence the temporary nre.
    double re = m.amp, im = 0;
    for (std::size_t n = 0; n < out.size(); ++n) {
      out[n] += static_cast<float>(im);
      const double nre = re * c - im * s;
      im = re * s + im * c;
      re = nre;
    }
  }
  const std::size_t rise = std::min(out.size(), framesFor(sampleRate, 0.001));
  for (std::size_t n = 0; n < rise; ++n) {
    out[n] *= static_cast<float>(static_cast<double>(n) / static_cast<double>(rise));
  }
  fadeEnd(out, sampleRate);
  return out;
}

// decay shapes the burst while seconds merely cuts it, so seconds should span several decays:
// 0.0025 in 0.02 s gives eight.
std::vector<float> noiseBurst(double sampleRate, double centre, double q, double decay, double seconds,
                              std::uint64_t seed) {
  std::vector<float> out(framesFor(sampleRate, seconds));
  Noise noise(seed);
  Biquad band = Biquad::bandPass(sampleRate, centre, q);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    out[n] = static_cast<float>(band.process(noise.white()) * std::exp(-t / decay));
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> kick(double sampleRate) {
  std::vector<float> out(framesFor(sampleRate, 0.4));
  double phase = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    // The pitch drops from 118 Hz towards 48 Hz and is near 74 Hz after 35 ms. The phase is left
    // unwrapped, as the whole hit takes fewer than 22 turns.
    const double f = 48.0 + 70.0 * std::exp(-t / 0.035);
    phase += TWO_PI * f / sampleRate;
    const double rise = std::min(1.0, t / 0.002);
    out[n] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.13) * rise);
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> brush(double sampleRate, std::uint64_t seed) {
  std::vector<float> out(framesFor(sampleRate, 0.3));
  Noise noise(seed);
  Biquad band = Biquad::bandPass(sampleRate, 3200.0, 0.7);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    const double swish = band.process(noise.white()) * std::exp(-t / 0.07) * std::min(1.0, t / 0.004);
    // The 185 Hz body falls twice as fast as the swish, so the tail is mostly noise.
    const double body = 0.25 * std::sin(TWO_PI * 185.0 * t) * std::exp(-t / 0.035);
    out[n] = static_cast<float>(swish + body);
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> shaker(double sampleRate, std::uint64_t seed) {
  std::vector<float> out(framesFor(sampleRate, 0.12));
  Noise noise(seed);
  // The two filters in series leave a band from about 4.5 to 9 kHz, so the sample rate must be
  // above 18 kHz.
  Biquad high = Biquad::highPass(sampleRate, 4500.0, 0.8);
  Biquad top = Biquad::lowPass(sampleRate, 9000.0);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    const double env = std::min(1.0, t / 0.008) * std::exp(-t / 0.035);
    out[n] = static_cast<float>(top.process(high.process(noise.white())) * env);
  }
  fadeEnd(out, sampleRate);
  return out;
}

std::vector<float> woodblock(double sampleRate, double freq) {
  // The 0.15 s length is five time constants of the slowest mode.
  return modal(sampleRate, {{freq, 0.03, 1.0}, {freq * 2.31, 0.014, 0.35}, {freq * 3.87, 0.007, 0.15}}, 0.15);
}

std::vector<float> cymbal(double sampleRate, double seconds, std::uint64_t seed) {
  std::vector<float> out(framesFor(sampleRate, seconds));
  Noise noise(seed);
  Biquad high = Biquad::highPass(sampleRate, 5500.0, 0.7);
  Biquad shimmer = Biquad::bandPass(sampleRate, 8000.0, 1.2);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    const double h = high.process(noise.white());
    // The time constant follows the length, so any cymbal has fallen to about 2% by its end. That
    // remainder is why the closing fade is 20 ms here.
    const double env = std::min(1.0, t / 0.003) * std::exp(-t / (seconds * 0.25));
    out[n] = static_cast<float>((0.6 * h + 0.8 * shimmer.process(h)) * env);
  }
  fadeEnd(out, sampleRate, 0.02);
  return out;
}

void mixInto(std::vector<float>& dst, const std::vector<float>& src, double sampleRate, double atSeconds,
             double gain) {
  // Rounds to the nearest frame, so 0.055 s at 22050 Hz is frame 1213. A negative time starts the
  // whole of src at 0 without cutting it. dst never shrinks, new space is silent, and src must be
  // a different vector because dst may be resized.
  const auto start = static_cast<std::size_t>(std::max(0.0, std::round(atSeconds * sampleRate)));
  if (dst.size() < start + src.size()) {
    dst.resize(start + src.size(), 0.0f);
  }
  for (std::size_t i = 0; i < src.size(); ++i) {
    dst[start + i] += static_cast<float>(src[i] * gain);
  }
}

}  // namespace tessaland::sound
