// The sections of a plot block, checked as the text they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ps/lib_ps.h"
#include "ps/ps_test_support.h"

namespace geo {
namespace {

using pstest::CaptureLines;
using Lines = std::vector<std::string>;

// A linear plot of 0 to 100 on both axes.
PlotState Linear100() {
  PlotState plot;
  plot.axisMin = {0, 0};
  plot.axisMax = {100, 100};
  return plot;
}

// k is used as the array index itself, and the tests count points from 1, so entry 0 stays unused.
void AddPoint(PlotState& plot, int k, float x, float y, int colour, int symbol, const char* label = "") {
  const auto e = static_cast<std::size_t>(k);
  plot.pointXY[e] = {x, y};
  plot.pointColour[e] = static_cast<std::uint8_t>(colour);
  plot.pointSymbol[e] = static_cast<std::uint8_t>(symbol);
  plot.pointLabel[e] = label;
}

std::size_t CountOf(const Lines& lines, const std::string& text) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

// Gives the lines strictly between the two markers, or an empty list when either is missing. The
// search for the second marker starts at the line of the first, so the two texts must differ;
// equal ones would give a range whose start lies past its end.
Lines Between(const Lines& lines, const std::string& from, const std::string& to) {
  auto a = std::find(lines.begin(), lines.end(), from);
  auto b = std::find(a, lines.end(), to);
  if (a == lines.end() || b == lines.end()) return {};
  return Lines(a + 1, b);
}

// The value is rounded to three decimals, trailing zeros go, and the text is cut to seven
// characters: 12345678.9 becomes 1234567, while 1000000 just fits. The last case is the float
// nearest to 0.7 widened to double, which must still read 0.7.
TEST(RangeText, WorkedExamplesAndRounding) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {100, "100"},          {0.5, "0.5"},       {0, "0"},          {12.25, "12.25"},
      {1000000, "1000000"},  {12345678.9, "1234567"},
      {0.0625, "0.063"},     // an exact half rounds away from zero
      {-0.0625, "-0.063"},   {-0.0001, "-0"},   // a negative value keeps its sign at zero
      {0.0004, "0"},         {99.9996, "100"},  {-12.5, "-12.5"}, {0.1, "0.1"},
      {-2500, "-2500"},      {0.69999998807907104, "0.7"},
  };
  for (const Case& c : cases) EXPECT_EQ(RangeText(c.v), c.text) << c.v;
}

TEST(PsEscape, BackslashAndParentheses) {
  EXPECT_EQ(PsEscape("a(b)\\c"), "a\\(b\\)\\\\c");
  // Bytes above 127 pass through unescaped. The first hex escape ends at t, which is no hex digit,
  // so the string is three bytes long.
  EXPECT_EQ(PsEscape("\xC9t\xE9"), "\xC9t\xE9");
}

TEST(WriteScale, OneDecimalTwice) {
  PsWriter w;
  // psScale counts tenths: 12 is a scale of 1.2, and 10 is written as 1.0 with its decimal kept.
  w.psScale = 12;
  EXPECT_EQ(CaptureLines(w, [](PsWriter& x) { WriteScale(x); }), Lines{"1.2 1.2 scale"});
  w.psScale = 10;
  EXPECT_EQ(CaptureLines(w, [](PsWriter& x) { WriteScale(x); }), Lines{"1.0 1.0 scale"});
}

// The percent signs in the expected text are four literal characters, not a printf format. The
// path is relative: after the moveto, the rlinetos go 90 mm up, right and down, and closepath
// draws the bottom side.
TEST(WriteMarks, RectangleInMillimetres) {
  PsWriter w;
  const Lines lines = CaptureLines(w, [](PsWriter& x) { WriteMarks(x, 0, 0, 90, 90); });
  EXPECT_EQ(lines, (Lines{"%%%%REPERES 07SiMg", "gsave 0.5 sl _colL",
                          "newpath 0 mm 0 mm moveto 0 mm 90 mm rlineto 90 mm 0 mm rlineto 0 mm -90 mm rlineto "
                          "closepath stroke",
                          "grestore", "%%%%END REPERES 07SiMg"}));
}

// Parentheses delimit a PostScript string and a backslash escapes inside it, so unescaped text
// could end the string early and break the page.
TEST(WriteComment, TextIsEscaped) {
  PsWriter w;
  const Lines lines = CaptureLines(w, [](PsWriter& x) { WriteComment(x, 5, 85, 8, "Spd=a(b)\\c"); });
  EXPECT_EQ(lines, (Lines{"%%%%Plot Comment ", "gsave", "/Times-Roman findfont 8 scalefont setfont",
                          "5 mm 85 mm moveto (Spd=a\\(b\\)\\\\c) show", "grestore",
                          "%%%%End Plot Comment 07SiMg"}));
}

