#pragma once
// Plane geometry of the tile pictures: points, sampled curves and the frame of
// each tile side. Every shape of a tile is kept as a dense polyline, so the
// painted art and the feature map fill exactly the same outline.

#include <cmath>
#include <vector>

#include "core/model/Point.h"

namespace tessaland::art {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TILE = TILE_SIZE;
inline constexpr double HALF = TILE / 2;

struct Vec {
  double x = 0;
  double y = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec a) { return std::hypot(a.x, a.y); }
inline double distance(Vec a, Vec b) { return length(a - b); }
inline Vec normalized(Vec a) {
  const double l = length(a);
  return l > 0 ? a * (1.0 / l) : Vec{};
}
// The left-hand perpendicular in screen coordinates (y down).
inline Vec perpendicular(Vec a) { return {a.y, -a.x}; }
inline Vec lerp(Vec a, Vec b, double t) { return a + (b - a) * t; }

using Polyline = std::vector<Vec>;

// Appends a cubic Bezier sampled about every `step` units; the start point is
// skipped when it repeats the polyline's last point.
void appendCubic(Polyline& out, Vec p0, Vec c1, Vec c2, Vec p3, double step = 3.0);
// Appends the straight segment to `to`, sampled the same way.
void appendLine(Polyline& out, Vec to, double step = 3.0);

// Total length of an open polyline.
double polylineLength(const Polyline& line);
// The point at arc length s from the start (clamped), and the unit tangent there.
Vec pointAtLength(const Polyline& line, double s, Vec* tangent = nullptr);

// Even-odd point-in-polygon test; the polygon is implicitly closed.
bool insidePolygon(const Polyline& polygon, Vec p);
// Distance from p to the polyline's segments (closing segment when `closed`).
double distanceToPolyline(const Polyline& line, Vec p, bool closed = false);
// Nearest point of the polyline to p.
Vec nearestOnPolyline(const Polyline& line, Vec p);

// Side frames. Each side is walked clockwise: TOP from the top-left corner,
// RIGHT from the top-right, BOTTOM from the bottom-right, LEFT from the
// bottom-left. `t` runs along the side (0..512) and `d` inward from it.
Vec sidePoint(int side, double t, double d);
Vec inwardNormal(int side);
// The middle of a side on the tile's edge.
inline Vec sideCentre(int side) { return sidePoint(side, HALF, 0); }

// The tile's perimeter walked clockwise from the top-left corner, 0..2048.
Vec perimeterPoint(double p);
// Perimeter position of a point lying on the edge.
double perimeterPosition(int side, double t);

// The quadrant that owns the first (t < 256) and the second half of a side.
inline int firstHalfQuadrant(int side) { return (side + 3) % 4; }
inline int secondHalfQuadrant(int side) { return side % 4; }

// Moves each point of a polyline sideways by a smooth wobble of at most
// `amplitude`, fading to nothing within `edgeFade` of the tile's edge so that
// shapes still meet their neighbours exactly. Deterministic in `seed`.
Polyline wobble(const Polyline& line, double amplitude, double wavelength, unsigned seed,
                double edgeFade = 28.0);

}  // namespace tessaland::art
