/*
 * Checks the plot state that the renderers share: axis ranges, frame and triangle geometry, and
 * the settings a reset clears or keeps. ComputeAxisRange turns the data limits of one axis into
 * linear ends and, separately, into a logarithmic top with a number of decades. AxisShare and
 * TriangleShare then use those fields to place a value as a fraction of the frame or triangle,
 * returning false when it has no place. The ranges have to be set before the shares are asked for.
 */
#include "plot/plot_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace geo {
namespace {

struct RangeCase {
  float dataMin;
  float dataMax;
  float axisMin;
  float axisMax;
};

TEST(ComputeAxisRange, LinearEndsFromTheDataRange) {
  // The end is truncated to a step that grows with its size, and the upper end then goes one step
  // further: 0.73 to 0.8, 57 to 58, 345 to 350, 4321 to 4400. Small lower ends move a step down, 3
  // to 2.9, while 12 and 150 stay. Ends beyond the limits become -10000 or 10000, which is why a
  // minimum of 40000 gives -10000.
  const RangeCase cases[] = {
      {0.25f, 0.73f, 0.1f, 0.8f},
      {3.0f, 57.0f, 2.9f, 58.0f},
      {12.0f, 345.0f, 12.0f, 350.0f},
      {150.0f, 4321.0f, 150.0f, 4400.0f},
      {0.0f, 40000.0f, 0.0f, 10000.0f},
      {0.05f, 0.05f, 0.0f, 0.1f},
      // The stored single float 0.699999988 truncates to 0.6 tenths.
      {0.7f, 0.7f, 0.5f, 0.7f},
      {-2.5f, -0.5f, -2.6f, -0.4f},
      {40000.0f, 50000.0f, -10000.0f, 10000.0f},
      {-40000.0f, 1.0f, -10000.0f, 1.1f},
      // An upper end not above the lower one becomes the lower end plus 0.1.
      {2.0f, -1.0f, 1.9f, 2.0f},
      {4.9f, 4.95f, 4.8f, 5.0f},
  };
  for (const RangeCase& c : cases) {
    // A new state for each case, so that the checks on axis 0 below see its initial 0 and 1.
    PlotState plot;
    plot.dataMin[1] = c.dataMin;
    plot.dataMax[1] = c.dataMax;
    ComputeAxisRange(plot, false, 1);
    SCOPED_TRACE(testing::Message() << c.dataMin << " " << c.dataMax);
    EXPECT_FLOAT_EQ(plot.axisMin[1], c.axisMin);
    EXPECT_FLOAT_EQ(plot.axisMax[1], c.axisMax);
    // The other axis is left alone.
    EXPECT_FLOAT_EQ(plot.axisMin[0], 0.0f);
    EXPECT_FLOAT_EQ(plot.axisMax[0], 1.0f);
  }
}

TEST(ComputeAxisRange, LogarithmicTopAndDecades) {
  struct Case {
    float dataMin;
    float dataMax;
    float logMax;
    int modules;
  };
  // The top is the first power of ten strictly above the maximum: 100 gives 1000. Decades are
  // counted down from it without the one holding the minimum, and at most five: 20 to 3000 gives
  // 100 to 10000, two decades. A minimum of 0 has no logarithm and gets the full five.
  const Case cases[] = {
      {0.3f, 50.0f, 100.0f, 2},  {1.0f, 50.0f, 100.0f, 1},  {5.0f, 100.0f, 1000.0f, 2},
      {0.00005f, 0.5f, 1.0f, 4},     {0.0f, 2e6f, 1e7f, 5},      {0.001f, 3000.0f, 10000.0f, 5},
      {20.0f, 3000.0f, 10000.0f, 2}, {2.0f, 3000.0f, 10000.0f, 3},
      // No positive maximum: a logarithmic scale means nothing and the top stays at 1.
      {-5.0f, -1.0f, 1.0f, 5},   {0.0f, 0.0f, 1.0f, 5},
  };
  for (const Case& c : cases) {
    PlotState plot;
    plot.dataMin[0] = c.dataMin;
    plot.dataMax[0] = c.dataMax;
    ComputeAxisRange(plot, false, 0);
    SCOPED_TRACE(testing::Message() << c.dataMin << " " << c.dataMax);
    EXPECT_FLOAT_EQ(plot.logMax[0], c.logMax);
    EXPECT_EQ(plot.modules[0], c.modules);
  }
}

// Comparisons with NaN are false, so a search for the top or the decades must still end. The exact
// number of decades is left open; it just has to be one that can be drawn.
TEST(ComputeAxisRange, NotANumberEndsWithSomeRange) {
  PlotState plot;
  plot.dataMin[0] = std::numeric_limits<float>::quiet_NaN();
  plot.dataMax[0] = std::numeric_limits<float>::quiet_NaN();
  ComputeAxisRange(plot, false, 0);
  EXPECT_FLOAT_EQ(plot.logMax[0], 1.0f);
  EXPECT_GE(plot.modules[0], 1);
  EXPECT_LE(plot.modules[0], 5);
}

// The fields start from values unlike both the defaults and the results, so a field that was
// written and one left alone can be told apart. Data limits and logarithmic settings must survive,
// since percent concerns the linear and triangle ends.
TEST(ComputeAxisRange, PercentSetsTheFullTriangleOnly) {
  PlotState plot;
  plot.dataMin[1] = 3;
  plot.dataMax[1] = 57;
  plot.logMax[1] = 1000;
  plot.modules[1] = 4;
  plot.triXMin = 10;
  plot.triXMax = 60;
  plot.triYMin = 20;
  plot.triYMax = 70;
  ComputeAxisRange(plot, true, 1);
  EXPECT_EQ(plot.triXMin, 0);
  EXPECT_EQ(plot.triXMax, 100);
  EXPECT_EQ(plot.triYMin, 0);
  EXPECT_EQ(plot.triYMax, 100);
  EXPECT_FLOAT_EQ(plot.axisMin[1], 0);
  EXPECT_FLOAT_EQ(plot.axisMax[1], 100);
  EXPECT_FLOAT_EQ(plot.dataMin[1], 3);
  EXPECT_FLOAT_EQ(plot.dataMax[1], 57);
  EXPECT_FLOAT_EQ(plot.logMax[1], 1000);
  EXPECT_EQ(plot.modules[1], 4);
}

TEST(BarbuleCount, LargestDivisorUpToSixteen) {
  // The span is first scaled by tens to a whole number: 9.1 counts as 91 = 7 x 13 and gives 13,
  // 9.6 as 96 = 6 x 16 gives 16. A prime above 16 such as 17 leaves 1. Zero, negative and NaN
  // spans fall back to 10.
  const std::pair<double, int> cases[] = {
      {1000, 10}, {80, 16}, {70, 14}, {0.5, 10}, {22, 11}, {0, 10}, {-3, 10}, {17, 1},
      {0.13, 13}, {9.1, 13}, {9.6, 16}, {std::numeric_limits<double>::quiet_NaN(), 10},
      {std::numeric_limits<double>::infinity(), 1},
  };
  for (const auto& [span, count] : cases) EXPECT_EQ(BarbuleCount(span), count) << span;
}

TEST(LogOffset, DecadesAboveAWholePowerOfTen) {
  // 3000 lies log10(3) = 0.477 decades above 1000, and 0.5 lies log10(5) above 0.1. Powers beyond
  // 100000 are not taken as the base, so 1e6 gives a full decade. A top of zero or less has no
  // logarithm and gives 0.
  const std::pair<float, double> cases[] = {
      {1000.0f, 0.0}, {100000.0f, 0.0}, {3000.0f, std::log10(3.0)}, {1e6f, 1.0},
      {0.5f, std::log10(5.0)}, {0.0f, 0.0}, {-10.0f, 0.0},
  };
  for (const auto& [top, offset] : cases) {
    PlotState plot;
    plot.logMax[1] = top;
    EXPECT_NEAR(LogOffset(plot, 1), offset, 1e-6) << top;
  }
}

TEST(SetMargins, FrameAndTriangleFromTheDiagramSize) {
  PlotState plot;
  // Margins are passed as left, right, top, bottom: 530 - 6 = 524 and 400 - 25 = 375. The triangle
  // does not follow them; its side is the width less 40, the same 490 that the reset test gets
  // with margins of 30.
  SetMargins(plot, 530, 400, 5, 6, 35, 25);
  EXPECT_EQ(plot.screenWidth, 530);
  EXPECT_EQ(plot.screenHeight, 400);
  EXPECT_EQ(plot.frameLeft, 5);
  EXPECT_EQ(plot.frameRight, 524);
  EXPECT_EQ(plot.frameTop, 35);
  EXPECT_EQ(plot.frameBottom, 375);
  EXPECT_EQ(plot.triLeft, 20);
  EXPECT_EQ(plot.triBottom, 50);
  EXPECT_EQ(plot.triSide, 490);
  // Narrower than its margins: the frame lines stay at 0, they do not wrap round.
  SetMargins(plot, 20, 10, 30, 30, 30, 30);
  EXPECT_EQ(plot.frameRight, 0);
  EXPECT_EQ(plot.frameBottom, 0);
}

// The share of the frame that both the screen and the page place a point at.
TEST(AxisShare, LinearAndLogarithmicShares) {
  PlotState plot;
  plot.axisMin = {0.0f, 10.0f};
  plot.axisMax = {100.0f, 20.0f};
  double s = -1;
  ASSERT_TRUE(AxisShare(plot, 0, 25.0f, s));
  EXPECT_DOUBLE_EQ(s, 0.25);
  ASSERT_TRUE(AxisShare(plot, 1, 40.0f, s));  // far outside: the renderers decide
  EXPECT_DOUBLE_EQ(s, 3.0);
  // The same axis now ignores its linear ends. Three decades below 1000 start at 1, so 10 lies one
  // decade up, a third of the way.
  plot.logScale[1] = true;
  plot.logMax[1] = 1000.0f;
  plot.modules[1] = 3;
  ASSERT_TRUE(AxisShare(plot, 1, 10.0f, s));
  EXPECT_NEAR(s, 1.0 / 3.0, 1e-12);
  EXPECT_FALSE(AxisShare(plot, 2, 10.0f, s));
}

TEST(AxisShare, ValuesWithoutAPlaceOnTheAxis) {
  PlotState plot;
  double s = 0;
  // Equal ends would mean dividing by zero, so the share is refused even for a value lying exactly
  // on them.
  plot.axisMin[0] = plot.axisMax[0] = 5.0f;  // a linear axis of no length
  EXPECT_FALSE(AxisShare(plot, 0, 5.0f, s));
  plot.logScale[1] = true;
  for (float v : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) EXPECT_FALSE(AxisShare(plot, 1, v, s)) << v;
  plot.modules[1] = 0;  // no decades
  EXPECT_FALSE(AxisShare(plot, 1, 1.0f, s));
  // Decades are restored first, so that the missing top alone causes the refusal.
  plot.modules[1] = 2;
  plot.logMax[1] = 0.0f;  // no top
  EXPECT_FALSE(AxisShare(plot, 1, 1.0f, s));
}

// Shares are measured in units of the triangle's side from its lower left, so the apex is at half
// the side and at kTriangleHeight. Z is what X and Y leave of 100: with both at 0 it is 100, the
// bottom apex once the triangle points down.
TEST(TriangleShare, CornersOfBothOrientationsAndEmptyZooms) {
  PlotState plot;
  double across = -1, up = -1;
  ASSERT_TRUE(TriangleShare(plot, 0, 100, across, up));  // the Y apex
  EXPECT_DOUBLE_EQ(across, 0.5);
  EXPECT_DOUBLE_EQ(up, kTriangleHeight);
  plot.trgDown = true;
  ASSERT_TRUE(TriangleShare(plot, 0, 0, across, up));  // Z at the bottom apex
  EXPECT_DOUBLE_EQ(across, 0.5);
  EXPECT_DOUBLE_EQ(up, 0.0);
  plot.triXMax = plot.triXMin;
  EXPECT_FALSE(TriangleShare(plot, 10, 10, across, up));
}

// Fields are moved off their initial values first, so that a reset field differs visibly from a
// kept one.
TEST(ResetPlotState, InitialValuesExceptTheKeptFields) {
  auto plot = std::make_unique<PlotState>();
  SetMargins(*plot, 530, 530, 30, 30, 30, 30);
  plot->trgDown = true;
  plot->mute = true;
  plot->complexExpr = true;
  plot->logScale = {true, true};
  plot->axisMax = {7, 7};
  plot->modules = {4, 4};
  plot->labelField = 3;
  plot->codeField = 5;
  plot->codeLabelField = 6;
  plot->selectionField = 2;
  plot->selectionValues = "BASALT.";
  plot->colourValues = "R......";
  plot->autoValues = "A......";
  plot->codeValues = "RSF....";
  plot->codeLabels = "basalt.";
  plot->triXMax = 50;
  plot->pointSymbol[1] = 3;
  AxisExpressions axes;
  axes[1].numCount = 3;
  axes[2].atom = true;
  // Takes the expressions too, because they must go back to blank together with the state they are
  // plotted with.
  ResetPlotState(*plot, axes);

  EXPECT_FALSE(plot->mute);
  EXPECT_FALSE(plot->complexExpr);
  EXPECT_FALSE(plot->logScale[0]);
  EXPECT_FLOAT_EQ(plot->axisMax[1], 1.0f);
  EXPECT_EQ(plot->modules[0], 2);
  EXPECT_EQ(plot->labelField, 1);
  EXPECT_EQ(plot->codeField, 2);
  EXPECT_EQ(plot->selectionField, 0);
  EXPECT_TRUE(plot->selectionValues.empty());
  EXPECT_TRUE(plot->colourValues.empty());
  EXPECT_EQ(plot->triXMax, 100);

  // Kept across a reset: the orientation, the symbols, the code and automatic value lists with
  // their label field, and the geometry from SetMargins, which need not be called again. codeField
  // itself does go back to 2.
  EXPECT_TRUE(plot->trgDown);
  EXPECT_EQ(plot->codeLabelField, 6);
  EXPECT_EQ(plot->autoValues, "A......");
  EXPECT_EQ(plot->codeValues, "RSF....");
  EXPECT_EQ(plot->codeLabels, "basalt.");
  EXPECT_EQ(plot->frameRight, 500);
  EXPECT_EQ(plot->triSide, 490);
  EXPECT_EQ(plot->pointSymbol[1], 3);

  // Covers axis 0 as well, which was never changed, so the reset must leave three identical blank
  // expressions.
  for (const Expression& e : axes) {
    EXPECT_EQ(e.numCount, 1);
    EXPECT_EQ(e.denCount, 0);
    EXPECT_FALSE(e.atom);
    EXPECT_EQ(e.numElements[1], 1);
  }
}

}  // namespace
}  // namespace geo