TEST(WriteFrame, BoxedLinearFrameWithInwardBarbules) {
  PsWriter w;
  PlotState plot;
  plot.axisMin = {0, 0.5f};
  plot.axisMax = {50, 12.25f};
  const Lines lines = CaptureLines(
      w, [&](PsWriter& x) { WriteFrame(x, plot, {.boxed = true}, 10, 10, 70, 70, 10, 5, "SiO2", "MgO (wt%)"); });
  // Spans are held in hundredths of a millimetre, so 70 mm is 7000. The frame sets them and later
  // sections read them to place and limit points, which is why several tests without a frame set
  // them by hand.
  EXPECT_EQ(w.psSpanX, 7000);
  EXPECT_EQ(w.psSpanY, 7000);
  Lines expected = {"%%%%FRAME 07SiMg",
                    "gsave",
                    "10 mm 10 mm translate",
                    "1 sl 1 sg",
                    "1.0 1.0 scale",
                    "_colB",
                    "newpath 0 70 mm moveto 0 0 lineto 70 mm 0 lineto 70 mm 70 mm lineto closepath stroke",
                    "35 mm -6 mm moveto (SiO2) show",
                    "-4 mm 74 mm moveto (MgO \\(wt%\\)) show",
                    "0 -4 mm moveto (0) show",
                    "66 mm -4 mm moveto (50) show",
                    "71 mm 1 mm moveto (0.5) show",
                    "71 mm 71 mm moveto (12.25) show",
                    "%%%%BARBULES 07SiMg",
                    "0.5 sl 0.2 sg"};
  // Ten intervals give eleven barbules along the bottom and the top, both ends included, at steps
  // of 7000 / 10 = 700. The Y axis has five intervals of 1400. In this boxed linear frame the
  // bottom uses _barb_xhi and the top _barb_xlo; an open frame swaps them.
  for (int q = 0; q <= 10; ++q) {
    expected.push_back(std::to_string(700 * q) + " ml 0 _barb_xhi");
    expected.push_back(std::to_string(700 * q) + " ml 70 mm _barb_xlo");
  }
  for (int q = 0; q <= 5; ++q) {
    expected.push_back("0 " + std::to_string(1400 * q) + " ml _barb_yrit");
    expected.push_back("70 mm " + std::to_string(1400 * q) + " ml _barb_ylef");
  }
  expected.push_back("grestore");
  expected.push_back("%%%%end barbules 07SiMg");
  EXPECT_EQ(lines, expected);
}

TEST(WriteFrame, OpenFrameHasOutwardBarbulesAndHalvesRoundToEven) {
  PsWriter w;
  PlotState plot = Linear100();
  const Lines lines =
      CaptureLines(w, [&](PsWriter& x) { WriteFrame(x, plot, {.boxed = false}, 10, 10, 70, 70, 16, 1, "", ""); });
  ASSERT_GE(lines.size(), 7u);
  // Without the box the path ends at the lower right corner, so just the left and bottom sides are
  // drawn. The two blanks before stroke belong to the expected text.
  EXPECT_EQ(lines[6], "newpath 0 70 mm moveto 0 0 lineto 70 mm 0 lineto  stroke");
  EXPECT_EQ(lines[7], "35 mm -6 mm moveto () show");
  // 3 x 7000 / 16 = 1312.5 and 5 x 7000 / 16 = 2187.5
  EXPECT_EQ(CountOf(lines, "1312 ml 0 _barb_xlo"), 1u);
  EXPECT_EQ(CountOf(lines, "1312 ml 70 mm _barb_xhi"), 1u);
  EXPECT_EQ(CountOf(lines, "2188 ml 0 _barb_xlo"), 1u);
  // One Y interval leaves barbules at its two ends, 0 and 7000.
  EXPECT_EQ(CountOf(lines, "0 7000 ml _barb_ylef"), 1u);
  EXPECT_EQ(CountOf(lines, "70 mm 7000 ml _barb_yrit"), 1u);
}

TEST(WriteFrame, LogarithmicAxisWritesItsDecadesWithinTheSpan) {
  PsWriter w;
  PlotState plot = Linear100();
  plot.logScale[1] = true;
  // Three decades below 1000 put the foot of the axis at 1000 / 10^3 = 1.
  plot.logMax[1] = 1000;
  plot.modules[1] = 3;
  const Lines lines =
      CaptureLines(w, [&](PsWriter& x) { WriteFrame(x, plot, {.boxed = true}, 10, 10, 70, 70, 0, 10, "X", "Y"); });
  // The axis ends are logMax / 10^modules and logMax.
  EXPECT_EQ(CountOf(lines, "71 mm 1 mm moveto (1) show"), 1u);
  EXPECT_EQ(CountOf(lines, "71 mm 71 mm moveto (1000) show"), 1u);
  const Lines barbules = Between(lines, "0.5 sl 0.2 sg", "grestore");
  // The 28 positions are 9 in each of the 3 decades, plus the top end.
  ASSERT_EQ(barbules.size(), 56u);  // 28 positions, a left and a right barbule each
  Lines decades;
  // Barbule names that end in an underscore mark the decades. These are 7000 / 3 = 2333.3 apart,
  // which rounds to 2333 and 4667.
  for (const std::string& l : barbules)
    if (l.back() == '_') decades.push_back(l);
  EXPECT_EQ(decades, (Lines{"0 0 ml _barb_ylef_", "70 mm 0 ml _barb_yrit_", "0 2333 ml _barb_ylef_",
                            "70 mm 2333 ml _barb_yrit_", "0 4667 ml _barb_ylef_", "70 mm 4667 ml _barb_yrit_",
                            "0 7000 ml _barb_ylef_", "70 mm 7000 ml _barb_yrit_"}));
  // Entries 0 and 1 are the pair at the value 1, so entry 2 is the left barbule at 2: 2333.3 x
  // 0.30103 = 702.
  EXPECT_EQ(barbules[2], "0 702 ml _barb_ylef");  // log10 2 of the first decade
  // The X axis has barbX 0: no barbule of X at all.
  for (const std::string& l : barbules) EXPECT_EQ(l.find("_barb_x"), std::string::npos) << l;
}

