/*
 * Turns scattered points into a density grid and reads levels and contour lines from it.
 * EstimateDensity takes the mean, spread and range of each axis, sets the bandwidths and the box,
 * bins the points on a grid with a margin and smooths it along x and then y. ShareLevels and
 * TraceContours work on the finished grid alone, so a level from the first can be passed to the
 * second. The log-ratio functions convert between three parts and the plane.
 */
#include "calc/density.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace geo::calc {

double DensityGrid::Max() const {
  double m = 0;
  for (const double v : z) m = std::max(m, v);
  return m;
}

double DensityGrid::At(double x, double y) const {
  // Written as a negated test so that NaN coordinates also give 0.
  if (nx < 1 || ny < 1 || !(x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1)) return 0;
  // Nodes sit at cell centres, hence the half cell taken off: with cells 2 wide and x0 = 0, x = 4
  // gives fx = 1.5, midway between nodes 1 and 2. The clamp holds the border value over the
  // outermost half cell.
  const double fx = std::clamp((x - box.x0) / CellWidth() - 0.5, 0.0, nx - 1.0);
  const double fy = std::clamp((y - box.y0) / CellHeight() - 0.5, 0.0, ny - 1.0);
  const int i = std::min(static_cast<int>(fx), nx - 2 < 0 ? 0 : nx - 2);
  const int j = std::min(static_cast<int>(fy), ny - 2 < 0 ? 0 : ny - 2);
  const int i1 = std::min(i + 1, nx - 1), j1 = std::min(j + 1, ny - 1);
  const double tx = fx - i, ty = fy - j;
  const auto Z = [&](int a, int b) { return z[static_cast<std::size_t>(b) * static_cast<std::size_t>(nx) + a]; };
  return (1 - ty) * ((1 - tx) * Z(i, j) + tx * Z(i1, j)) + ty * ((1 - tx) * Z(i, j1) + tx * Z(i1, j1));
}

namespace {

// The kernel truncated at four bandwidths, whose weights sum to 1.
std::vector<double> Kernel(double h, double cell, int radius) {
  std::vector<double> w(static_cast<std::size_t>(2 * radius + 1));
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) {
    const double u = k * cell / h;
    const double v = std::fabs(k * cell) <= 4 * h ? std::exp(-0.5 * u * u) : 0.0;
    w[static_cast<std::size_t>(k + radius)] = v;
    sum += v;
  }
  for (double& v : w) v /= sum;
  return w;
}

// The bandwidth of an axis when its points give none (one point, or all in a line).
double FallbackBandwidth(double mean, double width) {
  // Without a box the width is 0 and the bandwidth is 1 % of the mean, at least 0.01: a mean of
  // 300 gives 3, a mean of 0 gives 0.01.
  if (width > 0) return width / 50;
  return 0.01 * std::max(1.0, std::fabs(mean));
}

}  // namespace

