#pragma once
// Plane geometry of the fields of a diagram: points in polygons, distances to outlines,
// clipping of outlines to a frame and the placing of a field's name. Everything works on
// double coordinates of the frame scaled to a unit square (or to the triangle of side 1).
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace geo {

struct Point2 {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point2&, const Point2&) = default;
};

using Polygon2 = std::vector<Point2>;  // closed implicitly: the last vertex joins the first

struct Box2 {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// How close a point must come to an edge to lie on it: a millionth of a millionth of
// the frame's side is far below any digitised vertex and far above rounding.
inline constexpr double kOnEdgeTolerance = 1e-9;

Box2 BoundingBox(const Polygon2& polygon);

// Distance from p to the box; 0 inside it. Squared: what comparisons need, without a root.
double DistanceToBox(Point2 p, const Box2& box);
inline double SquaredDistanceToBox(Point2 p, const Box2& box) {
  const double dx = box.minX - p.x > 0 ? box.minX - p.x : (p.x - box.maxX > 0 ? p.x - box.maxX : 0);
  const double dy = box.minY - p.y > 0 ? box.minY - p.y : (p.y - box.maxY > 0 ? p.y - box.maxY : 0);
  return dx * dx + dy * dy;
}

// Distance from p to the segment ab, and its square.
double DistanceToSegment(Point2 p, Point2 a, Point2 b);
double SquaredDistanceToSegment(Point2 p, Point2 a, Point2 b);

// Distance from p to the nearest edge of the polygon's outline.
double DistanceToOutline(Point2 p, const Polygon2& polygon);

// Squared distance from p to the polygon: 0 when p is inside it, else to its outline.
double SquaredDistanceToPolygon(const Polygon2& polygon, Point2 p);

// True when p is inside the polygon or within kOnEdgeTolerance of its outline.
bool PolygonContains(const Polygon2& polygon, Point2 p);

// Twice the signed area (positive when the vertices turn anticlockwise).
double TwiceSignedArea(const Polygon2& polygon);

// True when two edges of the polygon that are not neighbours touch or cross, or two
// neighbours fold back onto each other.
bool SelfIntersects(const Polygon2& polygon);

// A polygon made ready for many tests: each edge keeps its direction and the inverses
// that a test would otherwise divide by, so that testing a point divides nothing.
class PreparedPolygon {
 public:
  explicit PreparedPolygon(const Polygon2& polygon);

  const Box2& Box() const { return box_; }
  // As PolygonContains.
  bool Contains(Point2 p) const;
  // As SquaredDistanceToPolygon.
  double SquaredDistance(Point2 p) const;
  // Squared distance from p to edge e alone (from vertex e to the next).
  std::size_t EdgeCount() const { return edges_.size(); }
  double SquaredDistanceToEdge(std::size_t e, Point2 p) const { return SquaredDistance(edges_[e], p); }

 private:
  struct Edge {
    double ax, ay, bx, by;  // from a to b
    double vx, vy;          // b - a
    double invLength2;      // 1 / |b - a|^2, 0 for a point
    double xPerY;           // vx / vy, 0 for a horizontal edge
  };
  static double SquaredDistance(const Edge& e, Point2 p) {
    double t = ((p.x - e.ax) * e.vx + (p.y - e.ay) * e.vy) * e.invLength2;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double dx = p.x - (e.ax + t * e.vx);
    const double dy = p.y - (e.ay + t * e.vy);
    return dx * dx + dy * dy;
  }
  bool Crossed(const Edge& e, Point2 p) const;

  std::vector<Edge> edges_;
  Box2 box_;
};

// The same even-odd test as SquaredDistanceToPolygon, its division done beforehand.
inline bool PreparedPolygon::Crossed(const Edge& e, Point2 p) const {
  return (e.ay > p.y) != (e.by > p.y) && p.x < (p.y - e.ay) * e.xPerY + e.ax;
}

inline bool PreparedPolygon::Contains(Point2 p) const {
  bool inside = false;
  for (const Edge& e : edges_) inside ^= Crossed(e, p);
  if (inside) return true;
  // Outside by the even-odd rule: on the outline all the same? Only edges whose box,
  // widened by the tolerance, holds the point can be near enough to tell.
  constexpr double tol = kOnEdgeTolerance;
  for (const Edge& e : edges_) {
    if (p.x < (e.ax < e.bx ? e.ax : e.bx) - tol || p.x > (e.ax < e.bx ? e.bx : e.ax) + tol || p.y < (e.ay < e.by ? e.ay : e.by) - tol ||
        p.y > (e.ay < e.by ? e.by : e.ay) + tol)
      continue;
    if (SquaredDistance(e, p) <= tol * tol) return true;
  }
  return false;
}

inline double PreparedPolygon::SquaredDistance(Point2 p) const {
  bool inside = false;
  double best = HUGE_VAL;
  for (const Edge& e : edges_) {
    const double d = SquaredDistance(e, p);
    if (d < best) best = d;
    inside ^= Crossed(e, p);
  }
  return inside ? 0 : best;
}

// The part of the segment ab inside the convex window (vertices in either turning
// order); nothing when the segment misses it.
std::optional<std::pair<Point2, Point2>> ClipSegment(Point2 a, Point2 b, const Polygon2& window);

// The part of the polygon inside the convex window (Sutherland and Hodgman); empty when
// nothing of it is inside.
Polygon2 ClipPolygon(const Polygon2& polygon, const Polygon2& window);

// A point inside the polygon to write its name at: the centroid of its area when that
// falls inside, else the middle of the widest inside stretch of the horizontal line
// through the centroid.
Point2 LabelPoint(const Polygon2& polygon);

}  // namespace geo
