/*
 * Turns one tile row into the shapes of its picture: building, meeting place of the road ends,
 * roads, fields and emblems. The order matters, because fields are fitted around the roads and
 * buildings already laid, and a lone road end that must stop at a hedge can only be finished once
 * the fields exist. A field is the tile minus one or more gaps, each tuned by a single number that
 * the marker places and roads bound from below and above. All chance derives from a hash of the
 * row, so equal rows give equal shapes. Whatever cannot be fitted, or fails the final layout
 * check, ends in a LayoutError.
 */
#include "art/TileLayout.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "art/FeatureMap.h"
#include "art/LayoutCheck.h"
#include "art/Noise.h"

namespace tessaland::art {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr Vec CENTRE{HALF, HALF};

bool endsTraversal(Feature code) {
  const auto info = tileFeatureInfo(code);
  return info && info->endsTraversal;
}

// Chains every hashed value into the next, so both the values and their order shape the result. An
// absent place mixes in a constant of its own. The pic number is left out: rows that differ only
// there share their shapes. Changing anything here redraws every tile.
std::uint32_t rowShapeSeed(const TileRow& row) {
  std::uint32_t h = 0x5EEDu;
  for (Feature f : row.features) h = hashInts(h, static_cast<std::uint32_t>(f));
  for (int f : row.farms) h = hashInts(h, static_cast<std::uint32_t>(f), 1);
  for (bool w : row.farmWalls) h = hashInts(h, w ? 3u : 5u);
  for (const auto& m : row.quadLoc) h = m ? hashInts(h, static_cast<std::uint32_t>(m->x), static_cast<std::uint32_t>(m->y)) : hashInts(h, 9);
  for (const auto& m : row.featLoc) h = m ? hashInts(h, static_cast<std::uint32_t>(m->x), static_cast<std::uint32_t>(m->y)) : hashInts(h, 11);
  return h;
}

Vec toVec(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Names the sides of a mask for error messages, in bit order: a mask of sides 0 and 2 reads
// LEFT+RIGHT.
std::string sideList(unsigned mask) {
  static const char* names[] = {"LEFT", "TOP", "RIGHT", "BOTTOM", "CENTER"};
  std::string out;
  for (int s = 0; s < 5; ++s) {
    if (!(mask & sideBit(s))) continue;
    if (!out.empty()) out += '+';
    out += names[s];
  }
  return out;
}

// ---------------------------------------------------------------- fields

// A stretch of the perimeter between two stretches of one field, bounded on
// the inside by one curve. The curve's apex slides along the ray from the
// middle of the stretch through the tile's centre; the further it goes, the
// more farmland and the less field.
struct Gap {
  int sideA = 0, sideB = 0;
  // perimB may exceed 2048 when the gap runs over the top-left corner, so that perimB - perimA
  // stays the true length of the stretch.
  double perimA = 0, perimB = 0;  // perimB is reached clockwise from perimA
  Vec a, b;
  Vec anchor, dir;
  // Both are distances from the anchor along dir, in tile units.
  double defaultParam = 0, maxParam = 0;
};

constexpr double MIN_PARAM = 12;

// Joins two cubics at the apex m. They leave the tile's edge at right angles and share the tangent
// tm at m, so the curve has no kink there. For a gap over the TOP side alone the anchor is (256,
// 0), and param 150 puts the apex at (256, 150).
Polyline gapCurve(const Gap& g, double param) {
  const Vec m = g.anchor + g.dir * param;
  Vec tm = perpendicular(g.dir);
  // The tangent must point from a towards b; reversed, the handles would loop the curve back on
  // itself at the apex.
  if (dot(tm, g.b - g.a) < 0) tm = tm * -1;
  const Vec na = inwardNormal(g.sideA);
  const Vec nb = inwardNormal(g.sideB);
  // Handles grow with the distance they have to cover, but never fall below 12, so the curve keeps
  // its direction at a and b even when the apex is close. With a on LEFT and the apex at x = 256,
  // ha is 0.42 * 256, about 107.5.
  const double ha = std::max(12.0, 0.42 * std::abs(dot(m - g.a, na)));
  const double hb = std::max(12.0, 0.42 * std::abs(dot(m - g.b, nb)));
  const double hm1 = std::max(12.0, 0.6 * std::abs(dot(m - g.a, tm)));
  const double hm2 = std::max(12.0, 0.6 * std::abs(dot(g.b - m, tm)));
  Polyline curve;
  appendCubic(curve, g.a, g.a + na * ha, m - tm * hm1, m, 2.5);
  appendCubic(curve, m, m + tm * hm2, g.b + nb * hb, g.b, 2.5);
  // Wide handles can push samples over the tile's edge; clamping keeps the gap's polygon within
  // the tile.
  for (Vec& p : curve) {
    p.x = std::clamp(p.x, 0.0, TILE);
    p.y = std::clamp(p.y, 0.0, TILE);
  }
  return curve;
}

void appendPerimeter(Polyline& out, double from, double to) {
  // Corners are kept exactly so that the outline hugs the tile's edge.
  out.push_back(perimeterPoint(from));
  // The first corner strictly after from. Steps of 8 rarely land on a corner, so it is slipped in
  // between: from 500, the walk gives 508, then the corner 512, then 516. Positions past 2048 are
  // fine, since perimeterPoint wraps them.
  double next = (std::floor(from / TILE) + 1) * TILE;
  for (double p = from + 8; p < to; p += 8) {
    if (next < p && next < to) {
      out.push_back(perimeterPoint(next));
      next += TILE;
    }
    out.push_back(perimeterPoint(p));
  }
  // Catches a corner that lies between the last step of 8 and the end.
  while (next < to) {
    out.push_back(perimeterPoint(next));
    next += TILE;
  }
  out.push_back(perimeterPoint(to));
}

// Goes clockwise along the edge from a to b, then back along the curve from b to a, which closes
// the polygon without crossing itself at the ends.
Polyline gapPolygon(const Gap& g, const Polyline& curve) {
  Polyline poly;
  appendPerimeter(poly, g.perimA, g.perimB);
  for (auto it = curve.rbegin(); it != curve.rend(); ++it) poly.push_back(*it);
  return poly;
}

// The margin is measured to the curve alone, so a point close to the tile's edge can still count
// as well inside the gap.
bool inGap(const Gap& g, double param, Vec p, double margin) {
  const Polyline curve = gapCurve(g, param);
  return insidePolygon(gapPolygon(g, curve), p) && distanceToPolyline(curve, p) >= margin;
}

bool outOfGap(const Gap& g, double param, Vec p, double margin) {
  const Polyline curve = gapCurve(g, param);
  return !insidePolygon(gapPolygon(g, curve), p) && distanceToPolyline(curve, p) >= margin;
}

// The smallest param at which p lies in the gap with the margin (INF if none).
double paramToInclude(const Gap& g, Vec p, double margin) {
  // The bisection relies on a point staying in the gap once a growing param has taken it in. If
  // even the largest gap misses the point, no smaller one is tried.
  if (!inGap(g, g.maxParam, p, margin)) return INF;
  double lo = MIN_PARAM, hi = g.maxParam;
  if (inGap(g, lo, p, margin)) return lo;
  for (int i = 0; i < 30; ++i) {
    const double mid = 0.5 * (lo + hi);
    (inGap(g, mid, p, margin) ? hi : lo) = mid;
  }
  // hi is the end that passed the test, so the margin holds at the returned value. Thirty halvings
  // shrink a range of 500 to less than a millionth.
  return hi;
}

// The largest param at which p stays in the field with the margin (-INF if none).
double paramToExclude(const Gap& g, Vec p, double margin) {
  if (outOfGap(g, g.maxParam, p, margin)) return g.maxParam;
  double lo = MIN_PARAM, hi = g.maxParam;
  // If the smallest gap already takes the point or comes too near it, no param can help.
  if (!outOfGap(g, lo, p, margin)) return -INF;
  for (int i = 0; i < 30; ++i) {
    const double mid = 0.5 * (lo + hi);
    (outOfGap(g, mid, p, margin) ? lo : hi) = mid;
  }
  // Here lo is the end that passed the test, the mirror of paramToInclude.
  return lo;
}

// A point that a field must contain or leave free, with its distance from the curve; what names it
// in error messages.
struct Keep {
  Vec p;
  double margin;
  std::string what;
};

std::vector<Gap> fieldGaps(unsigned mask) {
  // Perimeter order of the sides: TOP, RIGHT, BOTTOM, LEFT.
  const int order[4] = {1, 2, 3, 0};
  // Starting at a side the field does not touch keeps a run of neighbouring sides from being split
  // at the end of the walk. The mask must therefore lack at least one side; buildField deals with
  // the full mask before calling this.
  int k0 = 0;
  while (mask & sideBit(order[k0])) ++k0;
  struct Run {
    int start, end;
  };
  std::vector<Run> runs;
  for (int j = 1; j <= 4; ++j) {
    const int s = order[(k0 + j) % 4];
    if (!(mask & sideBit(s))) continue;
    const int prev = order[(k0 + j + 3) % 4];
    // Adjacent sides merge into one run. For LEFT+TOP the walk starts after RIGHT, finds LEFT and
    // then extends it to TOP, which leaves one run and one gap over RIGHT and BOTTOM.
    if (!runs.empty() && (mask & sideBit(prev)) && j > 1) {
      runs.back().end = s;
    } else {
      runs.push_back({s, s});
    }
  }
  std::vector<Gap> gaps;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    // With a single run this is the run itself, so the gap reaches from its end round to its own
    // start.
    const Run& next = runs[(i + 1) % runs.size()];
    Gap g;
    g.sideA = r.end;
    g.sideB = next.start;
    g.a = sidePoint(r.end, TILE - FIELD_EDGE_INSET, 0);
    g.b = sidePoint(next.start, FIELD_EDGE_INSET, 0);
    g.perimA = perimeterPosition(r.end, TILE - FIELD_EDGE_INSET);
    g.perimB = perimeterPosition(next.start, FIELD_EDGE_INSET);
    // A gap that passes the top-left corner ends at a smaller position than it began; a full lap
    // restores the clockwise order. A field on TOP alone needs this.
    if (g.perimB <= g.perimA) g.perimB += 4 * TILE;
    g.anchor = perimeterPoint(0.5 * (g.perimA + g.perimB));
    g.dir = normalized(CENTRE - g.anchor);
    const double span = g.perimB - g.perimA;
    // The insets reach past the corners at both ends of the gap, so they are taken off before
    // counting whole sides.
    const int sidesSpanned = static_cast<int>(std::round((span - 2 * FIELD_EDGE_INSET) / TILE));
    // The default depends on how far the gap must reach. A field on one side has a gap over three,
    // and 398 from the opposite edge leaves it 114 deep. For two adjacent sides the ray is
    // diagonal: 470 carries the apex 108 beyond the centre. A gap over one side goes less deep
    // when another faces it.
    switch (sidesSpanned) {
      case 1: g.defaultParam = runs.size() == 1 ? 250 : 150; break;
      case 2: g.defaultParam = 470; break;
      default: g.defaultParam = 398; break;
    }
    // The apex stays 10 units inside the tile.
    double maxP = INF;
    // Each test finds where the ray meets the inner frame on the side it heads for; a near-zero
    // component is passed over, as it would divide by almost nothing.
    if (g.dir.x > 1e-9) maxP = std::min(maxP, (TILE - 10 - g.anchor.x) / g.dir.x);
    if (g.dir.x < -1e-9) maxP = std::min(maxP, (10 - g.anchor.x) / g.dir.x);
    if (g.dir.y > 1e-9) maxP = std::min(maxP, (TILE - 10 - g.anchor.y) / g.dir.y);
    if (g.dir.y < -1e-9) maxP = std::min(maxP, (10 - g.anchor.y) / g.dir.y);
    // Two gaps facing each other must leave the field between them.
    if (runs.size() > 1) maxP = std::min(maxP, HALF - 40);
    // With two facing gaps the limit is 256 - 40 = 216 each, so at least 80 units remain between
    // their apexes.
    g.maxParam = maxP;
    gaps.push_back(g);
  }
  return gaps;
}

// Gives each gap a range of allowed params: points to hold lower the upper bound, points to leave
// free raise the lower one. The param is then picked within that range and the outline put
// together from edge stretches and hedges.
FieldShape buildField(const TileRow& row, unsigned mask, const std::vector<Keep>& inside,
                      const std::vector<Keep>& outside, std::uint32_t seed) {
  FieldShape field;
  for (int s = 0; s < 4; ++s) {
    // The last side of the mask, in side order, decides the code when the sides differ.
    if (mask & sideBit(s)) field.code = row.features[static_cast<std::size_t>(s)];
  }
  field.sideMask = mask;
  Rng rng(seed);
  field.furrowAngle = rng.range(-0.7, 0.7) + (rng.uniform() < 0.5 ? 0 : PI / 2);

  // A field on all four sides has no gap to tune, so it fills the tile and gets no hedge.
  if (mask == 0xFu) {
    field.outline = {{0, 0}, {TILE, 0}, {TILE, TILE}, {0, TILE}};
    return field;
  }

  std::vector<Gap> gaps = fieldGaps(mask);
  std::vector<double> lo(gaps.size(), MIN_PARAM), hi(gaps.size());
  for (std::size_t i = 0; i < gaps.size(); ++i) hi[i] = gaps[i].maxParam;

  for (const Keep& k : inside) {
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      const double t = paramToExclude(gaps[i], k.p, k.margin);
      if (t == -INF) throw LayoutError("pic " + std::to_string(row.pic) + ": field " + sideList(mask) + " cannot reach " + k.what);
      // The field lies outside all of its gaps, so every gap has to spare the point and each upper
      // bound may drop.
      hi[i] = std::min(hi[i], t);
    }
  }
  for (const Keep& k : outside) {
    // A point the field must leave free goes to whichever gap takes it most
    // easily.
    std::size_t best = gaps.size();
    double bestT = INF;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      const double t = paramToInclude(gaps[i], k.p, k.margin);
      if (t < bestT) {
        bestT = t;
        best = i;
      }
    }
    if (best == gaps.size()) {
      throw LayoutError("pic " + std::to_string(row.pic) + ": field " + sideList(mask) + " cannot leave " + k.what + " clear");
    }
    // One gap taking the point is enough, so only the cheapest one is made to grow.
    lo[best] = std::max(lo[best], bestT);
  }

  std::vector<double> params(gaps.size());
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    if (lo[i] > hi[i]) {
      std::ostringstream msg;
      msg << "pic " << row.pic << ": field " << sideList(mask) << " has no shape between " << lo[i] << " and " << hi[i];
      throw LayoutError(msg.str());
    }
    // A touch of chance in the field's size, within what the places allow.
    const double wish = gaps[i].defaultParam + rng.range(-12, 12);
    // The bounds win over the wish: a default of 250 varies from 238 to 262, but with an upper
    // bound of 240 it never goes beyond 240.
    params[i] = std::clamp(wish, lo[i], hi[i]);
  }

  // The outline: each stretch of field edge, then its gap's curve to the next.
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    const Gap& prev = gaps[(i + gaps.size() - 1) % gaps.size()];
    const Gap& g = gaps[i];
    // The edge stretch starts where the previous gap ended. For LEFT+TOP that is just after 1536
    // and the end just before 512, so a lap is added to the end and the walk passes the corner at
    // 2048.
    double from = prev.perimB;
    double to = g.perimA;
    while (to < from) to += 4 * TILE;
    appendPerimeter(field.outline, from, to);
    // The wobble fades out at the tile's edge, so the hedge still starts and ends on the points a
    // and b that the edge stretches use.
    Polyline hedge = wobble(gapCurve(g, params[i]), 5.0, 46.0, seed + static_cast<unsigned>(i) * 31u, 30.0);
    field.outline.insert(field.outline.end(), hedge.begin(), hedge.end());
    field.hedges.push_back(std::move(hedge));
  }
  return field;
}