TEST(WriteFrame, SpiderFrameHasNoXEnds) {
  PsWriter w;
  PlotState plot = Linear100();
  plot.logScale[1] = true;
  plot.logMax[1] = 100;
  plot.modules[1] = 2;
  const Lines lines =
      CaptureLines(w, [&](PsWriter& x) { WriteFrame(x, plot, {.spider = true, .boxed = true}, 10, 10, 70, 70, 0, 1, "", ""); });
  // The two X end values are left out, so the Y ends move up from indices 11 and 12 of an ordinary
  // frame to 9 and 10.
  EXPECT_EQ(lines[9], "71 mm 1 mm moveto (1) show");
  EXPECT_EQ(lines[10], "71 mm 71 mm moveto (100) show");
  EXPECT_EQ(CountOf(lines, "0 -4 mm moveto (0) show"), 0u);
}

TEST(WriteSymbol, PlacementLimitsAndTheDot) {
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  // After the position come the symbol, the limit in spans and the colour. A coordinate passes
  // from 0 to limit x span, both ends included: 1.1 allows 7700 and refuses 7701, and 1.0 refuses
  // 7001. The label is cut to seven characters in the trailing PostScript comment; the dot, symbol
  // 0, carries none.
  const Lines lines = CaptureLines(w, [](PsWriter& x) {
    WriteSymbol(x, 7700, 0, 1, 1.1f, 2, "basalt-long");  // up to 1.1 spans with limit 1.1
    WriteSymbol(x, 7701, 0, 1, 1.1f, 2, "a");
    WriteSymbol(x, 7001, 0, 1, 1.0f, 2, "a");
    WriteSymbol(x, -1, 10, 1, 1.0f, 2, "a");
    WriteSymbol(x, 10, 10, 1, 1.0f, 0, "a");  // colour 0: nothing
    WriteSymbol(x, 10, 20, 0, 1.0f, 3, "dot");
    WriteSymbol(x, 10, 30, 35, 1.0f, 3, "none");  // beyond the table
    WriteSymbol(x, 10, 40, 34, 1.0f, 9, "ue");
  });
  EXPECT_EQ(lines, (Lines{"7700 ml 0 ml _SF %basalt-", "10 ml 20 ml __X", "10 ml 40 ml _UE %ue"}));
}

TEST(WriteSymbols, FilledColouredSymbolGetsBlackOutlineTwin) {
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  PlotState plot = Linear100();
  AddPoint(plot, 1, 50, 50, 2, 1, "bas");
  // The outline twin of the first point leaves black current, so _colR must be written again
  // although both points have colour 2.
  AddPoint(plot, 2, 10, 20, 2, 1, "x");
  // The colour line is written before the frame limit is tested, so point 4 needs no _colL of its
  // own.
  AddPoint(plot, 3, -1, 20, 5, 2);  // left of the frame: colour set, no symbol
  AddPoint(plot, 4, 20, 20, 5, 2);
  AddPoint(plot, 5, 30, 30, 1, 1);  // black filled: no twin
  AddPoint(plot, 6, 40, 40, 3, 0);  // the dot
  AddPoint(plot, 7, 110, 50, 3, 2);  // 1.1 spans
  // 111 projects to 7770, past the drawing limit of 1.1 x 7000 = 7700 but still within the range
  // that can be placed.
  AddPoint(plot, 8, 111, 50, 3, 2);  // beyond
  AddPoint(plot, 9, 50, 60, 10, 5);  // colour 10: no colour line, drawn, twin in black
  // At 4 spans the projection itself refuses the point, so not even its colour line appears.
  AddPoint(plot, 10, 400, 50, 4, 1);  // cannot be placed: nothing at all
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteSymbols(x, plot, false, 10, 1.1f); });
  EXPECT_EQ(lines, (Lines{"%%%%SYMBOLS 07SiMg",
                          "gsave",
                          "10 mm 10 mm translate",
                          "0.5 sl 0.2 sg",
                          "1.0 1.0 scale",
                          "%%%%Write Symbols 07SiMg",
                          "_colR",
                          "3500 ml 3500 ml _SF %bas",
                          "_colB 3500 ml 3500 ml _SE %bas",
                          "_colR",
                          "700 ml 1400 ml _SF %x",
                          "_colB 700 ml 1400 ml _SE %x",
                          "_colL",
                          "1400 ml 1400 ml _SE %",
                          "_colB",
                          "2100 ml 2100 ml _SF %",
                          "_colG",
                          "2800 ml 2800 ml __X",
                          "7700 ml 3500 ml _SE %",
                          "3500 ml 4200 ml _CF %",
                          "_colB 3500 ml 4200 ml _CE %",
                          "%%%%End Symbols 07SiMg",
                          "grestore",
                          "%%%%END SYMBOLS 07SiMg"}));
  // The twin of point 9 was drawn in black, colour 1, and point 10 changed nothing. The symbol
  // recorded is the filled one, 5, not its outline.
  EXPECT_EQ(w.lastColour, 1);
  EXPECT_EQ(w.lastSymbol, 5);
}

