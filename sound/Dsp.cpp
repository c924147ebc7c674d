/*
 * Builds sound from plain arithmetic: noise and envelope values, filters fed one sample at a time,
 * a stereo mixing buffer, and passes over whole buffers for reverb, level and looping. The filters
 * and the reverb carry state from one sample to the next, so samples must go through in time
 * order, with a separate object for each independent signal. Mono sounds are added into a
 * StereoMix, while addReverb and foldLoop rework a left and right pair in place. Reverb lengthens
 * the pair and folding cuts it, so a loop's tail has to exist before foldLoop runs. interleave
 * then packs the pair into one Sound.
 */
#include "sound/Dsp.h"

#include <algorithm>
#include <cmath>

namespace tessaland::sound {

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// SplitMix64: the state steps by an odd constant, so it takes all 2^64 values before repeating,
// and the same starting state gives the same noise.
std::uint64_t Noise::nextU64() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The top 53 bits fill a double's mantissa exactly, so the result is at least 0 and stays below 1.
double Noise::uniform() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }

double Adsr::heldLevel(double t) const {
  if (t <= 0) {
    return 0;
  }
  if (t < attack) {
    return t / attack;
  }
  // The fall nears sustain without a fixed end: with sustain 0.5, one decay time after the attack
  // the level is 0.5 + 0.5 * 0.368 = 0.684.
  return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
}

