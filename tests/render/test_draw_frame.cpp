/*
 * Frames, axes and triangle outlines are drawn on a RecordingCanvas, and the recorded lines and
 * texts are compared with pixel positions worked out by hand. FramedPlot or TrianglePlot sets the
 * margins, the drawing function turns them into pixels, and Lines and Texts give back what was
 * drawn in call order. Pixel Y grows downwards, so the bottom frame line is at 500 and the top one
 * at 30. Line width 2 marks frame lines, end marks and decades, and width 1 the finer barbules,
 * which lets the tests pick them apart. A canvas used twice has to be cleared in between, and a
 * spider frame needs SetSpiderAxes first.
 */
#include "render/draw_frame.h"

#include <gtest/gtest.h>

#include <set>

#include "plot/plot_state.h"
#include "plot/spider.h"
#include "render/projection.h"
#include "render/recording_canvas.h"
#include "render/support_render.h"

namespace geo {
namespace {

using test::FramedPlot;
using test::HasText;
using test::LinesWhere;
using test::TextOf;

// The RecordingCanvas measures 5 pixels a character and 14 high at size 10 (the end
// numbers), 6 and 16 at size 12 (the titles).

TEST(DrawXAxis, LinearBarbulesEndNumbersAndTitle) {
  // The frame is 470 pixels wide, so ten intervals are 47 pixels each.
  PlotState plot = FramedPlot();
  RecordingCanvas canvas;
  DrawXAxis(plot, canvas, 10, 0, 1000, "SiO2");

  // Barbules are 3 pixels long and run downwards on both lines: out of the frame at the bottom,
  // into it at the top.
  std::vector<int> bottom, top;
  for (const RecordedLine& l : canvas.Lines()) {
    if (l.width != 1) continue;
    if (l.y1 == 500 && l.y2 == 503 && l.x1 == l.x2) bottom.push_back(l.x1);
    if (l.y1 == 30 && l.y2 == 33 && l.x1 == l.x2) top.push_back(l.x1);
  }
  // Ten intervals give eleven barbules, as both ends have one: 30 + 47 k for k from 0 to 10.
  const std::vector<int> expected = {30, 77, 124, 171, 218, 265, 312, 359, 406, 453, 500};
  EXPECT_EQ(bottom, expected);
  EXPECT_EQ(top, expected);

  // Frame lines, thick and black, and the two end marks beside the numbers.
  const auto lines = canvas.Lines();
  // Fixed indices pin the drawing order too: the frame lines and end marks come before the
  // barbules.
  EXPECT_EQ(lines[0], (RecordedLine{30, 500, 500, 500, kColourBlack, 2}));
  EXPECT_EQ(lines[1], (RecordedLine{30, 30, 500, 30, kColourBlack, 2}));
  EXPECT_EQ(lines[2], (RecordedLine{500, 500, 500, 506, kColourBlack, 2}));
  EXPECT_EQ(lines[3], (RecordedLine{30, 500, 30, 506, kColourBlack, 2}));

  const auto texts = canvas.Texts();
  // The texts are read by index below, in the order maximum, minimum, title, so a wrong count has
  // to stop the test.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "1000");
  EXPECT_EQ(texts[0].x, 500 - 22);  // right-aligned 2 pixels inside the frame's end
  EXPECT_EQ(texts[0].y, 508);
  EXPECT_EQ(texts[0].fontSize, 10);
  EXPECT_EQ(texts[1].text, "0");
  // The minimum starts 2 pixels inside the left end.
  EXPECT_EQ(texts[1].x, 32);
  EXPECT_EQ(texts[1].y, 508);
  EXPECT_EQ(texts[2].text, "SiO2");
  // The title ends 20 pixels left of the maximum: 22 for the number with its gap and 24 for four
  // characters of 6 pixels give X = 434.
  EXPECT_EQ(texts[2].x, 500 - 22 - 24 - 20);
  EXPECT_EQ(texts[2].y, 510);
  EXPECT_EQ(texts[2].fontSize, 12);
}

TEST(DrawXAxis, EqualEndsShowNoNumbersAndTitleNearTheFrameEnd) {
  PlotState plot = FramedPlot();
  RecordingCanvas canvas;
  DrawXAxis(plot, canvas, 10, 3, 3, "MgO");
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "MgO");
  // With no number to clear, only the title's 18 pixels and the gap of 20 are taken off, giving
  // 462.
  EXPECT_EQ(texts[0].x, 500 - 18 - 20);
  // No end marks: only the two frame lines are thick.
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.width == 2; }).size(), 2u);
}