TEST(WriteSymbols, TrianglePointsAndCountCappedAtCapacity) {
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  PlotState plot;
  AddPoint(plot, 1, 100, 0, 2, 2);  // the X corner
  AddPoint(plot, 2, 0, 100, 2, 2);  // the Y corner
  // The count is far more than the two points set. It must stop at the capacity of the plot, since
  // reading on would leave its arrays.
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteSymbols(x, plot, true, 60000, 1.0f); });
  EXPECT_EQ(CountOf(lines, "7000 ml 0 ml _SE %"), 1u);
  // The Y corner lies half the span across and 7000 x 0.866 = 6062 up, the height of an
  // equilateral triangle.
  EXPECT_EQ(CountOf(lines, "3500 ml 6062 ml _SE %"), 1u);
  EXPECT_EQ(CountOf(lines, "0 ml 0 ml _SE %"), 0u);  // empty points have colour 0
}

TEST(WriteLines, SeriesBreaksOnCodeChangeLeftwardStepAndUnplacedPoint) {
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  PlotState plot = Linear100();
  AddPoint(plot, 1, 10, 10, 2, 1);
  AddPoint(plot, 2, 20, 20, 2, 1);
  AddPoint(plot, 3, 15, 30, 2, 1);   // left of the previous one
  // Because its codes are not recorded, point 5 stays red without a new colour line, and the
  // change to _colG waits for point 6.
  AddPoint(plot, 4, 400, 10, 3, 5);  // cannot be placed: leaves colour and symbol alone
  AddPoint(plot, 5, 30, 30, 2, 1);   // starts a new line, no colour line
  AddPoint(plot, 6, 40, 40, 3, 5);
  AddPoint(plot, 7, 50, 50, 3, 5);
  // Starting a series first strokes the one before it; the first has none before it, hence the
  // empty "newpath stroke". The clip path reaches 5 mm beyond the 70 mm frame at the left, right
  // and top, but not below it.
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteLines(x, plot, 10, 10, 70, 70, 7); });
  EXPECT_EQ(lines, (Lines{"%%%%SPIDERS 07SiMg",
                          "gsave",
                          "10 mm 10 mm translate",
                          "1.0 1.0 scale",
                          "newpath -5 mm 0 moveto 75 mm 0 lineto 75 mm 75 mm lineto -5 mm 75 mm lineto closepath",
                          " clip",
                          "0.6 sl",
                          "newpath stroke",
                          "_colR",
                          "newpath 700 ml 700 ml moveto ",
                          "1400 ml 1400 ml lineto",
                          " stroke",
                          "newpath 1050 ml 2100 ml moveto ",
                          " stroke",
                          "newpath 2100 ml 2100 ml moveto ",
                          " stroke",
                          "_colG",
                          "newpath 2800 ml 2800 ml moveto ",
                          "3500 ml 3500 ml lineto",
                          " stroke grestore",
                          "%%%%END SPIDERS 07SiMg"}));
}

TEST(WriteLines, FirstPointAlwaysStartsALine) {
  // A first point of colour 0 and symbol 0 equals the starting codes; it must still
  // move to its place, or the page stops on a lineto without a current point.
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  PlotState plot = Linear100();
  AddPoint(plot, 1, 10, 10, 0, 0);
  AddPoint(plot, 2, 20, 20, 0, 0);
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteLines(x, plot, 10, 10, 70, 70, 2); });
  // Colour 0 writes no colour line, so the moveto follows the empty path directly.
  EXPECT_EQ(Between(lines, "0.6 sl", " stroke grestore"),
            (Lines{"newpath stroke", "newpath 700 ml 700 ml moveto ", "1400 ml 1400 ml lineto"}));
}

TEST(WriteLabel, TrailingDotsEscapingAndLimits) {
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  // Positions pass up to 1.1 spans, here 7700, and not below 0. Trailing dots are padding and are
  // dropped; a label of nothing but dots writes no line at all, so its point mark is missing too.
  const Lines lines = CaptureLines(w, [](PsWriter& x) {
    WriteLabel(x, 700, 1400, "ab..");
    WriteLabel(x, 7700, 0, "a(b)");
    WriteLabel(x, 7701, 0, "far");
    WriteLabel(x, 0, -1, "low");
    WriteLabel(x, 10, 10, "....");
    WriteLabel(x, 10, 10, "1234567.9");  // cut to 7 first, then the dot goes
  });
  EXPECT_EQ(lines, (Lines{"700 ml 1400 ml __P 700 ml 1400 ml moveto (ab)show",
                          "7700 ml 0 ml __P 7700 ml 0 ml moveto (a\\(b\\))show",
                          "10 ml 10 ml __P 10 ml 10 ml moveto (1234567)show"}));
}

