#pragma once
// The diagram being drawn: frame geometry, axis ranges and scales, triangle zoom, the
// points with their symbol, colour and label, and the FIELD choices. The point sets fill
// it, the controls edit it, the screen drawing and the PostScript writer read it.
#include <array>
#include <cstdint>
#include <string>

#include "base/capacities.h"
#include "base/text7.h"
#include "plot/expression.h"

namespace geo {

// Per-point arrays are indexed by point number 1 to 800; entry 0 is unused.
using PointXYArray = std::array<std::array<float, 2>, kMaxPoints + 1>;  // [k][0] X, [k][1] Y
using PointLabelArray = std::array<Text7, kMaxPoints + 1>;
using PointCodeArray = std::array<std::uint8_t, kMaxPoints + 1>;

// Axis arrays: index 0 is X, index 1 is Y.
struct PlotState {
  bool trgDown = false;      // triangle drawn with its apex down
  bool complexExpr = false;  // the "Complexe" check box of the expression controls
  bool mute = false;         // point labels are not drawn
  std::array<bool, 2> logScale{false, false};
  std::array<float, 2> logMax{1.0f, 1.0f};  // top of a logarithmic axis ("MAXI")
  std::array<float, 2> dataMin{0.0f, 0.0f};
  std::array<float, 2> dataMax{1.0f, 1.0f};
  std::array<float, 2> axisMax{1.0f, 1.0f};
  std::array<float, 2> axisMin{0.0f, 0.0f};
  std::array<std::int32_t, 2> modules{2, 2};  // decades of a logarithmic axis, 1 to 5
  std::uint8_t labelField = 1;
  std::uint8_t colourField = 0;
  std::uint8_t symbolField = 0;
  std::uint8_t autoField = 0;
  std::uint8_t codeField = 2;
  std::uint8_t codeLabelField = 0;
  std::uint8_t symbolLabelField = 0;
  std::uint8_t colourLabelField = 0;
  // Value lists: 7-character slots padded with ".".
  std::string selectionValues;
  std::string colourValues;
  std::string symbolValues;
  std::string colourLabels;
  std::string symbolLabels;
  std::string autoValues;
  std::string codeValues;
  std::string codeLabels;
  std::uint8_t selectionField = 0;  // 0: every sample
  std::int32_t currentColour = 0;   // 0x00BBGGRR of the last symbol drawn
  std::uint8_t tickFontSize = 10;
  std::uint8_t titleFontSize = 12;
  std::uint16_t screenWidth = 0;
  std::uint16_t screenHeight = 0;
  std::uint16_t frameRight = 0;
  std::uint16_t frameBottom = 0;
  std::uint16_t frameLeft = 0;
  std::uint16_t frameTop = 0;
  std::uint8_t triXMin = 0;
  std::uint8_t triXMax = 100;
  std::uint8_t triYMin = 0;
  std::uint8_t triYMax = 100;
  PointXYArray pointXY{};
  PointLabelArray pointLabel{};
  PointCodeArray pointSymbol{};  // 0 to 34
  PointCodeArray pointColour{};  // 0 to 8
  std::int32_t triLeft = 0;
  std::int32_t triBottom = 0;  // distance of the base line from the bottom of the image
  std::int32_t triSide = 0;
};

// Gives the fields their initial values, except trgDown, the three label FIELDs,
// autoValues, codeValues, codeLabels, currentColour, the frame and triangle geometry and
// the points, which keep theirs; resets the three axis expressions to the blank one.
void ResetPlotState(PlotState& plot, AxisExpressions& axisExpressions);

// Frame and triangle geometry of a plotWidth x plotHeight diagram.
void SetMargins(PlotState& plot, std::uint16_t plotWidth, std::uint16_t plotHeight, std::uint8_t left,
                std::uint8_t right, std::uint8_t top, std::uint8_t bottom);

// Automatic range of axis (0 X, 1 Y) from dataMin and dataMax; percent for a triangle.
void ComputeAxisRange(PlotState& plot, bool percent, int axis);

// Number of tick intervals, 1 to 16, for an axis of the given span.
std::uint8_t BarbuleCount(double span);

// How far logMax of axis lies above a whole decade, in decades (3000 gives 0.477).
double LogOffset(const PlotState& plot, int axis);

struct Pixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool ok = false;  // false: the point cannot be placed and is skipped
};

Pixel ProjectXY(const PlotState& plot, float x, float y);
// x and y are the X and Y percentages of a triangle point.
Pixel ProjectTriangle(const PlotState& plot, double x, double y);

}  // namespace geo
