/*
 * Plane geometry on polygons given as vertex lists, the last vertex joining the first. The
 * distance and containment tests rest on SquaredDistanceToSegment and compare squares, taking a
 * root only where a true distance is returned. The two clipping functions cut by one window edge
 * at a time and need a convex window, which they first turn anticlockwise. LabelPoint combines the
 * signed area with the containment test to find a point inside a polygon.
 */
#include "geochem/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace geo {

namespace {

// Positive when b lies to the left of the line from o to a (y upwards), negative to the right, 0
// on it: o (0,0), a (1,0), b (0,1) gives 1.
double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The index wraps, so i + 1 after the last vertex gives the first. The polygon must not be empty,
// as the remainder would divide by zero.
const Point2& Vertex(const Polygon2& polygon, std::size_t i) { return polygon[i % polygon.size()]; }

bool OnSegment(Point2 p, Point2 a, Point2 b) {
  return SquaredDistanceToSegment(p, a, b) <= kOnEdgeTolerance * kOnEdgeTolerance;
}

// Closed segments ab and cd share a point.
bool SegmentsTouch(Point2 a, Point2 b, Point2 c, Point2 d) {
  const double d1 = Cross(c, d, a);
  const double d2 = Cross(c, d, b);
  const double d3 = Cross(a, b, c);
  const double d4 = Cross(a, b, d);
  // Strict signs accept only a true crossing, each segment having its ends on both sides of the
  // other. A shared end or an overlap along one line gives zeros and is left to the distance tests
  // below.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  return OnSegment(a, c, d) || OnSegment(b, c, d) || OnSegment(c, a, b) || OnSegment(d, a, b);
}

// The window's vertices turning anticlockwise, so that "inside" is to the left of each edge.
Polygon2 Anticlockwise(const Polygon2& window) {
  Polygon2 w = window;
  if (TwiceSignedArea(w) < 0) std::reverse(w.begin(), w.end());
  return w;
}

}  // namespace

Box2 BoundingBox(const Polygon2& polygon) {
  Box2 box;
  if (polygon.empty()) return box;
  box.minX = box.maxX = polygon[0].x;
  box.minY = box.maxY = polygon[0].y;
  for (const Point2& p : polygon) {
    box.minX = std::min(box.minX, p.x);
    box.maxX = std::max(box.maxX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxY = std::max(box.maxY, p.y);
  }
  return box;
}

double DistanceToBox(Point2 p, const Box2& box) { return std::sqrt(SquaredDistanceToBox(p, box)); }

double SquaredDistanceToSegment(Point2 p, Point2 a, Point2 b) {
  const double vx = b.x - a.x;
  const double vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  double t = 0;
  // t is the place of the foot of the perpendicular along ab, held to the segment. With a (0,0), b
  // (4,0), p (6,3), t is 24/16, cut to 1, and the result is 4 + 9 = 13. A segment of no length
  // keeps t = 0 and measures to a.
  if (len2 > 0) t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0);
  const double dx = p.x - (a.x + t * vx);
  const double dy = p.y - (a.y + t * vy);
  return dx * dx + dy * dy;
}

double DistanceToSegment(Point2 p, Point2 a, Point2 b) { return std::sqrt(SquaredDistanceToSegment(p, a, b)); }

double DistanceToOutline(Point2 p, const Polygon2& polygon) {
  // Stays infinite for a polygon without vertices.
  double best = HUGE_VAL;
  for (std::size_t i = 0; i < polygon.size(); ++i)
    best = std::min(best, SquaredDistanceToSegment(p, polygon[i], Vertex(polygon, i + 1)));
  return std::sqrt(best);
}

double SquaredDistanceToPolygon(const Polygon2& polygon, Point2 p) {
  bool inside = false;
  double best = HUGE_VAL;
  const std::size_t n = polygon.size();
  // One pass finds both the nearest edge and the side. For an empty polygon n - 1 wraps round, but
  // the loop does not run and the result is HUGE_VAL.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[j];
    best = std::min(best, SquaredDistanceToSegment(p, a, b));
    // Even-odd rule: count the edges that the ray to the right of p crosses.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside ? 0 : best;
}

bool PolygonContains(const Polygon2& polygon, Point2 p) {
  // Inside points have distance 0, and points outside by no more than the tolerance count as
  // contained too.
  return SquaredDistanceToPolygon(polygon, p) <= kOnEdgeTolerance * kOnEdgeTolerance;
}

// The sum is positive for an anticlockwise polygon and negative for a clockwise one: the unit
// square taken anticlockwise gives 2.
double TwiceSignedArea(const Polygon2& polygon) {
  double s = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = Vertex(polygon, i + 1);
    s += a.x * b.y - b.x * a.y;
  }
  return s;
}

bool SelfIntersects(const Polygon2& polygon) {
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point2& a = polygon[i];
    const Point2& b = Vertex(polygon, i + 1);
    // Neighbouring edges share a vertex; they fault only when the next one runs back
    // along this one.
    const Point2& c = Vertex(polygon, i + 2);
    // Cross over the edge length is the distance of c from the line ab; multiplying by the length
    // instead avoids dividing by zero. The negative dot product means turning back: (0,0), (4,0),
    // (1,0) gives -12, while a vertex on a straight run gives a positive one and passes.
    if (n > 2 && std::fabs(Cross(a, b, c)) <= kOnEdgeTolerance * std::hypot(b.x - a.x, b.y - a.y) &&
        (c.x - b.x) * (b.x - a.x) + (c.y - b.y) * (b.y - a.y) < 0)
      return true;
    // Starting at i + 2 tests each pair of edges once and leaves out neighbours. Touching is
    // enough, so an outline that meets itself at a single vertex counts as intersecting.
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge is a neighbour of the first
      if (SegmentsTouch(a, b, polygon[j], Vertex(polygon, j + 1))) return true;
    }
  }
  return false;
}