TEST(DrawXAxis, NoBarbuleIntervalsDrawsNoBarbules) {
  PlotState plot = FramedPlot();
  RecordingCanvas canvas;
  // Zero intervals have no step length, so this case must not reach a division by the count.
  DrawXAxis(plot, canvas, 0, 0, 1, "");
  EXPECT_TRUE(LinesWhere(canvas, [](const RecordedLine& l) { return l.width == 1; }).empty());
}

TEST(DrawXAxis, LogarithmicDecadesAndEnds) {
  PlotState plot = FramedPlot();
  plot.logScale[0] = true;
  // Three decades below 1000 put the left end at 1, and each decade takes 470 / 3 = 156.67 pixels.
  plot.logMax[0] = 1000;
  plot.modules[0] = 3;
  RecordingCanvas canvas;
  DrawXAxis(plot, canvas, 10, 5, 6, "Zr");  // the given ends are ignored

  EXPECT_TRUE(HasText(canvas, "1"));
  EXPECT_TRUE(HasText(canvas, "1000"));
  EXPECT_FALSE(HasText(canvas, "5"));

  std::vector<int> thick;
  std::size_t thin = 0;
  for (const RecordedLine& l : canvas.Lines()) {
    // Keeps only the bottom line's barbules; the end marks reach down to 506 and drop out.
    if (l.y1 != 500 || l.y2 != 503) continue;
    if (l.width == 2) thick.push_back(l.x1);
    else ++thin;
  }
  // 1, 10, 100, 1000 and one decade beyond the right frame line, not clipped.
  EXPECT_EQ(thick, (std::vector<int>{30, 187, 343, 500, 657}));
  // Each of the five decades has thin barbules at 2 to 9 times its start, eight of them. With the
  // thick one that makes nine, the 45 counted on the top line.
  EXPECT_EQ(thin, 5u * 8u);
  // On the top line they point outwards too.
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.y1 == 30 && l.y2 == 27; }).size(),
            45u);
  // Between 1 and 10: 2 lies at log10(2) of the decade's 156.67 pixels.
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.y1 == 500 && l.x1 == 77; }).size(),
            1u);
}

TEST(DrawXAxis, LogarithmicTopOffTheDecadeShiftsTheBarbules) {
  PlotState plot = FramedPlot();
  plot.logScale[0] = true;
  // One decade below 3000 the axis starts at 300, so its ends are not powers of ten and the only
  // one inside is 1000.
  plot.logMax[0] = 3000;
  plot.modules[0] = 1;
  RecordingCanvas canvas;
  DrawXAxis(plot, canvas, 10, 0, 0, "");
  EXPECT_TRUE(HasText(canvas, "300"));
  EXPECT_TRUE(HasText(canvas, "3000"));
  std::vector<int> thick;
  for (const RecordedLine& l : canvas.Lines())
    if (l.width == 2 && l.y1 == 500 && l.y2 == 503) thick.push_back(l.x1);
  // 1000 lies log10(3) of a decade left of the right end: 470 x (1 - 0.477) = 245.8.
  ASSERT_EQ(thick.size(), 3u);
  // 245.8 rounds to 246. A decade is as wide as the frame here, so the other two thick barbules
  // lie outside it.
  EXPECT_EQ(thick[1], 30 + 246);
}

