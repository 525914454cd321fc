#pragma once
// The screen projection: a point of the diagram model placed on a pixel of the diagram
// window. The share of the frame comes from the model (AxisShare, TriangleShare), the
// same as on the PostScript page; what stays here is the pixel grid and how far outside
// the frame the screen still draws.
#include <cstdint>

#include "plot/plot_state.h"

namespace geo {

struct Pixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool ok = false;  // false: the point cannot be placed and is skipped
};

Pixel ProjectXY(const PlotState& plot, float x, float y);
// x and y are the X and Y percentages of a triangle point.
Pixel ProjectTriangle(const PlotState& plot, double x, double y);

}  // namespace geo