// Stores each edge with its divisions done in advance. An edge of no length keeps invLength2 at 0
// and a horizontal one keeps xPerY at 0, so neither divides by zero.
PreparedPolygon::PreparedPolygon(const Polygon2& polygon) : box_(BoundingBox(polygon)) {
  const std::size_t n = polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[j];
    Edge e{a.x, a.y, b.x, b.y, b.x - a.x, b.y - a.y, 0, 0};
    const double len2 = e.vx * e.vx + e.vy * e.vy;
    if (len2 > 0) e.invLength2 = 1 / len2;
    if (e.vy != 0) e.xPerY = e.vx / e.vy;
    edges_.push_back(e);
  }
}

std::optional<std::pair<Point2, Point2>> ClipSegment(Point2 a, Point2 b, const Polygon2& window) {
  // Cyrus and Beck: the segment a + t (b - a), t in [0, 1], cut by each edge's half-plane.
  const Polygon2 w = Anticlockwise(window);
  // t0 and t1 bound the part still inside all the edges handled so far; they only move towards
  // each other.
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const Point2& e0 = w[i];
    const Point2& e1 = Vertex(w, i + 1);
    // Inside is where the cross product of the edge with (p - e0) is not negative.
    const double ex = e1.x - e0.x;
    const double ey = e1.y - e0.y;
    const double start = ex * (a.y - e0.y) - ey * (a.x - e0.x);
    const double rate = ex * dy - ey * dx;
    // The segment runs parallel to this edge, or has no length: it is wholly outside, or this edge
    // does not limit it.
    if (rate == 0) {
      if (start < 0) return std::nullopt;
      continue;
    }
    // A positive rate means the segment enters here, so t raises t0; a negative one means it
    // leaves. For x from -5 to 5 against a left edge at x = 0, t is 0.5 and the kept part starts
    // at x = 0.
    const double t = -start / rate;
    if (rate > 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return std::nullopt;
  }
  // An end left where it was keeps its exact value.
  const Point2 from = t0 == 0 ? a : Point2{a.x + t0 * dx, a.y + t0 * dy};
  const Point2 to = t1 == 1 ? b : Point2{a.x + t1 * dx, a.y + t1 * dy};
  return std::make_pair(from, to);
}

Polygon2 ClipPolygon(const Polygon2& polygon, const Polygon2& window) {
  const Polygon2 w = Anticlockwise(window);
  Polygon2 out = polygon;
  for (std::size_t i = 0; i < w.size() && !out.empty(); ++i) {
    const Point2& e0 = w[i];
    const Point2& e1 = Vertex(w, i + 1);
    // Each window edge cuts what the previous one left. out is cleared because a moved-from vector
    // has no promised content.
    const Polygon2 in = std::move(out);
    out.clear();
    for (std::size_t k = 0; k < in.size(); ++k) {
      const Point2& p = in[k];
      const Point2& q = Vertex(in, k + 1);
      const double sp = Cross(e0, e1, p);
      const double sq = Cross(e0, e1, q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        // p and q lie on different sides, so sp - sq is never 0. With sp = -2 and sq = 6, t is
        // 0.25, a quarter of the way from p to q.
        const double t = sp / (sp - sq);
        out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
  }
  return out;
}

Point2 LabelPoint(const Polygon2& polygon) {
  if (polygon.empty()) return {};
  const double a2 = TwiceSignedArea(polygon);
  Point2 c{0, 0};
  // Centroid weighted by area. The sign of a2 cancels that of f, so either direction of turning
  // works; an outline of zero area would divide by zero and takes the mean of its vertices
  // instead.
  if (a2 != 0) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point2& p = polygon[i];
      const Point2& q = Vertex(polygon, i + 1);
      const double f = p.x * q.y - q.x * p.y;
      c.x += (p.x + q.x) * f;
      c.y += (p.y + q.y) * f;
    }
    c.x /= 3 * a2;
    c.y /= 3 * a2;
  } else {
    for (const Point2& p : polygon) c = {c.x + p.x, c.y + p.y};
    c = {c.x / static_cast<double>(polygon.size()), c.y / static_cast<double>(polygon.size())};
  }
  if (PolygonContains(polygon, c)) return c;

  // A bent field (an L or a crescent) has its centroid outside: take the widest stretch
  // of the horizontal through it that lies inside.
  std::vector<double> xs;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point2& p = polygon[i];
    const Point2& q = Vertex(polygon, i + 1);
    if ((p.y > c.y) != (q.y > c.y)) xs.push_back(p.x + (c.y - p.y) / (q.y - p.y) * (q.x - p.x));
  }
  // A closed outline crosses the horizontal an even number of times, so the sorted crossings pair
  // up into inside stretches: 0, 1, 3, 6 gives 0 to 1 and 3 to 6, and the label goes to x = 4.5.
  std::sort(xs.begin(), xs.end());
  double bestWidth = -1;
  // Kept as the answer if the horizontal crosses no edge.
  Point2 best = polygon[0];
  for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
    if (xs[i + 1] - xs[i] > bestWidth) {
      bestWidth = xs[i + 1] - xs[i];
      best = {(xs[i] + xs[i + 1]) / 2, c.y};
    }
  }
  return best;
}

}  // namespace geo