TEST(DrawYAxis, LinearBarbulesClimbToTheImageTop) {
  PlotState plot = FramedPlot();
  RecordingCanvas canvas;
  DrawYAxis(plot, canvas, 10, 0, 1000, "Al2O3");
  // On the left line barbules run 4 pixels outwards, from 30 to 26.
  std::vector<int> left;
  for (const RecordedLine& l : canvas.Lines())
    if (l.width == 1 && l.x1 == 30 && l.x2 == 26) left.push_back(l.y1);
  // They go up from 500 in steps of 47. The frame ends at 30, but drawing stops only after the
  // first barbule above the image, at 30 - 47 = -17.
  EXPECT_EQ(left, (std::vector<int>{500, 453, 406, 359, 312, 265, 218, 171, 124, 77, 30, -17}));
  // Inwards on the right line.
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.x1 == 500 && l.x2 == 496; }).size(),
            12u);

  const RecordedText title = TextOf(canvas, "Al2O3");
  // The title stands in the image's corner, not at a place measured from the frame.
  EXPECT_EQ(title.x, 6);
  EXPECT_EQ(title.y, 6);
  EXPECT_EQ(title.fontName, "Times New Roman");
  EXPECT_EQ(title.fontSize, 12);
  const RecordedText max = TextOf(canvas, "1000");
  // Right-aligned 4 pixels left of the frame: 20 is the width of four characters.
  EXPECT_EQ(max.x, 30 - 20 - 4);
  EXPECT_EQ(max.y, 32);
  const RecordedText min = TextOf(canvas, "0");
  EXPECT_EQ(min.x, 30 - 5 - 4);
  // Lifted by its height of 14 and 2 more, so the number stands just above the bottom line at 484.
  EXPECT_EQ(min.y, 500 - 14 - 2);

  // With 47 intervals of 10 pixels one barbule falls on the image's top row, y = 0: the
  // next one, at -10, is the last.
  canvas.Clear();
  DrawYAxis(plot, canvas, 47, 0, 1000, "");
  // The list is emptied along with the canvas, or the twelve barbules of the first drawing would
  // be counted again.
  left.clear();
  for (const RecordedLine& l : canvas.Lines())
    if (l.width == 1 && l.x1 == 30 && l.x2 == 26) left.push_back(l.y1);
  // From 500 to -10 in steps of 10 there are 52 positions.
  ASSERT_EQ(left.size(), 52u);
  EXPECT_EQ(left[50], 0);
  EXPECT_EQ(left[51], -10);
}

TEST(DrawYAxis, FrameWithoutHeightEnds) {
  // A diagram lower than its margins: the barbules never climb and must still stop.
  PlotState plot = FramedPlot(530, 40);
  RecordingCanvas canvas;
  DrawYAxis(plot, canvas, 4, 0, 1, "");
  // The limit is the barbule count of a normal frame, four intervals plus one.
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.width == 1 && l.x1 == 30; }).size(),
            5u);
}

TEST(DrawYAxis, LogarithmicBarbulesPointOutwardsOnBothSides) {
  PlotState plot = FramedPlot();
  plot.logScale[1] = true;
  plot.logMax[1] = 100;
  // Two decades in 470 pixels make 235 each, with 1 at the bottom and 100 at the top.
  plot.modules[1] = 2;
  RecordingCanvas canvas;
  DrawYAxis(plot, canvas, 10, 0, 0, "");
  EXPECT_TRUE(HasText(canvas, "1"));
  EXPECT_TRUE(HasText(canvas, "100"));
  std::vector<int> thickRight;
  // The right-hand barbules go from 500 to 504, away from the frame; on a linear axis they point
  // inwards.
  for (const RecordedLine& l : canvas.Lines())
    if (l.width == 2 && l.x1 == 500 && l.x2 == 504) thickRight.push_back(l.y1);
  // As on the X axis one decade beyond the end is drawn, here at 30 - 235 = -205.
  EXPECT_EQ(thickRight, (std::vector<int>{500, 265, 30, -205}));
  // Four decades of nine barbules, thick and thin together.
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.x1 == 30 && l.x2 == 26; }).size(),
            36u);
}