DensityGrid EstimateDensity(std::span<const double> x, std::span<const double> y, const DensityOptions& options) {
  DensityGrid g;
  g.nx = std::max(options.nx, 2);
  g.ny = std::max(options.ny, 2);
  const std::size_t n = std::min(x.size(), y.size());
  // Means and spreads in one pass (Welford 1962, Technometrics 4, 419-420).
  double mx = 0, my = 0, sx = 0, sy = 0;
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
    ++count;
    // dx is taken before the mean moves and multiplied by the distance after it: for 2 and then 4,
    // dx = 2, the mean becomes 3 and sx grows by 2 * 1 = 2, the sum of squares about the mean.
    const double dx = x[i] - mx, dy = y[i] - my;
    mx += dx / static_cast<double>(count);
    my += dy / static_cast<double>(count);
    sx += dx * (x[i] - mx);
    sy += dy * (y[i] - my);
    minX = std::min(minX, x[i]);
    maxX = std::max(maxX, x[i]);
    minY = std::min(minY, y[i]);
    maxY = std::max(maxY, y[i]);
  }
  g.count = count;
  const double scott = count > 1 ? std::pow(static_cast<double>(count), -1.0 / 6.0) : 1.0;
  const double sdX = count > 1 ? std::sqrt(sx / static_cast<double>(count - 1)) : 0.0;
  const double sdY = count > 1 ? std::sqrt(sy / static_cast<double>(count - 1)) : 0.0;
  const double w = options.box ? options.box->x1 - options.box->x0 : 0.0;
  const double h = options.box ? options.box->y1 - options.box->y0 : 0.0;
  g.hx = sdX > 0 ? sdX * scott * options.bandwidthFactor : FallbackBandwidth(mx, w);
  g.hy = sdY > 0 ? sdY * scott * options.bandwidthFactor : FallbackBandwidth(my, h);
  if (options.box) {
    g.box = *options.box;
  } else if (count > 0) {
    // Five bandwidths of room: the kernels, cut at four, lie wholly inside.
    g.box = {minX - 5 * g.hx, maxX + 5 * g.hx, minY - 5 * g.hy, maxY + 5 * g.hy};
  }
  const std::size_t cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny);
  g.z.assign(cells, 0.0);
  const double cw = g.CellWidth(), ch = g.CellHeight();
  // The negated tests also catch a box whose width or height is NaN; such a box, a reversed one or
  // no points leave a grid of zeros.
  if (count == 0 || !(cw > 0) || !(ch > 0)) return g;

  // The binning grid holds a margin of one kernel radius around the box, so that points
  // just outside it still count inside it.
  const int rx = std::min(static_cast<int>(std::ceil(4 * g.hx / cw)), g.nx);
  // The radius is capped at the grid's size, so the binning grid is at most three times as wide
  // and high as the box; Kernel scales the weights it has left to a sum of 1.
  const int ry = std::min(static_cast<int>(std::ceil(4 * g.hy / ch)), g.ny);
  const int wx = g.nx + 2 * rx, wy = g.ny + 2 * ry;
  std::vector<double> bins(static_cast<std::size_t>(wx) * static_cast<std::size_t>(wy), 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    if (!std::isfinite(x[k]) || !std::isfinite(y[k])) continue;
    // The position in nodes of the binning grid: with rx = 3 a point on the box's first node has
    // fx = 3.
    const double fx = (x[k] - g.box.x0) / cw - 0.5 + rx, fy = (y[k] - g.box.y0) / ch - 0.5 + ry;
    // Down to -1 the point still has a neighbour at node 0; add drops the shares that fall off the
    // grid.
    if (!(fx > -1 && fx < wx && fy > -1 && fy < wy)) continue;
    const double flx = std::floor(fx), fly = std::floor(fy);
    const int i = static_cast<int>(flx), j = static_cast<int>(fly);
    const double tx = fx - flx, ty = fy - fly;
    const auto add = [&](int a, int b, double v) {
      if (a >= 0 && a < wx && b >= 0 && b < wy) bins[static_cast<std::size_t>(b) * static_cast<std::size_t>(wx) + a] += v;
    };
    add(i, j, (1 - tx) * (1 - ty));
    add(i + 1, j, tx * (1 - ty));
    add(i, j + 1, (1 - tx) * ty);
    add(i + 1, j + 1, tx * ty);
  }

  // Along x for every binning row, kept for the box's columns only; then along y for the
  // box's rows.
  const std::vector<double> kx = Kernel(g.hx, cw, rx), ky = Kernel(g.hy, ch, ry);
  // The margin rows below and above the box are kept, as the pass along y reads them.
  std::vector<double> rows(static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(wy), 0.0);
  for (int j = 0; j < wy; ++j) {
    const double* in = &bins[static_cast<std::size_t>(j) * static_cast<std::size_t>(wx)];
    double* out = &rows[static_cast<std::size_t>(j) * static_cast<std::size_t>(g.nx)];
    for (int i = 0; i < g.nx; ++i) {
      double s = 0;
      const double* src = in + i;  // node i + rx of the binning grid, less the radius
      // src covers nodes i to i + 2 rx, at most wx - 1, so no bounds test is needed.
      for (std::size_t k = 0; k < kx.size(); ++k) s += kx[k] * src[k];
      out[i] = s;
    }
  }
  const double area = cw * ch;
  for (int j = 0; j < g.ny; ++j) {
    double* out = &g.z[static_cast<std::size_t>(j) * static_cast<std::size_t>(g.nx)];
    for (std::size_t k = 0; k < ky.size(); ++k) {
      const double wk = ky[k] / area;
      if (wk == 0) continue;
      const double* in = &rows[(static_cast<std::size_t>(j) + k) * static_cast<std::size_t>(g.nx)];
      for (int i = 0; i < g.nx; ++i) out[i] += wk * in[i];
    }
  }
  return g;
}

