/*
 * Draws point symbols on a RecordingCanvas and compares the recorded calls with exact pixels,
 * colours and pen widths. The tests build up from one symbol, through a symbol with its label, to
 * a whole series of points read from a PlotState and joined by lines. Squares and circles record
 * two outlines per symbol, so the counts expected here are twice the number of symbols drawn.
 * Calls pile up in the recording, so a test that draws again on the same canvas clears it first.
 */
#include "render/draw_symbols.h"

#include <gtest/gtest.h>

#include "plot/codes.h"
#include "plot/plot_state.h"
#include "render/recording_canvas.h"
#include "render/support_render.h"

namespace geo {
namespace {

using test::FramedPlot;
using test::LinesWhere;
using test::Polygons;
using P = PixelPoint;

// Red sits in the lowest byte and blue in the highest, so 0xFF0000 in the cases below is blue, not
// red.
constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x00FF00;

// Codes count from 1 and repeat after eight: 9 gives (9 - 1) % 8 = 0, the first colour again, and
// 10 gives the second.
TEST(DrawSymbol, ColourCodesWrapAroundEight) {
  struct Case { int code; int colour; };
  const Case cases[] = {{1, kColourBlack}, {2, kRed}, {3, kGreen}, {5, 0xFF0000},
                        {8, 0x800080}, {9, kColourBlack}, {10, kRed}, {17, kColourBlack}};
  for (const Case& c : cases) {
    PlotState plot;
    RecordingCanvas canvas;
    // A colour outside the expected ones, so a call that left the pen alone could not pass.
    canvas.SetPenColour(0x123456);
    DrawSymbol(canvas, c.code, 1, 4, 50, 50);
    EXPECT_EQ(canvas.penColour(), c.colour) << c.code;
    EXPECT_EQ(canvas.brushColour(), c.colour) << c.code;
  }
}

// Code 0 means the caller's own settings. Symbol 1 would otherwise switch the brush to solid, so
// the clear style set here shows that the style is kept as well as the two colours.
TEST(DrawSymbol, ColourZeroKeepsPenAndBrush) {
  PlotState plot;
  RecordingCanvas canvas;
  canvas.SetPenColour(kRed);
  canvas.SetBrushColour(kRed);
  canvas.SetBrushStyle(BrushStyle::clear);
  DrawSymbol(canvas, 0, 1, 4, 50, 50);
  EXPECT_EQ(canvas.penColour(), kRed);
  EXPECT_EQ(canvas.brushStyle(), BrushStyle::clear);
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle).size(), 2u);
}

// The brush style is left on the canvas after the call, so it can be read back. It depends on the
// symbol and not just its shape: 1 and 2 share a shape but differ in filling.
TEST(DrawSymbol, FillLetterChoosesTheBrush) {
  struct Case { int symbol; BrushStyle brush; };
  const Case cases[] = {{1, BrushStyle::solid}, {2, BrushStyle::clear}, {3, BrushStyle::clear},
                        {4, BrushStyle::clear}, {33, BrushStyle::solid}, {34, BrushStyle::clear}};
  for (const Case& c : cases) {
    PlotState plot;
    RecordingCanvas canvas;
    DrawSymbol(canvas, 2, c.symbol, 4, 50, 50);
    EXPECT_EQ(canvas.brushStyle(), c.brush) << c.symbol;
  }
}

// The upright cross reaches the full size, 100 - 4 to 100 + 4, while the diagonal one reaches half
// of it, 98 to 102. Both use a pen of width 2.
TEST(DrawSymbol, CrossesAloneDrawNoShape) {
  PlotState plot;
  RecordingCanvas canvas;
  DrawSymbol(canvas, 2, 25, 4, 100, 100);
  EXPECT_EQ(canvas.Lines(), (std::vector<RecordedLine>{{100, 96, 100, 104, kRed, 2},
                                                       {96, 100, 104, 100, kRed, 2}}));
  EXPECT_TRUE(canvas.Of(CanvasOp::polygon).empty());
  EXPECT_TRUE(canvas.Of(CanvasOp::rectangle).empty());
  EXPECT_TRUE(canvas.Of(CanvasOp::ellipse).empty());
  // The wide pen must be put back to 1, or outlines and joining lines drawn afterwards would come
  // out thick.
  EXPECT_EQ(canvas.penWidth(), 1);

  canvas.Clear();
  DrawSymbol(canvas, 2, 30, 4, 100, 100);
  EXPECT_EQ(canvas.Lines(), (std::vector<RecordedLine>{{98, 98, 102, 102, kRed, 2},
                                                       {102, 98, 98, 102, kRed, 2}}));
  EXPECT_TRUE(canvas.Of(CanvasOp::polygon).empty());
}

