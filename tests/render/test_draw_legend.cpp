#include "render/draw_legend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "plot/codes.h"
#include "plot/plot_state.h"
#include "plot/points.h"
#include "render/recording_canvas.h"
#include "render/support_render.h"

namespace geo {
namespace {

using test::HasText;
using test::Polygons;
using test::TextOf;

// The legend canvas keeps its font size, 10 on the RecordingCanvas: H = 14.
constexpr int kH = 14;

// Centre and colour of every symbol drawn as a square (rectangle pairs) in order.
struct Mark {
  int x, y, colour;
  bool operator==(const Mark&) const = default;
};
std::vector<Mark> Squares(const RecordingCanvas& canvas) {
  std::vector<Mark> out;
  const auto rects = canvas.Of(CanvasOp::rectangle);
  for (std::size_t i = 0; i < rects.size(); i += 2) {
    const auto& a = rects[i].args;
    out.push_back({(a[0] + a[2]) / 2, (a[1] + a[3]) / 2, rects[i].penColour});
  }
  return out;
}

TEST(DrawFieldLegend, CombinedCodes) {
  PlotState plot;
  plot.codeValues = "RSF...." "RS....." "LCE...." "XSF....";
  plot.codeLabels = "basalt." "andesit" "dacite." "other..";  // padded as read
  RecordingCanvas canvas;
  DrawFieldLegend(plot, canvas, {.codes = true});
  // Entry 2 has no symbol letters and draws nothing; entry 4's colour letter is unknown,
  // so its square keeps the colour of entry 3.
  EXPECT_EQ(Squares(canvas), (std::vector<Mark>{{12, kH + 3, 0x0000FF},
                                                {12, 4 * (kH + 3), 0xFF0000}}));
  EXPECT_EQ(canvas.Of(CanvasOp::ellipse).size(), 2u);  // entry 3, blue circle
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], (RecordedText{20, (kH + 3) - kH / 2, "basalt", "Times New Roman", 10,
                                    BrushStyle::clear}));
  EXPECT_EQ(texts[1].text, "dacite");
  EXPECT_EQ(texts[1].y, 3 * (kH + 3) - kH / 2);
  EXPECT_EQ(texts[2].text, "other");
}

TEST(DrawFieldLegend, AutomaticColoursAndSymbols) {
  PlotState plot;
  for (int i = 1; i <= 9; ++i) plot.autoValues += "V" + std::to_string(i) + ".....";
  RecordingCanvas canvas;
  DrawFieldLegend(plot, canvas, {.automatic = true});
  const auto squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 7u);  // values 1 to 7 are filled squares, red to purple
  EXPECT_EQ(squares[0], (Mark{12, kH + 3, ColourValues[2]}));
  EXPECT_EQ(squares[6], (Mark{12, 7 * (kH + 3), ColourValues[8]}));
  const auto ellipses = canvas.Of(CanvasOp::ellipse);
  ASSERT_EQ(ellipses.size(), 4u);  // 8 and 9 are circles, black then red
  EXPECT_EQ(ellipses[0].penColour, kColourBlack);
  EXPECT_EQ(ellipses[2].penColour, ColourValues[2]);
  EXPECT_EQ(TextOf(canvas, "V8").y, 8 * (kH + 3) - kH / 2);
}

TEST(DrawFieldLegend, SymbolsThenColoursBelowThem) {
  PlotState plot;
  plot.symbolValues = "AF....." "CE.....";
  plot.symbolLabels = "granite" "gneiss.";
  plot.colourValues = "R......" "Q......";
  plot.colourLabels = "north.." "south..";
  RecordingCanvas canvas;
  const int below = DrawFieldLegend(plot, canvas, {.symbols = true, .colours = true});

  const auto polys = Polygons(canvas);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0][0], (PixelPoint{12, (kH + 3) - 4}));  // apex of the black triangle
  EXPECT_EQ(TextOf(canvas, "gneiss").y, 2 * (kH + 3) - kH / 2);

  const int d = (kH + 3) * 3;
  const auto squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 2u);
  EXPECT_EQ(squares[0], (Mark{12, (kH + 4) + d, ColourValues[2]}));
  // Q is no colour letter: the square keeps the red of the one before.
  EXPECT_EQ(squares[1], (Mark{12, 2 * (kH + 4) + d, ColourValues[2]}));
  EXPECT_EQ(TextOf(canvas, "south").y, 2 * (kH + 4) + d - kH / 2);
  for (const RecordedText& t : canvas.Texts()) EXPECT_EQ(t.brushStyle, BrushStyle::clear);
  // What follows the legend (the key of a classification) starts under its last text.
  EXPECT_EQ(below, TextOf(canvas, "south").y + kH);
}

