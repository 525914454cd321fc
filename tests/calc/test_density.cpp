#include "calc/density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/palette.h"

namespace geo::calc {
namespace {

struct Points {
  std::vector<double> x, y;
};

// n points of a normal cloud around (cx, cy) with spreads sx, sy.
Points Cloud(std::size_t n, double cx, double cy, double sx, double sy, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> dx(cx, sx), dy(cy, sy);
  Points p;
  for (std::size_t i = 0; i < n; ++i) {
    p.x.push_back(dx(gen));
    p.y.push_back(dy(gen));
  }
  return p;
}

DensityOptions Cells(int n) {
  DensityOptions o;
  o.nx = o.ny = n;
  return o;
}

DensityOptions Frame(Box box) {
  DensityOptions o;
  o.box = box;
  return o;
}

double Integral(const DensityGrid& g) {
  double s = 0;
  for (const double v : g.z) s += v;
  return s * g.CellWidth() * g.CellHeight();
}

TEST(EstimateDensity, TheIntegralIsTheCountOfPoints) {
  Points p = Cloud(5000, 50, 2, 5, 0.5, 1);
  const Points q = Cloud(3000, 70, 4, 2, 0.2, 2);
  p.x.insert(p.x.end(), q.x.begin(), q.x.end());
  p.y.insert(p.y.end(), q.y.begin(), q.y.end());
  // Missing coordinates are left out.
  p.x.push_back(NAN);
  p.y.push_back(3);
  p.x.push_back(60);
  p.y.push_back(INFINITY);
  for (const int cells : {200, 256, 301}) {
    const DensityGrid g = EstimateDensity(p.x, p.y, Cells(cells));
    EXPECT_EQ(g.count, 8000u);
    EXPECT_EQ(g.z.size(), static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
    EXPECT_NEAR(Integral(g), 8000, 8000 * 1e-9) << cells;
  }
}

TEST(EstimateDensity, ASingleClusterPeaksAtItsCentreWithScottsBandwidth) {
  const Points p = Cloud(20000, 3, -2, 0.4, 0.1, 3);
  const DensityGrid g = EstimateDensity(p.x, p.y, {});
  // Scott's rule: sigma n^(-1/6).
  EXPECT_NEAR(g.hx, 0.4 * std::pow(20000.0, -1.0 / 6), 0.02 * g.hx);
  EXPECT_NEAR(g.hy, 0.1 * std::pow(20000.0, -1.0 / 6), 0.02 * g.hy);
  std::size_t best = 0;
  for (std::size_t k = 0; k < g.z.size(); ++k)
    if (g.z[k] > g.z[best]) best = k;
  const int i = static_cast<int>(best % static_cast<std::size_t>(g.nx)), j = static_cast<int>(best / static_cast<std::size_t>(g.nx));
  EXPECT_NEAR(g.NodeX(i), 3, 0.05);
  EXPECT_NEAR(g.NodeY(j), -2, 0.0125);
  // The peak of a normal cloud of n points smoothed by the kernel: n / (2 pi sx' sy'),
  // sx'^2 = sx^2 + hx^2.
  const double peak = 20000 / (2 * M_PI * std::hypot(0.4, g.hx) * std::hypot(0.1, g.hy));
  EXPECT_NEAR(g.Max(), peak, 0.05 * peak);
  EXPECT_NEAR(g.At(3, -2), g.Max(), 0.05 * peak);
  EXPECT_EQ(g.At(100, 0), 0);
}

TEST(EstimateDensity, AGivenFrameCountsWhatLiesInIt) {
  // Half the cloud lies left of the frame: about half the points are counted.
  const Points p = Cloud(10000, 0, 0, 1, 1, 4);
  const DensityGrid g = EstimateDensity(p.x, p.y, Frame(Box{0, 5, -5, 5}));
  EXPECT_NEAR(Integral(g), 5000, 150);
  // A lone point just outside the frame counts for the part of its kernel inside (its
  // bandwidth is a fiftieth of the frame: 0.1); one far outside adds nothing.
  const std::vector<double> near = {-0.01}, far = {-1000.0}, zero = {0.0};
  EXPECT_NEAR(Integral(EstimateDensity(near, zero, Frame(Box{0, 5, -5, 5}))), 0.46, 0.02);
  EXPECT_EQ(Integral(EstimateDensity(far, zero, Frame(Box{0, 5, -5, 5}))), 0);
}

TEST(EstimateDensity, OnePointOrNone) {
  const std::vector<double> one = {2.0}, none;
  const DensityGrid g = EstimateDensity(one, one, Cells(200));
  EXPECT_EQ(g.count, 1u);
  EXPECT_NEAR(Integral(g), 1, 1e-9);
  const DensityGrid e = EstimateDensity(none, none, {});
  EXPECT_EQ(e.count, 0u);
  EXPECT_EQ(e.Max(), 0);
  EXPECT_TRUE(TraceContours(e, 1).empty());
}

TEST(ShareLevels, TheRegionsOfANormalCloud) {
  // The region of a two-dimensional normal density that holds a share p lies above
  // (1 - p) times its peak.
  const Points p = Cloud(200000, 0, 0, 1, 1, 5);
  const DensityGrid g = EstimateDensity(p.x, p.y, Cells(256));
  const std::vector<double> shares = {0.5, 0.8, 0.95};
  const std::vector<double> levels = ShareLevels(g, shares);
  ASSERT_EQ(levels.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(levels[k] / g.Max(), 1 - shares[k], 0.02) << shares[k];
  EXPECT_GT(levels[0], levels[1]);
  EXPECT_GT(levels[1], levels[2]);
}

// A grid of z = f(x, y) at its nodes.
template <class F>
DensityGrid Grid(int n, Box box, F f) {
  DensityGrid g;
  g.nx = g.ny = n;
  g.box = box;
  g.z.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) g.z[static_cast<std::size_t>(j * n + i)] = f(g.NodeX(i), g.NodeY(j));
  return g;
}

TEST(TraceContours, ACircleAPlaneAndTwoPeaks) {
  const DensityGrid bell = Grid(101, {-3, 3, -3, 3}, [](double x, double y) { return std::exp(-(x * x + y * y) / 2); });
  const std::vector<ContourLine> circle = TraceContours(bell, std::exp(-0.5));
  ASSERT_EQ(circle.size(), 1u);
  EXPECT_TRUE(circle[0].closed);
  EXPECT_GT(circle[0].points.size(), 40u);
  for (const auto& [x, y] : circle[0].points) EXPECT_NEAR(std::hypot(x, y), 1, 0.01);

  const DensityGrid plane = Grid(50, {0, 1, 0, 1}, [](double x, double) { return x; });
  const std::vector<ContourLine> line = TraceContours(plane, 0.4);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_FALSE(line[0].closed);
  EXPECT_EQ(line[0].points.size(), 50u);  // one point on each row of nodes
  for (const auto& [x, y] : line[0].points) EXPECT_NEAR(x, 0.4, 1e-12);

  const DensityGrid two = Grid(120, {-4, 4, -2, 2}, [](double x, double y) {
    return std::exp(-((x - 2) * (x - 2) + y * y) / 0.5) + std::exp(-((x + 2) * (x + 2) + y * y) / 0.5);
  });
  const std::vector<ContourLine> loops = TraceContours(two, 0.5);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_TRUE(loops[0].closed && loops[1].closed);
  EXPECT_TRUE(TraceContours(two, 5).empty());
}

TEST(LogRatio, ThereAndBack) {
  for (const auto& [a, b, c] : {std::array{0.2, 0.3, 0.5}, std::array{0.98, 0.01, 0.01}, std::array{1.0, 1.0, 1.0}}) {
    const auto [u, v] = LogRatioOfParts(a, b, c);
    const auto p = PartsOfLogRatio(u, v);
    const double t = a + b + c;
    EXPECT_NEAR(p[0], a / t, 1e-12);
    EXPECT_NEAR(p[1], b / t, 1e-12);
    EXPECT_NEAR(p[2], c / t, 1e-12);
  }
  EXPECT_EQ(LogRatioOfParts(1, 1, 1), (std::pair{0.0, 0.0}));
  EXPECT_TRUE(std::isnan(LogRatioOfParts(0, 1, 1).first));
}

TEST(Palette, EndsOfTheScales) {
  // viridis runs from #440154 to #FDE725, cividis from #00224E to #FEE838 (0x00BBGGRR).
  EXPECT_EQ(PaletteColour(Palette::viridis, 0), 0x540144);
  EXPECT_EQ(PaletteColour(Palette::viridis, 1), 0x25E7FD);
  EXPECT_EQ(PaletteColour(Palette::viridis, 7), 0x25E7FD);
  EXPECT_EQ(PaletteColour(Palette::viridis, NAN), 0x540144);
  EXPECT_EQ(PaletteColour(Palette::cividis, 0), 0x4E2200);
  EXPECT_EQ(PaletteColour(Palette::cividis, 1), 0x38E8FE);
}

}  // namespace
}  // namespace geo::calc
