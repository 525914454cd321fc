/*
 * Works out the size of an exported figure by running each part's drawing code against a canvas
 * that records boxes instead of pixels. Integer shapes and plain text reach Cover directly,
 * fractional ones go through CoverF, and both grow the single box extent_, which Extent cuts to
 * the window. Pen and line widths are read when a shape arrives, so they must be set before it.
 * DrawnBox performs such a run for one part, and PlanFigure turns two of the resulting boxes into
 * positions.
 */
#include "render/figure_layout.h"

#include <algorithm>
#include <cmath>

namespace geo {

ExtentCanvas::ExtentCanvas(Canvas& metrics, PixelBox window) : metrics_(metrics), window_(window) {}

PixelBox ExtentCanvas::Extent() const {
  PixelBox b{std::max(extent_.left, window_.left), std::max(extent_.top, window_.top),
             std::min(extent_.right, window_.right), std::min(extent_.bottom, window_.bottom)};
  return b.Empty() ? PixelBox{} : b;
}

// Corners may come in either order. Half the pen width is an integer division: a width of 3 adds 1
// pixel each way, a width of 1 adds none.
void ExtentCanvas::Cover(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // A pen wider than a pixel spreads half its width beyond the outline.
  const int spread = penWidth_ / 2;
  left -= spread;
  top -= spread;
  right += spread;
  bottom += spread;
  // A box without area is dropped here, or it would stretch the extent to a place where nothing is
  // drawn.
  if (right <= left || bottom <= top) return;
  // The first box replaces the empty extent; a union with it would pull in the pixel origin (0,
  // 0).
  if (extent_.Empty()) {
    extent_ = {left, top, right, bottom};
    return;
  }
  extent_.left = std::min(extent_.left, left);
  extent_.top = std::min(extent_.top, top);
  extent_.right = std::max(extent_.right, right);
  extent_.bottom = std::max(extent_.bottom, bottom);
}

void ExtentCanvas::SetPenColour(int colour) { metrics_.SetPenColour(colour); }
void ExtentCanvas::SetPenWidth(int width) {
  penWidth_ = std::max(width, 1);
  metrics_.SetPenWidth(width);
}
void ExtentCanvas::SetBrushColour(int colour) { metrics_.SetBrushColour(colour); }
void ExtentCanvas::SetBrushStyle(BrushStyle style) { metrics_.SetBrushStyle(style); }
void ExtentCanvas::SetFontName(std::string_view name) { metrics_.SetFontName(name); }
void ExtentCanvas::SetFontSize(int points) { metrics_.SetFontSize(points); }

void ExtentCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void ExtentCanvas::LineTo(int x, int y) {
  // The pixels of a line: from its start to its end, one pixel wide and tall at least.
  Cover(std::min(penX_, x), std::min(penY_, y), std::max(penX_, x) + 1, std::max(penY_, y) + 1);
  penX_ = x;
  penY_ = y;
}

// The right and bottom edges are already exclusive here, so no pixel is added as in LineTo and
// Polygon.
void ExtentCanvas::Rectangle(int x1, int y1, int x2, int y2) { Cover(x1, y1, x2, y2); }
void ExtentCanvas::Ellipse(int x1, int y1, int x2, int y2) { Cover(x1, y1, x2, y2); }

void ExtentCanvas::Polygon(std::span<const PixelPoint> points) {
  if (points.empty()) return;
  int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
  for (const PixelPoint& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  Cover(left, top, right + 1, bottom + 1);
}

void ExtentCanvas::TextOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  // Text has no pen outline, so the width is set to 1 for this call, which makes the spread in
  // Cover zero.
  const int saved = penWidth_;
  penWidth_ = 1;
  Cover(x, y, x + TextWidth(text), y + TextHeight(text));
  penWidth_ = saved;
}

void ExtentCanvas::CoverF(double left, double top, double right, double bottom, double spread) {
  const int saved = penWidth_;
  penWidth_ = 1;
  // Rounds outwards so that partly touched pixels count: 10.2 to 20.5 with a spread of 0.5 becomes
  // 9 to 21.
  Cover(static_cast<int>(std::floor(left - spread)), static_cast<int>(std::floor(top - spread)),
        static_cast<int>(std::ceil(right + spread)), static_cast<int>(std::ceil(bottom + spread)));
  penWidth_ = saved;
}

void ExtentCanvas::SetLineWidthPoints(double points) {
  lineWidthPoints_ = points;
  metrics_.SetLineWidthPoints(points);
}
void ExtentCanvas::SetLineDash(LineDash dash) { metrics_.SetLineDash(dash); }

namespace {
// The any flag marks the first point, since all-zero bounds are also a valid box around (0, 0).
struct BoxF {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  void Add(double x, double y) {
    if (!any) {
      left = right = x;
      top = bottom = y;
      any = true;
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};
constexpr double kPixelsPerPoint = 96.0 / 72.0;
}  // namespace

// The closing segment joins two points already in the box, so the closed flag changes nothing.
void ExtentCanvas::Polyline(std::span<const CanvasPointF> points, bool) {
  BoxF b;
  for (const CanvasPointF& p : points) b.Add(p.x, p.y);
  if (b.any) CoverF(b.left, b.top, b.right, b.bottom, lineWidthPoints_ * kPixelsPerPoint / 2);
}
void ExtentCanvas::Shape(std::span<const CanvasPointF> points, bool, bool outlined) {
  BoxF b;
  for (const CanvasPointF& p : points) b.Add(p.x, p.y);
  if (b.any) CoverF(b.left, b.top, b.right, b.bottom, outlined ? lineWidthPoints_ * kPixelsPerPoint / 2 : 0);
}
void ExtentCanvas::Circle(CanvasPointF centre, double radius, bool, bool outlined) {
  const double r = radius + (outlined ? lineWidthPoints_ * kPixelsPerPoint / 2 : 0);
  CoverF(centre.x - r, centre.y - r, centre.x + r, centre.y + r, 0);
}
// The shape's coordinates are relative to its centre and are shifted by at only at the end. The
// outline width is the marker's own, not the one from SetLineWidthPoints.
void ExtentCanvas::Marker(const MarkerShape& shape, CanvasPointF at) {
  BoxF b;
  if (shape.circleRadius > 0) {
    b.Add(-shape.circleRadius, -shape.circleRadius);
    b.Add(shape.circleRadius, shape.circleRadius);
  }
  for (const auto& outline : shape.outlines)
    for (const CanvasPointF& p : outline) b.Add(p.x, p.y);
  for (const auto& [a, c] : shape.strokes) {
    b.Add(a.x, a.y);
    b.Add(c.x, c.y);
  }
  if (b.any)
    CoverF(at.x + b.left, at.y + b.top, at.x + b.right, at.y + b.bottom, shape.lineWidthPoints * kPixelsPerPoint / 2);
}
void ExtentCanvas::TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) {
  const TextMetrics m = MeasureRuns(runs);
  // Written as a negation so that a NaN width is rejected too.
  if (!(m.width > 0)) return;
  const double a = degrees * std::acos(-1.0) / 180;
  const double c = std::cos(a), s = std::sin(a);
  // Positive angles turn counter-clockwise on the screen: at 90 degrees the text's end lies
  // m.width above its start.
  BoxF b;
  // The corners of the text's box turned about the start of its baseline (y downwards).
  for (const auto& [u, v] : {std::pair{0.0, -m.ascent}, std::pair{m.width, -m.ascent}, std::pair{0.0, m.descent},
                             std::pair{m.width, m.descent}})
    b.Add(baseline.x + u * c + v * s, baseline.y - u * s + v * c);
  CoverF(b.left, b.top, b.right, b.bottom, 0);
}
TextMetrics ExtentCanvas::MeasureRuns(std::span<const TextRun> runs) const { return metrics_.MeasureRuns(runs); }

int ExtentCanvas::TextWidth(std::string_view text) const { return metrics_.TextWidth(text); }
int ExtentCanvas::TextHeight(std::string_view text) const { return metrics_.TextHeight(text); }

// The paint callback runs in full here, and its pen, brush and font settings stay on metrics
// afterwards.
PixelBox DrawnBox(const FigurePart& part, Canvas& metrics) {
  if (!part.paint || part.width <= 0 || part.height <= 0) return {};
  ExtentCanvas extent(metrics, PixelBox{0, 0, part.width, part.height});
  part.paint(extent);
  return extent.Extent();
}

// A 100 x 80 diagram and a 50 x 30 legend land at x = 4 and x = 116, in a figure of 170 x 88.
// Without a diagram, x is still the margin, so the legend takes its place.
FigurePlan PlanFigure(const PixelBox& diagram, const PixelBox& legend) {
  FigurePlan plan;
  plan.diagramBox = diagram.Empty() ? PixelBox{} : diagram;
  plan.legendBox = legend.Empty() ? PixelBox{} : legend;
  int x = kFigureMargin;
  int height = 0;
  if (!plan.diagramBox.Empty()) {
    plan.diagramX = x;
    plan.diagramY = kFigureMargin;
    x += plan.diagramBox.Width() + kFigureGap;
    height = plan.diagramBox.Height();
  }
  if (!plan.legendBox.Empty()) {
    plan.legendX = x;
    plan.legendY = kFigureMargin;
    x += plan.legendBox.Width() + kFigureGap;
    height = std::max(height, plan.legendBox.Height());
  }
  // A box that is not empty is at least one pixel high, so zero means that both parts are empty.
  if (height == 0) return FigurePlan{};
  // Each placed part added a gap after itself; the last one has no neighbour, so its gap gives way
  // to the margin.
  plan.width = x - kFigureGap + kFigureMargin;
  plan.height = height + 2 * kFigureMargin;
  return plan;
}

}  // namespace geo