TEST(DrawProfileLegend, ShownElementsInColumnColoursAndSymbols) {
  Forme forme;
  forme.elementCount = 4;
  forme.elementNames[1] = "SiO2";
  forme.elementNames[2] = "TiO2";
  forme.elementNames[3] = "Al2O3";
  forme.elementNames[4] = "Fe2O3";
  PresentFlags shown{};
  shown[2] = shown[4] = true;
  PlotState plot;
  RecordingCanvas canvas;
  DrawProfileLegend(canvas, forme, shown);
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "TiO2");
  EXPECT_EQ(texts[0].x, 20);
  EXPECT_EQ(texts[0].y, (kH + 4) - kH / 2);
  EXPECT_EQ(texts[1].text, "Fe2O3");
  EXPECT_EQ(texts[1].y, 2 * (kH + 4) - kH / 2);
  // Column 2: red empty square; column 4: yellow upright-crossed square. Names first.
  const auto rects = canvas.Of(CanvasOp::rectangle);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0].penColour, ColourValues[2]);
  EXPECT_EQ(rects[0].brushStyle, BrushStyle::clear);
  EXPECT_EQ(rects[0].args, (std::vector<int>{8, kH + 4 - 4, 16, kH + 4 + 4}));
  EXPECT_EQ(rects[2].penColour, ColourValues[4]);
  EXPECT_EQ(rects[2].args[1], 2 * (kH + 4) - 4);
  EXPECT_EQ(canvas.Lines().size(), 2u);
  EXPECT_EQ(canvas.calls().front().op, CanvasOp::fontName);
  const auto& calls = canvas.calls();
  const auto firstOf = [&](CanvasOp op) {
    return std::find_if(calls.begin(), calls.end(), [op](const CanvasCall& c) { return c.op == op; });
  };
  EXPECT_LT(firstOf(CanvasOp::textOut), firstOf(CanvasOp::rectangle));
}

TEST(SeriesLegends, SpiderAndHistogramEntries) {
  PlotState plot;
  RecordingCanvas canvas;
  DrawSpiderLegendEntry(canvas, 2, "sample12345");
  // Spider sample 2: red filled circle at y = (H + 4) 2 + 8.
  const int y = 2 * (kH + 4) + 8;
  const auto ellipses = canvas.Of(CanvasOp::ellipse);
  ASSERT_EQ(ellipses.size(), 2u);
  EXPECT_EQ(ellipses[0].args, (std::vector<int>{8, y - 4, 16, y + 4}));
  EXPECT_EQ(ellipses[0].penColour, ColourValues[2]);
  EXPECT_EQ(canvas.Texts(), (std::vector<RecordedText>{
                                {20, y - kH / 2, "sample1", "Times New Roman", 10, BrushStyle::clear}}));

  canvas.Clear();
  DrawSpiderLegendEntry(canvas, 13, "s");  // the first empty shape, colour 5
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle).size(), 2u);
  EXPECT_EQ(canvas.penColour(), ColourValues[5]);
  EXPECT_EQ(canvas.Of(CanvasOp::rectangle)[0].brushStyle, BrushStyle::clear);

  canvas.Clear();
  DrawHistogramLegendEntry(canvas, 9, "MgO");  // colour 9 wraps to black
  const auto rects = canvas.Of(CanvasOp::rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].penColour, kColourBlack);
  EXPECT_EQ(rects[0].brushStyle, BrushStyle::solid);
  EXPECT_EQ(rects[0].args[1], 9 * (kH + 4) + 8 - 4);
  EXPECT_EQ(TextOf(canvas, "MgO").y, 9 * (kH + 4) + 8 - kH / 2);
}

TEST(DrawTestChart, EverySymbolAndColour) {
  PlotState plot;
  plot.logScale[1] = true;
  RecordingCanvas canvas;
  EXPECT_EQ(FillTestChart(plot, 530, 530), 42);
  DrawTestChart(plot, canvas, 42);

  EXPECT_FALSE(plot.logScale[1]);
  EXPECT_EQ(plot.frameRight, 500);
  EXPECT_EQ(plot.axisMax[0], 1000.0f);
  EXPECT_EQ(plot.pointSymbol[25], 25);
  EXPECT_EQ(plot.pointLabel[25].str(), "_P");
  EXPECT_EQ(plot.pointXY[25][0], 400.0f);
  EXPECT_EQ(plot.pointXY[25][1], 700.0f);
  EXPECT_EQ(plot.pointColour[40], 6);
  EXPECT_EQ(plot.pointLabel[40].str(), "V");
  EXPECT_EQ(plot.pointXY[40][1], 500.0f);

  for (const char* t : {"numar", "belsat", "SF", "UE", "_X", "B", "O", "1000"})
    EXPECT_TRUE(HasText(canvas, t)) << t;
  // Symbol 1 of point 1 at X = 80, Y = 900, drawn at the largest size, 8.
  const auto rects = canvas.Of(CanvasOp::rectangle);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0].args, (std::vector<int>{68 - 8, 77 - 8, 68 + 8, 77 + 8}));
  EXPECT_EQ(rects[0].penColour, ColourValues[3]);
  // Symbols 1 to 4 are squares, and so are the 8 colour samples: two outlines each.
  EXPECT_EQ(rects.size(), 4u * 2u + 8u * 2u);
}

}  // namespace
}  // namespace geo