std::pair<double, double> LogRatioOfParts(double a, double b, double c) {
  // Fails for NaN as well as for parts of 0 or less. Parts 1, 1 and 1 give (0, 0).
  if (!(a > 0 && b > 0 && c > 0)) return {NAN, NAN};
  return {std::log(a / b) / std::sqrt(2.0), std::log(a * b / (c * c)) / std::sqrt(6.0)};
}

std::array<double, 3> PartsOfLogRatio(double u, double v) {
  // ln a - ln b = sqrt(2) u, ln a + ln b - 2 ln c = sqrt(6) v; with ln c = 0:
  const double s = std::sqrt(6.0) * v, d = std::sqrt(2.0) * u;
  const double la = (s + d) / 2, lb = (s - d) / 2;
  // Taking off the largest logarithm makes the largest part exp(0) = 1, so no exponential
  // overflows far from the origin; the division by t removes the common factor.
  const double m = std::max({la, lb, 0.0});
  const double a = std::exp(la - m), b = std::exp(lb - m), c = std::exp(-m);
  const double t = a + b + c;
  return {a / t, b / t, c / t};
}

std::vector<double> ShareLevels(const DensityGrid& grid, std::span<const double> shares) {
  std::vector<double> sorted(grid.z);
  std::sort(sorted.begin(), sorted.end(), [](double a, double b) { return a > b; });
  double total = 0;
  for (const double v : sorted) total += v;
  std::vector<double> levels;
  for (const double share : shares) {
    double level = 0;
    if (total > 0) {
      // Nodes are added from the densest down until the target is met: for densities 4, 3, 2 and 1
      // a share of 0.5 asks for 5, the sums run 4, 7 and the level is 3.
      const double target = std::clamp(share, 0.0, 1.0) * total;
      double cum = 0;
      for (const double v : sorted) {
        cum += v;
        level = v;
        if (cum >= target) break;
      }
    }
    levels.push_back(level);
  }
  return levels;
}

