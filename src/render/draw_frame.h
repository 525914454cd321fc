#pragma once
// The fixed parts of a diagram: the X-Y frame with its axes, the triangle outline with
// its corner names and grid, and the spider frame.
#include <string_view>

#include "base/forme.h"

namespace geo {

class Canvas;
struct PlotState;

// Moves to (x1, y1) and draws to (x2, y2) with the canvas's current pen. Every line of
// the screen diagrams goes through here.
void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2);

// Boxed frame of an X-Y diagram: the X axis of axisMin/axisMax of X with barbX barbule
// intervals, then the Y axis likewise; leaves the font size at tickFontSize.
void DrawXYFrame(const PlotState& plot, Canvas& canvas, std::string_view xTitle,
                 std::string_view yTitle, int barbX, int barbY);
// One axis each. On a logarithmic axis min and max are ignored: the range is logMax over
// modules decades.
void DrawXAxis(const PlotState& plot, Canvas& canvas, int barbules, double min, double max,
               std::string_view title);
void DrawYAxis(const PlotState& plot, Canvas& canvas, int barbules, double min, double max,
               std::string_view title);

// A line between two triangle points given as X and Y percentages; nothing when either
// cannot be placed.
void DrawTriangleLine(const PlotState& plot, Canvas& canvas, double x1, double y1,
                      double x2, double y2);
// Triangle outline, corner names with their zoom suffixes and, with grid, the 10 % lines.
void DrawTriangleFrame(const PlotState& plot, Canvas& canvas, bool grid,
                       std::string_view xName, std::string_view yName,
                       std::string_view zName);

// Frame of a spider diagram over the element columns of dataSet: one barbule per element,
// the names and normalising values of the elements flagged in shown, and the Y axis
// (logarithmic once SetSpiderAxes of plot/spider.h has set the axes of the frame).
void DrawSpiderFrame(const PlotState& plot, Canvas& canvas, const PresentFlags& shown,
                     const Forme& dataSet, const Values& normValues,
                     std::string_view normName);

}  // namespace geo
