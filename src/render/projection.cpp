#include "render/projection.h"

#include <cmath>

namespace geo {

namespace {

// Pixels are 32-bit; a position that does not fit cannot be drawn and is refused
// instead of being converted with undefined results.
constexpr double kPixelLimit = 2.0e9;

// Points more than a frame's width outside the frame are not drawn on the screen: the
// window shows the frame and its margins, and a line towards such a point would cross
// the whole window. (The page keeps points up to 3.2 frames away and lets its clip path
// cut their lines; see PsProjectXY.)
constexpr double kScreenShareLimit = 2;

// A triangle point whose distance along or above the base is 32000 pixels or more is
// not drawn: no diagram window comes near that size.
constexpr double kTrianglePixelLimit = 32000;

bool FitsPixel(double v) { return v > -kPixelLimit && v < kPixelLimit; }

std::int32_t RoundPixel(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// The share of axis i, refused beyond the screen's window (NaN fails too).
bool ScreenShare(const PlotState& plot, int axis, float v, double& s) {
  return AxisShare(plot, axis, v, s) && s >= -kScreenShareLimit && s <= kScreenShareLimit;
}

}  // namespace

Pixel ProjectXY(const PlotState& plot, float x, float y) {
  Pixel p;
  double sx = 0;
  double sy = 0;
  if (!ScreenShare(plot, 0, x, sx) || !ScreenShare(plot, 1, y, sy)) return p;
  const double width = static_cast<double>(plot.frameRight) - plot.frameLeft;
  const double height = static_cast<double>(plot.frameBottom) - plot.frameTop;
  p.x = plot.frameLeft + RoundPixel(width * sx);
  p.y = plot.frameBottom - RoundPixel(height * sy);
  p.ok = true;
  return p;
}

Pixel ProjectTriangle(const PlotState& plot, double x, double y) {
  Pixel p;
  double across = 0;
  double up = 0;
  if (!TriangleShare(plot, x, y, across, up)) return p;
  const double side = plot.triSide;
  const double u = across * side;
  const double v = up * side;
  if (!(u < kTrianglePixelLimit) || !FitsPixel(u)) return p;
  p.x = RoundPixel(u) + plot.triLeft;
  if (!(v < kTrianglePixelLimit) || !FitsPixel(v)) return p;
  p.y = plot.screenHeight - plot.triBottom - RoundPixel(v);
  p.ok = true;
  return p;
}

}  // namespace geo
