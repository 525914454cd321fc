#include "render/point_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace geo {
namespace {

// The answer by reading every point: nearest within reach, the later of equals.
std::optional<std::size_t> ByEveryPoint(const std::vector<IndexedPixel>& points, int x, int y, int reach,
                                        int width, int height) {
  std::optional<std::size_t> found;
  long long best = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const IndexedPixel& p = points[i];
    const int m = PointIndex::kMaxReach;
    if (p.x < -m || p.y < -m || p.x >= width + m || p.y >= height + m) continue;
    const long long dx = p.x - x, dy = p.y - y, d = dx * dx + dy * dy;
    if (d > static_cast<long long>(reach) * reach) continue;
    if (!found || d <= best) {
      found = i;
      best = d;
    }
  }
  return found;
}

TEST(PointIndex, AgreesWithReadingEveryPoint) {
  std::mt19937 random(17);
  for (int round = 0; round < 3; ++round) {
    const int width = 300 + 100 * round;
    const int height = 400;
    std::uniform_int_distribution<int> xs(-40, width + 40), ys(-40, height + 40);
    std::vector<IndexedPixel> points;
    // Sparse in the first round, crowded with repeats in the last.
    for (int i = 0; i < 200 * (1 + 20 * round); ++i) points.push_back({xs(random), ys(random)});
    const PointIndex index(points, width, height);
    for (int q = 0; q < 3000; ++q) {
      const int x = xs(random), y = ys(random), reach = q % 8;
      ASSERT_EQ(index.Nearest(x, y, reach), ByEveryPoint(points, x, y, reach, width, height))
          << "round " << round << " at " << x << "," << y << " reach " << reach;
    }
  }
}

TEST(PointIndex, NearestWithinReachTheLastDrawnOfEquals) {
  const std::vector<IndexedPixel> points = {{100, 100}, {110, 100}, {100, 100}, {-5, 3}, {900, 900}, {60, 60}};
  const PointIndex index(points, 200, 200);
  EXPECT_EQ(index.size(), 5u);  // the one far outside the image is left out
  EXPECT_EQ(index.Nearest(100, 100, 5), 2u);  // drawn over point 0
  EXPECT_EQ(index.Nearest(104, 100, 5), 2u);
  EXPECT_EQ(index.Nearest(106, 101, 5), 1u);
  EXPECT_EQ(index.Nearest(105, 106, 5), std::nullopt);  // between them, too far from both
  EXPECT_EQ(index.Nearest(0, 0, 6), 3u);                // just outside the image still counts
  EXPECT_EQ(index.Nearest(900, 900, 5), std::nullopt);
  EXPECT_EQ(index.Nearest(63, 64, 5), 5u);   // distance 5 exactly
  EXPECT_EQ(index.Nearest(64, 64, 5), std::nullopt);
  EXPECT_EQ(index.Nearest(60, 60, 0), 5u);   // only its own pixel
  EXPECT_EQ(index.Nearest(61, 60, 0), std::nullopt);
  EXPECT_EQ(index.Nearest(-2000000000, 2000000000, 1000), std::nullopt);
  EXPECT_EQ(PointIndex().Nearest(0, 0, 5), std::nullopt);
  EXPECT_EQ(PointIndex({}, 0, 0).Nearest(0, 0, 5), std::nullopt);
}

// A huge image gets larger cells rather than a huge grid, and still answers.
TEST(PointIndex, HugeImages) {
  const std::vector<IndexedPixel> points = {{5, 5}, {99990, 99990}};
  const PointIndex index(points, 100000, 100000);
  EXPECT_EQ(index.Nearest(7, 7, 5), 0u);
  EXPECT_EQ(index.Nearest(99993, 99994, 5), 1u);
  EXPECT_EQ(index.Nearest(50000, 50000, 12), std::nullopt);
}

}  // namespace
}  // namespace geo