TEST(WriteLabelsOnly, CornerMarksAndLabelsOfPlacedPoints) {
  PsWriter w;
  PlotState plot = Linear100();
  AddPoint(plot, 1, 50, 50, 2, 1, "bas.");
  AddPoint(plot, 2, 500, 50, 2, 1, "out");
  // The spans are not set by hand here: the section derives them from the frame size it is given,
  // so 50 of 100 on 70 mm lies at 3500. Instead of a full frame it draws corner marks 10 mm long
  // at the lower left and upper right. The second point, at 5 spans, is not placed.
  const Lines lines =
      CaptureLines(w, [&](PsWriter& x) { WriteLabelsOnly(x, plot, 10, 10, 70, 70, false, 2); });
  EXPECT_EQ(lines, (Lines{"%%%%LABELS ONLY 07SiMg", "gsave", "10 mm 10 mm translate 0.5 sl 0.2 sg _colB",
                          "1.0 1.0 scale", "newpath 10 mm 0 moveto 0 0 lineto 0 10 mm lineto stroke",
                          "newpath 60 mm 70 mm moveto 70 mm 70 mm lineto 70 mm 60 mm lineto stroke",
                          "/Times-Roman findfont 6 scalefont setfont",
                          "3500 ml 3500 ml __P 3500 ml 3500 ml moveto (bas)show", "grestore",
                          "%%%%END LABELS 07SiMg"}));
}

TEST(WriteLabelsOnly, TriangleLabelsUseTheTriangleSpan) {
  PsWriter w;
  PlotState plot;
  AddPoint(plot, 1, 100, 0, 2, 1, "x");
  // The last argument is the span of the triangle itself, apart from the 100 mm frame. The X
  // corner therefore lies at 8400 and not at 10000, while the corner marks still follow the frame.
  const Lines lines =
      CaptureLines(w, [&](PsWriter& x) { WriteLabelsOnly(x, plot, 10, 10, 100, 100, true, 1, 8400); });
  EXPECT_EQ(CountOf(lines, "8400 ml 0 ml __P 8400 ml 0 ml moveto (x)show"), 1u);
  EXPECT_EQ(CountOf(lines, "newpath 90 mm 100 mm moveto 100 mm 100 mm lineto 100 mm 90 mm lineto stroke"), 1u);
}

// Draws a triangle with a 70 mm side and the titles given in the order X, Y, Z. The zoom and
// orientation come from plot, so a test sets them before the call.
Lines TriangleFrame(PlotState& plot, PsWriter& w) {
  return CaptureLines(w, [&](PsWriter& x) { WriteTriangleFrame(x, plot, 100, 10, 10, 70, "Na2O", "K2O", "CaO"); });
}

TEST(WriteTriangleFrame, NormalOrientationWithoutZoom) {
  PsWriter w;
  PlotState plot;
  const Lines lines = TriangleFrame(plot, w);
  // Z stands at the lower left, X at the lower right and Y at the top.
  Lines expected = {"%%%%FRAME 07SiMg",
                    "gsave 10 mm 10 mm translate _colB ",
                    "1.0 1.0 scale",
                    "newpath 0 ml 0 ml moveto 7000 ml 0 ml lineto",
                    "3500 ml 6062 ml lineto 0 ml 0 ml lineto stroke",
                    "0 ml -500 ml moveto (CaO) show",
                    "6000 ml -500 ml moveto (Na2O) show",
                    "3500 ml 6062 ml moveto (K2O) show",
                    "grestore",
                    "%%%%END FRAME 07SiMg",
                    "%%%%barbules 07SiMg",
                    "gsave 10 mm 10 mm translate 0.5 sl 0.2 sg _colL",
                    "1.0 1.0 scale"};
  // Nine pairs on each side, side by side: base, left, right.
  for (int j = 1; j <= 9; ++j) {
    // A step is a tenth of the side, 700. Strokes of 5 by 8.7 lie at 60 degrees, parallel to the
    // slanted sides, and are about 10 long.
    const std::string p = std::to_string(700 * j) + " ml 0 ml ";
    expected.push_back("newpath " + p + "moveto 5 8.7 rlineto ");
    expected.push_back(p + "moveto -5 8.7 rlineto stroke");
  }
  for (int j = 1; j <= 9; ++j) {
    // A step along a slanted side goes 350 across and 606 up. The 606 is a whole number before it
    // is multiplied, so the ninth barbule stands at 5454 rather than 5456.
    const std::string p = std::to_string(350 * j) + " ml " + std::to_string(606 * j) + " ml ";
    expected.push_back("newpath " + p + "moveto 10 0 rlineto stroke");
    expected.push_back("newpath " + p + "moveto 5 -8.7 rlineto stroke");
  }
  for (int j = 1; j <= 9; ++j) {
    const std::string p = std::to_string(7000 - 350 * j) + " ml " + std::to_string(606 * j) + " ml ";
    expected.push_back("newpath " + p + "moveto -10 0 rlineto stroke");
    expected.push_back("newpath " + p + "moveto -5 -8.7 rlineto stroke");
  }
  expected.push_back("grestore");
  expected.push_back("%%%%END BARBLES 07SiMg");
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(w.psSpanX, 7000);
}

