#include "render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace geo {
namespace {

PlotState XYPlot() {
  PlotState plot;
  SetMargins(plot, 530, 530, 30, 30, 30, 30);
  plot.axisMin = {0.0f, 10.0f};
  plot.axisMax = {100.0f, 20.0f};
  return plot;
}

TEST(ProjectXY, LinearAxes) {
  const PlotState plot = XYPlot();
  struct Case {
    float x, y;
    bool ok;
    int px, py;
  };
  const Case cases[] = {
      {0, 20, true, 30, 30},     {100, 10, true, 500, 500}, {50, 15, true, 265, 265},
      {-100, 10, true, -440, 500},
      {-200, 10, true, 30 - 940, 500},  // a frame width beyond the left edge is still placed
      {-200.1f, 10, false, 0, 0},  {300.1f, 15, false, 0, 0}, {50, 30.5f, false, 0, 0},
  };
  for (const Case& c : cases) {
    const Pixel p = ProjectXY(plot, c.x, c.y);
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    EXPECT_EQ(p.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(p.x, c.px);
      EXPECT_EQ(p.y, c.py);
    }
  }
}

TEST(ProjectXY, HalvesRoundToEven) {
  PlotState plot;
  SetMargins(plot, 31, 31, 30, 0, 30, 0);  // a frame one pixel wide and high
  plot.axisMin = {0.0f, 0.0f};
  plot.axisMax = {1.0f, 1.0f};
  Pixel p = ProjectXY(plot, 0.5f, 0.5f);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 31);
  p = ProjectXY(plot, 1.5f, 1.5f);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.x, 32);
  EXPECT_EQ(p.y, 29);
}

TEST(ProjectXY, LogarithmicAxes) {
  PlotState plot = XYPlot();
  plot.logScale = {true, true};
  plot.logMax = {1000.0f, 10.0f};
  plot.modules = {2, 1};
  Pixel p = ProjectXY(plot, 10.0f, 1.0f);  // the bottom of both axes
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 500);
  p = ProjectXY(plot, 100.0f, 100.0f);  // mid X; Y at logMax x 10 with one decade: s = 2
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.x, 265);
  EXPECT_EQ(p.y, 500 - 940);
  EXPECT_FALSE(ProjectXY(plot, 100.0f, 101.0f).ok);
  EXPECT_FALSE(ProjectXY(plot, 0.0f, 5.0f).ok);
  EXPECT_FALSE(ProjectXY(plot, -1.0f, 5.0f).ok);
  EXPECT_FALSE(ProjectXY(plot, 100.0f, 0.0f).ok);
  EXPECT_FALSE(ProjectXY(plot, std::numeric_limits<float>::quiet_NaN(), 5.0f).ok);
}

TEST(ProjectXY, DegenerateAxisPlacesNothing) {
  PlotState plot = XYPlot();
  plot.axisMin[0] = plot.axisMax[0] = 5.0f;
  EXPECT_FALSE(ProjectXY(plot, 5.0f, 15.0f).ok);
  plot = XYPlot();
  plot.logScale[1] = true;
  plot.modules[1] = 0;
  EXPECT_FALSE(ProjectXY(plot, 5.0f, 1.0f).ok);
}

TEST(ProjectTriangle, CornersInBothOrientations) {
  PlotState plot;
  SetMargins(plot, 530, 530, 5, 5, 35, 25);
  const int base = 530 - 50;
  const int top = base - 424;  // round(0.866 x 490)
  struct Case {
    bool down;
    double x, y;
    int px, py;
  };
  const Case cases[] = {
      {false, 0, 0, 20, base},    // Z
      {false, 100, 0, 510, base},  // X
      {false, 0, 100, 265, top},   // Y
      {true, 0, 0, 265, base},     // Z is the bottom apex
      {true, 100, 0, 510, top},    // X top right
      {true, 0, 100, 20, top},     // Y top left
  };
  for (const Case& c : cases) {
    plot.trgDown = c.down;
    const Pixel p = ProjectTriangle(plot, c.x, c.y);
    SCOPED_TRACE(testing::Message() << c.down << " " << c.x << " " << c.y);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.x, c.px);
    EXPECT_EQ(p.y, c.py);
  }
}

TEST(ProjectTriangle, TheFactorIsTheLiteral0866) {
  PlotState plot;
  SetMargins(plot, 193, 300, 5, 5, 35, 25);  // side 153: 0.866 x 153 = 132.498
  const Pixel p = ProjectTriangle(plot, 0, 100);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.y, 300 - 50 - 132);
}

TEST(ProjectTriangle, ZoomAndRefusals) {
  PlotState plot;
  SetMargins(plot, 530, 530, 5, 5, 35, 25);
  plot.triXMin = 20;
  plot.triXMax = 70;
  plot.triYMin = 10;
  plot.triYMax = 60;
  Pixel p = ProjectTriangle(plot, 70, 10);  // the X corner of the zoomed triangle
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.x, 510);
  EXPECT_EQ(p.y, 480);
  p = ProjectTriangle(plot, -30, 10);  // no lower bound: left of the triangle
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.x, 20 - 490);

  EXPECT_FALSE(ProjectTriangle(plot, 10000, 10).ok);  // u of 32000 or more
  EXPECT_FALSE(ProjectTriangle(plot, 20, 10000).ok);
  // Far beyond any pixel (percentages of a sum near zero): refused, not converted.
  EXPECT_FALSE(ProjectTriangle(plot, -1e15, 10).ok);
  EXPECT_FALSE(ProjectTriangle(plot, 20, -1e15).ok);
  EXPECT_FALSE(ProjectTriangle(plot, std::nan(""), 10).ok);
  plot.triXMax = plot.triXMin;
  EXPECT_FALSE(ProjectTriangle(plot, 20, 10).ok);
  plot.triXMax = 70;
  plot.triYMax = plot.triYMin;
  EXPECT_FALSE(ProjectTriangle(plot, 20, 10).ok);
}

}  // namespace
}  // namespace geo
