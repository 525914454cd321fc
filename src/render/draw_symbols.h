#pragma once
// Point symbols: the 34 symbol shapes and the dot in the screen colours of the colour
// codes (ColourValues of plot/codes.h), and the drawing of the points of the plot state.
#include <string_view>

namespace geo {

class Canvas;
struct PlotState;

// One symbol n (0 = dot, 1 to 34) in colour c (0 = keep the pen and brush) at (x, y);
// size is clamped to 3..8. Sets currentColour of plot when c is not 0.
void DrawSymbol(PlotState& plot, Canvas& canvas, int c, int n, int size, int x, int y);
// The symbol and, unless plot.mute, its label (at most 7 characters, trailing "."
// removed) at (x + 3, y - 3) on a clear brush.
void DrawPointSymbol(PlotState& plot, Canvas& canvas, int c, int n, int size, int x, int y,
                     std::string_view label);
// The first count points of plot, projected on the triangle or the X-Y frame. With clip,
// points outside the frame are left out; with connect, consecutive points of the same
// colour and symbol are joined from left to right.
void DrawPoints(PlotState& plot, Canvas& canvas, bool connect, bool triangle, bool clip,
                int count, int size);

}  // namespace geo
