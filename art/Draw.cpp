/*
 * Mixes colours, builds paths and reworks pixels for the painters. The path builders paint nothing
 * themselves, so a fill or stroke must follow. A shadow takes several steps: the shape's alpha
 * goes into a mask, box passes blur the mask, and the tint is painted through it. Blur and grain
 * write to pixel memory directly, between a flush and a dirty mark.
 */
#include "art/Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Noise.h"

namespace tessaland::art {

Colour Colour::shade(double k) const {
  // Each channel goes the fraction k of its way to 1, or loses the fraction -k: 0.2 becomes 0.6 at
  // k = 0.5 and 0.1 at k = -0.5.
  if (k >= 0) return {r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a};
  const double m = 1 + k;
  return {r * m, g * m, b * m, a};
}

Colour Colour::mix(const Colour& o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void tracePath(cairo_t* cr, const Polyline& line, bool closed) {
  cairo_new_path(cr);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, line[i].x, line[i].y);
    } else {
      cairo_line_to(cr, line[i].x, line[i].y);
    }
  }
  if (closed) cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corner arcs overlap; a 100 by 20 box asked
  // for 15 gets 10, and so has round ends.
  r = std::min({r, w / 2, h / 2});
  cairo_new_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
  cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
  cairo_close_path(cr);
}

void wobblyCirclePath(cairo_t* cr, double cx, double cy, double r, double rough, std::uint32_t seed) {
  const int n = std::max(20, static_cast<int>(r * 1.5));
  cairo_new_path(cr);
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * PI * i / n;
    // Noise wrapped around the circle so that the ends meet.
    const double w = valueNoise2(std::cos(a) * 1.6 + 3, std::sin(a) * 1.6 + 3, seed) * 2 - 1;
    const double rr = r + rough * w;
    const double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  // Points are transformed as they are added, so the ellipse survives the restore, while a later
  // stroke keeps an even line width.
  cairo_restore(cr);
  cairo_close_path(cr);
}

Polyline sketchRect(double x, double y, double w, double h, double rough, std::uint32_t seed) {
  Rng rng(seed);
  const Vec c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  Polyline out;
  for (int k = 0; k < 4; ++k) {
    const Vec a = c[k] + Vec{rng.range(-rough, rough), rng.range(-rough, rough)};
    const Vec b = c[(k + 1) % 4];
    // The midpoint is taken towards the exact next corner, before that corner gets its own drift,
    // and is then pushed sideways. The eight points do not repeat the first, so tracing must close
    // the line.
    const Vec mid = lerp(a, b, 0.5) + perpendicular(normalized(b - a)) * rng.range(-rough, rough) * 0.8;
    out.push_back(a);
    out.push_back(mid);
  }
  return out;
}

void inkStroke(cairo_t* cr, const Colour& c, double width) {
  // Stroking consumes the current path, so a copy is kept for the second pass.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_save(cr);
  // The shift must be set before the copy is appended, because its points take the matrix in force
  // at that moment.
  cairo_translate(cr, 0.6, 0.5);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  setColour(cr, c.withAlpha(c.a * 0.45));
  cairo_set_line_width(cr, width * 0.55);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_path_destroy(path);
}

