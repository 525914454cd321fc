#include "classify/frame.h"

#include <cmath>

namespace geo {

namespace {

// The height of the triangle of side 1.
const double kTriangleHeight = std::sqrt(3.0) / 2;

}  // namespace

FrameMap::FrameMap(const ClassTemplate& tpl) : kind_(tpl.kind) {
  if (kind_ == TemplateKind::triangle) return;
  const TemplateAxis& x = tpl.axes[0];
  const TemplateAxis& y = tpl.axes[1];
  logX_ = x.scale == AxisScale::log;
  logY_ = y.scale == AxisScale::log;
  x0_ = logX_ ? std::log10(x.min) : x.min;
  xSpan_ = (logX_ ? std::log10(x.max) : x.max) - x0_;
  y0_ = logY_ ? std::log10(y.min) : y.min;
  ySpan_ = (logY_ ? std::log10(y.max) : y.max) - y0_;
}

std::optional<Point2> FrameMap::ToUnit(double x, double y, double z) const {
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

TemplatePoint FrameMap::FromUnit(Point2 p) const {
  if (kind_ == TemplateKind::triangle) {
    const double y = p.y / kTriangleHeight;
    const double x = p.x - y / 2;
    return {100 * x, 100 * y, 100 * (1 - x - y)};
  }
  double x = x0_ + p.x * xSpan_;
  double y = y0_ + p.y * ySpan_;
  if (logX_) x = std::pow(10.0, x);
  if (logY_) y = std::pow(10.0, y);
  return {x, y, 0};
}

Polygon2 FrameMap::Window() const {
  if (kind_ == TemplateKind::triangle) return {{0, 0}, {1, 0}, {0.5, kTriangleHeight}};
  return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

}  // namespace geo
