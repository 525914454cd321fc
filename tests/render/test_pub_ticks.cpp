// The ticks of the figures for papers: round steps chosen by the room their labels need,
// every decade of a logarithmic axis, and labels in one format along an axis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/pub_ticks.h"

namespace geo {
namespace {

// Each label as long as its text is characters, times `perChar` points: the labels of a
// horizontal axis.
LabelLength ByCharacters(double perChar) {
  return [perChar](const AxisTicks& t, std::size_t i) {
    std::string text = t.log ? FormatLogValue(t.major[i]) : FormatTickValue(t.major[i], t.decimals);
    return perChar * static_cast<double>(text.size());
  };
}

// Every label as long as the text is high: those of a vertical axis.
LabelLength Upright(double height) {
  return [height](const AxisTicks&, std::size_t) { return height; };
}

std::vector<std::string> Labels(const AxisTicks& t) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < t.major.size(); ++i)
    if (t.labelled[i]) out.push_back(t.log ? FormatLogValue(t.major[i]) : FormatTickValue(t.major[i], t.decimals));
  return out;
}

using Labels_ = std::vector<std::string>;

TEST(LinearTicks, TheFinestRoundStepThatTheLabelsLeaveRoomFor) {
  struct Case {
    double lo, hi, length;
    bool upright;
    Labels_ labels;
  };
  // Labels 4 points a character wide (or 8 high), 4 points apart.
  const Case cases[] = {
      // 45 to 75 on a long axis: every 5 (the screen's "barb 5" put a tick every 6).
      {45, 75, 160, false, {"45", "50", "55", "60", "65", "70", "75"}},
      // The same on a short one: every 10.
      {45, 75, 60, false, {"50", "60", "70"}},
      // Steps of 2.5 write their decimal on every label alike.
      {0, 16, 90, true, {"0.0", "2.5", "5.0", "7.5", "10.0", "12.5", "15.0"}},
      {0, 16, 120, true, {"0", "2", "4", "6", "8", "10", "12", "14", "16"}},
      {0, 16, 180, false, {"0", "2", "4", "6", "8", "10", "12", "14", "16"}},
      // Small numbers keep their 0 before the point.
      {0, 1.2, 100, false, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}},
      {0.3, 6, 150, false, {"1", "2", "3", "4", "5", "6"}},
      // Below 0: a minus, never "-0".
      {-1, 1, 120, false, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
      {0, 1000, 150, false, {"0", "200", "400", "600", "800", "1000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi) + " on " + std::to_string(c.length));
    const LabelLength length = c.upright ? Upright(8) : ByCharacters(4);
    const AxisTicks t = LinearTicks(c.lo, c.hi, c.length, 4, length);
    EXPECT_EQ(Labels(t), c.labels);
    // The labels of neighbouring ticks keep the gap between them.
    for (std::size_t i = 0; i + 1 < t.major.size(); ++i) {
      const double spacing = (t.major[i + 1] - t.major[i]) / (c.hi - c.lo) * c.length;
      EXPECT_GE(spacing + 1e-9, (length(t, i) + length(t, i + 1)) / 2 + 4);
    }
    // Minor ticks between the majors, none on them.
    for (double m : t.minor)
      for (double v : t.major) EXPECT_GT(std::fabs(m - v), 1e-9) << m;
  }
}

TEST(LinearTicks, MinorTicksDivideTheStepEvenly) {
  // A step of 5 into fifths, of 2 into quarters (halves of 1), of 2.5 into fifths.
  const AxisTicks five = LinearTicks(0, 20, 80, 4, ByCharacters(4));
  ASSERT_EQ(five.step, 5);
  EXPECT_EQ(five.minor.front(), 1);
  const AxisTicks two = LinearTicks(0, 8, 50, 4, ByCharacters(4));
  ASSERT_EQ(two.step, 2);
  EXPECT_EQ(two.minor.front(), 0.5);
}

TEST(LogTicks, EveryDecadeWithTwoToNineBetween) {
  const AxisTicks t = LogTicks(0.001, 100, 200, 4, ByCharacters(4));
  EXPECT_EQ(Labels(t), (Labels_{"0.001", "0.01", "0.1", "1", "10", "100"}));
  // 8 minor ticks in each of the five decades.
  EXPECT_EQ(t.minor.size(), 40u);
  EXPECT_DOUBLE_EQ(t.minor.front(), 0.002);
  // On a short axis every second decade carries its label; each decade keeps its tick.
  const AxisTicks narrow = LogTicks(0.001, 100, 40, 4, ByCharacters(4));
  EXPECT_EQ(narrow.major.size(), 6u);
  EXPECT_LT(Labels(narrow).size(), 6u);
  // A range that holds one decade only: 2 and 5 times them are labelled too.
  EXPECT_EQ(Labels(LogTicks(2, 50, 200, 4, ByCharacters(4))), (Labels_{"2", "5", "10", "20", "50"}));
  EXPECT_EQ(Labels(LogTicks(1, 30, 200, 4, ByCharacters(4))), (Labels_{"1", "10"}));
}

TEST(LogTicks, PowersOfTenPastTenThousand) {
  int e = 0;
  EXPECT_FALSE(LogLabelIsPower(10000, e));
  EXPECT_TRUE(LogLabelIsPower(100000, e));
  EXPECT_EQ(e, 5);
  EXPECT_FALSE(LogLabelIsPower(0.001, e));
  EXPECT_TRUE(LogLabelIsPower(0.0001, e));
  EXPECT_EQ(e, -4);
  EXPECT_EQ(FormatLogValue(10000), "10000");
  EXPECT_EQ(FormatLogValue(0.02), "0.02");
}

TEST(DecadeRange, TheDecadesThatHoldTheData) {
  struct Case {
    double lo, hi, from, to;
  };
  const Case cases[] = {{9.3, 170, 1, 1000}, {10, 100, 10, 100}, {12, 13, 10, 100}, {0.05, 0.5, 0.01, 1}};
  for (const Case& c : cases) {
    double from = 0, to = 0;
    DecadeRange(c.lo, c.hi, from, to);
    EXPECT_DOUBLE_EQ(from, c.from) << c.lo;
    EXPECT_DOUBLE_EQ(to, c.to) << c.hi;
  }
}

TEST(CountAxisTop, RoundedUpFromTheHighestBar) {
  struct Case {
    double highest, length, top, step;
  };
  // The screen's count axis ran to 100 for a highest bar of 18.
  const Case cases[] = {{18, 100, 20, 5}, {18, 200, 18, 2}, {3, 100, 3, 1}, {0, 100, 1, 1}, {137, 100, 150, 50}};
  for (const Case& c : cases) {
    double step = 0;
    EXPECT_EQ(CountAxisTop(c.highest, c.length, 20, step), c.top) << c.highest;
    EXPECT_EQ(step, c.step) << c.highest;
  }
}

}  // namespace
}  // namespace geo
