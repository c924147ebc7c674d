// tessaland-sound-sheet [--window FROM TO] <file.ogg>... <output dir>: draws a
// sheet per sound to look at what cannot be heard on a build machine: the
// waveform, the short-term loudness, a spectrogram on a logarithmic frequency
// axis, and the join of the end onto the start as a looping player would play
// it. With --window only that stretch (in seconds) is drawn, to see notes.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sound/OggVorbis.h"

namespace {

using tessaland::sound::Sound;

constexpr int WIDTH = 1400;
constexpr int MARGIN = 60;
constexpr int WAVE_H = 170;
constexpr int LOUD_H = 110;
constexpr int SPECTROGRAM_H = 300;
constexpr int SEAM_W = 260;
// Adds up to 700. The gaps repeat the steps that y takes in drawSheet, so change both together.
constexpr int HEIGHT = 40 + WAVE_H + 20 + LOUD_H + 20 + SPECTROGRAM_H + 40;

std::vector<float> monoOf(const Sound& s) {
  std::vector<float> mono(s.frames());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < s.channels; ++c) {
      sum += s.samples[i * static_cast<std::size_t>(s.channels) + static_cast<std::size_t>(c)];
    }
    mono[i] = sum / static_cast<float>(s.channels);
  }
  return mono;
}

// In-place forward transform. The length must be a power of two, as both the index reversal and
// the doubling below depend on it.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the values in bit-reversed order, with j as the mirror of i: among 8 values, 1 (001)
  // trades places with 4 (100). The test i < j makes each swap happen once.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(a[i], a[j]);
    }
  }
  // Merges neighbouring transforms of half the length into ones of length len, until one covers
  // the whole array. w turns by one step of the circle for each k.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

// Dark blue through green to yellow, by level in [0, 1].
void heat(double v, double& r, double& g, double& b) {
  v = std::clamp(v, 0.0, 1.0);
  // Level 0 gives (0, 0, 0.45), a dark blue; level 1 gives (1, 1, 0), yellow, where blue comes to
  // -0.25 and is clamped.
  r = std::clamp(1.6 * v - 0.5, 0.0, 1.0);
  g = std::clamp(1.4 * v - 0.1, 0.0, 1.0);
  b = std::clamp(0.45 + 0.9 * v - 1.6 * v * v, 0.0, 1.0);
}

