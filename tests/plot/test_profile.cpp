#include "plot/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plot/plot_test_data.h"

namespace geo {
namespace {

using test::Axes;
using test::Row;

constexpr const char* kHeader = ".NAME\t.TYPE\tSiO2\tTiO2\tAl2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tP2O5";

struct ProfileFixture : testing::Test {
  Axes axes{kHeader};
  SampleList list;
  std::unique_ptr<PlotState> plot = std::make_unique<PlotState>();
  PresentFlags flags{};
  ProfileFixture() {
    // Sample i (1 to 10): SiO2 = 40 + i, element k = k x i.
    for (int i = 1; i <= 10; ++i) {
      SampleRow row = Row({"S" + std::to_string(i), "t"}, {});
      row.values[1] = static_cast<float>(40 + i);
      for (std::size_t k = 2; k <= 10; ++k) row.values[k] = static_cast<float>(k) * static_cast<float>(i);
      list.Append(row);
    }
    axes.expressions[1].atom = false;
    axes.expressions[1].numFactors[1] = 1;
  }
  std::uint32_t Compute(bool max100) {
    return ComputeProfilePoints(*plot, list.head, axes.header.elementCount, axes.expressions, axes.atoms,
                                axes.inputMode, axes.zeroOk, max100, flags);
  }
};

TEST_F(ProfileFixture, OneSeriesPerChosenElement) {
  flags[2] = flags[5] = true;
  axes.expressions[1].numCount = 3;
  axes.expressions[1].denCount = 2;
  ASSERT_EQ(Compute(false), 20);
  for (std::size_t k = 1; k <= 10; ++k) {
    EXPECT_EQ(plot->pointColour[k], 2);
    EXPECT_EQ(plot->pointSymbol[k], 2);
    EXPECT_FLOAT_EQ(plot->pointXY[k][0], static_cast<float>(40 + k));
    EXPECT_FLOAT_EQ(plot->pointXY[k][1], static_cast<float>(2 * k));
    EXPECT_EQ(plot->pointColour[k + 10], 5);
    EXPECT_EQ(plot->pointSymbol[k + 10], 5);
    EXPECT_FLOAT_EQ(plot->pointXY[k + 10][1], static_cast<float>(5 * k));
  }
  EXPECT_EQ(plot->pointLabel[3].view(), "S3");
  // Every point knows its sample and, by its marks, its element.
  for (std::size_t k = 1; k <= 20; ++k) {
    EXPECT_EQ(plot->pointSample[k], (k - 1) % 10 + 1);
    EXPECT_EQ(ProfileElementOf(plot->pointSymbol[k], plot->pointColour[k]), k <= 10 ? 2 : 5);
  }
  EXPECT_FLOAT_EQ(plot->dataMin[0], 41);
  EXPECT_FLOAT_EQ(plot->dataMax[0], 50);
  EXPECT_FLOAT_EQ(plot->dataMin[1], 2);
  EXPECT_FLOAT_EQ(plot->dataMax[1], 50);
  // The Y expression is left as the last chosen element alone.
  EXPECT_EQ(axes.expressions[1].numElements[1], 5);
  EXPECT_EQ(axes.expressions[1].numCount, 1);
  EXPECT_EQ(axes.expressions[1].denCount, 0);
}

// The marks of the 60 element profiles are all different, so a point's marks name its
// element; marks of no profile name none.
TEST(ProfileMarks, NameTheirElement) {
  for (int p = 1; p <= kMaxElements; ++p) EXPECT_EQ(ProfileElementOf(ProfileSymbol(p), ProfileColour(p)), p) << p;
  EXPECT_EQ(ProfileElementOf(1, 2), 0);
  EXPECT_EQ(ProfileElementOf(0, 0), 0);
}

TEST_F(ProfileFixture, ScaledToEachElementsOwnMaximum) {
  flags[2] = flags[9] = true;
  ASSERT_EQ(Compute(true), 20);
  EXPECT_FLOAT_EQ(plot->pointXY[10][1], 100);
  EXPECT_FLOAT_EQ(plot->pointXY[5][1], 50);
  EXPECT_EQ(plot->pointColour[11], 1);
  EXPECT_EQ(plot->pointSymbol[11], 9);
  EXPECT_FLOAT_EQ(plot->pointXY[20][1], 100);
  EXPECT_FLOAT_EQ(plot->pointXY[12][1], 20);
  EXPECT_FLOAT_EQ(plot->dataMin[1], 0);
  EXPECT_FLOAT_EQ(plot->dataMax[1], 99);
}

TEST_F(ProfileFixture, NonPositiveMaximumIsNotScaled) {
  for (SampleNode* n = list.head; n; n = n->next) n->row.values.data()[3] = -4;
  flags[3] = true;
  ASSERT_EQ(Compute(true), 10);
  EXPECT_FLOAT_EQ(plot->pointXY[1][1], -4);
}

TEST_F(ProfileFixture, NothingChosenOrNoSamples) {
  EXPECT_EQ(Compute(true), 0);
  EXPECT_FLOAT_EQ(plot->dataMax[1], 1.0f);  // untouched without points
  flags[2] = true;
  list.Clear();
  EXPECT_EQ(Compute(true), 0);
  // An element count past the capacity is cut to it.
  EXPECT_EQ(ComputeProfilePoints(*plot, nullptr, 300, axes.expressions, axes.atoms, axes.inputMode, true,
                                 false, flags),
            0);
}

struct HistogramFixture : testing::Test {
  Axes axes{".NAME\t.TYPE\tSiO2"};
  SampleList list;
  std::unique_ptr<PlotState> plot = std::make_unique<PlotState>();
  SeriesNames names{};
  void Add(const std::string& type, float x) { list.Append(Row({"s", type}, {x})); }
  HistogramResult Compute(bool logHisto = false) {
    return ComputeHistogramPoints(*plot, names, list.head, axes.Inputs(), logHisto);
  }
};

TEST_F(HistogramFixture, ClassesOfOneSeries) {
  for (int x = 1; x <= 5; ++x) Add("t", static_cast<float>(x));
  const HistogramResult r = Compute();
  EXPECT_EQ(r.legendCount, 1);
  ASSERT_EQ(r.pointCount, 5);
  const int classes[] = {1, 8, 16, 23, 30};
  for (std::size_t k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(plot->pointXY[k][0], static_cast<float>(1.0 + 4.0 * classes[k - 1] / 30));
    EXPECT_FLOAT_EQ(plot->pointXY[k][1], 3);
    EXPECT_EQ(plot->pointSymbol[k], 1);
    EXPECT_EQ(plot->pointColour[k], 1);
    EXPECT_TRUE(plot->pointLabel[k].empty());
    EXPECT_EQ(plot->pointSample[k], k);
  }
  EXPECT_EQ(names[1].view(), "ALL");
  EXPECT_FLOAT_EQ(plot->dataMin[0], 1);
  EXPECT_FLOAT_EQ(plot->dataMax[0], 5);
  EXPECT_FLOAT_EQ(plot->axisMin[0], 0.9f);
  EXPECT_FLOAT_EQ(plot->axisMax[0], 6);
  EXPECT_FLOAT_EQ(plot->axisMin[1], 0);
  EXPECT_FLOAT_EQ(plot->axisMax[1], 100);
}

TEST_F(HistogramFixture, SymbolsStackInTheirClass) {
  Add("t", 0);
  Add("t", 10);
  Add("t", 10);
  Add("t", 10);
  const HistogramResult r = Compute();
  ASSERT_EQ(r.pointCount, 4);
  EXPECT_FLOAT_EQ(plot->pointXY[2][1], 3);
  EXPECT_FLOAT_EQ(plot->pointXY[3][1], 6);
  EXPECT_FLOAT_EQ(plot->pointXY[4][1], 9);
}

TEST_F(HistogramFixture, SeriesOfTheSelectedValuesUpToEight) {
  std::string selected;
  for (int v = 1; v <= 10; ++v) {
    std::string t = "T" + std::to_string(v);
    t.resize(7, '.');
    selected += t;
  }
  plot->selectionField = 2;
  plot->selectionValues = selected;
  Add("t1", 0);
  Add("t2", 0);
  Add("t2", 30);
  Add("t9", 5);    // beyond the eighth series: named, not drawn
  Add("other", 5);  // not selected
  const HistogramResult r = Compute();
  EXPECT_EQ(r.legendCount, 8);
  ASSERT_EQ(r.pointCount, 3);
  // Series 2 sits half a class to the right and 10 units up.
  EXPECT_FLOAT_EQ(plot->pointXY[1][0], 1.0f);
  EXPECT_FLOAT_EQ(plot->pointXY[2][0], static_cast<float>(30.0 * 1.5 / 30));
  EXPECT_FLOAT_EQ(plot->pointXY[2][1], 13);
  EXPECT_EQ(plot->pointColour[2], 2);
  EXPECT_FLOAT_EQ(plot->pointXY[3][0], static_cast<float>(30.0 * 30.5 / 30));
  EXPECT_EQ(names[1].view(), "t1");
  EXPECT_EQ(names[2].view(), "t2");
  EXPECT_EQ(names[9].view(), "t9");
}

TEST_F(HistogramFixture, LogarithmicClassesLeaveOutNonPositiveValues) {
  Add("t", 10);
  Add("t", 0);
  Add("t", 1000);
  Add("t", -5);
  const HistogramResult r = Compute(true);
  ASSERT_EQ(r.pointCount, 2);
  EXPECT_FLOAT_EQ(plot->dataMin[0], 1);
  EXPECT_FLOAT_EQ(plot->dataMax[0], 3);
}

TEST_F(HistogramFixture, AllEqualValuesGiveNoPointsAndLeaveTheRange) {
  Add("t", 4);
  Add("t", 4);
  plot->dataMin[0] = 7;
  plot->axisMax[0] = 8;
  const HistogramResult r = Compute();
  EXPECT_EQ(r.pointCount, 0);
  EXPECT_EQ(r.legendCount, 1);
  EXPECT_FLOAT_EQ(plot->dataMin[0], 7);  // nothing more is done
  EXPECT_FLOAT_EQ(plot->axisMax[0], 8);
}

// Without a counted sample the range comes from the starting limits 30000 and -30000,
// whatever the diagram before had left.
TEST_F(HistogramFixture, NothingCountedTakesTheRangeOfTheStartingLimits) {
  struct Case {
    const char* what;
    std::vector<float> values;
    bool logHisto;
    bool selectNothing;
  };
  const Case cases[] = {
      {"no sample", {}, false, false},
      {"no positive value for log classes", {0, -2}, true, false},
      {"a selection FIELD without selected values", {3, 5}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.Clear();
    for (float x : c.values) Add("t", x);
    plot = std::make_unique<PlotState>();
    if (c.selectNothing) plot->selectionField = 2;
    // The range of a column drawn before.
    plot->dataMin[0] = 41;
    plot->dataMax[0] = 77;
    plot->axisMin[0] = 41;
    plot->axisMax[0] = 78;
    plot->logMax[0] = 100;
    plot->modules[0] = 2;
    const HistogramResult r = Compute(c.logHisto);
    EXPECT_EQ(r.pointCount, 0);
    EXPECT_FLOAT_EQ(plot->dataMax[0], -30000);
    EXPECT_FLOAT_EQ(plot->dataMin[0], 30000);
    // The lower end is the whole part of 30000; the upper end (-29900) is not above it
    // and becomes the lower end plus 0.1.
    EXPECT_EQ(plot->axisMin[0], 30000.0f);
    EXPECT_EQ(plot->axisMax[0], static_cast<float>(30000.0L + 0.1L));
    // No positive maximum: the logarithmic top is 1 and one decade.
    EXPECT_EQ(plot->logMax[0], 1.0f);
    EXPECT_EQ(plot->modules[0], 1);
    EXPECT_EQ(plot->axisMin[1], 0.0f);
    EXPECT_EQ(plot->axisMax[1], 100.0f);
  }
}

TEST_F(HistogramFixture, ValuesBeyondTheFloatRangeStayInTheClasses) {
  // Twice 3e38 is beyond the largest float: the X value is infinite, and so is the span.
  axes.expressions[0].numFactors[1] = 2;
  Add("t", 1);
  Add("t", 3e38f);
  Add("t", 5);
  const HistogramResult r = Compute();
  ASSERT_EQ(r.pointCount, 3);
  for (std::size_t k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(plot->pointXY[k][1], static_cast<float>(3 * k));
}

TEST_F(HistogramFixture, AtMostEightHundredPoints) {
  for (int i = 0; i < 1000; ++i) Add("t", static_cast<float>(i % 50));
  const HistogramResult r = Compute();
  EXPECT_EQ(r.pointCount, 800);
  EXPECT_EQ(plot->pointsLeftOut, 200u);
  plot->pointLimit = kEveryPoint;
  EXPECT_EQ(Compute().pointCount, 1000u);
  EXPECT_EQ(plot->pointsLeftOut, 0u);
  // Sample 1000 (X 49) is the 40th of the last class, which takes X 48 and 49.
  EXPECT_FLOAT_EQ(plot->pointXY[1000][1], 120);
}

TEST_F(ProfileFixture, EveryPointWhenTheLimitAllows) {
  for (int i = 11; i <= 100; ++i) {
    SampleRow row = Row({"S" + std::to_string(i), "t"}, {});
    row.values[1] = static_cast<float>(40 + i);
    for (std::size_t k = 2; k <= 10; ++k) row.values[k] = static_cast<float>(k) * static_cast<float>(i);
    list.Append(row);
  }
  for (std::size_t k = 2; k <= 10; ++k) flags[k] = true;  // 9 elements of 100 samples
  EXPECT_EQ(Compute(true), 800u);
  EXPECT_EQ(plot->pointsLeftOut, 100u);
  plot->pointLimit = kEveryPoint;
  ASSERT_EQ(Compute(true), 900u);
  EXPECT_EQ(plot->pointsLeftOut, 0u);
  // The last point is element 10 of sample 100, its largest value: 100 with Max=100.
  EXPECT_FLOAT_EQ(plot->pointXY[900][1], 100);
  EXPECT_EQ(plot->pointColour[900], 2);   // element 10: colour (10 - 1) mod 8 + 1
  EXPECT_EQ(plot->pointSymbol[900], 10);  // symbol (10 - 1) mod 34 + 1
}

}  // namespace
}  // namespace geo
