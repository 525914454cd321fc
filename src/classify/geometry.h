#pragma once
// Plane geometry of classification fields: points in polygons, distances to outlines,
// clipping of outlines to a frame and the placing of a field's name. Everything works on
// double coordinates of the frame scaled to a unit square (or to the triangle of side 1).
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

// Distance from p to the box; 0 inside it.
double DistanceToBox(Point2 p, const Box2& box);

// Distance from p to the segment ab.
double DistanceToSegment(Point2 p, Point2 a, Point2 b);

// Distance from p to the nearest edge of the polygon's outline.
double DistanceToOutline(Point2 p, const Polygon2& polygon);

// True when p is inside the polygon or within kOnEdgeTolerance of its outline.
bool PolygonContains(const Polygon2& polygon, Point2 p);

// Twice the signed area (positive when the vertices turn anticlockwise).
double TwiceSignedArea(const Polygon2& polygon);

// True when two edges of the polygon that are not neighbours touch or cross, or two
// neighbours fold back onto each other.
bool SelfIntersects(const Polygon2& polygon);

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