void label(cairo_t* cr, double x, double y, const std::string& text, double size = 12) {
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void drawWave(cairo_t* cr, const std::vector<float>& mono, int x0, int y0, int w, int h) {
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
  for (double level : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
    // Cairo's y grows downwards, so level 1 lands on the top edge and -1 on the bottom.
    cairo_move_to(cr, x0, y0 + h / 2.0 * (1 - level));
    cairo_line_to(cr, x0 + w, y0 + h / 2.0 * (1 - level));
  }
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.5, 0.85, 0.55);
  const double per = static_cast<double>(mono.size()) / w;
  for (int px = 0; px < w; ++px) {
    const auto a = static_cast<std::size_t>(px * per);
    // The extra 1 gives each column a sample even when there are fewer samples than columns: with
    // 520 samples over 1040 columns, column 3 covers samples 1 and 2.
    const auto b = std::min(mono.size(), static_cast<std::size_t>((px + 1) * per) + 1);
    float lo = 0, hi = 0;
    for (std::size_t i = a; i < b; ++i) {
      lo = std::min(lo, mono[i]);
      hi = std::max(hi, mono[i]);
    }
    cairo_move_to(cr, x0 + px + 0.5, y0 + h / 2.0 * (1 - hi));
    cairo_line_to(cr, x0 + px + 0.5, y0 + h / 2.0 * (1 - lo) + 0.5);
  }
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void drawLoudness(cairo_t* cr, const std::vector<float>& mono, int rate, int x0, int y0, int w, int h) {
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_fill(cr);
  constexpr double FLOOR_DB = -60;
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
  cairo_set_line_width(cr, 0.5);
  for (double db = 0; db >= FLOOR_DB; db -= 20) {
    // 0 dB is the top edge and the floor the bottom, so -20 dB sits a third of the way down.
    const double y = y0 + h * (db / FLOOR_DB);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x0 + w, y);
    cairo_stroke(cr);
    label(cr, x0 - 45, y + 4, std::to_string(static_cast<int>(db)) + " dB", 10);
  }
  // 50 ms windows, centred on each column.
  const auto half = static_cast<std::size_t>(0.025 * rate);
  cairo_set_source_rgb(cr, 0.95, 0.7, 0.3);
  for (int px = 0; px < w; ++px) {
    const auto centre = static_cast<std::size_t>((px + 0.5) * static_cast<double>(mono.size()) / w);
    // The indices are unsigned, so the subtraction must not go below zero. Windows near either end
    // are cut short and averaged over what remains.
    const std::size_t a = centre > half ? centre - half : 0;
    const std::size_t b = std::min(mono.size(), centre + half);
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) {
      sum += static_cast<double>(mono[i]) * mono[i];
    }
    const double rms = b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    // The small addend avoids the logarithm of 0. An rms of 0.1 gives -20 dB.
    const double db = std::max(FLOOR_DB, 20 * std::log10(rms + 1e-9));
    const double y = y0 + h * (db / FLOOR_DB);
    if (px == 0) {
      cairo_move_to(cr, x0 + px, y);
    } else {
      cairo_line_to(cr, x0 + px, y);
    }
  }
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void drawSpectrogram(cairo_t* cr, const std::vector<float>& mono, int rate, int x0, int y0, int w, int h) {
  // Both lengths are powers of two, as fft needs. At 44100 Hz a bin is about 10.8 Hz wide and the
  // window lasts 93 ms.
  const std::size_t n = rate > 30000 ? 4096 : 2048;
  const double fLo = 40, fHi = rate / 2.0;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  std::vector<std::complex<double>> buf(n);
  std::vector<double> window(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A Hann window, which fades to 0 at both ends and keeps a tone from smearing over distant
    // bins.
    window[i] = 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * static_cast<double>(i) / static_cast<double>(n - 1));
  }
  cairo_surface_flush(img);
  for (int px = 0; px < w; ++px) {
    const double centre = (px + 0.5) * static_cast<double>(mono.size()) / w;
    for (std::size_t i = 0; i < n; ++i) {
      // Signed, because the window hangs over the start and the end of the sound, where zeros are
      // used instead.
      const long idx = static_cast<long>(centre) - static_cast<long>(n / 2) + static_cast<long>(i);
      const double v = idx >= 0 && idx < static_cast<long>(mono.size()) ? mono[static_cast<std::size_t>(idx)] : 0.0;
      buf[i] = v * window[i];
    }
    fft(buf);
    for (int py = 0; py < h; ++py) {
      // Rows are evenly spaced in pitch, with the highest on top. At 44100 Hz the middle of the
      // plot is about 939 Hz, the geometric mean of 40 and 22050.
      const double f = fLo * std::pow(fHi / fLo, 1.0 - (py + 0.5) / h);
      const auto bin = std::min(n / 2 - 1, static_cast<std::size_t>(f * static_cast<double>(n) / rate));
      // The window halves the sum and a real sine shares it between two mirrored bins, so a
      // full-scale sine peaks near n / 4, which reads as about 0 dB.
      const double mag = std::abs(buf[bin]) / (static_cast<double>(n) / 4);
      const double db = 20 * std::log10(mag + 1e-12);
      double r, g, b;
      // Maps -90 dB to level 0 and -10 dB to level 1.
      heat((db + 90) / 80, r, g, b);
      unsigned char* p = data + py * stride + px * 4;
      // A pixel is a 32-bit word with blue in the lowest byte, so blue comes first on a
      // little-endian machine. Rows lie stride bytes apart.
      p[0] = static_cast<unsigned char>(b * 255);
      p[1] = static_cast<unsigned char>(g * 255);
      p[2] = static_cast<unsigned char>(r * 255);
    }
  }
  // Tells cairo that the pixels were changed behind its back, so it does not paint from an older
  // cached copy.
  cairo_surface_mark_dirty(img);
  cairo_set_source_surface(cr, img, x0, y0);
  cairo_paint(cr);
  cairo_surface_destroy(img);
  cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
  for (double f : {100.0, 300.0, 1000.0, 3000.0, 10000.0}) {
    if (f >= fHi) {
      continue;
    }
    // The inverse of the row formula above, so the labels line up with the picture.
    const double y = y0 + h * (1.0 - std::log(f / fLo) / std::log(fHi / fLo));
    label(cr, x0 - 52, y + 4, f >= 1000 ? std::to_string(static_cast<int>(f / 1000)) + " kHz"
                                         : std::to_string(static_cast<int>(f)) + " Hz",
          10);
  }
}

// The last and the first 10 ms side by side, as a looping player joins them.
void drawSeam(cairo_t* cr, const Sound& s, int x0, int y0, int w, int h) {
  const auto span = std::min(s.frames(), static_cast<std::size_t>(0.01 * s.sampleRate));
  std::vector<float> joined;
  for (std::size_t i = s.frames() - span; i < s.frames(); ++i) {
    joined.push_back(s.samples[i * static_cast<std::size_t>(s.channels)]);
  }
  for (std::size_t i = 0; i < span; ++i) {
    joined.push_back(s.samples[i * static_cast<std::size_t>(s.channels)]);
  }
  // Starting above 0 prevents a division by zero for silence.
  double peak = 1e-6;
  for (float v : joined) {
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
  }
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.8, 0.3, 0.3);
  // Marks the join. A sudden jump of the curve here would be heard as a click.
  cairo_move_to(cr, x0 + w / 2.0, y0);
  cairo_line_to(cr, x0 + w / 2.0, y0 + h);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.6, 0.8, 1.0);
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const double x = x0 + w * static_cast<double>(i) / static_cast<double>(joined.size() - 1);
    const double y = y0 + h / 2.0 * (1 - joined[i] / peak * 0.9);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  char text[96];
  std::snprintf(text, sizeof text, "end | start (left ch., scaled to %.3f)", peak);
  cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
  label(cr, x0, y0 - 6, text, 11);
}