TEST(DrawXYFrame, BothAxesInTimesNewRomanEndingAtTickSize) {
  PlotState plot = FramedPlot();
  plot.axisMin = {40, 0};
  plot.axisMax = {80, 12};
  RecordingCanvas canvas;
  DrawXYFrame(plot, canvas, "SiO2", "FeO", 8, 6);
  // The titles are written at size 12, so the size must have been put back to 10 for whatever is
  // drawn next.
  EXPECT_EQ(canvas.fontSize(), 10);
  EXPECT_EQ(canvas.fontName(), "Times New Roman");
  for (const char* t : {"40", "80", "0", "12", "SiO2", "FeO"}) EXPECT_TRUE(HasText(canvas, t)) << t;
  for (const RecordedLine& l : canvas.Lines()) EXPECT_EQ(l.colour, kColourBlack);
  // Eight X intervals give nine barbules, and none is drawn beyond the frame.
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.width == 1 && l.y1 == 500 && l.y2 == 503; })
                .size(),
            9u);
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.width == 1 && l.x1 == 30 && l.x2 == 26; })
                .size(),
            8u);  // 0 to 6 inside the frame, 7 above it and off the image
}

// The triangle of a 530 x 530 diagram: side 490 from x = 20 to 510 on y = 480, apex at
// y = 480 - round(0.866 x 490) = 56.
PlotState TrianglePlot() {
  // The zoom keeps its defaults, the whole triangle from 0 to 100 %.
  PlotState plot;
  SetMargins(plot, 530, 530, 5, 5, 35, 25);
  return plot;
}

TEST(DrawTriangleFrame, OutlineInBothOrientations) {
  PlotState plot = TrianglePlot();
  RecordingCanvas canvas;
  DrawTriangleFrame(plot, canvas, false, "X", "Y", "Z");
  auto lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Base, right side, left side: each line starts where the one before ended. The apex X of 265 is
  // the middle of 20 and 510.
  EXPECT_EQ(lines[0], (RecordedLine{20, 480, 510, 480, kColourBlack, 2}));
  EXPECT_EQ(lines[1], (RecordedLine{510, 480, 265, 56, kColourBlack, 2}));
  EXPECT_EQ(lines[2], (RecordedLine{265, 56, 20, 480, kColourBlack, 2}));

  plot.trgDown = true;
  canvas.Clear();
  DrawTriangleFrame(plot, canvas, false, "X", "Y", "Z");
  lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Turned round, the single corner is at the bottom and the level side on top at Y = 56; the
  // bounding box is the same.
  EXPECT_EQ(lines[0], (RecordedLine{265, 480, 510, 56, kColourBlack, 2}));
  EXPECT_EQ(lines[1], (RecordedLine{510, 56, 20, 56, kColourBlack, 2}));
  EXPECT_EQ(lines[2], (RecordedLine{20, 56, 265, 480, kColourBlack, 2}));
}

TEST(DrawTriangleFrame, CornerNamesWithoutZoom) {
  PlotState plot = TrianglePlot();
  RecordingCanvas canvas;  // size 10: H = 14, 5 pixels a character
  DrawTriangleFrame(plot, canvas, false, "MgO", "FeO", "Alk");
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 3u);
  // The names come in the order Y, X, Z: Y at the apex, X at the right corner and Z at the left.
  EXPECT_EQ(texts[0].text, "FeO");
  EXPECT_EQ(texts[0].x, 265);
  EXPECT_EQ(texts[0].y, 56 - 14);
  EXPECT_EQ(texts[1].text, "MgO");
  // The name's end lies 4 pixels past the corner: three characters take 15, so it starts at 499.
  EXPECT_EQ(texts[1].x, 510 - 15 + 4);
  EXPECT_EQ(texts[1].y, 484);
  EXPECT_EQ(texts[2].text, "Alk");
  EXPECT_EQ(texts[2].x, 16);
  EXPECT_EQ(texts[2].y, 484);
  EXPECT_EQ(texts[0].fontName, "Times New Roman");

  plot.trgDown = true;
  canvas.Clear();
  DrawTriangleFrame(plot, canvas, false, "MgO", "FeO", "Alk");
  EXPECT_EQ(TextOf(canvas, "MgO").y, 56 - 14);  // above the top right corner
  // Turned round, Y names the top left corner and Z the bottom one.
  EXPECT_EQ(TextOf(canvas, "FeO").x, 20);
  EXPECT_EQ(TextOf(canvas, "Alk").x, 265 - 4);
}