// ---------------------------------------------------------------- roads

Polyline roadThrough(Vec s, Vec ns, Vec m, Vec t, const std::optional<Vec>& nt) {
  // The direction at m is that of the straight line from s to t. Both halves use it, so the road
  // bends through m without a kink.
  const Vec tm = normalized(t - s);
  Polyline line;
  const double h1 = std::max(20.0, 0.5 * std::abs(dot(m - s, ns)));
  appendCubic(line, s, s + ns * h1, m - tm * (0.35 * distance(m, s)), m, 2.5);
  // With a normal the road meets its far side at right angles; without one it runs into t from the
  // direction of m.
  const Vec c2 = nt ? t + *nt * std::max(20.0, 0.5 * std::abs(dot(m - t, *nt))) : t - normalized(t - m) * (0.3 * distance(t, m));
  appendCubic(line, m, m + tm * (0.35 * distance(t, m)), c2, t, 2.5);
  return line;
}

// A road from side `a` to side `b`, bent through its place when the plain
// curve would miss it.
Polyline roadBetweenSides(int a, int b, const std::optional<Vec>& place) {
  // Both ends lie 4 units outside the tile, so the road runs over the edge instead of stopping on
  // it.
  const Vec s = sidePoint(a, HALF, -4);
  const Vec t = sidePoint(b, HALF, -4);
  const Vec ns = inwardNormal(a);
  const Vec nt = inwardNormal(b);
  // Opposite sides are 520 apart, and a third of that spaces the control points evenly on a
  // straight line. Adjacent sides need a bend of radius 260, for which handles of 0.55 times the
  // radius come close to a quarter circle.
  const double h = ((a + 2) % 4 == b) ? distance(s, t) / 3 : 0.55 * 260;
  Polyline plain;
  appendCubic(plain, s, s + ns * h, t + nt * h, t, 2.5);
  // The plain curve is good enough when the place lies on the road at least 12 units in from its
  // border.
  if (!place || distanceToPolyline(plain, *place) <= ROAD_HALF_WIDTH - 12) return plain;
  return roadThrough(s, ns, *place, t, nt);
}

