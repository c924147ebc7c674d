#pragma once
// The synthesiser's building blocks: a seeded noise source, envelopes,
// filters, a reverb and a soft limiter. Everything is plain arithmetic on
// doubles with fixed seeds, so a build renders the same samples every time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaland::sound {

// A rendered sound: interleaved samples, nominally in [-1, 1].
struct Sound {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

// Equal temperament, A4 = 440 Hz = MIDI 69.
double midiToHz(double midi);

// splitmix64: integer arithmetic only, so a seed gives the same noise everywhere.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  std::uint64_t nextU64();
  // Uniform in [0, 1).
  double uniform();
  // Uniform in [-1, 1).
  double white() { return 2.0 * uniform() - 1.0; }

 private:
  std::uint64_t state_;
};

// Attack rises linearly, decay falls exponentially (time constant) towards the
// sustain level while the gate is held, release falls with a smooth quadratic
// curve so a note never ends on a step.
struct Adsr {
  double attack = 0.01;
  double decay = 0.2;
  double sustain = 0.7;
  double release = 0.1;

  // Level at time t after the note starts; the gate closes at gateSeconds.
  double at(double t, double gateSeconds) const;
  double heldLevel(double t) const;
};

// Direct form I biquad with the usual cookbook designs.
class Biquad {
 public:
  static Biquad lowPass(double sampleRate, double cutoff, double q = 0.7071);
  static Biquad highPass(double sampleRate, double cutoff, double q = 0.7071);
  // Band pass with 0 dB gain at the centre.
  static Biquad bandPass(double sampleRate, double centre, double q);

  double process(double x);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low pass, cheap smoothing of timbre.
class OnePole {
 public:
  OnePole(double sampleRate, double cutoff);
  void setCutoff(double sampleRate, double cutoff);
  double process(double x);

 private:
  double a_ = 0;
  double y_ = 0;
};

// Removes any DC a nonlinear stage or an asymmetric exciter leaves behind.
class DcBlocker {
 public:
  explicit DcBlocker(double sampleRate, double cutoff = 15.0);
  double process(double x);

 private:
  double r_;
  double x1_ = 0, y1_ = 0;
};

// A small stereo room: eight damped combs and four all-passes per side, with
// the right side's delays spread so the tail is wide.
class Reverb {
 public:
  // roomSize and damping in [0, 1].
  Reverb(double sampleRate, double roomSize, double damping);
  // Returns the wet signal only.
  void process(double inL, double inR, double& wetL, double& wetR);

 private:
  struct Comb {
    std::vector<double> line;
    std::size_t pos = 0;
    double store = 0;
  };
  struct AllPass {
    std::vector<double> line;
    std::size_t pos = 0;
  };
  double runComb(Comb& comb, double x) const;
  static double runAllPass(AllPass& ap, double x);

  std::vector<Comb> combsL_, combsR_;
  std::vector<AllPass> allPassL_, allPassR_;
  double feedback_;
  double damp_;
};

// Stateless soft limiter: transparent below the knee, a tanh shoulder above
// it that never goes past the ceiling. Being memoryless it keeps a loop's seam
// exactly as continuous as its input.
double softLimit(double x, double knee = 0.7, double ceiling = 0.95);

double peakOf(const std::vector<float>& samples);
double rmsOf(const std::vector<float>& samples);

// Scales samples so the peak is the given level (no-op for silence).
void normalizePeak(std::vector<float>& samples, double peak);

// Mixes mono note renders into a stereo bus at given times, gains and pans.
class StereoMix {
 public:
  StereoMix(double sampleRate, double seconds);

  // pan in [-1, 1], constant power; the bus grows when a note runs past its end.
  void add(const std::vector<float>& mono, double atSeconds, double gain, double pan);

  double sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return left_.size(); }
  std::vector<float>& left() { return left_; }
  std::vector<float>& right() { return right_; }

 private:
  double sampleRate_;
  std::vector<float> left_, right_;
};

// Runs the reverb over a stereo bus (extended by tailSeconds of silence) and
// adds the wet signal at the given level.
void addReverb(std::vector<float>& left, std::vector<float>& right, double sampleRate, double roomSize,
               double damping, double wet, double tailSeconds);

// Folds everything after loopFrames back onto the start and cuts the bus to
// loopFrames, so playing it end to end is the same as one endless performance.
void foldLoop(std::vector<float>& left, std::vector<float>& right, std::size_t loopFrames);

// Interleaves two channels into a stereo sound.
Sound interleave(const std::vector<float>& left, const std::vector<float>& right, int sampleRate);

}  // namespace tessaland::sound
