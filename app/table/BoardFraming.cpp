#include "app/table/BoardFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tessaland {

namespace {

// Below this, coordinates count as equal: edges that touch do not overlap.
constexpr double EPS = 1e-6;

struct Span {
  double lo;
  double hi;
};

}  // namespace

BoardFraming::BoardFraming(std::vector<RectF> places, std::vector<RectF> obstacles, double W, double H)
    : places_(std::move(places)), obstacles_(std::move(obstacles)), W_(W), H_(H) {}

bool BoardFraming::clear(const RectF& p, const CameraView& v) const {
  const RectF r{v.x + p.x * v.scale, v.y + p.y * v.scale, p.width * v.scale, p.height * v.scale};
  if (r.x < -EPS || r.y < -EPS || r.right() > W_ + EPS || r.bottom() > H_ + EPS) return false;
  return std::none_of(obstacles_.begin(), obstacles_.end(), [&](const RectF& o) {
    const RectF i = r.intersected(o);
    return i.width > EPS && i.height > EPS;
  });
}

std::size_t BoardFraming::countClear(const CameraView& v) const {
  return static_cast<std::size_t>(
      std::count_if(places_.begin(), places_.end(), [&](const RectF& p) { return clear(p, v); }));
}

BoardFraming::Result BoardFraming::frame(double maxScale, double minScale, PointF boardAnchor,
                                         PointF screenAnchor) const {
  minScale = std::min(minScale, maxScale);
  Result best;
  bool tried = false;
  for (double s = maxScale;; s *= ZOOM_STEP) {
    s = std::max(s, minScale);
    const Result r = atScale(s, {screenAnchor.x - boardAnchor.x * s, screenAnchor.y - boardAnchor.y * s});
    // A larger zoom keeps its place unless a smaller one clears more.
    if (!tried || r.clear > best.clear) best = r;
    tried = true;
    if (best.clear == places_.size() || s <= minScale) break;
  }
  return best;
}

// The offsets at one zoom. Along x, the count of clear places changes only
// where a place's side meets a control's side or a screen edge, and such a
// meeting point is as good as either side of it; so those offsets, and the
// preferred one, are the x offsets worth trying. For each of them every
// place is clear on a few spans of y offsets, and a sweep over their ends
// finds where the most of them overlap.
BoardFraming::Result BoardFraming::atScale(double s, PointF prefer) const {
  Result best{{prefer.x, prefer.y, s}, 0};
  double bestDistance = std::numeric_limits<double>::infinity();
  const auto consider = [&](std::size_t count, double tx, double ty) {
    const double d = std::hypot(tx - prefer.x, ty - prefer.y);
    if (count > best.clear || (count == best.clear && count > 0 && d < bestDistance)) {
      best = {{tx, ty, s}, count};
      bestDistance = d;
    }
  };

  // Controls grown by the gap, the screen shrunk by it.
  std::vector<RectF> blocks;
  for (const RectF& o : obstacles_) blocks.push_back({o.x - GAP, o.y - GAP, o.width + 2 * GAP, o.height + 2 * GAP});
  const double left = GAP;
  const double top = GAP;
  const double right = W_ - GAP;
  const double bottom = H_ - GAP;

  std::vector<double> edges{left, right};
  for (const RectF& b : blocks) {
    edges.push_back(b.x);
    edges.push_back(b.right());
  }
  std::vector<double> xs{prefer.x};
  for (const RectF& p : places_) {
    for (double e : edges) {
      xs.push_back(e - p.x * s);
      xs.push_back(e - p.right() * s);
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

  std::vector<Span> forbidden;
  std::vector<std::pair<double, int>> ends;  // (y offset, +1 a span opens, −1 it closes)
  for (double tx : xs) {
    ends.clear();
    for (const RectF& p : places_) {
      const double x0 = tx + p.x * s;
      const double x1 = tx + p.right() * s;
      if (x0 < left - EPS || x1 > right + EPS) continue;
      const double lo = top - p.y * s;
      const double hi = bottom - p.bottom() * s;
      if (lo > hi) continue;
      // Open spans of y offsets at which the place would overlap a control.
      forbidden.clear();
      for (const RectF& b : blocks) {
        if (x0 < b.right() - EPS && x1 > b.x + EPS) forbidden.push_back({b.y - p.bottom() * s, b.bottom() - p.y * s});
      }
      std::sort(forbidden.begin(), forbidden.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
      double from = lo;
      for (const Span& f : forbidden) {
        if (f.hi <= from) continue;
        if (f.lo > hi) break;
        if (f.lo >= from) {
          ends.emplace_back(from, 1);
          ends.emplace_back(f.lo, -1);
        }
        from = f.hi;
        if (from > hi) break;
      }
      if (from <= hi) {
        ends.emplace_back(from, 1);
        ends.emplace_back(hi, -1);
      }
    }
    // Spans are closed: at one y an opening counts before a closing.
    std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (a.first == b.first && a.second > b.second);
    });
    std::size_t open = 0;
    for (std::size_t i = 0; i < ends.size();) {
      const double y = ends[i].first;
      while (i < ends.size() && ends[i].first == y && ends[i].second > 0) {
        ++open;
        ++i;
      }
      consider(open, tx, y);
      while (i < ends.size() && ends[i].first == y && ends[i].second < 0) {
        --open;
        ++i;
      }
      if (open > 0 && i < ends.size()) consider(open, tx, std::clamp(prefer.y, y, ends[i].first));
    }
  }
  return best;
}

}  // namespace tessaland
