/*
 * Joins the projected points of each matching model curve with segments cut at the plot frame,
 * then marks its ticks. DrawModelCurves projects the points through ProjectXY and hands
 * neighbouring pixels to Clip, which shortens the segment to the frame or rejects it. Ticks are
 * tested with Box::Holds instead, by their centre alone, so their crosses are not cut.
 */
#include "render/draw_model_curve.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/text_utils.h"
#include "render/projection.h"

namespace geo {

namespace {

constexpr int kCurveColour = 0x0000B0;  // dark red

struct Box {
  double left, top, right, bottom;
  bool Holds(const Pixel& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

// The part of the segment a-b inside the box (Liang & Barsky 1984, ACM Trans. Graph. 3,
// 1-22); false when none of it is.
bool Clip(const Box& box, double& x0, double& y0, double& x1, double& y1) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
  // Each pass tests one edge: left, right, top, bottom. With left 0, right 100 and a level segment
  // from x = -50 to 150, the left edge gives t0 = -50 / -200 = 0.25 and the right edge t1 = 150 /
  // 200 = 0.75, leaving x from 0 to 100.
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so there is no crossing to divide for: it is either
    // wholly outside or not limited here.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r); else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  x1 = bx;
  y1 = by;
  return true;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void DrawModelCurves(const PlotState& plot, Canvas& canvas, const std::vector<DrawnModelCurve>& curves,
                     const std::string& xCaption, const std::string& yCaption) {
  for (const DrawnModelCurve& c : curves) {
    if (c.xCaption != xCaption || c.yCaption != yCaption) continue;
    // The curve is cut at the frame, as the points are.
    const Box box{static_cast<double>(plot.frameLeft), static_cast<double>(plot.frameTop),
                  static_cast<double>(plot.frameRight), static_cast<double>(plot.frameBottom)};
    canvas.SetPenColour(kCurveColour);
    canvas.SetPenWidth(2);
    std::optional<Pixel> last;
    for (const calc::ModelPoint& p : c.curve.points) {
      const Pixel px = ProjectXY(plot, static_cast<float>(p.x), static_cast<float>(p.y));
      if (!px.ok) {
        // A point that cannot be placed breaks the line; the next good point starts a new stretch.
        last.reset();
        continue;
      }
      if (last) {
        // Clip changes its arguments, so it gets copies: the next segment must start from the true
        // pixel, not from the cut at the frame.
        double x0 = last->x, y0 = last->y, x1 = px.x, y1 = px.y;
        if (Clip(box, x0, y0, x1, y1)) {
          canvas.MoveTo(Round(x0), Round(y0));
          canvas.LineTo(Round(x1), Round(y1));
        }
      }
      last = px;
    }
    canvas.SetPenWidth(1);
    canvas.SetFontName("Arial");
    canvas.SetFontSize(7);
    canvas.SetBrushStyle(BrushStyle::clear);
    for (const calc::ModelPoint& t : c.curve.ticks) {
      const Pixel px = ProjectXY(plot, static_cast<float>(t.x), static_cast<float>(t.y));
      if (!px.ok || !box.Holds(px)) continue;
      canvas.MoveTo(px.x - 3, px.y - 3);
      canvas.LineTo(px.x + 4, px.y + 4);
      canvas.MoveTo(px.x - 3, px.y + 3);
      canvas.LineTo(px.x + 4, px.y - 4);
      canvas.TextOut(px.x + 5, px.y - 12, FormatGeneral3(t.f));
    }
    canvas.SetBrushStyle(BrushStyle::solid);
  }
}

}  // namespace geo