Polyline roadToPoint(int side, Vec target, const std::optional<Vec>& place) {
  const Vec s = sidePoint(side, HALF, -4);
  const Vec ns = inwardNormal(side);
  Polyline plain;
  const double reach = distance(s, target);
  appendCubic(plain, s, s + ns * (0.45 * reach), target - normalized(target - s) * (0.3 * reach), target, 2.5);
  if (!place || distanceToPolyline(plain, *place) <= ROAD_HALF_WIDTH - 12) return plain;
  return roadThrough(s, ns, *place, target, std::nullopt);
}

Polyline blob(Vec c, double r, double roughness, std::uint32_t seed) {
  Polyline out;
  // About one point every 3 units, but at least 24: radius 54 gives 113. The first point is not
  // repeated, so readers must close the outline themselves.
  const int n = std::max(24, static_cast<int>(2 * PI * r / 3));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * PI * i / n;
    const double rr = r + roughness * periodicNoise1(6.0 * i / n * 3.0, seed);
    out.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
  }
  return out;
}

Polyline roundedRect(Vec c, double w, double h, double radius) {
  Polyline out;
  const double x0 = c.x - w / 2, x1 = c.x + w / 2, y0 = c.y - h / 2, y1 = c.y + h / 2;
  // The corners go clockwise from the top right, in step with the arcs, which start pointing up
  // and turn a quarter each.
  const Vec corners[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}};
  for (int k = 0; k < 4; ++k) {
    const double a0 = -PI / 2 + k * PI / 2;
    for (int i = 0; i <= 8; ++i) {
      const double a = a0 + (PI / 2) * i / 8;
      out.push_back({corners[k].x + std::cos(a) * radius, corners[k].y + std::sin(a) * radius});
    }
  }
  return out;
}

