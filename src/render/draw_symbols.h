#pragma once
// Point symbols: the 34 symbol shapes and the dot in the screen colours of the colour
// codes (ColourValues of plot/codes.h), and the drawing of the points of the plot state.
#include <cstdint>
#include <string_view>

#include "render/projection.h"

namespace geo {

class Canvas;
struct PlotState;

// One symbol n (0 = dot, 1 to 34) in colour c (0 = keep the pen and brush) at (x, y);
// size is clamped to 3..8. The colour stays the canvas's pen and brush colour for what
// is drawn next.
// hollow draws a filled symbol as its outline: a value below detection.
void DrawSymbol(Canvas& canvas, int c, int n, int size, int x, int y, bool hollow = false);
// A point at a limit of detection on a triangle: hollow, with no arrow.
inline constexpr std::uint8_t kCensoredTriangle = 4;
// The arrows of a point at a limit of detection (kCensoredX, kCensoredY of the plot
// state): a short arrow toward lower values below the symbol for Y, left of it for X.
void DrawBelowDetectionArrows(Canvas& canvas, std::uint8_t bits, int size, int x, int y);
// The symbol and, unless plot.mute, its label (trailing "." removed; 7 characters at most
// in the classic reading, whole in the whole-data reading) at (x + 3, y - 3) on a clear
// brush.
// censored (kCensoredX, kCensoredY, kCensoredTriangle): the point stands at a limit of
// detection, drawn hollow with its arrows.
void DrawPointSymbol(const PlotState& plot, Canvas& canvas, int c, int n, int size, int x, int y,
                     std::string_view label, std::uint8_t censored = 0);

// How DrawPoints places and draws the points.
struct PointOptions {
  bool connect = false;   // consecutive points of one colour and symbol joined, left to right
  bool triangle = false;  // the points are triangle percentages, not X-Y values
  bool clip = false;      // points outside the frame are left out
  int size = 4;           // symbol size
};

// Where point k of plot is drawn: its pixel, projected on the triangle or the X-Y frame;
// ok false when the point is not drawn (it cannot be placed, or options.clip leaves it
// out). The drawing and the look-up of the point under the pointer both place points
// through here.
Pixel PlacePoint(const PlotState& plot, std::uint32_t k, const PointOptions& options);

// The first count points of plot, projected on the triangle or the X-Y frame.
void DrawPoints(const PlotState& plot, Canvas& canvas, std::uint32_t count, const PointOptions& options);

}  // namespace geo
