/*
 * Draws the frames of X-Y, triangular and spider diagrams: border lines, barbules, range numbers,
 * titles and corner names. The X-Y frame is made of an X axis and a Y axis drawn separately, and
 * the spider frame reuses the Y axis below its own row of elements. Positions come from the plot
 * state in whole pixels, with y growing downwards. The functions share the canvas's pen and font,
 * so each sets the pen it needs, but some text relies on the font the caller or an earlier call
 * left set.
 */
#include "render/draw_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/text_utils.h"
#include "plot/plot_state.h"
#include "render/canvas.h"
#include "render/projection.h"

namespace geo {

namespace {

constexpr std::string_view kFontName = "Times New Roman";

// Pixels are whole: halves go to the even neighbour, as everywhere in the drawing.
int RoundPixel(double v) { return static_cast<int>(std::nearbyint(v)); }

std::string Fmt(double v) { return FormatGeneral5(v); }

// The range of an axis: on a logarithmic axis, logMax over modules decades.
void AxisRange(const PlotState& plot, int axis, double& min, double& max) {
  // On a linear axis the caller's min and max stand. On a logarithmic one they are replaced:
  // logMax 1000 over 3 modules gives 1 to 1000.
  if (!plot.logScale[axis]) return;
  max = plot.logMax[axis];
  min = max / std::pow(10.0, plot.modules[axis]);
}

// " =" and the whole number n: marks a corner name of a zoomed triangle.
std::string ZoomSuffix(int n) { return " =" + std::to_string(n); }

}  // namespace

// LineTo leaves out the end pixel, so a line whose two ends coincide draws nothing.
void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// The font name must be set before DrawXAxis, which sets only sizes. The tick size is set again at
// the end because the Y axis may finish in the title size when its range is empty.
void DrawXYFrame(const PlotState& plot, Canvas& canvas, std::string_view xTitle,
                 std::string_view yTitle, int barbX, int barbY) {
  canvas.SetFontName(kFontName);
  canvas.SetPenColour(kColourBlack);
  DrawXAxis(plot, canvas, barbX, plot.axisMin[kAxisX], plot.axisMax[kAxisX], xTitle);
  DrawYAxis(plot, canvas, barbY, plot.axisMin[kAxisY], plot.axisMax[kAxisY], yTitle);
  canvas.SetFontSize(plot.tickFontSize);
}

void DrawXAxis(const PlotState& plot, Canvas& canvas, int barbules, double min, double max,
               std::string_view title) {
  AxisRange(plot, kAxisX, min, max);
  const int left = plot.frameLeft, right = plot.frameRight;
  const int top = plot.frameTop, bottom = plot.frameBottom;

  canvas.SetPenWidth(2);
  canvas.SetPenColour(kColourBlack);
  DrawLine(canvas, left, bottom, right, bottom);
  DrawLine(canvas, left, top, right, top);

  // Stays 0 when the range is empty and no numbers are drawn, so the title then moves right into
  // the space of the maximum.
  int w = 0;
  if (max - min != 0) {
    canvas.SetFontSize(plot.tickFontSize);
    const std::string maxText = Fmt(max);
    const std::string minText = Fmt(min);
    DrawLine(canvas, right, bottom, right, bottom + 6);
    w = canvas.TextWidth(maxText) + 2;
    canvas.TextOut(right - w, bottom + 8, maxText);
    DrawLine(canvas, left, bottom, left, bottom + 6);
    canvas.TextOut(left + 2, bottom + 8, minText);
  }
  canvas.SetFontSize(plot.titleFontSize);
  // Right-aligns the title before the maximum's number, in the title font already set so that the
  // measured width fits: right 500, w 30 and a title 60 wide start it at 390.
  canvas.TextOut(right - w - canvas.TextWidth(title) - 20, bottom + 10, title);

  canvas.SetPenWidth(1);
  const int span = right - left;
  if (!plot.logScale[kAxisX]) {
    // A barbule count of 0 has no intervals to divide the axis into: no barbules.
    for (int q = 0; barbules > 0 && q <= barbules; ++q) {
      // Each position is worked out from the left edge rather than by adding a rounded step, so
      // rounding errors do not build up: span 400 with 10 barbules puts q = 3 at 120.
      const int x = left + RoundPixel(static_cast<double>(span) * q / barbules);
      DrawLine(canvas, x, bottom, x, bottom + 3);
      DrawLine(canvas, x, top, x, top + 3);
    }
    return;
  }
  const double offset = LogOffset(plot, kAxisX);
  const int m = plot.modules[kAxisX];
  // Testing m first keeps the division by m below from meeting zero.
  for (int q = 0; m > 0 && q <= m + 1; ++q) {
    for (int i = 1; i <= 9; ++i) {
      // Log10(i) + q counts decades, each span / m pixels wide. With offset 0, span 300 and 3
      // modules, i = 2 and q = 1 give 1.301 decades, or 130 pixels.
      const int x = left + RoundPixel((Log10(i) + q - offset) * span / m);
      // The start of each decade gets the thicker barbule.
      canvas.SetPenWidth(i == 1 ? 2 : 1);
      DrawLine(canvas, x, bottom, x, bottom + 3);
      DrawLine(canvas, x, top, x, top - 3);
    }
  }
}

void DrawYAxis(const PlotState& plot, Canvas& canvas, int barbules, double min, double max,
               std::string_view title) {
  AxisRange(plot, kAxisY, min, max);
  const int left = plot.frameLeft, right = plot.frameRight;
  const int top = plot.frameTop, bottom = plot.frameBottom;

  canvas.SetPenWidth(2);
  canvas.SetPenColour(kColourBlack);
  DrawLine(canvas, left, top, left, bottom);
  DrawLine(canvas, right, top, right, bottom);

  canvas.SetFontName(kFontName);
  canvas.SetFontSize(plot.titleFontSize);
  // The title stands at a fixed place in the image's top-left corner, wherever the frame lies.
  canvas.TextOut(6, 6, title);

  if (max - min != 0) {
    canvas.SetFontSize(plot.tickFontSize);
    const std::string maxText = Fmt(max);
    const std::string minText = Fmt(min);
    DrawLine(canvas, left, top, left - 8, top);
    canvas.TextOut(left - canvas.TextWidth(maxText) - 4, top + 2, maxText);
    DrawLine(canvas, left, bottom, left - 8, bottom);
    // Lifted by its own height so that the minimum stands above the bottom line, as the maximum
    // stands below the top one.
    canvas.TextOut(left - canvas.TextWidth(minText) - 4, bottom - canvas.TextHeight(minText) - 2,
                   minText);
  }

  canvas.SetPenWidth(1);
  const int span = bottom - top;
  if (!plot.logScale[kAxisY]) {
    // Zero intervals would divide by zero below.
    if (barbules <= 0) return;
    // The barbules go on above the frame up to the top edge of the image. A frame with no
    // height never climbs there, so it stops at the frame's own barbules.
    const int last = span > 0 ? std::numeric_limits<int>::max() : barbules;
    for (int q = 0; q <= last; ++q) {
      const int y = bottom - RoundPixel(static_cast<double>(span) * q / barbules);
      DrawLine(canvas, left, y, left - 4, y);
      DrawLine(canvas, right, y, right - 4, y);
      // This ends the open-ended loop. With bottom 400, span 300 and 10 barbules the step is 30,
      // so q = 14 reaches -20 and stops it.
      if (y < 0) break;
    }
    return;
  }
  const double offset = LogOffset(plot, kAxisY);
  const int m = plot.modules[kAxisY];
  for (int q = 0; m > 0 && q <= m + 1; ++q) {
    for (int i = 1; i <= 9; ++i) {
      // Subtracted from the bottom because values grow upwards while pixel rows grow downwards.
      const int y = bottom - RoundPixel((Log10(i) + q - offset) * span / m);
      canvas.SetPenWidth(i == 1 ? 2 : 1);
      DrawLine(canvas, left, y, left - 4, y);
      DrawLine(canvas, right, y, right + 4, y);
    }
  }
}

// Takes percentages of X and Y. Nothing is clipped: if either end cannot be projected, the whole
// line is left out.
void DrawTriangleLine(const PlotState& plot, Canvas& canvas, double x1, double y1,
                      double x2, double y2) {
  const Pixel a = ProjectTriangle(plot, x1, y1);
  if (!a.ok) return;
  const Pixel b = ProjectTriangle(plot, x2, y2);
  if (!b.ok) return;
  DrawLine(canvas, a.x, a.y, b.x, b.y);
}

void DrawTriangleFrame(const PlotState& plot, Canvas& canvas, bool grid,
                       std::string_view xName, std::string_view yName,
                       std::string_view zName) {
  const int h = plot.triSide / 2;
  const int base = plot.screenHeight - plot.triBottom;
  const int apex = base - RoundPixel(kTriangleHeight * plot.triSide);
  PixelPoint z{plot.triLeft, base};
  // The right corner is set by the image width, so it lies a full side from the left one only when
  // triSide equals screenWidth - 2 * triLeft.
  PixelPoint x{plot.screenWidth - plot.triLeft, base};
  PixelPoint y{plot.triLeft + h, apex};
  // Upside down, the base row holds the Z corner alone, and X and Y take the upper row.
  if (plot.trgDown) {
    z = {plot.triLeft + h, base};
    x = {plot.screenWidth - plot.triLeft, apex};
    y = {plot.triLeft, apex};
  }

  canvas.SetFontName(kFontName);
  // Measured in whatever font size the canvas already has, as no size is set here.
  const int textHeight = canvas.TextHeight("A");
  canvas.SetPenColour(kColourBlack);
  canvas.SetPenWidth(2);
  DrawLine(canvas, z.x, z.y, x.x, x.y);
  DrawLine(canvas, x.x, x.y, y.x, y.y);
  DrawLine(canvas, y.x, y.y, z.x, z.y);

  std::string yText(yName);
  if (plot.triYMax < 100) yText += ZoomSuffix(plot.triYMax);
  canvas.TextOut(y.x, y.y - textHeight, yText);

  std::string xText(xName);
  if (plot.triXMax < 100) xText += ZoomSuffix(plot.triXMax);
  const int xWidth = canvas.TextWidth(xText);
  // Right-aligned to end 4 pixels past the corner; upside down the corner is at the top, so the
  // name goes above it.
  canvas.TextOut(x.x - xWidth + 4, plot.trgDown ? x.y - textHeight : x.y + 4, xText);

  std::string zText(zName);
  // Z is largest where X and Y are both at their minimum: minima of 20 and 30 give " =50".
  if (plot.triXMin + plot.triYMin > 0) zText += ZoomSuffix(100 - plot.triXMin - plot.triYMin);
  canvas.TextOut(z.x - 4, z.y + 4, zText);

  if (!grid) return;
  canvas.SetPenWidth(1);
  // These lines hold Z constant: from X = 10i, Y = 0 to X = 0, Y = 10i the sum of X and Y stays
  // 10i. The next two loops hold X, then Y.
  for (int i = 1; i <= 9; ++i) DrawTriangleLine(plot, canvas, 10 * i, 0, 0, 10 * i);
  for (int i = 1; i <= 9; ++i) DrawTriangleLine(plot, canvas, 10 * i, 0, 10 * i, 100 - 10 * i);
  for (int i = 1; i <= 9; ++i) DrawTriangleLine(plot, canvas, 0, 10 * i, 100 - 10 * i, 10 * i);
}

// Element names, flags and norm values are indexed from 1 to elementCount. The labels are written
// before DrawYAxis sets a font, so they use the font and size the caller left.
void DrawSpiderFrame(const PlotState& plot, Canvas& canvas, const PresentFlags& shown,
                     const Forme& dataSet, const Values& normValues,
                     std::string_view normName) {
  const int n = static_cast<int>(dataSet.elementCount);

  const int left = plot.frameLeft, right = plot.frameRight;
  const int top = plot.frameTop, bottom = plot.frameBottom;
  canvas.SetPenWidth(2);
  canvas.SetPenColour(kColourBlack);
  DrawLine(canvas, left, bottom, right, bottom);
  DrawLine(canvas, left, top, right, top);

  for (int k = 1; k <= n; ++k) {
    // Elements are spread from the left frame line to the right one; a single element has
    // no spacing and stands on the left line, where its value 0 of X lies.
    const int x = n > 1 ? left + RoundPixel(static_cast<double>(right - left) * (k - 1) / (n - 1))
                        : left;
    DrawLine(canvas, x, bottom, x, bottom + 4);
    DrawLine(canvas, x, top, x, top - 4);
    // A hidden element keeps its barbules and its place in the spacing and loses only its name and
    // norm value.
    if (!shown[k]) continue;
    canvas.TextOut(x - 2, bottom + 4, dataSet.elementNames[k].view());
    canvas.TextOut(x - 2, bottom + 16, Fmt(normValues[k]));
  }

  std::string title = "Sample/";
  // At most 14 characters of the norm's name are kept; a shorter name is used whole.
  title += normName.substr(0, 14);
  // Adds the left and right frame lines and the vertical scale, whose range on a logarithmic axis
  // comes from logMax instead of these limits.
  DrawYAxis(plot, canvas, 10, plot.axisMin[kAxisY], plot.axisMax[kAxisY], title);
}

}  // namespace geo