// An odd size shows the rounding of the diagonal arms: half of 5 becomes 3, giving 97 to 103,
// while the upright arms keep the full 5.
TEST(DrawSymbol, OverlaysOverOutlinedShapes) {
  PlotState plot;
  RecordingCanvas canvas;
  DrawSymbol(canvas, 3, 7, 5, 100, 100);  // CP: circle with an upright cross
  EXPECT_EQ(canvas.Of(CanvasOp::ellipse).size(), 2u);
  EXPECT_EQ(canvas.Lines(), (std::vector<RecordedLine>{{100, 95, 100, 105, kGreen, 2},
                                                       {95, 100, 105, 100, kGreen, 2}}));
  canvas.Clear();
  DrawSymbol(canvas, 3, 12, 5, 100, 100);  // DX: diamond with a diagonal cross
  EXPECT_EQ(Polygons(canvas).size(), 2u);
  EXPECT_EQ(canvas.Lines(), (std::vector<RecordedLine>{{97, 97, 103, 103, kGreen, 2},
                                                       {103, 97, 97, 103, kGreen, 2}}));
}

// The second square has the same size but is moved one pixel up and left. The second circle keeps
// its centre and grows by one pixel on each side.
TEST(DrawSymbol, SquaresAndCirclesAreDrawnTwice) {
  PlotState plot;
  RecordingCanvas canvas;
  DrawSymbol(canvas, 1, 1, 4, 100, 100);
  const auto rects = canvas.Of(CanvasOp::rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].args, (std::vector<int>{96, 96, 104, 104}));
  EXPECT_EQ(rects[1].args, (std::vector<int>{95, 95, 103, 103}));

  canvas.Clear();
  DrawSymbol(canvas, 1, 5, 4, 100, 100);
  const auto ellipses = canvas.Of(CanvasOp::ellipse);
  ASSERT_EQ(ellipses.size(), 2u);
  EXPECT_EQ(ellipses[0].args, (std::vector<int>{96, 96, 104, 104}));
  EXPECT_EQ(ellipses[1].args, (std::vector<int>{95, 95, 105, 105}));
}

TEST(DrawSymbol, PolygonShapes) {
  // Size 4 at (100, 100): t = 2.
  struct Case { int symbol; std::vector<std::vector<P>> polygons; };
  // Vertex order matters, as the lists are compared point by point. Only the diamond has two
  // polygons, the second one pixel larger. Star tips lie at size + t, so 4 + 2 = 6 pixels from the
  // centre along each axis they point to.
  const Case cases[] = {
      {9, {{{100, 96}, {104, 100}, {100, 104}, {96, 100}},
           {{100, 95}, {105, 100}, {100, 105}, {95, 100}}}},
      {13, {{{100, 96}, {96, 104}, {104, 104}}}},
      {17, {{{100, 104}, {96, 96}, {104, 96}}}},
      {21, {{{102, 104}, {102, 102}, {104, 102}, {104, 98}, {102, 98}, {102, 96},
             {98, 96}, {98, 98}, {96, 98}, {96, 102}, {98, 102}, {98, 104}}}},
      {23, {{{106, 100}, {102, 102}, {100, 106}, {98, 102}, {94, 100}, {98, 98},
             {100, 94}, {102, 98}}}},
      {26, {{{102, 100}, {106, 106}, {100, 102}, {94, 106}, {98, 100}, {94, 94},
             {100, 98}, {106, 94}}}},
      {28, {{{104, 100}, {106, 106}, {100, 104}, {94, 106}, {96, 100}, {94, 94},
             {100, 96}, {106, 94}}}},
      {19, {{{100, 108}, {102, 101}, {107, 96}, {100, 98}, {93, 96}, {98, 101}}}},
      {15, {{{100, 102}, {107, 104}, {102, 99}, {100, 92}, {98, 99}, {93, 104}}}},
      {33, {{{100, 101}, {104, 103}, {105, 102}, {101, 99}, {101, 95}, {99, 95},
             {99, 99}, {95, 102}, {96, 103}}}},
      {31, {{{101, 105}, {101, 101}, {105, 98}, {104, 97}, {100, 99}, {96, 97},
             {95, 98}, {99, 101}, {99, 105}}}},
  };
  for (const Case& c : cases) {
    PlotState plot;
    RecordingCanvas canvas;
    DrawSymbol(canvas, 1, c.symbol, 4, 100, 100);
    EXPECT_EQ(Polygons(canvas), c.polygons) << SymbolName(c.symbol);
    EXPECT_TRUE(canvas.Lines().empty()) << SymbolName(c.symbol);
  }
}