std::vector<ContourLine> TraceContours(const DensityGrid& grid, double level) {
  std::vector<ContourLine> lines;
  const int nx = grid.nx, ny = grid.ny;
  if (nx < 2 || ny < 2 || grid.z.size() != static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)) return lines;
  const auto Z = [&](int i, int j) { return grid.z[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + i]; };
  // Edge ids: the edge from node (i, j) to (i + 1, j) is 2 (j nx + i), the one to (i, j + 1)
  // one more.
  const auto H = [&](int i, int j) { return 2 * (static_cast<std::uint64_t>(j) * static_cast<std::uint64_t>(nx) + i); };
  const auto V = [&](int i, int j) { return H(i, j) + 1; };
  std::unordered_map<std::uint64_t, std::pair<double, double>> where;
  std::unordered_map<std::uint64_t, std::array<std::uint64_t, 2>> links;
  std::unordered_map<std::uint64_t, int> degree;
  const auto cross = [&](std::uint64_t id, int i0, int j0, int i1, int j1) {
    // Neighbouring cells share an edge and its id, so one point serves both and their segments
    // join exactly.
    if (where.count(id) != 0) return;
    const double a = Z(i0, j0), b = Z(i1, j1);
    // From a = 2 to b = 6, level 3 is crossed at t = 0.25.
    const double t = a == b ? 0.5 : (level - a) / (b - a);
    const double x0 = grid.NodeX(i0), y0 = grid.NodeY(j0), x1 = grid.NodeX(i1), y1 = grid.NodeY(j1);
    where[id] = {x0 + t * (x1 - x0), y0 + t * (y1 - y0)};
  };
  const auto link = [&](std::uint64_t a, std::uint64_t b) {
    // Two places are enough: an edge borders at most two cells, and a cell links each of its edges
    // at most once.
    links[a][static_cast<std::size_t>(degree[a]++)] = b;
    links[b][static_cast<std::size_t>(degree[b]++)] = a;
  };
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      const bool a = Z(i, j) >= level, b = Z(i + 1, j) >= level, c = Z(i + 1, j + 1) >= level,
                 d = Z(i, j + 1) >= level;
      const int code = (a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0) | (d ? 8 : 0);
      if (code == 0 || code == 15) continue;
      const std::uint64_t bottom = H(i, j), top = H(i, j + 1), left = V(i, j), right = V(i + 1, j);
      // Points are stored for all four edges, crossed or not; walk reaches the linked ones only.
      cross(bottom, i, j, i + 1, j);
      cross(top, i, j + 1, i + 1, j + 1);
      cross(left, i, j, i, j + 1);
      cross(right, i + 1, j, i + 1, j + 1);
      const bool centre = (Z(i, j) + Z(i + 1, j) + Z(i + 1, j + 1) + Z(i, j + 1)) / 4 >= level;
      // Complementary codes share a segment, as swapping the high and low sides leaves the line in
      // place; code 1 cuts off the lower left corner.
      switch (code) {
        case 1: case 14: link(left, bottom); break;
        case 2: case 13: link(bottom, right); break;
        case 3: case 12: link(left, right); break;
        case 4: case 11: link(right, top); break;
        case 6: case 9: link(bottom, top); break;
        case 7: case 8: link(left, top); break;
        case 5:  // a and c above the level
          // A high centre joins a to c, so the two segments cut off b and d; a low one cuts off a
          // and c.
          if (centre) { link(bottom, right); link(top, left); } else { link(left, bottom); link(right, top); }
          break;
        case 10:  // b and d above the level
          if (centre) { link(left, bottom); link(right, top); } else { link(bottom, right); link(top, left); }
          break;
        default: break;
      }
    }
  }
  // Open lines start at an edge with one link (on the border of the grid), closed ones
  // anywhere on what is left.
  std::unordered_map<std::uint64_t, bool> used;
  const auto walk = [&](std::uint64_t start) {
    ContourLine line;
    std::uint64_t prev = start, cur = start;
    line.points.push_back(where[cur]);
    used[cur] = true;
    for (;;) {
      const auto& l = links[cur];
      const int d = degree[cur];
      std::uint64_t next = cur;
      bool found = false;
      for (int k = 0; k < d; ++k) {
        const std::uint64_t cand = l[static_cast<std::size_t>(k)];
        if (cand != prev && !used[cand]) {
          next = cand;
          found = true;
          break;
        }
      }
      // The loop's first point is not repeated at its end. The size test keeps an open line of two
      // points, whose end also links to the start, from counting as closed.
      if (!found) {
        // Back at the start of a loop.
        for (int k = 0; k < d; ++k)
          if (l[static_cast<std::size_t>(k)] == start && cur != start && line.points.size() > 2) line.closed = true;
        break;
      }
      prev = cur;
      cur = next;
      used[cur] = true;
      line.points.push_back(where[cur]);
    }
    if (line.points.size() > 1) lines.push_back(std::move(line));
  };
  // Ends go first, since a walk begun inside an open line would split it in two. walk looks up ids
  // that link has entered, so degree gains no entry while it is iterated.
  for (const auto& [id, d] : degree)
    if (d == 1 && !used[id]) walk(id);
  for (const auto& [id, d] : degree)
    if (!used[id]) walk(id);
  return lines;
}

}  // namespace geo::calc
