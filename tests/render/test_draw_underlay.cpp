// The fields of a classification on the screen: lines in grey at the frame's pixels,
// open lines dashed, names where they fit and codes where they do not, on the X-Y frame
// and on the triangle; the key of the legend window, cut at its foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot/underlay.h"
#include "render/draw_underlay.h"
#include "support_render.h"

namespace geo {
namespace {

using test::FramedPlot;
using test::HasText;
using test::TextOf;

constexpr int kNameH = 7 + 4;  // the recording canvas's text height at the names' 7 points

DiagramUnderlay Fields() {
  DiagramUnderlay u;
  u.lines.push_back({0, 0, 0.5, 0.5, false});
  u.lines.push_back({0, 0.5, 1, 0.5, true});
  // Room enough for "basaltic" over "andesite" (24 x 22 pixels at 3 a letter).
  u.labels.push_back({0.5, 0.5, "basaltic andesite", "O1", 0.1, 0.1});
  // Too narrow for "trachybasalt": the code.
  u.labels.push_back({0.25, 0.75, "trachybasalt", "S1", 0.05, 0.1});
  u.title = "TAS (Le Bas et al. 1986)";
  u.key = {{"Pc", "picrobasalt"}, {"S2", "basaltic trachyandesite"}, {"F", "foidite"}};
  return u;
}

TEST(DrawUnderlay, LinesAndNamesOnTheXYFrame) {
  const PlotState plot = FramedPlot();  // frame 30 to 500 both ways
  RecordingCanvas canvas;
  DrawUnderlay(plot, canvas, Fields(), false);

  const auto lines = canvas.Lines();
  ASSERT_FALSE(lines.empty());
  for (const RecordedLine& l : lines) EXPECT_EQ(l.colour, kUnderlayGrey);
  EXPECT_EQ(lines[0].x1, 30);
  EXPECT_EQ(lines[0].y1, 500);
  EXPECT_EQ(lines[0].x2, 265);
  EXPECT_EQ(lines[0].y2, 265);
  // The dashed line across the middle: pieces of 6 pixels every 10, from 30 to 500.
  const std::vector<RecordedLine> dashes(lines.begin() + 1, lines.end());
  EXPECT_EQ(dashes.size(), 47u);
  for (const RecordedLine& d : dashes) {
    EXPECT_EQ(d.y1, 265);
    EXPECT_EQ(d.y2, 265);
    EXPECT_LE(d.x2 - d.x1, 6);
  }
  EXPECT_EQ(dashes.front().x1, 30);
  EXPECT_GT(dashes.back().x2, 490);
  EXPECT_LE(dashes.back().x2, 500);

  // The name in two lines centred on (265, 265); the narrow field shows its code.
  EXPECT_EQ(TextOf(canvas, "basaltic").x, 265 - 12);
  EXPECT_EQ(TextOf(canvas, "basaltic").y, 265 - kNameH);
  EXPECT_EQ(TextOf(canvas, "andesite").y, 265);
  EXPECT_FALSE(HasText(canvas, "O1"));
  EXPECT_TRUE(HasText(canvas, "S1"));
  EXPECT_FALSE(HasText(canvas, "trachybasalt"));
  for (const RecordedText& t : canvas.Texts()) EXPECT_EQ(t.brushStyle, BrushStyle::clear);
  // The pen is left black for the points drawn next.
  EXPECT_EQ(canvas.penColour(), kColourBlack);
}

TEST(DrawUnderlay, TheTriangleScalesBothWaysByItsSide) {
  PlotState plot = FramedPlot();  // triangle: left 20, side 490, base 480
  RecordingCanvas canvas;
  DiagramUnderlay u;
  u.lines.push_back({0.5, 0, 0.5, 0.433, false});
  DrawUnderlay(plot, canvas, u, true);
  const auto lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, 265);
  EXPECT_EQ(lines[0].y1, 480);
  EXPECT_EQ(lines[0].x2, 265);
  EXPECT_EQ(lines[0].y2, 480 - static_cast<int>(std::nearbyint(0.433 * 490)));
}

TEST(DrawUnderlayKey, TheDiagramsNameThenEachFieldWrappedToTheLegend) {
  RecordingCanvas canvas;
  const int below = DrawUnderlayKey(canvas, Fields(), 100, 100, 360);
  // The name at 8 points (4 pixels a letter) wraps within 92 pixels.
  EXPECT_EQ(TextOf(canvas, "TAS (Le Bas et al.").y, 100);
  EXPECT_EQ(TextOf(canvas, "1986)").y, 112);
  // Codes on the left, names beside them (after the widest code), long ones wrapped.
  const int first = 112 + 12 + 2;
  EXPECT_EQ(TextOf(canvas, "Pc").x, 4);
  EXPECT_EQ(TextOf(canvas, "Pc").y, first);
  EXPECT_EQ(TextOf(canvas, "picrobasalt").x, 4 + 6 + 4);
  EXPECT_EQ(TextOf(canvas, "basaltic trachyandesite").y, first + kNameH);
  EXPECT_EQ(TextOf(canvas, "foidite").y, first + 2 * kNameH);
  EXPECT_EQ(below, first + 3 * kNameH);

  // A legend window too short for all: what would pass its foot is left out.
  RecordingCanvas shortOne;
  DrawUnderlayKey(shortOne, Fields(), 100, 100, first + 2 * kNameH);
  EXPECT_TRUE(HasText(shortOne, "basaltic trachyandesite"));
  EXPECT_FALSE(HasText(shortOne, "foidite"));
  EXPECT_FALSE(HasText(shortOne, "F"));
}

}  // namespace
}  // namespace geo
