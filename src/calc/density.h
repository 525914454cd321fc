#pragma once
// The density of many points as a Gaussian kernel estimate on a grid, the levels that
// enclose chosen shares of it, and its contour lines. The points come in the coordinates
// the estimate is made in: the logarithms on logarithmic axes, log-ratios on a triangle.
//
// The estimate is binned (Wand 1994, J. Comput. Graph. Stat. 3, 433-445): each point is
// shared among the four grid nodes around it in proportion to its nearness (linear
// binning), and the grid is convolved with the Gaussian kernel, one axis after the other.
// That costs one pass over the points and a fixed amount of grid work, whatever their
// number. The bandwidth of each axis is Scott's rule, h = sigma n^(-1/6) for two
// dimensions (Scott 1992, Multivariate Density Estimation, Wiley), the same as
// Silverman's rule in two dimensions.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace geo::calc {

struct Box {
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
};

struct DensityOptions {
  int nx = 256;
  int ny = 256;
  // The frame of the estimate; without one, the points' range widened by four
  // bandwidths on every side, so that the estimate holds all of them.
  std::optional<Box> box;
  // Multiplies the bandwidths of Scott's rule.
  double bandwidthFactor = 1.0;
};

struct DensityGrid {
  int nx = 0, ny = 0;
  Box box;              // the grid's nodes are the centres of nx x ny cells of it
  double hx = 0, hy = 0;  // the bandwidths
  std::size_t count = 0;  // the points used (those with finite coordinates)
  // Row by row from y0 up: z[j * nx + i] is the density at node (i, j), in points per
  // unit area, so that its sum times the cell area is the number of points in the box.
  std::vector<double> z;

  double CellWidth() const { return (box.x1 - box.x0) / nx; }
  double CellHeight() const { return (box.y1 - box.y0) / ny; }
  double NodeX(int i) const { return box.x0 + (i + 0.5) * CellWidth(); }
  double NodeY(int j) const { return box.y0 + (j + 0.5) * CellHeight(); }
  double Max() const;
  // The density at (x, y), linear between the nodes; 0 outside the grid.
  double At(double x, double y) const;
};

// Points with a coordinate that is not finite (a missing value) are left out.
DensityGrid EstimateDensity(std::span<const double> x, std::span<const double> y, const DensityOptions& options);

// For each share (0.5 for 50 %), the density level above which the grid holds that share
// of its total: the highest-density region of that share. Levels come in the order of
// the shares; a share the grid cannot give (no points) gives 0.
std::vector<double> ShareLevels(const DensityGrid& grid, std::span<const double> shares);

// The isometric log-ratio coordinates of a composition of three parts a, b and c
// (Egozcue, Pawlowsky-Glahn, Mateu-Figueras & Barcelo-Vidal 2003, Math. Geol. 35,
// 279-300): u = ln(a / b) / sqrt(2), v = ln(a b / c^2) / sqrt(6). A triangle's density is
// estimated there, where compositions are free to spread; a part that is not above 0
// gives coordinates that are not finite, and the sample is left out.
std::pair<double, double> LogRatioOfParts(double a, double b, double c);
// The composition (parts summing to 1) at log-ratio coordinates (u, v).
std::array<double, 3> PartsOfLogRatio(double u, double v);

struct ContourLine {
  std::vector<std::pair<double, double>> points;
  bool closed = false;
};

// The lines where the density equals level, by marching squares over the grid's cells
// (a saddle cell is split as the mean of its four corners says), joined into lines.
std::vector<ContourLine> TraceContours(const DensityGrid& grid, double level);

}  // namespace geo::calc
