/*
 * Reduces a template's axis limits to an origin and a span per axis, and uses them to carry points
 * of the unit frame back to axis values, the inverse of ToUnit.
 */
#include "classify/frame.h"

#include <cmath>

namespace geo {

FrameMap::FrameMap(const ClassTemplate& tpl) : kind_(tpl.kind) {
  if (kind_ == TemplateKind::triangle) return;
  const TemplateAxis& x = tpl.axes[0];
  const TemplateAxis& y = tpl.axes[1];
  logX_ = x.scale == AxisScale::log;
  logY_ = y.scale == AxisScale::log;
  // A log axis from 1 to 1000 gets origin 0 and span 3, so the value 10 lies at 1/3.
  x0_ = logX_ ? std::log10(x.min) : x.min;
  xSpan_ = (logX_ ? std::log10(x.max) : x.max) - x0_;
  y0_ = logY_ ? std::log10(y.min) : y.min;
  ySpan_ = (logY_ ? std::log10(y.max) : y.max) - y0_;
}

TemplatePoint FrameMap::FromUnit(Point2 p) const {
  if (kind_ == TemplateKind::triangle) {
    const double y = p.y / FrameMap::kTriangleHeight;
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
  if (kind_ == TemplateKind::triangle) return {{0, 0}, {1, 0}, {0.5, FrameMap::kTriangleHeight}};
  return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

}  // namespace geo
