// QtCanvas on real images: the drawing conventions of the Canvas, and whole diagrams
// rendered to PNG files that must show their frames, symbols and texts.
#include "app/qt_canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "plot/codes.h"
#include "plot/plot_state.h"
#include "plot/points.h"
#include "plot/spider.h"
#include "render/draw_frame.h"
#include "render/draw_legend.h"
#include "render/draw_symbols.h"
#include "render/projection.h"

namespace geo {
namespace {

// Fonts and painting on QImage need a QGuiApplication; the offscreen platform serves.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QGuiApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static char name[] = "test_qt_canvas";
      static char* argv[] = {name, nullptr};
      app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

QRgb Rgb(int colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
QRgb At(const QtCanvas& canvas, int x, int y) { return canvas.image().pixel(x, y) | 0xFF000000u; }
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Pixels of a region that are not white.
int InkIn(const QImage& image, const QRect& region) {
  int n = 0;
  const QRect r = region.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) ++n;
  return n;
}

// The images are written where GEODRAW_TEST_IMAGE_DIR says, to be looked at, or else to
// a temporary folder that goes away with the test.
class ImageFolder {
 public:
  ImageFolder() {
    const QByteArray keep = qgetenv("GEODRAW_TEST_IMAGE_DIR");
    path_ = keep.isEmpty() ? temp_.path() : QString::fromLocal8Bit(keep);
  }
  QString File(const char* name) const { return path_ + "/" + name; }

