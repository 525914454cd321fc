#include "classify/class_underlay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geochem/geometry.h"
#include "classify/template_drawing.h"

namespace geo {

namespace {

// A point this close to a line of the frame (a millionth of the frame) lies on it.
constexpr double kOnFrame = 1e-6;

// Places template points on the frame as shares of it.
class FrameShares {
 public:
  FrameShares(const ClassTemplate& tpl, const PlotState& plot) : tpl_(tpl), plot_(plot) {
    if (Triangle()) {
      // The corners of the triangle as zoomed: Z, X and Y in their percentages.
      for (const auto& [x, y] : {std::pair{plot.triXMin, plot.triYMin}, std::pair{plot.triXMax, plot.triYMin},
                                 std::pair{plot.triXMin, plot.triYMax}}) {
        Point2 p;
        if (TriangleShare(plot, x, y, p.x, p.y)) window_.push_back(p);
      }
      if (window_.size() != 3) window_.clear();
    } else {
      window_ = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    }
  }

  bool Triangle() const { return tpl_.kind == TemplateKind::triangle; }
  const Polygon2& Window() const { return window_; }

  std::optional<Point2> Place(const TemplatePoint& p) const {
    Point2 s;
    if (Triangle()) {
      const double sum = p.x + p.y + p.z;
      if (!(sum > 0) || !TriangleShare(plot_, 100 * p.x / sum, 100 * p.y / sum, s.x, s.y)) return std::nullopt;
      return s;
    }
    if (!AxisShare(0, p.x, s.x) || !AxisShare(1, p.y, s.y)) return std::nullopt;
    return s;
  }

 private:
  // The share of v along an axis, as AxisShare (plot/plot_state.h) places the points, in
  // double precision.
  bool AxisShare(int axis, double v, double& share) const {
    const auto i = static_cast<std::size_t>(axis);
    if (plot_.logScale[i]) {
      const double top = plot_.logMax[i];
      const int decades = plot_.modules[i];
      if (!(v > 0) || !(top > 0) || decades <= 0) return false;
      share = (std::log10(v / top) + decades) / decades;
      return true;
    }
    const double span = static_cast<double>(plot_.axisMax[i]) - static_cast<double>(plot_.axisMin[i]);
    if (span == 0) return false;
    share = (v - static_cast<double>(plot_.axisMin[i])) / span;
    return std::isfinite(share);
  }

  const ClassTemplate& tpl_;
  const PlotState& plot_;
  Polygon2 window_;
};

double DistanceToLine(Point2 p, Point2 a, Point2 b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double length = std::hypot(vx, vy);
  if (!(length > 0)) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs(vx * (p.y - a.y) - vy * (p.x - a.x)) / length;
}

// Both ends on one side of the frame.
bool AlongFrame(Point2 a, Point2 b, const Polygon2& window) {
  for (std::size_t i = 0; i < window.size(); ++i) {
    const Point2 u = window[i];
    const Point2 v = window[(i + 1) % window.size()];
    if (DistanceToLine(a, u, v) < kOnFrame && DistanceToLine(b, u, v) < kOnFrame) return true;
  }
  return false;
}

// The room a name centred at p has along one direction inside the polygon: twice the
// distance to the nearer end of the inside stretch of the line through p (horizontal,
// or vertical), 0 when p is on no such stretch.
double Room(const Polygon2& polygon, Point2 p, bool horizontal) {
  auto along = [&](Point2 q) { return horizontal ? q.x : q.y; };
  auto across = [&](Point2 q) { return horizontal ? q.y : q.x; };
  std::vector<double> crossings;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point2 a = polygon[i];
    const Point2 b = polygon[(i + 1) % polygon.size()];
    if ((across(a) > across(p)) == (across(b) > across(p))) continue;
    const double t = (across(p) - across(a)) / (across(b) - across(a));
    crossings.push_back(along(a) + t * (along(b) - along(a)));
  }
  std::sort(crossings.begin(), crossings.end());
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
    const double lo = crossings[i], hi = crossings[i + 1];
    if (along(p) >= lo && along(p) <= hi) return 2 * std::min(along(p) - lo, hi - along(p));
  }
  return 0;
}

void AddLine(DiagramUnderlay& u, const FrameShares& frame, const TemplatePoint& a, const TemplatePoint& b,
             bool dashed) {
  const auto pa = frame.Place(a);
  const auto pb = frame.Place(b);
  if (!pa || !pb) return;
  const auto cut = ClipSegment(*pa, *pb, frame.Window());
  if (!cut || AlongFrame(cut->first, cut->second, frame.Window())) return;
  u.lines.push_back({cut->first.x, cut->first.y, cut->second.x, cut->second.y, dashed});
}

void AddLabel(DiagramUnderlay& u, const FrameShares& frame, const TemplateField& field) {
  Polygon2 outline;
  for (const TemplatePoint& p : field.outline) {
    const auto s = frame.Place(p);
    if (!s) return;
    outline.push_back(*s);
  }
  const Polygon2 inside = ClipPolygon(outline, frame.Window());
  if (inside.size() < 3) return;
  std::optional<Point2> at = frame.Place(field.label);
  if (!at || !PolygonContains(frame.Window(), *at) || !PolygonContains(inside, *at)) at = LabelPoint(inside);
  UnderlayLabel label;
  label.x = at->x;
  label.y = at->y;
  label.name = field.name;
  label.code = field.code;
  label.roomWidth = Room(inside, *at, true);
  label.roomHeight = Room(inside, *at, false);
  u.labels.push_back(std::move(label));
}

}  // namespace

DiagramUnderlay BuildUnderlay(const ClassTemplate& tpl, const PlotState& plot) {
  DiagramUnderlay u;
  u.title = tpl.name;
  for (const TemplateField& field : tpl.fields) u.key.push_back({field.code, field.name});
  const FrameShares frame(tpl, plot);
  if (frame.Window().empty()) return u;
  for (const TemplateSegment& s : FieldBoundaries(tpl)) AddLine(u, frame, s.a, s.b, false);
  for (const TemplateLine& line : tpl.lines)
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i)
      AddLine(u, frame, line.points[i], line.points[i + 1], line.dashed);
  for (const TemplateField& field : tpl.fields) AddLabel(u, frame, field);
  return u;
}

}  // namespace geo
