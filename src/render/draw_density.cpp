/*
 * Turns points into a density layer and paints that layer over a diagram. The layer keeps its grid
 * and contours in the estimate's own space, logarithmic on log axes and log-ratio on triangles, so
 * it holds no pixel positions. Drawing goes both ways: shading takes each pixel back into that
 * space to read the grid, while contour points go forward to pixels. The two directions must stay
 * inverse to each other, or the contours drift off the shading.
 */
#include "render/draw_density.h"

#include <algorithm>
#include <cmath>

#include "render/projection.h"

namespace geo {

namespace {

// The estimate's coordinate of axis i at a share s of the frame (0 at its low end).
double AxisValueAt(const PlotState& plot, int axis, double s) {
  const auto i = static_cast<std::size_t>(axis);
  if (plot.logScale[i]) {
    // The high end is log10 of logMax and the low end lies the given decades below: logMax 1000
    // over 3 decades gives 0 at s = 0 and 1.5 at s = 0.5.
    const int decades = plot.modules[i];
    return std::log10(static_cast<double>(plot.logMax[i])) + (s - 1) * decades;
  }
  return plot.axisMin[i] + s * (static_cast<double>(plot.axisMax[i]) - plot.axisMin[i]);
}

// The triangle's X and Y percentages at a pixel; false outside the triangle.
bool TrianglePartsAt(const PlotState& plot, double px, double py, double& x, double& y) {
  const double side = plot.triSide;
  if (!(side > 0)) return false;
  const double across = (px - plot.triLeft) / side;
  // Pixel rows grow downwards, so the height is measured up from the base row and scaled to 0 to
  // 1.
  const double up = (plot.screenHeight - plot.triBottom - py) / side / kTriangleHeight;
  double a = 0, b = 0;
  if (!plot.trgDown) {
    b = up;
    a = across - b / 2;
  } else {
    // Solves up = a + b and across = (1 + a - b) / 2. The bottom corner, across 0.5 and up 0,
    // gives a = b = 0, which is pure Z.
    a = (up + 2 * across - 1) / 2;
    b = (up - 2 * across + 1) / 2;
  }
  if (a < 0 || b < 0 || a + b > 1) return false;
  x = plot.triXMin + a * (static_cast<double>(plot.triXMax) - plot.triXMin);
  y = plot.triYMin + b * (static_cast<double>(plot.triYMax) - plot.triYMin);
  return true;
}

// Undoes the estimate's transform before projecting: on a log axis u = 2 becomes 100, and the
// parts, being fractions, become percentages.
Pixel ContourPixel(const PlotState& plot, const DensityLayer& layer, double u, double v) {
  if (layer.triangle) {
    const std::array<double, 3> p = calc::PartsOfLogRatio(u, v);
    return ProjectTriangle(plot, 100 * p[0], 100 * p[1]);
  }
  const double x = layer.logAxes[0] ? std::pow(10.0, u) : u;
  const double y = layer.logAxes[1] ? std::pow(10.0, v) : v;
  return ProjectXY(plot, static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

calc::Box DensityFrame(const PlotState& plot) {
  return {AxisValueAt(plot, 0, 0), AxisValueAt(plot, 0, 1), AxisValueAt(plot, 1, 0), AxisValueAt(plot, 1, 1)};
}

DensityLayer MakeDensityLayer(bool triangle, std::array<bool, 2> logAxes, std::span<const double> x,
                              std::span<const double> y, const std::optional<calc::Box>& frame) {
  DensityLayer layer;
  layer.triangle = triangle;
  layer.logAxes = logAxes;
  calc::DensityOptions options;
  options.box = frame;
  layer.grid = calc::EstimateDensity(x, y, options);
  layer.levels = calc::ShareLevels(layer.grid, kDensityShares);
  // A level that is not positive still gets an empty entry, so contours[i] stays the contours of
  // levels[i].
  for (const double level : layer.levels)
    layer.contours.push_back(level > 0 ? calc::TraceContours(layer.grid, level) : std::vector<calc::ContourLine>{});
  return layer;
}

void DrawDensity(const PlotState& plot, Canvas& canvas, const DensityLayer& layer) {
  if (layer.Empty()) return;
  const double peak = layer.grid.Max();
  if (!(peak > 0)) return;
  // Shading starts at half the last level. With that level 0.2 and a peak of 1.1 the floor is 0.1,
  // and a density of 0.6 falls at 0.5 of the palette.
  const double floor = layer.levels.empty() ? 0.0 : layer.levels.back() / 2;
  int x1, y1, x2, y2;
  if (layer.triangle) {
    x1 = plot.triLeft;
    x2 = plot.triLeft + plot.triSide;
    y2 = plot.screenHeight - plot.triBottom;
    y1 = y2 - static_cast<int>(std::lround(plot.triSide * kTriangleHeight));
  } else {
    x1 = plot.frameLeft;
    x2 = plot.frameRight;
    y1 = plot.frameTop;
    y2 = plot.frameBottom;
  }
  const int w = x2 - x1, h = y2 - y1;
  // Bounds the buffer below, which takes one int for each pixel of the box.
  if (w <= 0 || h <= 0 || w > 20000 || h > 20000) return;
  std::vector<int> colours(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kTransparent);
  for (int j = 0; j < h; ++j) {
    const double py = y1 + j + 0.5;
    for (int i = 0; i < w; ++i) {
      const double px = x1 + i + 0.5;
      double z = 0;
      if (layer.triangle) {
        double tx = 0, ty = 0;
        if (!TrianglePartsAt(plot, px, py, tx, ty)) continue;
        const auto [u, v] = calc::LogRatioOfParts(tx, ty, 100 - tx - ty);
        if (!std::isfinite(u) || !std::isfinite(v)) continue;
        z = layer.grid.At(u, v);
      } else {
        // Scaling comes from the plot here but from layer.logAxes in ContourPixel, so a layer has
        // to be drawn with the axis scaling it was made for.
        const double sx = (px - plot.frameLeft) / w, sy = (plot.frameBottom - py) / h;
        z = layer.grid.At(AxisValueAt(plot, 0, sx), AxisValueAt(plot, 1, sy));
      }
      // The negated comparison also rejects NaN, leaving such pixels transparent.
      if (!(z > floor) || z <= 0) continue;
      colours[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)] =
          calc::PaletteColour(layer.palette, (z - floor) / (peak - floor));
    }
  }
  canvas.Image(x1, y1, x2, y2, w, h, colours);
  canvas.SetPenColour(kColourBlack);
  canvas.SetPenWidth(1);
  for (const auto& lines : layer.contours) {
    for (const calc::ContourLine& line : lines) {
      // Tracks whether the previous point was drawable; after a gap the line restarts with MoveTo
      // instead of bridging the gap.
      bool down = false;
      for (const auto& [u, v] : line.points) {
        const Pixel p = ContourPixel(plot, layer, u, v);
        if (!p.ok) {
          down = false;
          continue;
        }
        if (down) canvas.LineTo(p.x, p.y); else canvas.MoveTo(p.x, p.y);
        down = true;
      }
      if (line.closed && down && !line.points.empty()) {
        const Pixel p = ContourPixel(plot, layer, line.points.front().first, line.points.front().second);
        if (p.ok) canvas.LineTo(p.x, p.y);
      }
    }
  }
}

}  // namespace geo