namespace {

// One horizontal and one vertical running-sum pass over channel-interleaved bytes.
void boxPass(unsigned char* data, int w, int h, int stride, int channels, int radius) {
  // Averages are collected here first, since the running sum still needs the original values of
  // pixels up to `radius` behind x.
  std::vector<int> line(static_cast<std::size_t>(std::max(w, h)) * static_cast<std::size_t>(channels));
  const int window = 2 * radius + 1;
  for (int y = 0; y < h; ++y) {
    unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int c = 0; c < channels; ++c) {
      int sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += row[std::clamp(i, 0, w - 1) * channels + c];
      for (int x = 0; x < w; ++x) {
        line[static_cast<std::size_t>(x * channels + c)] = sum / window;
        // The window slides by adding the pixel that enters on the right and dropping the one that
        // leaves on the left. Indices past an edge repeat the edge pixel, so the divisor stays the
        // same there.
        sum += row[std::min(x + radius + 1, w - 1) * channels + c] - row[std::max(x - radius, 0) * channels + c];
      }
    }
    for (int i = 0; i < w * channels; ++i) row[i] = static_cast<unsigned char>(line[static_cast<std::size_t>(i)]);
  }
  for (int x = 0; x < w; ++x) {
    for (int c = 0; c < channels; ++c) {
      auto at = [&](int y) -> unsigned char& { return data[static_cast<std::ptrdiff_t>(y) * stride + x * channels + c]; };
      int sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += at(std::clamp(i, 0, h - 1));
      for (int y = 0; y < h; ++y) {
        line[static_cast<std::size_t>(y)] = sum / window;
        sum += at(std::min(y + radius + 1, h - 1)) - at(std::max(y - radius, 0));
      }
      for (int y = 0; y < h; ++y) at(y) = static_cast<unsigned char>(line[static_cast<std::size_t>(y)]);
    }
  }
}

}  // namespace

void blur(Canvas& canvas, int radius) {
  if (radius <= 0) return;
  canvas.flush();
  const int channels = cairo_image_surface_get_format(canvas.surface()) == CAIRO_FORMAT_A8 ? 1 : 4;
  // A radius of 5 gives passes of radius 2, with windows of 5 pixels; three of them spread a pixel
  // by up to 6.
  const int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) boxPass(canvas.data(), canvas.width(), canvas.height(), canvas.stride(), channels, r);
  canvas.markDirty();
}

void paintShadowOf(cairo_t* cr, const Canvas& shape, double dx, double dy, int radius, double opacity, const Colour& tint) {
  // An A8 picture keeps only alpha, so the shape's colours do not reach the shadow. The mask is no
  // larger than the shape's canvas, so the blur can spread only into the transparent margin within
  // it.
  Canvas mask(shape.width(), shape.height(), CAIRO_FORMAT_A8);
  cairo_set_source_surface(mask.cr(), shape.surface(), 0, 0);
  cairo_paint(mask.cr());
  blur(mask, radius);
  cairo_save(cr);
  setColour(cr, tint.withAlpha(opacity));
  cairo_mask_surface(cr, mask.surface(), dx, dy);
  cairo_restore(cr);
}

void grain(Canvas& canvas, double featureSize, double strength, std::uint32_t seed, int octaves, int period) {
  canvas.flush();
  unsigned char* data = canvas.data();
  const int w = canvas.width(), h = canvas.height(), stride = canvas.stride();
  // A whole number of noise cells lets the pattern meet itself at the period: 512 with a feature
  // size of 60 gives 9 cells, a step of 9 / 512 and a real feature size of about 57.
  const int lattice = period > 0 ? std::max(1, static_cast<int>(std::lround(period / featureSize))) : 0;
  const double step = period > 0 ? static_cast<double>(lattice) / period : 1.0 / featureSize;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t px = row[x];
      const std::uint32_t a = px >> 24;
      if (a == 0) continue;
      const double n = fractalNoise2(x * step, y * step, seed, octaves, lattice) * 2 - 1;
      const double k = 1 + n * strength;
      auto ch = [&](int shift) {
        const double v = static_cast<double>((px >> shift) & 0xFFu) * k;
        // Channels are premultiplied, so a value above alpha would be no valid colour; lightening
        // stops at alpha.
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, static_cast<double>(a)));
      };
      row[x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  }
  canvas.markDirty();
}

void selectHandFont(cairo_t* cr, bool bold, double size) {
  cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

Canvas withDropShadow(const Canvas& shape, double dx, double dy, int radius, double opacity) {
  Canvas out(shape.width(), shape.height());
  paintShadowOf(out.cr(), shape, dx, dy, radius, opacity);
  cairo_set_source_surface(out.cr(), shape.surface(), 0, 0);
  cairo_paint(out.cr());
  return out;
}

}  // namespace tessaland::art