TEST(WriteTriangleFrame, ZoomedAndApexDown) {
  PsWriter w;
  PlotState plot;
  plot.trgDown = true;
  plot.triXMin = 0;
  plot.triXMax = 50;
  // Z is the remainder, so its corner title shows the largest Z of the zoom: 100 - 0 - 10 = 90.
  plot.triYMin = 10;
  plot.triYMax = 60;
  const Lines lines = TriangleFrame(plot, w);
  // Apex down puts Z at the bottom, X at the upper right and Y at the upper left. The titles of
  // the upper corners stand 500 above their side, at 6562.
  EXPECT_EQ(lines[3], "newpath 3500 ml 0 ml moveto 7000 ml 6062 ml lineto");
  EXPECT_EQ(lines[4], "0 ml 6062 ml lineto 3500 ml 0 ml lineto stroke");
  EXPECT_EQ(lines[5], "3500 ml -500 ml moveto (CaO[90]) show");
  EXPECT_EQ(lines[6], "6000 ml 6562 ml moveto (Na2O[50]) show");
  EXPECT_EQ(lines[7], "0 ml 6562 ml moveto (K2O[60]) show");
  // The second scale line starts the barbules: 4 pairs a side.
  const auto second = std::find(lines.begin() + 3, lines.end(), "1.0 1.0 scale");
  ASSERT_NE(second, lines.end());
  const Lines pairs(second + 1, lines.end() - 2);
  // A width of 50 holds five steps of 10 and so 4 inner points; two strokes at each, on three
  // sides, make 24 lines.
  ASSERT_EQ(pairs.size(), 24u);
  // h = 700, v = 1212
  EXPECT_EQ(pairs[0], "newpath 1400 ml 6062 ml moveto 5 -8.7 rlineto ");
  EXPECT_EQ(pairs[1], "1400 ml 6062 ml moveto -5 -8.7 rlineto stroke");
  EXPECT_EQ(pairs[8], "newpath 2800 ml 1212 ml moveto 10 0 rlineto stroke");
  EXPECT_EQ(pairs[9], "newpath 2800 ml 1212 ml moveto 5 8.7 rlineto stroke");
  EXPECT_EQ(pairs[16], "newpath 4200 ml 1212 ml moveto -10 0 rlineto stroke");
  EXPECT_EQ(pairs[17], "newpath 4200 ml 1212 ml moveto -5 8.7 rlineto stroke");
}

TEST(WriteTriangleFrame, NarrowZoomWritesNoBarbules) {
  // Barbules stand at the inner steps of 10 percent. A width of 19 holds one whole step and
  // therefore no inner point, and a width of 0 must not become a divisor.
  for (int width : {0, 5, 10, 19}) {
    PsWriter w;
    PlotState plot;
    plot.triXMin = 40;
    plot.triXMax = static_cast<std::uint8_t>(40 + width);
    const Lines lines = TriangleFrame(plot, w);
    ASSERT_GE(lines.size(), 3u);
    // The scale line comes directly before the two closing lines, so no barbule was written
    // between them.
    EXPECT_EQ(lines[lines.size() - 3], "1.0 1.0 scale") << width;
    EXPECT_EQ(lines.back(), "%%%%END BARBLES 07SiMg");
  }
}

TEST(WriteElementNames, BarbulesNamesAndValuesOnTwoLevels) {
  PsWriter w;
  w.psSpanX = 7000;
  Forme header;
  header.elementCount = 3;
  header.elementNames[1] = "La";
  header.elementNames[2] = "Ce(x)";
  header.elementNames[3] = "Nd";
  PresentFlags shown{};
  shown[1] = shown[2] = true;
  NormValues norm{};
  norm[1] = 0.237f;
  norm[2] = 0.613f;
  norm[3] = 0.457f;
  // Three elements spread over 7000 stand at 0, 3500 and 7000. Nd keeps its barbule although its
  // flag is off, but gets no name or value. Names stand at -10 and the two values at -16 and -22,
  // with the text starting 200 ml to the left of the barbule. Ce(x) is written as Ce, and 0.237
  // loses its leading zero.
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteElementNames(x, header, shown, norm); });
  EXPECT_EQ(lines, (Lines{"%%%%elements names spd 07SiMg", "gsave", "10 mm 10 mm translate", "0.5 sl 1 sg _colB",
                          "/Times-Roman findfont 6 scalefont setfont", "1.0 1.0 scale", "0 ml 0 _barb_xlo",
                          "-200 ml -10 moveto (La) show", "-200 ml -16 moveto (.237) show", "3500 ml 0 _barb_xlo",
                          "3300 ml -10 moveto (Ce) show", "3300 ml -22 moveto (.613) show", "7000 ml 0 _barb_xlo",
                          "grestore", "%%%%end element names 07SiMg"}));
}

TEST(WriteElementNames, SingleElementStandsAtTheLeftEnd) {
  PsWriter w;
  Forme header;
  // One element leaves no interval: dividing the span by the count less one would divide by zero,
  // so the position has to be 0.
  header.elementCount = 1;
  header.elementNames[1] = "Rb";
  PresentFlags shown{};
  shown[1] = true;
  NormValues norm{};
  norm[1] = 2.3f;
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteElementNames(x, header, shown, norm); });
  EXPECT_EQ(CountOf(lines, "0 ml 0 _barb_xlo"), 1u);
  // The digit before the point stays in 2.3; it is a leading zero that is dropped.
  EXPECT_EQ(CountOf(lines, "-200 ml -16 moveto (2.3) show"), 1u);
}