TEST(DrawTriangleFrame, ZoomSuffixes) {
  PlotState plot = TrianglePlot();
  // Both ranges must be equally wide, here 40, for the cut-out to be a triangle of the same shape.
  plot.triXMin = 20;
  plot.triXMax = 60;
  plot.triYMin = 10;
  plot.triYMax = 50;
  RecordingCanvas canvas;
  DrawTriangleFrame(plot, canvas, true, "MgO", "FeO", "Alk");
  EXPECT_TRUE(HasText(canvas, "MgO =60"));
  EXPECT_TRUE(HasText(canvas, "FeO =50"));
  // The third component's maximum is what the other two minimums leave: 100 - 20 - 10 = 70.
  EXPECT_TRUE(HasText(canvas, "Alk =70"));
  // The shift uses the whole text with its suffix, seven characters or 35 pixels.
  EXPECT_EQ(TextOf(canvas, "MgO =60").x, 510 - 35 + 4);
}

TEST(DrawTriangleFrame, GridOfTenPercentLines) {
  PlotState plot = TrianglePlot();
  RecordingCanvas canvas;
  DrawTriangleFrame(plot, canvas, true, "X", "Y", "Z");
  const auto grid = LinesWhere(canvas, [](const RecordedLine& l) { return l.width == 1; });
  // Nine lines, at 10 to 90 %, in each of three directions; the outline is thicker and not
  // counted.
  ASSERT_EQ(grid.size(), 27u);
  // The first line joins X = 10 % on the base to Y = 10 % on the left side.
  const Pixel a = ProjectTriangle(plot, 10, 0);
  const Pixel b = ProjectTriangle(plot, 0, 10);
  EXPECT_EQ(grid[0], (RecordedLine{a.x, a.y, b.x, b.y, kColourBlack, 1}));
  // Ten percent of the 490 pixel side is 49, so the point lies at 20 + 49.
  EXPECT_EQ(a.x, 69);
  EXPECT_EQ(a.y, 480);
}

TEST(DrawTriangleLine, NothingWhenAPointCannotBePlaced) {
  PlotState plot = TrianglePlot();
  plot.triXMin = plot.triXMax = 50;  // a zoom of no width places nothing
  RecordingCanvas canvas;
  DrawTriangleLine(plot, canvas, 10, 0, 0, 10);
  EXPECT_TRUE(canvas.Lines().empty());
}

// Makes a header with the first n names, stored from element 1 on. The list holds six, so n must
// not exceed 6.
Forme SpiderHeader(int n) {
  Forme forme;
  forme.elementCount = static_cast<std::uint8_t>(n);
  const char* names[] = {"", "Rb", "Ba", "Th", "Nb", "La", "Ce"};
  for (int k = 1; k <= n; ++k) forme.elementNames[k] = names[k];
  return forme;
}