 private:
  QTemporaryDir temp_;
  QString path_;
};

// The way the diagram window clears its image before a drawing.
void ClearImage(QtCanvas& canvas) {
  canvas.SetBrushStyle(BrushStyle::solid);
  canvas.SetBrushColour(kColourWhite);
  canvas.SetPenColour(kColourBlack);
  canvas.SetPenWidth(1);
  canvas.Rectangle(0, 0, canvas.width(), canvas.height());
}

TEST(QtCanvas, RectangleIsFilledAndOutlinedWithinItsBox) {
  QtCanvas canvas(40, 40);
  canvas.SetPenColour(0x0000FF);
  canvas.SetBrushColour(0xFF0000);
  canvas.Rectangle(10, 10, 20, 20);
  EXPECT_EQ(At(canvas, 10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(At(canvas, 19, 19), qRgb(255, 0, 0));
  EXPECT_EQ(At(canvas, 15, 15), qRgb(0, 0, 255));
  EXPECT_EQ(At(canvas, 20, 20), kWhite);
  EXPECT_EQ(At(canvas, 9, 15), kWhite);

  canvas.SetBrushStyle(BrushStyle::clear);
  canvas.SetPenColour(0x00FF00);
  canvas.Rectangle(22, 22, 30, 30);
  EXPECT_EQ(At(canvas, 22, 25), qRgb(0, 255, 0));
  EXPECT_EQ(At(canvas, 26, 26), kWhite);
}

TEST(QtCanvas, ClearedImageHasAOnePixelOutline) {
  QtCanvas canvas(50, 30);
  ClearImage(canvas);
  EXPECT_EQ(At(canvas, 0, 0), kBlack);
  EXPECT_EQ(At(canvas, 49, 29), kBlack);
  EXPECT_EQ(At(canvas, 25, 0), kBlack);
  EXPECT_EQ(At(canvas, 49, 15), kBlack);
  EXPECT_EQ(At(canvas, 1, 1), kWhite);
  EXPECT_EQ(At(canvas, 48, 28), kWhite);
}

TEST(QtCanvas, EllipseAndPolygonAreFilled) {
  QtCanvas canvas(60, 40);
  canvas.SetPenColour(kColourBlack);
  canvas.SetBrushColour(0x00FF00);
  canvas.Ellipse(5, 5, 25, 25);
  EXPECT_EQ(At(canvas, 15, 15), qRgb(0, 255, 0));
  EXPECT_EQ(At(canvas, 6, 6), kWhite);  // outside the curve, inside the box
  const PixelPoint triangle[] = {{40, 5}, {55, 30}, {30, 30}};
  canvas.Polygon(triangle);
  EXPECT_EQ(At(canvas, 42, 22), qRgb(0, 255, 0));
  EXPECT_EQ(At(canvas, 40, 30), kBlack);  // the closing side is outlined
}

TEST(QtCanvas, LinesLeaveTheirEndPixel) {
  QtCanvas canvas(30, 30);
  canvas.MoveTo(5, 10);
  canvas.LineTo(15, 10);
  EXPECT_EQ(At(canvas, 5, 10), kBlack);
  EXPECT_EQ(At(canvas, 14, 10), kBlack);
  EXPECT_EQ(At(canvas, 15, 10), kWhite);
  canvas.LineTo(15, 20);  // goes on from where the last line ended
  EXPECT_EQ(At(canvas, 15, 15), kBlack);
}

TEST(QtCanvas, ThickLinesCloseTheCornerWhereTheyMeet) {
  // The top and the right frame lines of a diagram, 2 pixels thick.
  QtCanvas canvas(30, 30);
  canvas.SetPenWidth(2);
  canvas.MoveTo(5, 5);
  canvas.LineTo(25, 5);
  canvas.MoveTo(25, 5);
  canvas.LineTo(25, 25);
  EXPECT_EQ(At(canvas, 25, 4), kBlack);
  EXPECT_EQ(At(canvas, 24, 5), kBlack);
  EXPECT_EQ(At(canvas, 27, 15), kWhite);
  EXPECT_EQ(At(canvas, 15, 7), kWhite);
}

TEST(QtCanvas, TimesNewRomanAtNinetySixPixelsPerInch) {
  QtCanvas canvas(200, 60);
  canvas.SetFontName("Times New Roman");
  canvas.SetFontSize(12);
  // 12 points are 16 pixels; a serif face of Times metrics stands in for the name.
  const int height = canvas.TextHeight("A");
  EXPECT_GE(height, 16);
  EXPECT_LE(height, 20);
  const int width = canvas.TextWidth("MMMMMMMMMM");
  EXPECT_GE(width, 138);  // Times "M" is 0.889 em: 142 pixels for ten
  EXPECT_LE(width, 146);
  EXPECT_LT(canvas.TextWidth("iiiii"), canvas.TextWidth("MMMMM"));
  EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST(QtCanvas, TextBackgroundOnlyWithASolidBrush) {
  QtCanvas canvas(200, 60);
  canvas.SetFontName("Times New Roman");
  canvas.SetFontSize(10);
  canvas.SetBrushColour(0x00FFFF);  // yellow
  canvas.TextOut(5, 5, "ab");
  EXPECT_EQ(At(canvas, 5, 5), qRgb(255, 255, 0));  // the box's corner
  EXPECT_GT(InkIn(canvas.image(), QRect(5, 5, canvas.TextWidth("ab"), canvas.TextHeight("ab"))), 0);

  canvas.SetBrushStyle(BrushStyle::clear);
  canvas.TextOut(100, 5, "ab");
  EXPECT_EQ(At(canvas, 100, 5), kWhite);
  // Text is black and starts at its top-left corner.
  const QRect box(100, 5, canvas.TextWidth("ab"), canvas.TextHeight("ab"));
  EXPECT_GT(InkIn(canvas.image(), box), 10);
  EXPECT_EQ(InkIn(canvas.image(), QRect(100, 5 + box.height(), 60, 20)), 0);
  EXPECT_EQ(InkIn(canvas.image(), QRect(80, 0, 20, 60)), 0);
}

TEST(QtCanvas, WindowsLatinTextIsDrawn) {
  QtCanvas canvas(100, 40);
  canvas.SetFontSize(10);
  const std::string text = "\xB5m \x80";  // micro sign, euro sign
  EXPECT_GT(canvas.TextWidth(text), canvas.TextWidth("m "));
}

TEST(QtCanvas, ResizeGivesAWhiteImage) {
  QtCanvas canvas(10, 10);
  ClearImage(canvas);
  canvas.Resize(100, 360);
  EXPECT_EQ(canvas.width(), 100);
  EXPECT_EQ(canvas.height(), 360);
  EXPECT_EQ(InkIn(canvas.image(), canvas.image().rect()), 0);
}

TEST(QtCanvasDiagrams, TestChart) {
  ImageFolder folder;
  PlotState plot;
  QtCanvas canvas(530, 530);
  ClearImage(canvas);
  const int count = FillTestChart(plot, 530, 530);
  EXPECT_EQ(count, 42);
  DrawTestChart(plot, canvas, count);
  ASSERT_TRUE(canvas.image().save(folder.File("test_chart.png")));

  // The frame, thick and black.
  EXPECT_EQ(At(canvas, 265, 500), kBlack);
  EXPECT_EQ(At(canvas, 30, 265), kBlack);
  // The filled green square of symbol 1 at (68, 77) and the eight colour samples on the
  // row of Y = 500 (pixel 265), X = 80 j.
  EXPECT_EQ(At(canvas, 68, 77), qRgb(0, 255, 0));
  for (int j = 1; j <= 8; ++j) {
    const Pixel p = ProjectXY(plot, static_cast<float>(80 * j), 500.0f);
    EXPECT_EQ(At(canvas, p.x - 3, p.y + 3), Rgb(ColourValues[j])) << j;
  }
  // An empty square (X = 160, pixel 105) is white inside, an upright-crossed one
  // (X = 240, pixel 143) has its cross.
  EXPECT_EQ(At(canvas, 105 - 4, 77 + 4), kWhite);
  EXPECT_EQ(At(canvas, 143, 77 + 4), qRgb(0, 255, 0));
  EXPECT_EQ(At(canvas, 143 - 4, 77 + 4), kWhite);
  // Titles and numbers.
  EXPECT_GT(InkIn(canvas.image(), QRect(0, 0, 60, 25)), 20);      // "belsat"
  EXPECT_GT(InkIn(canvas.image(), QRect(400, 505, 130, 25)), 20);  // "numar" and 1000
}

TEST(QtCanvasDiagrams, XYFrameWithPoints) {
  ImageFolder folder;
  PlotState plot;
  SetMargins(plot, 530, 530, 30, 30, 30, 30);
  plot.axisMin = {40, 0};
  plot.axisMax = {80, 10};
  const float xs[] = {45, 48.5f, 52, 55.7f, 61, 66, 70.2f, 75, 78};
  const float ys[] = {9.5f, 8.7f, 7.1f, 6.4f, 5, 3.9f, 2.8f, 1.6f, 0.9f};
  for (int k = 1; k <= 9; ++k) {
    plot.pointXY[k] = {xs[k - 1], ys[k - 1]};
    plot.pointColour[k] = static_cast<std::uint8_t>(k <= 5 ? 2 : 5);
    plot.pointSymbol[k] = static_cast<std::uint8_t>(k <= 5 ? 5 : 13);
    plot.pointLabel[k] = "s" + std::to_string(k) + "..";
  }
  QtCanvas canvas(530, 530);
  ClearImage(canvas);
  DrawXYFrame(plot, canvas, "SiO2", "FeO*", 8, 10);
  DrawPoints(plot, canvas, 9, {.connect = true, .clip = true});
  ASSERT_TRUE(canvas.image().save(folder.File("xy_frame.png")));

  const Pixel first = ProjectXY(plot, 45, 9.5f);
  EXPECT_EQ(At(canvas, first.x, first.y), qRgb(255, 0, 0));
  const Pixel last = ProjectXY(plot, 78, 0.9f);
  EXPECT_EQ(At(canvas, last.x, last.y + 2), qRgb(0, 0, 255));
  // The red series is joined: the middle of its first segment is red.
  const Pixel second = ProjectXY(plot, 48.5f, 8.7f);
  EXPECT_EQ(At(canvas, (first.x + second.x) / 2, (first.y + second.y) / 2), qRgb(255, 0, 0));
  EXPECT_GT(InkIn(canvas.image(), QRect(first.x + 3, first.y - 16, 20, 16)), 5);  // label s1
}

TEST(QtCanvasDiagrams, TriangleFrame) {
  ImageFolder folder;
  PlotState plot;
  SetMargins(plot, 530, 530, 5, 5, 35, 25);
  plot.pointXY[1] = {20, 30};
  plot.pointXY[2] = {60, 10};
  plot.pointColour[1] = plot.pointColour[2] = 3;
  plot.pointSymbol[1] = 9;
  plot.pointSymbol[2] = 28;
  QtCanvas canvas(530, 530);
  ClearImage(canvas);
  DrawTriangleFrame(plot, canvas, true, "FeO", "Na2O+K2O", "MgO");
  DrawPoints(plot, canvas, 2, {.triangle = true});
  ASSERT_TRUE(canvas.image().save(folder.File("triangle.png")));

  EXPECT_EQ(At(canvas, 265, 480), kBlack);  // the base
  const Pixel p = ProjectTriangle(plot, 20, 30);
  EXPECT_EQ(At(canvas, p.x, p.y), qRgb(0, 255, 0));
  // Corner names: Y above the apex, X under the right end, Z under the left end.
  EXPECT_GT(InkIn(canvas.image(), QRect(265, 56 - 20, 80, 20)), 20);
  EXPECT_GT(InkIn(canvas.image(), QRect(440, 484, 80, 20)), 20);
  EXPECT_GT(InkIn(canvas.image(), QRect(16, 484, 60, 20)), 20);
}

TEST(QtCanvasDiagrams, LogarithmicXYFrame) {
  ImageFolder folder;
  PlotState plot;
  SetMargins(plot, 530, 530, 30, 30, 30, 30);
  plot.logScale = {true, true};
  plot.logMax = {1000, 100};
  plot.modules = {3, 2};
  plot.pointXY[1] = {10, 10};
  plot.pointColour[1] = 5;
  plot.pointSymbol[1] = 1;
  QtCanvas canvas(530, 530);
  ClearImage(canvas);
  DrawXYFrame(plot, canvas, "Zr", "Nb", 10, 10);
  DrawPoints(plot, canvas, 1, {.clip = true});
  ASSERT_TRUE(canvas.image().save(folder.File("xy_log_frame.png")));

  // The decade barbule of 10 on X (pixel 187) points out of the frame, down and up.
  EXPECT_EQ(At(canvas, 187, 502), kBlack);
  EXPECT_EQ(At(canvas, 187, 27), kBlack);
  // On Y, 10 is halfway up (pixel 265): outwards on both sides.
  EXPECT_EQ(At(canvas, 27, 265), kBlack);
  EXPECT_EQ(At(canvas, 502, 265), kBlack);
  // The point (10, 10) sits on both.
  EXPECT_EQ(At(canvas, 187, 265), qRgb(0, 0, 255));
  EXPECT_GT(InkIn(canvas.image(), QRect(0, 485, 30, 20)), 5);    // "1" under the Y axis
  EXPECT_GT(InkIn(canvas.image(), QRect(440, 505, 90, 25)), 20);  // "Zr" and "1000"
}

TEST(QtCanvasDiagrams, ZoomedTriangleApexDown) {
  ImageFolder folder;
  PlotState plot;
  SetMargins(plot, 530, 530, 5, 5, 35, 25);
  plot.trgDown = true;
  plot.triXMin = 20;
  plot.triXMax = 60;
  plot.triYMin = 10;
  plot.triYMax = 50;
  plot.pointXY[1] = {30, 20};
  plot.pointColour[1] = 2;
  plot.pointSymbol[1] = 9;
  QtCanvas canvas(530, 530);
  ClearImage(canvas);
  DrawTriangleFrame(plot, canvas, true, "FeO", "Na2O+K2O", "MgO");
  DrawPoints(plot, canvas, 1, {.triangle = true});
  ASSERT_TRUE(canvas.image().save(folder.File("triangle_zoom_down.png")));

  EXPECT_EQ(At(canvas, 265, 56), kBlack);  // the top side
  const Pixel p = ProjectTriangle(plot, 30, 20);
  EXPECT_EQ(At(canvas, p.x, p.y), qRgb(255, 0, 0));
  canvas.SetFontName("Times New Roman");
  const int h = canvas.TextHeight("A");
  // X "FeO =60" above the top right corner, ending 4 pixels right of it; Y at the top
  // left corner; Z "MgO =70" under the bottom apex.
  const int xWidth = canvas.TextWidth("FeO =60");
  EXPECT_GT(InkIn(canvas.image(), QRect(510 - xWidth + 4, 56 - h, xWidth, h)), 20);
  EXPECT_GT(InkIn(canvas.image(), QRect(20, 56 - h, 60, h)), 20);
  EXPECT_GT(InkIn(canvas.image(), QRect(261, 484, canvas.TextWidth("MgO =70"), h)), 20);
}

TEST(QtCanvasDiagrams, SpiderFrameAndLegend) {
  ImageFolder folder;
  PlotState plot;
  SetMargins(plot, 530, 530, 30, 30, 30, 30);
  plot.logMax[1] = 1000;
  plot.modules[1] = 3;
  Forme forme;
  const char* names[] = {"", "Rb", "Ba", "Th", "Nb", "La", "Ce", "Sr", "Nd", "Zr", "Y"};
  forme.elementCount = 10;
  PresentFlags shown{};
  Values norm{};
  for (int k = 1; k <= 10; ++k) {
    forme.elementNames[k] = names[k];
    shown[k] = k != 4;
    norm[k] = 0.5f * static_cast<float>(k);
  }
  QtCanvas canvas(530, 530);
  ClearImage(canvas);
  SetSpiderAxes(plot, forme.elementCount);
  DrawSpiderFrame(plot, canvas, shown, forme, norm, "Primitive mantle");
  const float values[] = {180, 120, 60, 25, 40, 30, 12, 18, 9, 5};
  for (int k = 1; k <= 10; ++k) {
    plot.pointXY[k] = {static_cast<float>(k - 1), values[k - 1]};
    plot.pointXY[10 + k] = {static_cast<float>(k - 1), values[k - 1] / 4};
    plot.pointColour[k] = 1;
    plot.pointSymbol[k] = SpiderSymbol(1);
    plot.pointColour[10 + k] = 2;
    plot.pointSymbol[10 + k] = SpiderSymbol(2);
  }
  plot.mute = true;
  DrawPoints(plot, canvas, 20, {.connect = true});
  ASSERT_TRUE(canvas.image().save(folder.File("spider.png")));
  EXPECT_GT(InkIn(canvas.image(), QRect(0, 505, 530, 25)), 100);  // names and values
  EXPECT_GT(InkIn(canvas.image(), QRect(0, 0, 200, 25)), 50);     // "Sample/Primitive mantle"

  QtCanvas legend(100, 360);
  ClearImage(legend);
  DrawSpiderLegendEntry(legend, 1, "BA-1");
  DrawSpiderLegendEntry(legend, 2, "AND-22");
  ASSERT_TRUE(legend.image().save(folder.File("spider_legend.png")));
  EXPECT_GT(InkIn(legend.image(), QRect(20, 10, 70, 40)), 20);
}

TEST(QtCanvasDiagrams, FieldLegend) {
  ImageFolder folder;
  PlotState plot;
  plot.symbolValues = "AF....." "CE....." "DX.....";
  plot.symbolLabels = "granite" "gneiss." "schist.";
  plot.colourValues = "R......" "L......";
  plot.colourLabels = "north.." "south..";
  QtCanvas legend(100, 360);
  ClearImage(legend);
  DrawFieldLegend(plot, legend, {.symbols = true, .colours = true});
  ASSERT_TRUE(legend.image().save(folder.File("field_legend.png")));
  const int h = legend.TextHeight("A");
  // The red square of the first colour, below the three symbols and a blank line.
  EXPECT_EQ(At(legend, 12 - 2, (h + 4) + (h + 3) * 4 + 2), qRgb(255, 0, 0));
  EXPECT_GT(InkIn(legend.image(), QRect(20, 0, 80, 4 * (h + 3))), 50);
}

}  // namespace
}  // namespace geo
