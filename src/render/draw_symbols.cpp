/*
 * Turns plot points into symbols, labels and joining lines on a canvas. DrawPoints walks the
 * stored points in order, asks PlacePoint for each pixel, joins it to its predecessor where the
 * options allow, and passes it to DrawPointSymbol, which draws the symbol, then the detection
 * arrows, then the label. DrawSymbol splits a symbol number into a shape letter and a fill letter,
 * handled by DrawShape and DrawOverlay. Pen and brush are shared canvas state that carries over
 * from one call to the next, so the order of drawing matters.
 */
#include "render/draw_symbols.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "plot/codes.h"
#include "plot/plot_state.h"
#include "render/canvas.h"
#include "render/draw_frame.h"
#include "render/projection.h"

namespace geo {

namespace {

void Poly(Canvas& canvas, std::initializer_list<PixelPoint> points) {
  canvas.Polygon(std::span<const PixelPoint>(points.begin(), points.size()));
}

// Draws the outline for one shape letter around (x, y), filled or not by the brush the caller has
// set. S, C, D, A and V reach about s pixels from the centre; P, Q, X and R are built from t = s -
// 2, so their reach grows faster than s. For P, s = 4 gives t = 2 and u = 4, while s = 8 gives t =
// 6 and u = 12.
void DrawShape(Canvas& canvas, char shape, int s, int x, int y) {
  const int t = s - 2;
  switch (shape) {
    case 'S':  // the second outline, one pixel up and left, thickens the first
      canvas.Rectangle(x - s, y - s, x + s, y + s);
      canvas.Rectangle(x - s - 1, y - s - 1, x + s - 1, y + s - 1);
      break;
    case 'C':
      canvas.Ellipse(x - s, y - s, x + s, y + s);
      canvas.Ellipse(x - s - 1, y - s - 1, x + s + 1, y + s + 1);
      break;
    case 'D':
      Poly(canvas, {{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}});
      Poly(canvas, {{x, y - s - 1}, {x + s + 1, y}, {x, y + s + 1}, {x - s - 1, y}});
      break;
    case 'A':
      Poly(canvas, {{x, y - s}, {x - s, y + s}, {x + s, y + s}});
      break;
    case 'V':
      Poly(canvas, {{x, y + s}, {x - s, y - s}, {x + s, y - s}});
      break;
    case 'P': {
      const int u = 2 * t;
      Poly(canvas, {{x + t, y + u}, {x + t, y + t}, {x + u, y + t}, {x + u, y - t},
                    {x + t, y - t}, {x + t, y - u}, {x - t, y - u}, {x - t, y - t},
                    {x - u, y - t}, {x - u, y + t}, {x - t, y + t}, {x - t, y + u}});
      break;
    }
    case 'Q': {
      const int u = 3 * t;
      Poly(canvas, {{x + u, y}, {x + t, y + t}, {x, y + u}, {x - t, y + t},
                    {x - u, y}, {x - t, y - t}, {x, y - u}, {x + t, y - t}});
      break;
    }
    case 'X': {
      const int u = 3 * t;
      Poly(canvas, {{x + t, y}, {x + u, y + u}, {x, y + t}, {x - u, y + u},
                    {x - t, y}, {x - u, y - u}, {x, y - t}, {x + u, y - u}});
      break;
    }
    case 'R': {
      const int v = 2 * t, u = 3 * t;
      Poly(canvas, {{x + v, y}, {x + u, y + u}, {x, y + v}, {x - u, y + u},
                    {x - v, y}, {x - u, y - u}, {x, y - v}, {x + u, y - u}});
      break;
    }
    // The arrowheads and three-armed stars have one size only.
    case 'W':
      Poly(canvas, {{x, y + 8}, {x + 2, y + 1}, {x + 7, y - 4}, {x, y - 2}, {x - 7, y - 4},
                    {x - 2, y + 1}});
      break;
    case 'B':
      Poly(canvas, {{x, y + 2}, {x + 7, y + 4}, {x + 2, y - 1}, {x, y - 8}, {x - 2, y - 1},
                    {x - 7, y + 4}});
      break;
    case 'U':
      Poly(canvas, {{x, y + 1}, {x + 4, y + 3}, {x + 5, y + 2}, {x + 1, y - 1}, {x + 1, y - 5},
                    {x - 1, y - 5}, {x - 1, y - 1}, {x - 5, y + 2}, {x - 4, y + 3}});
      break;
    case 'T':
      Poly(canvas, {{x + 1, y + 5}, {x + 1, y + 1}, {x + 5, y - 2}, {x + 4, y - 3}, {x, y - 1},
                    {x - 4, y - 3}, {x - 5, y - 2}, {x - 1, y + 1}, {x - 1, y + 5}});
      break;
    default:  // "_": the crosses alone have no shape
      break;
  }
}

// The thick cross drawn over the shapes of fill letters P (upright) and X (diagonal).
void DrawOverlay(Canvas& canvas, char fill, int s, int x, int y) {
  const int t = s - 2;
  if (fill != 'P' && fill != 'X') return;
  canvas.SetPenWidth(2);
  if (fill == 'P') {
    DrawLine(canvas, x, y - s, x, y + s);
    DrawLine(canvas, x - s, y, x + s, y);
  } else {
    DrawLine(canvas, x - t, y - t, x + t, y + t);
    DrawLine(canvas, x + t, y - t, x - t, y + t);
  }
  // Later lines and outlines expect the thin pen, so the width goes back to 1 here.
  canvas.SetPenWidth(1);
}

}  // namespace

void DrawSymbol(Canvas& canvas, int c, int n, int size, int x, int y, bool hollow) {
  const char fill = SymbolFill(n);
  const std::uint8_t colour = NormaliseColour(c);
  if (colour != 0) {
    canvas.SetPenColour(ColourValues[colour]);
    canvas.SetBrushColour(ColourValues[colour]);
    // Only fill letter F gives a solid symbol, and hollow overrides it; the other fills are
    // outlines, with DrawOverlay adding the cross for P and X.
    canvas.SetBrushStyle(fill == 'F' && !hollow ? BrushStyle::solid : BrushStyle::clear);
  } else if (hollow) {
    // Colour 0 keeps the pen and brush colours as they are, but a hollow symbol must still lose
    // its filling.
    canvas.SetBrushStyle(BrushStyle::clear);
  }
  // The lower limit of 3 keeps t = s - 2 at 1 or more, so the shapes and crosses built from t do
  // not collapse to a point.
  const int s = std::clamp(size, 3, 8);
  // The dot is two tiny crossing strokes that ignore size. The colour has been set by now, so it
  // applies to the dot too.
  if (n == 0) {
    DrawLine(canvas, x - 1, y - 1, x + 1, y + 1);
    DrawLine(canvas, x + 1, y - 1, x - 1, y + 1);
    return;
  }
  DrawShape(canvas, SymbolShape(n), s, x, y);
  DrawOverlay(canvas, fill, s, x, y);
}

void DrawBelowDetectionArrows(Canvas& canvas, std::uint8_t bits, int size, int x, int y) {
  // Clamped as in DrawSymbol, so that the arrows start just outside the symbol actually drawn.
  const int s = std::clamp(size, 3, 8);
  constexpr int kLength = 8;
  constexpr int kHead = 3;
  if (bits & kCensoredY) {
    // Rows grow downwards, so a lower Y value lies at a larger y. With s = 4 and y = 100 the shaft
    // runs from 105 to 113, and the head strokes start at row 110, 3 pixels to either side.
    const int top = y + s + 1, tip = top + kLength;
    DrawLine(canvas, x, top, x, tip);
    DrawLine(canvas, x - kHead, tip - kHead, x, tip);
    DrawLine(canvas, x + kHead, tip - kHead, x, tip);
  }
  if (bits & kCensoredX) {
    // The same arrow turned to the left: with s = 4 and x = 100 the shaft runs from 95 to 87 and
    // the head strokes start at 90.
    const int right = x - s - 1, tip = right - kLength;
    DrawLine(canvas, right, y, tip, y);
    DrawLine(canvas, tip + kHead, y - kHead, tip, y);
    DrawLine(canvas, tip + kHead, y + kHead, tip, y);
  }
}

void DrawPointSymbol(const PlotState& plot, Canvas& canvas, int c, int n, int size, int x, int y,
                     std::string_view label, std::uint8_t censored) {
  // The cut comes before the dots are removed, because it can leave dots at the end: "AB.....X"
  // becomes "AB....." and then "AB".
  if (!plot.wholeTexts) label = label.substr(0, 7);
  while (!label.empty() && label.back() == '.') label.remove_suffix(1);
  DrawSymbol(canvas, c, n, size, x, y, censored != 0);
  DrawBelowDetectionArrows(canvas, censored, size, x, y);
  if (plot.mute) return;
  canvas.SetBrushStyle(BrushStyle::clear);
  if (!label.empty()) canvas.TextOut(x + 3, y - 3, label);
}

Pixel PlacePoint(const PlotState& plot, std::uint32_t k, const PointOptions& options) {
  // Points are numbered from 1, so entry 0 of pointXY is not a point; a number outside the stored
  // range yields a default Pixel.
  if (k < 1 || k >= plot.pointXY.size()) return {};
  const auto& xy = plot.pointXY[static_cast<std::size_t>(k)];
  Pixel p = options.triangle ? ProjectTriangle(plot, xy[0], xy[1]) : ProjectXY(plot, xy[0], xy[1]);
  if (p.ok && options.clip) {
    // The frame edges count as inside.
    p.ok = plot.frameLeft <= p.x && p.x <= plot.frameRight && plot.frameTop <= p.y && p.y <= plot.frameBottom;
  }
  return p;
}

void DrawPoints(const PlotState& plot, Canvas& canvas, std::uint32_t count, const PointOptions& options) {
  canvas.SetFontName("Times New Roman");
  canvas.SetFontSize(8);
  canvas.SetBrushStyle(BrushStyle::solid);
  canvas.SetBrushColour(kColourWhite);
  canvas.SetPenColour(kColourBlack);
  // -1 means there is no predecessor to join to, which also keeps the first point from matching
  // the zero colour and symbol below.
  int px0 = -1, py0 = -1;
  int prevColour = 0, prevSymbol = 0;
  // The arrays below are indexed directly with k, so the loop relies on this count.
  count = StoredPoints(plot, count);
  for (std::uint32_t k = 1; k <= count; ++k) {
    const Pixel p = PlacePoint(plot, k, options);
    const bool accepted = p.ok;
    const int colour = plot.pointColour[k];
    const int symbol = plot.pointSymbol[k];
    if (accepted) {
      // A series is joined only forwards: a point left of its predecessor starts anew.
      if (options.connect && colour == prevColour && symbol == prevSymbol && px0 >= 0 && py0 >= 0 &&
          p.x >= px0) {
        // Drawn before the new symbol, so that symbol lies over the end of the line. The pen still
        // has the colour the previous symbol left, and the test above requires both points to
        // share it.
        DrawLine(canvas, px0, py0, p.x, p.y);
      }
      px0 = p.x;
      py0 = p.y;
      // A point at a limit of detection is hollow, with an arrow toward lower values on
      // each axis at its limit (none on a triangle, whose parts move together).
      std::uint8_t censored = PointCensored(plot, k);
      // Replaces the axis bits: any nonzero value makes the symbol hollow, and the arrows are
      // drawn for the X and Y bits only.
      if (censored != 0 && options.triangle) censored = kCensoredTriangle;
      DrawPointSymbol(plot, canvas, colour, symbol, options.size, p.x, p.y, plot.pointLabel[k].view(), censored);
    } else {
      // A point that is not drawn interrupts the series, so no line bridges the gap it leaves.
      px0 = py0 = -1;
    }
    prevColour = colour;
    prevSymbol = symbol;
  }
}

}  // namespace geo