TEST(DrawSpiderFrame, OneBarbulePerElementWithNamesAndValues) {
  PlotState plot = FramedPlot();
  plot.logMax[1] = 1000;
  plot.modules[1] = 3;
  const Forme forme = SpiderHeader(6);
  PresentFlags shown{};
  // Flags and values are numbered from 1 like the names: Rb, Ba and La are shown, while Th, Nb and
  // Ce stay hidden.
  shown[1] = shown[2] = shown[5] = true;
  Values norm{};
  norm[1] = 0.35f;
  norm[2] = 6.9f;
  norm[5] = 0.3f;
  RecordingCanvas canvas;
  // Has to come before the frame is drawn: it derives the X range from the element count and makes
  // Y logarithmic, which the test itself never sets.
  SetSpiderAxes(plot, forme.elementCount);
  DrawSpiderFrame(plot, canvas, shown, forme, norm, "Chondrite (Sun and McDonough)");

  EXPECT_TRUE(plot.logScale[1]);
  // Elements stand at 0 to n - 1, so six of them end the axis at 5.
  EXPECT_EQ(plot.axisMax[0], 5.0f);
  EXPECT_EQ(plot.dataMax[0], 5.0f);

  std::vector<int> xs;
  for (const RecordedLine& l : canvas.Lines())
    if (l.y1 == 500 && l.y2 == 504) xs.push_back(l.x1);
  // Hidden elements keep their barbule; only their name and value are left out. Five intervals of
  // 94 pixels separate the six.
  EXPECT_EQ(xs, (std::vector<int>{30, 124, 218, 312, 406, 500}));
  // Names start 2 pixels left of their barbule. La, the fifth element, stands at 30 + 4 x 94 = 406
  // and so is written at 404.
  EXPECT_EQ(TextOf(canvas, "Rb").x, 28);
  EXPECT_EQ(TextOf(canvas, "Rb").y, 504);
  // Values stand 12 pixels below the names, and the zero before the point is dropped.
  EXPECT_EQ(TextOf(canvas, ".35").y, 516);
  EXPECT_EQ(TextOf(canvas, "La").x, 404);
  EXPECT_TRUE(HasText(canvas, "6.9"));
  EXPECT_FALSE(HasText(canvas, "Th"));
  // The axis title takes only the beginning of the norm's name.
  EXPECT_TRUE(HasText(canvas, "Sample/Chondrite (Sun"));
  EXPECT_TRUE(HasText(canvas, "1000"));  // the logarithmic Y axis from 1 to 1000
  EXPECT_TRUE(HasText(canvas, "1"));
}

TEST(DrawSpiderFrame, NoElementShownDrawsBarbulesOnly) {
  PlotState plot = FramedPlot();
  RecordingCanvas canvas;
  SetSpiderAxes(plot, 4);
  DrawSpiderFrame(plot, canvas, PresentFlags{}, SpiderHeader(4), Values{}, "N");
  // Element names and values stand below the bottom line, so a text at 500 or lower on the page
  // would be one of them.
  for (const RecordedText& t : canvas.Texts()) EXPECT_LT(t.y, 500) << t.text;
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.y1 == 30 && l.y2 == 26; }).size(), 4u);
}

TEST(DrawSpiderFrame, SingleOrNoElementDividesNothing) {
  PlotState plot = FramedPlot();
  PresentFlags shown{};
  shown[1] = true;
  RecordingCanvas canvas;
  // One element makes an axis of length zero with no interval to divide, so its barbule and name
  // go to the left end.
  SetSpiderAxes(plot, 1);
  DrawSpiderFrame(plot, canvas, shown, SpiderHeader(1), Values{}, "N");
  EXPECT_EQ(TextOf(canvas, "Rb").x, 28);
  EXPECT_EQ(LinesWhere(canvas, [](const RecordedLine& l) { return l.y1 == 500 && l.y2 == 504; }).size(), 1u);

  canvas.Clear();
  SetSpiderAxes(plot, 0);
  // The first flag is still set, but a count of 0 must win over it; the Y axis title is drawn all
  // the same.
  DrawSpiderFrame(plot, canvas, shown, SpiderHeader(0), Values{}, "N");
  EXPECT_TRUE(LinesWhere(canvas, [](const RecordedLine& l) { return l.y2 == 504; }).empty());
  EXPECT_TRUE(HasText(canvas, "Sample/N"));
}

TEST(DrawLine, MovesThenDraws) {
  RecordingCanvas canvas;
  DrawLine(canvas, 1, 2, 3, 4);
  // One move and one draw, and nothing else: the line takes the pen the canvas already has, black
  // and 1 wide at the start.
  ASSERT_EQ(canvas.calls().size(), 2u);
  EXPECT_EQ(canvas.calls()[0].op, CanvasOp::moveTo);
  EXPECT_EQ(canvas.Lines()[0], (RecordedLine{1, 2, 3, 4, kColourBlack, 1}));
}

}  // namespace
}  // namespace geo