// The quadrants' places are included whatever the mask says; only the features' own places are
// filtered by it.
std::vector<Keep> placesOtherThan(const TileRow& row, unsigned featureMask) {
  std::vector<Keep> out;
  for (int q = 0; q < 4; ++q) {
    if (const auto& m = row.quadLoc[static_cast<std::size_t>(q)]) out.push_back({toVec(*m), MARKER_CLEARANCE, "the tractor place of quadrant " + std::to_string(q)});
  }
  for (int s = 0; s < 5; ++s) {
    const auto& m = row.featLoc[static_cast<std::size_t>(s)];
    if (!m || (featureMask & sideBit(s))) continue;
    out.push_back({toVec(*m), MARKER_CLEARANCE, "the place of " + sideList(sideBit(s))});
  }
  return out;
}

std::optional<Vec> placeOf(const TileRow& row, unsigned featureMask) {
  for (int s = 0; s < 5; ++s) {
    if ((featureMask & sideBit(s)) && row.featLoc[static_cast<std::size_t>(s)]) return toVec(*row.featLoc[static_cast<std::size_t>(s)]);
  }
  return std::nullopt;
}

void keepLine(std::vector<Keep>& out, const Polyline& line, double margin, const std::string& what) {
  // Every fourth point will do: at 2.5 units a step that is one about every 10.
  for (std::size_t i = 0; i < line.size(); i += 4) {
    const Vec p = line[i];
    // Roads start outside the tile, where no gap can reach; such a point would make buildField
    // throw.
    if (p.x < 0 || p.y < 0 || p.x > TILE || p.y > TILE) continue;
    out.push_back({p, margin, what});
  }
}