// Sizes are held between 3 and 8: 10 draws a triangle with its apex at 100 - 8 = 92, and 1 draws
// it at 100 - 3 = 97. The arrow's tip stays at 108 for size 8, just as for size 4 in the polygon
// cases.
TEST(DrawSymbol, SizeIsClampedAndArrowsKeepTheirSize) {
  PlotState plot;
  RecordingCanvas canvas;
  DrawSymbol(canvas, 1, 13, 10, 100, 100);
  EXPECT_EQ(Polygons(canvas)[0], (std::vector<P>{{100, 92}, {92, 108}, {108, 108}}));
  canvas.Clear();
  DrawSymbol(canvas, 1, 13, 1, 100, 100);
  EXPECT_EQ(Polygons(canvas)[0], (std::vector<P>{{100, 97}, {97, 103}, {103, 103}}));
  canvas.Clear();
  DrawSymbol(canvas, 1, 19, 8, 100, 100);
  EXPECT_EQ(Polygons(canvas)[0][0], (P{100, 108}));
}

// The arms are one pixel long whatever the size of 4 asks for, and the pen stays at width 1,
// unlike the other crosses.
TEST(DrawSymbol, DotIsASmallCross) {
  PlotState plot;
  RecordingCanvas canvas;
  DrawSymbol(canvas, 2, 0, 4, 10, 10);
  EXPECT_EQ(canvas.Lines(), (std::vector<RecordedLine>{{9, 9, 11, 11, kRed, 1},
                                                       {11, 9, 9, 11, kRed, 1}}));
}

// At size 4 the text starts 3 pixels right of the centre and 3 above it. Trailing dots are padding
// and are dropped, and a label longer than 7 characters is cut. The font is the canvas's own,
// since only DrawPoints chooses one.
TEST(DrawPointSymbol, LabelBesideTheSymbolUnlessMute) {
  PlotState plot;
  RecordingCanvas canvas;
  DrawPointSymbol(plot, canvas, 2, 1, 4, 100, 100, "AB..");
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0], (RecordedText{103, 97, "AB", "", 10, BrushStyle::clear}));

  canvas.Clear();
  DrawPointSymbol(plot, canvas, 2, 1, 4, 100, 100, "ABCDEFGHI");
  EXPECT_EQ(canvas.Texts()[0].text, "ABCDEFG");

  plot.mute = true;
  canvas.Clear();
  DrawPointSymbol(plot, canvas, 2, 1, 4, 100, 100, "AB");
  EXPECT_TRUE(canvas.Texts().empty());
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle).size(), 2u);
}

// Points on a 0..100 frame of 530 pixels: X = 10 is at pixel 77, Y = 10 at pixel 453.
void AddPoint(PlotState& plot, int k, float x, float y, int colour, int symbol) {
  plot.pointXY[k] = {x, y};
  plot.pointColour[k] = static_cast<std::uint8_t>(colour);
  plot.pointSymbol[k] = static_cast<std::uint8_t>(symbol);
}

// The frame runs from pixel 30 to 500, so one unit is 4.7 pixels; Y counts upwards from pixel 500.
PlotState PointPlot() {
  PlotState plot = FramedPlot();
  plot.axisMin = {0, 0};
  plot.axisMax = {100, 100};
  return plot;
}

// This holds only while the tests that use it avoid crosses and dots, whose strokes are recorded
// as lines too.
std::vector<RecordedLine> JoinLines(const RecordingCanvas& canvas) {
  // The symbols here are squares: every line drawn is a joining line.
  return canvas.Lines();
}