TEST(WriteSampleNames, SpiderEntriesGoDownWithSpiderSymbols) {
  PsWriter w;
  SeriesNames names{};
  // The prefix "0_" and the trailing dots go. A name of dots shrinks to one dot and an empty name
  // becomes an underscore, so these entries still have a text.
  names[1] = "0_bas..";
  names[2] = ".....";
  names[3] = "";
  // The symbols come first, 5 mm apart going down, then the names, 1 mm lower than their symbols.
  // Entry 2 is red with _CF, that is colour 2 and symbol 5, the same pair the second sample of a
  // spider batch gets.
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteSampleNames(x, false, 95, 85, 3, names); });
  EXPECT_EQ(lines, (Lines{"%%%%SAMPLE NAMES 07SiMg", "gsave", "95 mm 85 mm translate",
                          "/Times-Roman findfont 8 scalefont setfont", "0.6 sl _colB", "_colB 5 mm -5 mm _SF",
                          "_colR 5 mm -10 mm _CF", "_colG 5 mm -15 mm _DF", " _colB", "8 mm -6 mm moveto (bas) show",
                          "8 mm -11 mm moveto (.) show", "8 mm -16 mm moveto (_) show", "grestore",
                          "%%%%END NAMES 07SiMg"}));
}

TEST(WriteSampleNames, HistogramEntriesGoUpAsSquaresAndCountIsCapped) {
  PsWriter w;
  SeriesNames names{};
  for (int i = 1; i <= kSeriesNameCount; ++i) names[static_cast<std::size_t>(i)] = "s" + std::to_string(i);
  // 200 asks for more entries than can be named, and 12 are written. Going up, the squares stand
  // at 5 to 60 mm.
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteSampleNames(x, true, 95, 10, 200, names); });
  EXPECT_EQ(lines[5], "_colB 5 mm 5 mm _SF");
  EXPECT_EQ(lines[6], "_colR 5 mm 10 mm _SF");
  EXPECT_EQ(lines[5 + 11], "_colY 5 mm 60 mm _SF");
  EXPECT_EQ(lines[5 + 12], " _colB");
  EXPECT_EQ(lines[5 + 13], "8 mm 4 mm moveto (s1) show");
  // 5 opening lines, 12 squares, one colour line, 12 names and 2 closing lines.
  EXPECT_EQ(lines.size(), 5u + 12 + 1 + 12 + 2);
}

TEST(WriteProfileCaptions, ShownElementsInTheirColoursAndSymbols) {
  PsWriter w;
  Forme header;
  header.elementCount = 10;
  header.elementNames[2] = "MgO";
  header.elementNames[9] = "Na2O";
  PresentFlags shown{};
  shown[2] = shown[9] = true;
  // Colour and symbol follow the number of the element, but the row follows the count of shown
  // elements: element 2 stands at 85 - 6 = 79 and element 9 directly below it at 73.
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteProfileCaptions(x, 95, 85, header, shown); });
  EXPECT_EQ(lines, (Lines{"_colR 95 mm 79 mm _SE", "_colB 95 mm 79 mm moveto (MgO) show", "_colB 95 mm 73 mm _DF",
                          "_colB 95 mm 73 mm moveto (Na2O) show"}));
}

TEST(WriteCaptions, AutomaticValuesStartANewColumnAfterTwenty) {
  PsWriter w;
  PlotState plot;
  for (int i = 1; i <= 25; ++i) {
    std::string slot = "V" + std::to_string(i);
    // The lists are runs of seven-character slots without separators, so V1 must be padded to
    // "V1....." or the slots after it would shift.
    slot.resize(7, '.');
    plot.autoValues += slot;
  }
  // Differs from the automatic values, so the test would notice if the captions came from this
  // list or if it were overwritten.
  plot.codeValues = "junk...";
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteCaptions(x, plot, 5, 80, 20, {.automatic = true}); });
  // The model is only read: the writer records that it wrote the automatic values as
  // codes, and the shell keeps them as the code lists (tested with SAVE).
  EXPECT_TRUE(w.automaticCaptionsWritten);
  EXPECT_EQ(plot.codeValues, "junk...");
  // 4 opening lines, 25 entries, the move to the second column and 2 closing lines.
  ASSERT_EQ(lines.size(), 4u + 25 + 1 + 2);
  EXPECT_EQ(lines[0], "%%%%CAPTIONS 07SiMg");
  EXPECT_EQ(lines[2], "5 mm 80 mm translate");
  EXPECT_EQ(lines[3], "/Times-Roman findfont 8 scalefont setfont _colB 0.5 sl");
  EXPECT_EQ(lines[4], "_colR 5 mm 0 mm _SF _colB 7 mm -1 mm moveto (V1) show");
  EXPECT_EQ(lines[4 + 6], "_colO 5 mm -24 mm _SF _colB 7 mm -25 mm moveto (V7) show");
  // Rows are 4 mm apart. The colours begin at red, so the eighth entry comes round to black and
  // takes the next symbol, _CF.
  EXPECT_EQ(lines[4 + 7], "_colB 5 mm -28 mm _CF _colB 7 mm -29 mm moveto (V8) show");
  // After 20 entries the origin moves 20 mm to the right and the rows start again at 0, which is
  // why V21 stands at 0 mm.
  EXPECT_EQ(lines[4 + 20], "20 mm 0 mm translate");
  EXPECT_EQ(lines[4 + 21], "_colV 5 mm 0 mm _DF _colB 7 mm -1 mm moveto (V21) show");
  EXPECT_EQ(CountOf(lines, "20 mm 0 mm translate"), 1u);
  EXPECT_EQ(lines.back(), "%%%%end captions 07SiMg");
}

