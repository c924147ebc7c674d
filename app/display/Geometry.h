#pragma once
// Plain 2D geometry for the scene graph: points, axis-aligned rectangles and
// the affine transforms that carry a node's local space to the stage.

#include <algorithm>
#include <cmath>

namespace tessaland {

struct PointF {
  double x = 0;
  double y = 0;

  friend bool operator==(const PointF&, const PointF&) = default;
};

struct RectF {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  PointF centre() const { return {x + width / 2, y + height / 2}; }
  bool empty() const { return width <= 0 || height <= 0; }
  // Half-open on the right and bottom, so neighbouring rectangles never both
  // claim a point on their shared edge.
  bool contains(PointF p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }

  // The smallest rectangle holding both; an empty-sized rectangle still counts
  // with its position, so a group's origin is part of its bounds.
  RectF united(const RectF& o) const {
    const double l = std::min(x, o.x);
    const double t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  // The overlap, or a zero-sized rectangle when there is none.
  RectF intersected(const RectF& o) const {
    const double l = std::max(x, o.x);
    const double t = std::max(y, o.y);
    const double r = std::min(right(), o.right());
    const double b = std::min(bottom(), o.bottom());
    return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)};
  }

  friend bool operator==(const RectF&, const RectF&) = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Positive angles turn clockwise on screen, where y points down.
  static Affine rotation(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }

  PointF apply(PointF p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // This transform after `inner`: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b,
            b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,
            b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx,
            b * inner.tx + d * inner.ty + ty};
  }

  double determinant() const { return a * d - b * c; }

  // The identity's inverse for a singular transform (a node scaled to 0):
  // nothing can be hit on it anyway, and callers must not divide by zero.
  Affine inverted() const {
    const double det = determinant();
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }

  // How much a unit length along the local x and y axes grows on screen.
  double scaleX() const { return std::hypot(a, b); }
  double scaleY() const { return std::hypot(c, d); }

  // The axis-aligned box around the transformed rectangle.
  RectF mapRect(const RectF& r) const {
    const PointF p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.right(), r.bottom()}),
                         apply({r.x, r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
};

}  // namespace tessaland