// A line needs a neighbour in the list of the same series that does not lie to its left. A point
// that is not joined still becomes the start of the next line: 4 is joined to 3 at pixel 30 + 16 *
// 4.7 = 105, not to 2.
TEST(DrawPoints, JoinsSeriesFromLeftToRightOnly) {
  PlotState plot = PointPlot();
  AddPoint(plot, 1, 10, 10, 2, 1);
  AddPoint(plot, 2, 20, 10, 2, 1);  // joined to 1
  AddPoint(plot, 3, 16, 10, 2, 1);  // left of 2: not joined
  AddPoint(plot, 4, 30, 20, 2, 1);  // joined to 3
  AddPoint(plot, 5, 40, 20, 3, 2);  // another series
  AddPoint(plot, 6, 50, 20, 2, 1);  // series 1 again, broken by 5
  AddPoint(plot, 7, 60, 20, 2, 1);  // joined to 6
  RecordingCanvas canvas;
  DrawPoints(plot, canvas, 7, {.connect = true, .clip = true});
  EXPECT_EQ(JoinLines(canvas),
            (std::vector<RecordedLine>{{77, 453, 124, 453, kRed, 1},
                                       {105, 453, 171, 406, kRed, 1},
                                       {265, 406, 312, 406, kRed, 1}}));
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle).size(), 14u);

  canvas.Clear();
  DrawPoints(plot, canvas, 7, {.clip = true});
  EXPECT_TRUE(canvas.Lines().empty());
}

// A clipped point loses its symbol and both its lines, and point 1 is not joined to 3 across the
// gap. Unclipped, 1 is joined to 2 and 3 to 4, but 3 lies left of 2, so there are two lines and
// not three.
TEST(DrawPoints, PointsThatCannotBePlacedBreakTheLineAndAreClipped) {
  PlotState plot = PointPlot();
  AddPoint(plot, 1, 10, 10, 2, 1);
  AddPoint(plot, 2, 110, 10, 2, 1);  // right of the frame: clipped, breaks the line
  AddPoint(plot, 3, 30, 10, 2, 1);
  AddPoint(plot, 4, 40, 10, 2, 1);   // joined to 3
  RecordingCanvas canvas;
  DrawPoints(plot, canvas, 4, {.connect = true, .clip = true});
  EXPECT_EQ(JoinLines(canvas), (std::vector<RecordedLine>{{171, 453, 218, 453, kRed, 1}}));
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle).size(), 6u);

  // Without clipping the point is drawn beyond the frame and the line goes on.
  canvas.Clear();
  DrawPoints(plot, canvas, 4, {.connect = true});
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle).size(), 8u);
  EXPECT_EQ(canvas.Lines().size(), 2u);

  // A value of 0 on a logarithmic axis has no place even unclipped.
  plot.logScale[0] = true;
  plot.logMax[0] = 100;
  // Zero has no logarithm, so point 2 is skipped as if clipped: three squares remain, and the only
  // line is from 3 to 4.
  plot.pointXY[2][0] = 0;
  canvas.Clear();
  DrawPoints(plot, canvas, 4, {.connect = true});
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle).size(), 6u);
  EXPECT_EQ(canvas.Lines().size(), 1u);
}

// The X corner is at the triangle's left edge plus its side, 20 + 490 = 510, on the base at 480.
// The square spans 4 pixels around it and the label starts 3 right and 3 above.
TEST(DrawPoints, LabelsInSmallTimesNewRomanAndTrianglePoints) {
  PlotState plot;
  SetMargins(plot, 530, 530, 5, 5, 35, 25);
  AddPoint(plot, 1, 100, 0, 5, 1);  // the X corner
  plot.pointLabel[1] = "bas....";
  RecordingCanvas canvas;
  DrawPoints(plot, canvas, 1, {.triangle = true});
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0], (RecordedText{513, 477, "bas", "Times New Roman", 8, BrushStyle::clear}));
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle)[0].args, (std::vector<int>{506, 476, 514, 484}));
}

// Indexes run from 1 to kMaxPoints inclusive, and reading further would leave the point arrays.
// Symbol 0 draws two strokes and joining is off, so the number of lines counts the points drawn.
TEST(DrawPoints, CountBeyondCapacityStopsAtTheLastPoint) {
  PlotState plot = PointPlot();
  for (int k = 1; k <= kMaxPoints; ++k) AddPoint(plot, k, 50, 50, 1, 0);
  RecordingCanvas canvas;
  DrawPoints(plot, canvas, 5000, {.clip = true});
  EXPECT_EQ(canvas.Lines().size(), 2u * kMaxPoints);
}

}  // namespace
}  // namespace geo