// Times in seconds. The window applies only when to is greater than from, so the defaults mean the
// whole sound.
struct Window {
  double from = 0;
  double to = -1;  // to the end
};

bool drawSheet(const std::string& in, const std::filesystem::path& outDir, const Window& window) {
  Sound whole;
  const std::string error = tessaland::sound::readOggVorbis(in, whole);
  if (!error.empty() || whole.frames() < 2) {
    std::fprintf(stderr, "%s\n", error.empty() ? ("empty: " + in).c_str() : error.c_str());
    return false;
  }
  // The whole sound is kept as well, because the seam is drawn from its real end and start, not
  // from the window's.
  Sound s = whole;
  if (window.to > window.from) {
    const auto a = std::min(whole.frames(), static_cast<std::size_t>(window.from * whole.sampleRate));
    const auto b = std::min(whole.frames(), static_cast<std::size_t>(window.to * whole.sampleRate));
    const auto ch = static_cast<std::size_t>(whole.channels);
    // Frame indices times the channel count, so a cut never separates the channels of one frame.
    // Both ends are clamped, so a window that starts past the end holds nothing and is refused
    // below.
    s.samples.assign(whole.samples.begin() + static_cast<long>(a * ch), whole.samples.begin() + static_cast<long>(b * ch));
    if (s.frames() < 2) {
      std::fprintf(stderr, "%s: the window holds no sound\n", in.c_str());
      return false;
    }
  }
  const std::vector<float> mono = monoOf(s);
  double peak = 0, sum = 0, mean = 0;
  for (float v : s.samples) {
    // Taken over every channel, because the mono mix could average away a peak that one channel
    // has.
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
    sum += static_cast<double>(v) * v;
    mean += v;
  }
  const double rms = std::sqrt(sum / static_cast<double>(s.samples.size()));
  mean /= static_cast<double>(s.samples.size());

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, WIDTH, HEIGHT);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  std::string name = std::filesystem::path(in).stem().string();
  if (window.to > window.from) {
    char range[64];
    // Keeps a windowed sheet from overwriting the full one: 1.5 to 3 adds "_1.5-3s" to the name.
    std::snprintf(range, sizeof range, "_%g-%gs", window.from, window.to);
    name += range;
  }
  char header[256];
  std::snprintf(header, sizeof header, "%s   %.3f s   %d Hz x %d   peak %.3f   rms %.1f dBFS   dc %.5f   %ju bytes",
                name.c_str(), s.seconds(), s.sampleRate, s.channels, peak, 20 * std::log10(rms + 1e-12), mean,
                static_cast<std::uintmax_t>(std::filesystem::file_size(in)));
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
  label(cr, MARGIN, 26, header, 15);

  const int plotW = WIDTH - MARGIN - SEAM_W - 40;
  int y = 40;
  drawWave(cr, mono, MARGIN, y, plotW, WAVE_H);
  drawSeam(cr, whole, MARGIN + plotW + 20, y + 14, SEAM_W, WAVE_H - 14);
  y += WAVE_H + 20;
  drawLoudness(cr, mono, s.sampleRate, MARGIN, y, plotW, LOUD_H);
  y += LOUD_H + 20;
  drawSpectrogram(cr, mono, s.sampleRate, MARGIN, y, plotW, SPECTROGRAM_H);
  y += SPECTROGRAM_H;

  // Time ticks: about ten over the width, at a round step.
  const double seconds = s.seconds();
  double step = 0.01;
  for (double candidate : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0}) {
    // The first step that gives at most 12 intervals wins: 32 s passes over 2 s, which gives 16,
    // and takes 5 s. Beyond 120 s the step stays at 10 s.
    step = candidate;
    if (seconds / candidate <= 12) {
      break;
    }
  }
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  for (double t = 0; t <= seconds + 1e-9; t += step) {
    const double x = MARGIN + plotW * t / seconds;
    char tick[32];
    // The labels show the time in the file, so a window's start is added back.
    std::snprintf(tick, sizeof tick, step < 0.1 ? "%.2f s" : "%.1f s", t + (window.to > window.from ? window.from : 0));
    label(cr, x - 12, y + 16, tick, 10);
    cairo_move_to(cr, x, 40);
    cairo_line_to(cr, x, y);
  }
  // The tick lines collected in the loop are stroked together here, in a fainter colour than their
  // labels.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);

  const std::string out = (outDir / (name + ".png")).string();
  const bool ok = cairo_surface_write_to_png(surface, out.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Window window;
  int first = 1;
  if (argc > 3 && std::string(argv[1]) == "--window") {
    window.from = std::atof(argv[2]);
    window.to = std::atof(argv[3]);
    first = 4;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [--window FROM TO] <file.ogg>... <output dir>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path outDir(argv[argc - 1]);
  std::filesystem::create_directories(outDir);
  bool ok = true;
  for (int i = first; i < argc - 1; ++i) {
    // drawSheet stands to the left of && so that it still runs for later files after one has
    // failed.
    ok = drawSheet(argv[i], outDir, window) && ok;
  }
  return ok ? 0 : 1;
}