double Adsr::at(double t, double gateSeconds) const {
  if (t < gateSeconds) {
    return heldLevel(t);
  }
  const double rel = (t - gateSeconds) / release;
  if (rel >= 1.0) {
    return 0;
  }
  const double fall = 1.0 - rel;
  // Release starts from the level reached at the gate's end, so a note let go during its attack
  // does not jump. Halfway through, a quarter of that level is left.
  return heldLevel(gateSeconds) * fall * fall;
}

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::lowPass(double sampleRate, double cutoff, double q) {
  // The clamp keeps the angle below pi, where the design would break down: at 44100 Hz the cutoff
  // stops at 19845 Hz.
  const double w = TWO_PI * std::min(cutoff, 0.45 * sampleRate) / sampleRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highPass(double sampleRate, double cutoff, double q) {
  const double w = TWO_PI * std::min(cutoff, 0.45 * sampleRate) / sampleRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandPass(double sampleRate, double centre, double q) {
  const double w = TWO_PI * std::min(centre, 0.45 * sampleRate) / sampleRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value moves first; in the other order x2_ would receive the new sample.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

OnePole::OnePole(double sampleRate, double cutoff) { setCutoff(sampleRate, cutoff); }

// Only the coefficient changes; y_ is kept, so the cutoff can move during a sound without
// restarting the filter.
void OnePole::setCutoff(double sampleRate, double cutoff) { a_ = 1.0 - std::exp(-TWO_PI * cutoff / sampleRate); }

double OnePole::process(double x) {
  y_ += a_ * (x - y_);
  return y_;
}

DcBlocker::DcBlocker(double sampleRate, double cutoff) : r_(std::exp(-TWO_PI * cutoff / sampleRate)) {}

double DcBlocker::process(double x) {
  // A constant input cancels in x - x1_, leaving an output that shrinks by r_ each sample.
  const double y = x - x1_ + r_ * y1_;
  x1_ = x;
  y1_ = y;
  return y;
}

namespace {

// Delays in samples at 44.1 kHz; mutually prime-ish so the combs do not ring together.
constexpr int COMB_TUNING[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASS_TUNING[] = {556, 441, 341, 225};
// The right channel's lines are this much longer, so the one mono input gives different echoes on
// each side.
constexpr int STEREO_SPREAD = 23;

std::size_t scaledLength(int samplesAt44k, double sampleRate) {
  // At least one sample, since the filters read the line before checking its end. At 48000 Hz,
  // 1116 becomes 1215.
  return static_cast<std::size_t>(std::max(1.0, std::round(samplesAt44k * sampleRate / 44100.0)));
}

}  // namespace

// A roomSize of 0 to 1 gives a feedback of 0.7 to 0.98; it must stay below 1 or the combs would
// grow instead of dying away.
Reverb::Reverb(double sampleRate, double roomSize, double damping)
    : feedback_(0.7 + 0.28 * roomSize), damp_(0.4 * damping) {
  for (int tuning : COMB_TUNING) {
    combsL_.push_back({std::vector<double>(scaledLength(tuning, sampleRate), 0.0), 0, 0});
    combsR_.push_back({std::vector<double>(scaledLength(tuning + STEREO_SPREAD, sampleRate), 0.0), 0, 0});
  }
  for (int tuning : ALLPASS_TUNING) {
    allPassL_.push_back({std::vector<double>(scaledLength(tuning, sampleRate), 0.0), 0});
    allPassR_.push_back({std::vector<double>(scaledLength(tuning + STEREO_SPREAD, sampleRate), 0.0), 0});
  }
}

double Reverb::runComb(Comb& comb, double x) const {
  const double out = comb.line[comb.pos];
  // A low pass inside the loop: high tones lose more on every pass, so the tail darkens as it
  // fades.
  comb.store = out * (1.0 - damp_) + comb.store * damp_;
  comb.line[comb.pos] = x + comb.store * feedback_;
  if (++comb.pos == comb.line.size()) {
    comb.pos = 0;
  }
  return out;
}

double Reverb::runAllPass(AllPass& ap, double x) {
  const double delayed = ap.line[ap.pos];
  ap.line[ap.pos] = x + delayed * 0.5;
  if (++ap.pos == ap.line.size()) {
    ap.pos = 0;
  }
  // A single 1 comes out as -1 at once, then 1, 0.5, 0.25, one line length apart.
  return delayed - x;
}

void Reverb::process(double inL, double inR, double& wetL, double& wetR) {
  // The input gain keeps the sum of eight resonant combs near unity.
  const double in = (inL + inR) * 0.015;
  double l = 0, r = 0;
  for (std::size_t i = 0; i < combsL_.size(); ++i) {
    l += runComb(combsL_[i], in);
    r += runComb(combsR_[i], in);
  }
  for (std::size_t i = 0; i < allPassL_.size(); ++i) {
    l = runAllPass(allPassL_[i], l);
    r = runAllPass(allPassR_[i], r);
  }
  wetL = l;
  wetR = r;
}

double softLimit(double x, double knee, double ceiling) {
  const double a = std::fabs(x);
  if (a <= knee) {
    return x;
  }
  const double range = ceiling - knee;
  // The curve leaves the knee with slope 1, so there is no corner. With knee 0.8 and ceiling 1, an
  // input of 1 gives about 0.952. The ceiling must lie above the knee.
  const double y = knee + range * std::tanh((a - knee) / range);
  return x < 0 ? -y : y;
}

double peakOf(const std::vector<float>& samples) {
  double peak = 0;
  for (float s : samples) {
    peak = std::max(peak, static_cast<double>(std::fabs(s)));
  }
  return peak;
}

double rmsOf(const std::vector<float>& samples) {
  if (samples.empty()) {
    return 0;
  }
  double sum = 0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
  }
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

void normalizePeak(std::vector<float>& samples, double peak) {
  const double current = peakOf(samples);
  // Silence has no peak to scale from, and the division below would fail.
  if (current <= 0) {
    return;
  }
  const double gain = peak / current;
  for (float& s : samples) {
    s = static_cast<float>(s * gain);
  }
}

StereoMix::StereoMix(double sampleRate, double seconds)
    : sampleRate_(sampleRate),
      left_(static_cast<std::size_t>(std::ceil(seconds * sampleRate)), 0.0f),
      right_(left_.size(), 0.0f) {}

void StereoMix::add(const std::vector<float>& mono, double atSeconds, double gain, double pan) {
  const auto start = static_cast<std::size_t>(std::max(0.0, std::round(atSeconds * sampleRate_)));
  if (start + mono.size() > left_.size()) {
    left_.resize(start + mono.size(), 0.0f);
    right_.resize(start + mono.size(), 0.0f);
  }
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
  // Constant-power panning, scaled so that the centre leaves both sides at gain; hard left gives
  // 1.414 times gain on the left and nothing on the right.
  const double gl = gain * std::cos(angle) * std::sqrt(2.0);
  const double gr = gain * std::sin(angle) * std::sqrt(2.0);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    left_[start + i] += static_cast<float>(mono[i] * gl);
    right_[start + i] += static_cast<float>(mono[i] * gr);
  }
}

void addReverb(std::vector<float>& left, std::vector<float>& right, double sampleRate, double roomSize,
               double damping, double wet, double tailSeconds) {
  const std::size_t dryFrames = left.size();
  const std::size_t total = dryFrames + static_cast<std::size_t>(tailSeconds * sampleRate);
  // The added silence is run through the reverb too, which gives the echoes room to ring out after
  // the dry sound.
  left.resize(total, 0.0f);
  right.resize(total, 0.0f);
  Reverb reverb(sampleRate, roomSize, damping);
  for (std::size_t i = 0; i < total; ++i) {
    double wl = 0, wr = 0;
    reverb.process(left[i], right[i], wl, wr);
    left[i] = static_cast<float>(left[i] + wet * wl);
    right[i] = static_cast<float>(right[i] + wet * wr);
  }
}

// Adds what rings past the loop's end onto its beginning, so the repeat carries the tail: with
// 1000 loop frames, frame 2300 lands on frame 300. Needs loopFrames above 0 and a right buffer no
// shorter than the left; buffers shorter than the loop are padded with silence.
void foldLoop(std::vector<float>& left, std::vector<float>& right, std::size_t loopFrames) {
  for (std::size_t i = loopFrames; i < left.size(); ++i) {
    left[i % loopFrames] += left[i];
    right[i % loopFrames] += right[i];
  }
  left.resize(loopFrames);
  right.resize(loopFrames);
}

Sound interleave(const std::vector<float>& left, const std::vector<float>& right, int sampleRate) {
  Sound sound;
  sound.sampleRate = sampleRate;
  sound.channels = 2;
  // Frames that only the longer channel has are dropped.
  const std::size_t frames = std::min(left.size(), right.size());
  sound.samples.resize(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    sound.samples[2 * i] = left[i];
    sound.samples[2 * i + 1] = right[i];
  }
  return sound;
}

}  // namespace tessaland::sound