std::vector<Vec> hedgeCandidates(const TileLayout& layout) {
  std::vector<Vec> out;
  for (const auto& f : layout.fields) {
    for (const auto& h : f.hedges) {
      for (std::size_t i = 0; i < h.size(); i += 3) {
        const Vec p = h[i];
        // Keeps the cottage 40 units away from the tile's edge.
        if (std::min({p.x, p.y, TILE - p.x, TILE - p.y}) < 40) continue;
        out.push_back(p);
      }
    }
  }
  return out;
}

// A lone road end whose two sides belong to different farms must run into a
// field to keep those farms apart: it stops at a cottage by the hedge. Every
// spot along the hedges is tried; the one that leaves the most room around
// the other places, by the shortest way, wins.
void joinRoadToField(TileLayout& layout, std::size_t roadIndex, int side) {
  const TileRow& row = layout.row;
  const std::optional<Vec> place = placeOf(row, sideBit(side));
  std::vector<Vec> others;
  for (const Keep& k : placesOtherThan(row, sideBit(side))) others.push_back(k.p);

  double bestScore = -INF;
  std::optional<TileLayout> best;
  std::string lastProblem = "no hedge to run into";
  for (Vec p : hedgeCandidates(layout)) {
    // Each try works on its own copy, so a rejected spot leaves nothing behind in the layout.
    TileLayout trial = layout;
    RoadShape& road = trial.roads[roadIndex];
    const Vec s = sidePoint(side, HALF, -4);
    Polyline line;
    if (place && distanceToPolyline(Polyline{s, p}, *place) > ROAD_HALF_WIDTH - 12) {
      line = roadThrough(s, inwardNormal(side), *place, p, std::nullopt);
    } else {
      line = roadToPoint(side, p, std::nullopt);
    }
    const Vec dir = line.size() > 1 ? normalized(line.back() - line[line.size() - 2]) : inwardNormal(side);
    // Runs 12 units on past the hedge, so the road ends within the field and not just on its
    // border.
    appendLine(line, p + dir * 12, 2.5);
    road.centre = wobble(line, 2.0, 60.0, trial.shapeSeed + 7u);
    HubShape hub;
    hub.kind = HubKind::Cottage;
    hub.centre = p;
    hub.radius = 30;
    hub.outline = blob(p, hub.radius, 2.5, trial.shapeSeed + 3u);
    trial.hub = hub;
    const auto problems = layoutProblems(trial, paintFeatureMap(trial));
    if (!problems.empty()) {
      lastProblem = problems.front();
      continue;
    }
    // Room beyond 80 earns nothing more. Each 100 units of road cost 15: room 60 at length 200
    // scores 30 and beats room 80 at length 360, which scores 26.
    double room = 80;
    for (Vec o : others) {
      room = std::min(room, distanceToPolyline(road.centre, o) - ROAD_HALF_WIDTH);
      room = std::min(room, distance(o, p) - hub.radius);
    }
    const double score = room - 0.15 * polylineLength(road.centre);
    if (score > bestScore) {
      bestScore = score;
      best = std::move(trial);
    }
  }
  if (!best) throw LayoutError("pic " + std::to_string(row.pic) + ": road end " + sideList(sideBit(side)) + " finds no hedge to stop at (" + lastProblem + ")");
  layout = std::move(*best);
}

}  // namespace

