#pragma once
// The density of a diagram's points drawn under (or in place of) them: the estimate
// shaded in a sequential palette over the frame, and its contours at the levels that
// hold chosen shares of the points.
#include <array>
#include <vector>

#include "calc/density.h"
#include "calc/palette.h"
#include "plot/plot_state.h"
#include "render/canvas.h"

namespace geo {

// The shares the contours enclose: 50, 80 and 95 % of the points.
inline constexpr std::array<double, 3> kDensityShares = {0.5, 0.8, 0.95};

struct DensityLayer {
  // On an X-Y diagram the estimate is over the values of each axis, their logarithms on
  // a logarithmic one; on a triangle over the log-ratio coordinates of its three parts
  // (calc::LogRatioOfParts of X, Y and Z).
  bool triangle = false;
  std::array<bool, 2> logAxes{};
  calc::DensityGrid grid;
  std::vector<double> levels;  // in the order of kDensityShares
  std::vector<std::vector<calc::ContourLine>> contours;
  calc::Palette palette = calc::Palette::viridis;

  bool Empty() const { return grid.count == 0; }
};

// The estimate's frame for an X-Y diagram: the axes' ranges as the frame shows them, in
// the estimate's space.
calc::Box DensityFrame(const PlotState& plot);

// The layer for points given in the estimate's space: the estimate (over frame when one
// is given, else over the points' own range), its levels and their contours.
DensityLayer MakeDensityLayer(bool triangle, std::array<bool, 2> logAxes, std::span<const double> x,
                              std::span<const double> y, const std::optional<calc::Box>& frame);

// Shades the frame where the density is above half the lowest level, from the
// palette's dark end there to its bright end at the peak, and draws the contours in
// black over it.
void DrawDensity(const PlotState& plot, Canvas& canvas, const DensityLayer& layer);

}  // namespace geo
