/*
 * Builds and measures the polylines that tile shapes are made of, and converts between side
 * frames, the clockwise perimeter walk and tile coordinates. Curves and lines are appended to the
 * caller's polyline, so a shape grows piece by piece in walking order. The query functions read
 * such a line without changing it, and wobble returns a displaced copy. No state is kept between
 * calls.
 */
#include "art/TileGeometry.h"

#include <algorithm>
#include <limits>

#include "art/Noise.h"

namespace tessaland::art {

void appendCubic(Polyline& out, Vec p0, Vec c1, Vec c2, Vec p3, double step) {
  const double roughLength = distance(p0, c1) + distance(c1, c2) + distance(c2, p3);
  // The control polygon is at least as long as the curve, so the count errs towards closer points:
  // a rough length of 100 at step 2.5 gives 40 pieces. They are even in t, not in arc length.
  const int n = std::max(2, static_cast<int>(std::ceil(roughLength / step)));
  const bool skipFirst = !out.empty() && distance(out.back(), p0) < 1e-6;
  for (int i = skipFirst ? 1 : 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double u = 1 - t;
    out.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t));
  }
}

void appendLine(Polyline& out, Vec to, double step) {
  // With no point to start from, only the end point is stored, so a caller who wants a line must
  // put its start in first.
  if (out.empty()) {
    out.push_back(to);
    return;
  }
  const Vec from = out.back();
  const int n = std::max(1, static_cast<int>(std::ceil(distance(from, to) / step)));
  for (int i = 1; i <= n; ++i) out.push_back(lerp(from, to, static_cast<double>(i) / n));
}

double polylineLength(const Polyline& line) {
  double total = 0;
  for (std::size_t i = 1; i < line.size(); ++i) total += distance(line[i - 1], line[i]);
  return total;
}

Vec pointAtLength(const Polyline& line, double s, Vec* tangent) {
  if (line.empty()) return {};
  if (line.size() == 1) {
    if (tangent) *tangent = {1, 0};
    return line.front();
  }
  double walked = 0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const double seg = distance(line[i - 1], line[i]);
    // The last segment takes any s beyond the end, where the clamp pins k to 1; a negative s stops
    // in the first segment with k at 0.
    if (walked + seg >= s || i + 1 == line.size()) {
      if (tangent) *tangent = normalized(line[i] - line[i - 1]);
      const double k = seg > 0 ? std::clamp((s - walked) / seg, 0.0, 1.0) : 0.0;
      return lerp(line[i - 1], line[i], k);
    }
    walked += seg;
  }
  return line.back();
}

bool insidePolygon(const Polyline& polygon, Vec p) {
  bool inside = false;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec a = polygon[i];
    const Vec b = polygon[j];
    // The strict test on both ends counts a boundary crossed at a vertex level with p once, and
    // skips horizontal edges, so b.y - a.y is never zero below.
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

namespace {

Vec nearestOnSegment(Vec a, Vec b, Vec p) {
  const Vec ab = b - a;
  const double l2 = dot(ab, ab);
  // Repeated points give a segment without length, which would otherwise divide by zero.
  if (l2 <= 0) return a;
  const double t = std::clamp(dot(p - a, ab) / l2, 0.0, 1.0);
  return a + ab * t;
}

}  // namespace

double distanceToPolyline(const Polyline& line, Vec p, bool closed) {
  if (line.empty()) return std::numeric_limits<double>::infinity();
  if (line.size() == 1) return distance(line.front(), p);
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < line.size(); ++i) {
    best = std::min(best, distance(p, nearestOnSegment(line[i - 1], line[i], p)));
  }
  if (closed) best = std::min(best, distance(p, nearestOnSegment(line.back(), line.front(), p)));
  return best;
}

Vec nearestOnPolyline(const Polyline& line, Vec p) {
  if (line.size() < 2) return line.empty() ? p : line.front();
  Vec best = line.front();
  double bestD = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Vec q = nearestOnSegment(line[i - 1], line[i], p);
    const double d = distance(p, q);
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

Vec sidePoint(int side, double t, double d) {
  switch (side) {
    case 1: return {t, d};                        // TOP
    case 2: return {TILE - d, t};                 // RIGHT
    case 3: return {TILE - t, TILE - d};          // BOTTOM
    default: return {d, TILE - t};                // LEFT
  }
}

Vec inwardNormal(int side) {
  switch (side) {
    case 1: return {0, 1};
    case 2: return {-1, 0};
    case 3: return {0, -1};
    default: return {1, 0};
  }
}

Vec perimeterPoint(double p) {
  // The second fmod brings negative positions into range: -100 becomes 1948, which is 412 along
  // LEFT, the point (0, 100).
  p = std::fmod(std::fmod(p, 4 * TILE) + 4 * TILE, 4 * TILE);
  const int k = std::min(3, static_cast<int>(p / TILE));
  return sidePoint((k + 1) % 4, p - k * TILE, 0);
}

double perimeterPosition(int side, double t) {
  // TOP is the first stretch of the walk, LEFT the last.
  const int k = (side + 3) % 4;
  return k * TILE + t;
}

Polyline wobble(const Polyline& line, double amplitude, double wavelength, unsigned seed,
                double edgeFade) {
  if (line.size() < 3 || amplitude <= 0) return line;
  Polyline out;
  out.reserve(line.size());
  double s = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Arc length and normals are taken from the input line, so moving one point does not disturb
    // the next.
    if (i > 0) s += distance(line[i - 1], line[i]);
    const Vec a = line[i == 0 ? 0 : i - 1];
    const Vec b = line[i + 1 < line.size() ? i + 1 : i];
    const Vec n = perpendicular(normalized(b - a));
    const Vec p = line[i];
    const double edge = std::min({p.x, p.y, TILE - p.x, TILE - p.y});
    const double fade = std::clamp(edge / edgeFade, 0.0, 1.0);
    // Eases the fade at both ends: 0.25 becomes about 0.16. Points on or outside the tile's edge
    // get 0 and stay where they are.
    const double smoothFade = fade * fade * (3 - 2 * fade);
    const double w = periodicNoise1(s / wavelength, seed) * amplitude * smoothFade;
    out.push_back(p + n * w);
  }
  return out;
}

}  // namespace tessaland::art