TEST(WriteCaptions, CodeSymbolAndColourSections) {
  PsWriter w;
  PlotState plot;
  // A slot holds a colour letter followed by a two-letter symbol. RS names no complete symbol and
  // X no colour, so those two slots write no line.
  plot.codeValues = "RSF....LCE....RS.....XSF....";
  plot.codeLabels = "basalt.dacite.two....bad....";
  // ZZ is no known symbol and is not drawn, but it keeps its row: SF stands at -4 and CE at -12.
  plot.symbolValues = "SF.....ZZ.....CE.....";
  plot.symbolLabels = "one....two....three..";
  // Q is no colour letter. Its square is still drawn, without a colour word, so that line starts
  // with a blank.
  plot.colourValues = "R......Q......";
  plot.colourLabels = "red....what(..";
  const Lines lines = CaptureLines(w, [&](PsWriter& x) { WriteCaptions(x, plot, 5, 80, 20, {.codes = true, .symbols = true, .colours = true}); });
  // Code labels lose their padding dots, whereas symbol and colour labels keep them, as in
  // "one....".
  EXPECT_EQ(Between(lines, "/Times-Roman findfont 8 scalefont setfont _colB 0.5 sl", "grestore"),
            (Lines{"_colR 5 mm 0 mm _SF _colB 7 mm -1 mm moveto (basalt) show",
                   "_colL 5 mm -4 mm _CE _colB 7 mm -5 mm moveto (dacite) show", "5 mm -4 mm _SF ",
                   "7 mm -5 mm moveto (one....) show", "5 mm -12 mm _CE ", "7 mm -13 mm moveto (three..) show",
                   "20 mm 0 mm translate", "_colR 5 mm -4 mm _SF", "7 mm -5 mm moveto (red....) show",
                   " 5 mm -8 mm _SF", "7 mm -9 mm moveto (what\\(..) show"}));
}

TEST(PsProjectXY, LinearLogarithmicAndRefusedPoints) {
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  PlotState plot = Linear100();
  plot.logScale[1] = true;
  plot.logMax[1] = 1000;
  plot.modules[1] = 3;
  PsPoint p = PsProjectXY(w, plot, 50, 1000);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.px, 3500);
  EXPECT_EQ(p.py, 7000);
  // 10 lies one decade above the foot of the axis at 1, so y is a third of the span, 7000 / 3 =
  // 2333.
  p = PsProjectXY(w, plot, 50, 10);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.py, 2333);
  // Zero and negative values have no logarithm, so the point is refused before it can give an
  // unusable position.
  EXPECT_FALSE(PsProjectXY(w, plot, 50, 0).ok);
  EXPECT_FALSE(PsProjectXY(w, plot, 50, -3).ok);
  EXPECT_TRUE(PsProjectXY(w, plot, 320, 10).ok);   // 3.2 spans still placed
  // 320 projects to 22400, exactly 3.2 x 7000, and 321 to 22470, just past it.
  EXPECT_FALSE(PsProjectXY(w, plot, 321, 10).ok);
  // -1e9 x 70 is -7e10, beyond the range of a 32-bit integer, so the position has to be held in
  // range. The test asks just for a negative result.
  p = PsProjectXY(w, plot, -1e9f, 10);  // no lower bound, but no overflow either
  EXPECT_TRUE(p.ok);
  EXPECT_LT(p.px, 0);
  // Scaling divides by axisMax - axisMin, which is now zero, so the point must be refused.
  plot.axisMax[0] = plot.axisMin[0];  // an axis of no length
  EXPECT_FALSE(PsProjectXY(w, plot, 0, 10).ok);
}

TEST(PsProjectTriangle, CornersBothWaysAndZeroZoom) {
  PsWriter w;
  w.psSpanX = 7000;
  w.psSpanY = 7000;
  PlotState plot;
  PsPoint p = PsProjectTriangle(w, plot, 0, 100);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.px, 3500);
  EXPECT_EQ(p.py, 6062);
  // Apex down is no plain mirror image: the lower apex belongs to Z, while upright the apex
  // belongs to Y.
  plot.trgDown = true;
  p = PsProjectTriangle(w, plot, 0, 0);  // Z at the bottom apex
  EXPECT_EQ(p.px, 3500);
  EXPECT_EQ(p.py, 0);
  p = PsProjectTriangle(w, plot, 100, 0);  // X top right
  EXPECT_EQ(p.px, 7000);
  EXPECT_EQ(p.py, 6062);
  // A zoom of no width would again mean a division by zero.
  plot.triXMax = plot.triXMin;
  EXPECT_FALSE(PsProjectTriangle(w, plot, 10, 10).ok);
}

TEST(Sections, WritingWithoutAPageIsAnError) {
  PsWriter w;
  // Other tests have a page opened for them by Capture. Here none is open, and the section must
  // throw instead of writing text that belongs to no page.
  EXPECT_THROW(WriteScale(w), IoError);
}

}  // namespace
}  // namespace geo