unsigned featureSides(const std::array<Feature, 5>& features, int side) {
  const Feature code = features[static_cast<std::size_t>(side)];
  if (code == Feature::N) return 0;
  if (side == 4 || endsTraversal(code)) return sideBit(side);
  unsigned mask = 0;
  for (int s = 0; s < 4; ++s) {
    const Feature other = features[static_cast<std::size_t>(s)];
    // Sides need only share the family, not the exact code, so one feature may carry different
    // codes on its sides.
    if (featureFamily(other) == featureFamily(code) && !endsTraversal(other)) mask |= sideBit(s);
  }
  return mask;
}

// Lays the shapes in an order in which each step can use the ones before it, and returns only a
// layout that passed the check.
TileLayout layoutTile(const TileRow& row) {
  TileLayout layout;
  layout.row = row;
  layout.shapeSeed = rowShapeSeed(row);
  const auto& f = row.features;

  // The cloister or the windmill stands on its own place.
  if (f[4] == Feature::C || f[4] == Feature::C2) {
    BuildingShape b;
    b.code = f[4];
    const Vec place = row.featLoc[4] ? toVec(*row.featLoc[4]) : CENTRE;
    if (b.code == Feature::C) {
      b.centre = place + Vec{-12, -2};
      b.outline = roundedRect(b.centre, 160, 168, 24);
    } else {
      b.centre = place;
      b.outline = blob(place, 58, 2.0, layout.shapeSeed + 17u);
    }
    layout.building = b;
  }

  std::vector<int> roadEnds;
  for (int s = 0; s < 4; ++s) {
    if (f[static_cast<std::size_t>(s)] == Feature::RE) roadEnds.push_back(s);
  }

  // Where the road ends lead.
  bool joinLoneEnd = false;
  if (!roadEnds.empty() && !layout.building) {
    if (roadEnds.size() >= 2) {
      HubShape hub;
      hub.kind = HubKind::Crossing;
      hub.centre = CENTRE;
      hub.radius = 54;
      hub.outline = blob(hub.centre, hub.radius, 3.5, layout.shapeSeed + 3u);
      layout.hub = hub;
    } else {
      const int s = roadEnds.front();
      // Compares the farms left and right of the road end. When they differ, a road stopping in
      // the open would let them run together, so no farmstead is set and the road waits for a
      // hedge.
      joinLoneEnd = row.farms[static_cast<std::size_t>(firstHalfQuadrant(s))] !=
                    row.farms[static_cast<std::size_t>(secondHalfQuadrant(s))];
      if (!joinLoneEnd) {
        HubShape hub;
        hub.kind = HubKind::Farmstead;
        // Shifted 30 beyond the centre, away from the road's side: for TOP this is (256, 286).
        hub.centre = CENTRE + inwardNormal(s) * 30;
        hub.radius = 62;
        hub.outline = blob(hub.centre, hub.radius, 3.0, layout.shapeSeed + 3u);
        layout.hub = hub;
      }
    }
  }

  // Roads.
  std::vector<int> throughRoad;
  for (int s = 0; s < 4; ++s) {
    if (f[static_cast<std::size_t>(s)] == Feature::R) throughRoad.push_back(s);
  }
  if (throughRoad.size() == 2) {
    RoadShape r;
    r.code = Feature::R;
    r.sideMask = sideBit(throughRoad[0]) | sideBit(throughRoad[1]);
    r.centre = wobble(roadBetweenSides(throughRoad[0], throughRoad[1], placeOf(row, r.sideMask)), 2.5, 60.0, layout.shapeSeed + 5u);
    layout.roads.push_back(r);
  }
  std::size_t loneRoad = 0;
  for (int s : roadEnds) {
    RoadShape r;
    r.code = Feature::RE;
    r.sideMask = sideBit(s);
    const auto place = placeOf(row, r.sideMask);
    if (joinLoneEnd) {
      // Provisional: as far as its place; the hedge is found once fields exist.
      const Vec target = place ? *place + inwardNormal(s) * 30 : sidePoint(s, HALF, 200);
      r.centre = roadToPoint(s, target, std::nullopt);
      // Taken before the push, so it is the index this road is about to get.
      loneRoad = layout.roads.size();
    } else {
      // One of the two is set here: without a building, road ends got a hub above unless the lone
      // end is to be joined.
      const Vec target = layout.building ? layout.building->centre : layout.hub->centre;
      r.centre = wobble(roadToPoint(s, target, place), 2.0, 60.0, layout.shapeSeed + 7u + static_cast<unsigned>(s));
    }
    layout.roads.push_back(r);
  }

  // Fields, kept clear of everything laid so far.
  std::vector<unsigned> groups;
  for (int s = 0; s < 4; ++s) {
    if (featureFamily(f[static_cast<std::size_t>(s)]) != 2) continue;
    const unsigned mask = featureSides(f, s);
    // Each side of a field yields the same mask, so the field is built only once.
    if (std::find(groups.begin(), groups.end(), mask) == groups.end()) groups.push_back(mask);
  }
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const unsigned mask = groups[gi];
    std::vector<Keep> inside;
    for (int s = 0; s < 4; ++s) {
      if ((mask & sideBit(s)) && row.featLoc[static_cast<std::size_t>(s)]) {
        inside.push_back({toVec(*row.featLoc[static_cast<std::size_t>(s)]), MARKER_CLEARANCE, "its place"});
      }
    }
    std::vector<Keep> outside = placesOtherThan(row, mask);
    // The margin counts from the centre line, so half the road's width is added to leave 14 units
    // beside it.
    for (const auto& r : layout.roads) keepLine(outside, r.centre, r.halfWidth + 14, "the road " + sideList(r.sideMask));
    if (layout.hub) keepLine(outside, layout.hub->outline, 14, "the road ends' meeting place");
    if (layout.building) keepLine(outside, layout.building->outline, 16, "the building");
    layout.fields.push_back(buildField(row, mask, inside, outside, layout.shapeSeed + 101u * static_cast<unsigned>(gi + 1)));
  }

  // Replaces the provisional road and adds the cottage; it needs the hedges built just above.
  if (joinLoneEnd) joinRoadToField(layout, loneRoad, roadEnds.front());

  // Bonus fields carry their sheaf where it is furthest from every border
  // and from the pieces' places.
  for (FieldShape& field : layout.fields) {
    if (field.code != Feature::FM) continue;
    std::vector<Vec> avoid;
    for (const auto& m : row.featLoc) if (m) avoid.push_back(toVec(*m));
    for (const auto& m : row.quadLoc) if (m) avoid.push_back(toVec(*m));
    double bestScore = -INF;
    Vec best = CENTRE;
    for (double y = 40; y <= TILE - 40; y += 6) {
      for (double x = 40; x <= TILE - 40; x += 6) {
        const Vec p{x, y};
        if (!insidePolygon(field.outline, p)) continue;
        double score = std::min(distanceToPolyline(field.outline, p, true), std::min({x, y, TILE - x, TILE - y}) + 10);
        // A place counts less than its full distance: 100 away gives 60. The lowest of the scores
        // decides, so the sheaf goes where its tightest constraint is loosest. If no grid point
        // lies in the field, the centre stays.
        for (Vec a : avoid) score = std::min(score, 0.8 * distance(p, a) - 20);
        if (score > bestScore) {
          bestScore = score;
          best = p;
        }
      }
    }
    field.emblem = best;
  }

  // Checks the finished picture as a whole, since the steps above each look only at their own
  // constraints.
  const auto problems = layoutProblems(layout, paintFeatureMap(layout));
  if (!problems.empty()) throw LayoutError(problems.front());
  return layout;
}

const std::vector<TileLayout>& allTileLayouts() {
  // Built on the first call and kept for the rest of the program, so the reference stays valid. If
  // a row throws, nothing is stored and the next call starts over.
  static const std::vector<TileLayout> layouts = [] {
    std::vector<TileLayout> out;
    for (const TileRow& row : tilesInit()) out.push_back(layoutTile(row));
    return out;
  }();
  return layouts;
}

}  // namespace tessaland::art
