/*
 * Measures what a drawing covers without drawing it, then places a diagram and its legend in one
 * figure from those measured boxes. ExtentCanvas gathers the covered pixels within a window,
 * DrawnBox applies that to a figure part, and PlanFigure turns two boxes into positions and a
 * total size. Boxes exclude their right and bottom edges, so an empty box has no width or height
 * and takes no room.
 */
#include "render/figure_layout.h"

#include <gtest/gtest.h>

#include "render/recording_canvas.h"

namespace geo {
namespace {

// What each drawing call covers, texts by the recorder's fixed metrics (width: size / 2 a
// character, height: size + 4); a wide pen spreads half its width; the window cuts.
TEST(ExtentCanvas, CoversWhatIsDrawnWithinItsWindow) {
  // Shared by all cases and used only for text sizes, so a font size set by one case carries over
  // to the next.
  RecordingCanvas metrics;
  struct Case {
    const char* what;
    std::function<void(Canvas&)> draw;
    PixelBox expected;
  };
  // Lines and polygons include their last pixel, so their boxes end one further: 40 + 1 = 41.
  // Rectangles and ellipses already exclude that edge. The pen of width 4 adds 2 on each side, so
  // x = 10 covers 8 up to 13. Corners given in reverse order are sorted.
  const Case cases[] = {
      {"nothing", [](Canvas&) {}, {}},
      {"line", [](Canvas& c) { c.MoveTo(10, 20); c.LineTo(40, 5); }, {10, 5, 41, 21}},
      {"thick line", [](Canvas& c) { c.SetPenWidth(4); c.MoveTo(10, 20); c.LineTo(10, 30); }, {8, 18, 13, 33}},
      {"rectangle", [](Canvas& c) { c.Rectangle(50, 60, 20, 30); }, {20, 30, 50, 60}},
      {"ellipse", [](Canvas& c) { c.Ellipse(1, 2, 3, 4); }, {1, 2, 3, 4}},
      {"polygon", [](Canvas& c) {
         const PixelPoint p[] = {{5, 9}, {12, 2}, {7, 7}};
         c.Polygon(p);
       }, {5, 2, 13, 10}},
      {"text", [](Canvas& c) { c.SetFontSize(8); c.TextOut(10, 10, "abcd"); }, {10, 10, 26, 22}},
      {"empty text", [](Canvas& c) { c.TextOut(10, 10, ""); }, {}},
      {"cut by the window", [](Canvas& c) { c.Rectangle(-10, 90, 30, 130); }, {0, 90, 30, 100}},
      {"outside the window", [](Canvas& c) { c.Rectangle(200, 200, 230, 230); }, {}},
      {"several", [](Canvas& c) {
         c.Rectangle(40, 40, 50, 50);
         c.MoveTo(5, 45);
         c.LineTo(20, 45);
       }, {5, 40, 50, 50}},
  };
  for (const Case& c : cases) {
    // Each case needs a new extent, because the box grows with every call, as the case with
    // several calls shows.
    ExtentCanvas extent(metrics, {0, 0, 100, 100});
    c.draw(extent);
    EXPECT_EQ(extent.Extent(), c.expected) << c.what;
  }
  // The font settings reach the canvas that measures.
  ExtentCanvas extent(metrics, {0, 0, 100, 100});
  extent.SetFontSize(20);
  EXPECT_EQ(metrics.fontSize(), 20);
  EXPECT_EQ(extent.TextWidth("ab"), 20);
  // Font settings are passed on, but no drawing call is.
  EXPECT_TRUE(metrics.Drawn().empty());
}

TEST(PlanFigure, DiagramAndLegendSideBySideTopsLevel) {
  // Only the sizes of the boxes count, 500 x 490 and 88 x 100; where they began in their own
  // windows does not shift the result.
  const FigurePlan plan = PlanFigure({20, 10, 520, 500}, {2, 5, 90, 105});
  EXPECT_EQ(plan.diagramX, kFigureMargin);
  EXPECT_EQ(plan.diagramY, kFigureMargin);
  EXPECT_EQ(plan.legendX, kFigureMargin + 500 + kFigureGap);
  EXPECT_EQ(plan.legendY, kFigureMargin);
  EXPECT_EQ(plan.width, kFigureMargin + 500 + kFigureGap + 88 + kFigureMargin);
  EXPECT_EQ(plan.height, 490 + 2 * kFigureMargin);

  // A legend taller than the diagram sets the height; no legend takes no room.
  EXPECT_EQ(PlanFigure({0, 0, 100, 100}, {0, 0, 50, 300}).height, 300 + 2 * kFigureMargin);
  const FigurePlan alone = PlanFigure({0, 0, 100, 80}, {});
  // Without a legend the gap goes too, not just the legend's width.
  EXPECT_EQ(alone.width, 100 + 2 * kFigureMargin);
  EXPECT_EQ(alone.height, 80 + 2 * kFigureMargin);
  EXPECT_TRUE(alone.legendBox.Empty());
  const FigurePlan nothing = PlanFigure({}, {});
  // With nothing to show, even the margins are dropped, so the figure is 0 x 0.
  EXPECT_EQ(nothing.width, 0);
  EXPECT_EQ(nothing.height, 0);
}

TEST(DrawnBox, APartWithoutDrawingOrWindowIsEmpty) {
  RecordingCanvas metrics;
  EXPECT_TRUE(DrawnBox({}, metrics).Empty());
  // The rectangle would cover 5 x 5 pixels, but a window of width 0 leaves none of it.
  EXPECT_TRUE(DrawnBox({[](Canvas& c) { c.Rectangle(0, 0, 5, 5); }, 0, 10}, metrics).Empty());
  EXPECT_EQ(DrawnBox({[](Canvas& c) { c.Rectangle(0, 0, 5, 5); }, 10, 10}, metrics), (PixelBox{0, 0, 5, 5}));
  // What runs over the window's edge is cut there.
  const FigurePart over{[](Canvas& c) { c.Rectangle(-20, 5, 30, 8); }, 10, 10};
  EXPECT_EQ(DrawnBox(over, metrics), (PixelBox{0, 5, 10, 8}));
}

}  // namespace
}  // namespace geo
