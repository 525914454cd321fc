#pragma once
// Where a point of a classification diagram lies in its frame scaled to a unit square
// (a logarithmic axis counted in decades), or, for a triangle, in the triangle of side 1
// with Z at the lower left (0, 0), X at the lower right (1, 0) and Y at the top. Fields
// are tested and distances measured there, so that a margin means the same on every
// diagram: a fraction of the frame's side.
#include <cmath>
#include <optional>

#include "geochem/geometry.h"
#include "classify/template.h"

namespace geo {

class FrameMap {
 public:
  explicit FrameMap(const ClassTemplate& tpl);

  // The place of the axis values x, y (and z); nothing when a logarithmic coordinate is
  // not above 0, or when the three parts of a triangle point do not sum above 0.
  std::optional<Point2> ToUnit(double x, double y, double z) const;
  // The height of the triangle of side 1.
  static constexpr double kTriangleHeight = 0.86602540378443864676;
  std::optional<Point2> ToUnit(const TemplatePoint& p) const { return ToUnit(p.x, p.y, p.z); }

  // The template point at a place of the frame (triangles: parts summing to 100).
  TemplatePoint FromUnit(Point2 p) const;

  // The frame itself: the unit square, or the triangle.
  Polygon2 Window() const;

 private:
  TemplateKind kind_;
  bool logX_ = false;
  bool logY_ = false;
  double x0_ = 0, xSpan_ = 1, y0_ = 0, ySpan_ = 1;
};

inline std::optional<Point2> FrameMap::ToUnit(double x, double y, double z) const {
  if (kind_ == TemplateKind::triangle) {
    const double sum = x + y + z;
    if (!(sum > 0)) return std::nullopt;
    return Point2{(x + y / 2) / sum, y * kTriangleHeight / sum};
  }
  if (logX_) {
    if (!(x > 0)) return std::nullopt;
    x = std::log10(x);
  }
  if (logY_) {
    if (!(y > 0)) return std::nullopt;
    y = std::log10(y);
  }
  return Point2{(x - x0_) / xSpan_, (y - y0_) / ySpan_};
}

}  // namespace geo
