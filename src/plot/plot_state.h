#pragma once
// The diagram being drawn: frame geometry, axis ranges and scales, triangle zoom, the
// points with their symbol, colour and label, and the FIELD choices. The point sets fill
// it, the controls edit it, the screen drawing and the PostScript writer read it (and
// never change it): it is the model both renderers draw.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/capacities.h"
#include "base/slot_list.h"
#include "base/text.h"
#include "plot/expression.h"

namespace geo {

// Per-point arrays are indexed by point number from 1; entry 0 is unused. They hold the
// 800 points of a diagram, and grow past them only while a point set keeps every
// sample (pointLimit), by doubling, so that a million points cost linear time.
using PointXYArray = std::vector<std::array<float, 2>>;  // [k][0] X, [k][1] Y
using PointLabelArray = std::vector<Text>;
using PointCodeArray = std::vector<std::uint8_t>;
// The sample a point was drawn from: its SampleNode::serial + 1, or 0 for a point that
// stands for no sample (the symbol chart).
using PointSampleArray = std::vector<std::uint32_t>;

// The pointLimit of a point set that keeps every point it finds.
inline constexpr std::uint32_t kEveryPoint = std::numeric_limits<std::uint32_t>::max();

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
  std::uint32_t labelField = 1;
  std::uint32_t colourField = 0;
  std::uint32_t symbolField = 0;
  std::uint32_t autoField = 0;
  std::uint32_t codeField = 2;
  std::uint32_t codeLabelField = 0;
  std::uint32_t symbolLabelField = 0;
  std::uint32_t colourLabelField = 0;
  // Value lists: 7-character slots padded with "." in the classic reading, whole values
  // in the whole-data reading (SlotList).
  SlotList selectionValues;
  SlotList colourValues;
  SlotList symbolValues;
  SlotList colourLabels;
  SlotList symbolLabels;
  SlotList autoValues;
  SlotList codeValues;
  SlotList codeLabels;
  // The data set drawn was read whole: labels and legends show its texts whole.
  bool wholeTexts = false;
  std::uint32_t selectionField = 0;  // 0: every sample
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
  PointXYArray pointXY = PointXYArray(kMaxPoints + 1);
  PointLabelArray pointLabel = PointLabelArray(kMaxPoints + 1);
  PointCodeArray pointSymbol = PointCodeArray(kMaxPoints + 1);  // 0 to 34
  PointCodeArray pointColour = PointCodeArray(kMaxPoints + 1);  // 0 to 8
  PointSampleArray pointSample = PointSampleArray(kMaxPoints + 1);
  // Whole-data reading with "Show Below Detection": the points whose X (kCensoredX) or Y
  // (kCensoredY) stands at the limit of a cell below detection. Empty while no point
  // does; read through PointCensored.
  PointCodeArray pointCensored;
  // The most points a point set keeps: the 800 of the defined capacity, or kEveryPoint
  // ("Draw every sample"). The point sets count what they find beyond it.
  std::uint32_t pointLimit = kMaxPoints;
  std::uint32_t pointsLeftOut = 0;  // points the last point set found beyond pointLimit
  std::int32_t triLeft = 0;
  std::int32_t triBottom = 0;  // distance of the base line from the bottom of the image
  std::int32_t triSide = 0;
};

// The sections of a legend of FIELD colours and symbols; the screen legend and the page
// captions show the same ones from the value lists of the PlotState.
struct LegendSections {
  bool codes = false;      // combined colour-and-symbol codes of one FIELD (codeValues)
  bool automatic = false;  // automatic colours and symbols of one FIELD (autoValues)
  bool symbols = false;    // symbols of a FIELD (symbolValues)
  bool colours = false;    // colours of a FIELD (colourValues)
};

inline constexpr std::uint8_t kCensoredX = 1;
inline constexpr std::uint8_t kCensoredY = 2;
// Which values of point k stand at a limit of detection (kCensoredX, kCensoredY), 0 for
// none.
inline std::uint8_t PointCensored(const PlotState& plot, std::uint32_t k) {
  return k < plot.pointCensored.size() ? plot.pointCensored[k] : 0;
}
// Marks point k (already stored) as standing at a limit of detection on the axes of bits.
void MarkCensored(PlotState& plot, std::uint32_t k, std::uint8_t bits);

// Makes room for point k (from 1) of the point set being filled: true when pointLimit
// lets the set keep it, the per-point arrays then grown to hold it if they must; false,
// and the point counted in pointsLeftOut, when it lies beyond the limit.
bool RoomForPoint(PlotState& plot, std::uint32_t k);

// The number of points a writer or drawing may read of count: no more than the arrays
// hold.
std::uint32_t StoredPoints(const PlotState& plot, std::uint32_t count);

// Gives the fields their initial values, except trgDown, the three label FIELDs,
// autoValues, codeValues, codeLabels, the frame and triangle geometry and
// the points, which keep theirs; resets the three axis expressions to the blank one.
void ResetPlotState(PlotState& plot, AxisExpressions& axisExpressions);

// Empties the value lists and makes them lists of the reading of the data set opened:
// whole values (whole) or 7-character slots; labels and legends follow.
void SetWholeTexts(PlotState& plot, bool whole);

// Frame and triangle geometry of a plotWidth x plotHeight diagram.
void SetMargins(PlotState& plot, std::uint16_t plotWidth, std::uint16_t plotHeight, std::uint8_t left,
                std::uint8_t right, std::uint8_t top, std::uint8_t bottom);

// Automatic range of axis (0 X, 1 Y) from dataMin and dataMax; percent for a triangle.
void ComputeAxisRange(PlotState& plot, bool percent, int axis);

// Number of tick intervals, 1 to 16, for an axis of the given span.
std::uint8_t BarbuleCount(double span);

// How far logMax of axis lies above a whole decade, in decades (3000 gives 0.477).
double LogOffset(const PlotState& plot, int axis);

// The height of the triangle over its side: the square root of 3 over 2 as the diagrams
// have always drawn it, to three decimals, on the screen and on the page alike.
inline constexpr double kTriangleHeight = 0.866;

// Where value v lies along axis (0 X, 1 Y), as a share of the frame: 0 at its low end,
// 1 at its high end, beyond them outside the frame. False when v has no place on the
// axis: v not above 0 on a logarithmic axis, a logarithmic axis whose top is not above 0
// or that has no decades, a linear axis of no length. The screen and the page both place
// points through it, so a point stands at the same share of either frame; each of them
// decides itself how far outside the frame it still draws.
bool AxisShare(const PlotState& plot, int axis, float v, double& share);

// Where the triangle point of X and Y percentages x, y lies, as shares of the triangle's
// side: `across` from its left corner, `up` from its base. False when the zoom has an
// empty range of X or Y (its top not above its bottom). Shared by the screen and the page
// for the same reason as AxisShare.
bool TriangleShare(const PlotState& plot, double x, double y, double& across, double& up);

}  // namespace geo
