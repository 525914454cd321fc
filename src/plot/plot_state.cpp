#include "plot/plot_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/extended.h"

namespace geo {

void ResetPlotState(PlotState& plot, AxisExpressions& axisExpressions) {
  // The label FIELDs, the automatic and code lists, the geometry and the points are
  // owned by their own steps (FIELD choice, legend writer, SetMargins, point sets) and
  // survive a reset.
  const PlotState initial;
  plot.complexExpr = initial.complexExpr;
  plot.mute = initial.mute;
  plot.logScale = initial.logScale;
  plot.logMax = initial.logMax;
  plot.dataMin = initial.dataMin;
  plot.dataMax = initial.dataMax;
  plot.axisMax = initial.axisMax;
  plot.axisMin = initial.axisMin;
  plot.modules = initial.modules;
  plot.labelField = initial.labelField;
  plot.colourField = initial.colourField;
  plot.symbolField = initial.symbolField;
  plot.autoField = initial.autoField;
  plot.codeField = initial.codeField;
  plot.selectionValues.clear();
  plot.colourValues.clear();
  plot.symbolValues.clear();
  plot.colourLabels.clear();
  plot.symbolLabels.clear();
  plot.selectionField = initial.selectionField;
  plot.tickFontSize = initial.tickFontSize;
  plot.titleFontSize = initial.titleFontSize;
  plot.triXMin = initial.triXMin;
  plot.triXMax = initial.triXMax;
  plot.triYMin = initial.triYMin;
  plot.triYMax = initial.triYMax;
  for (Expression& e : axisExpressions) e = BlankExpression();
}

void SetWholeTexts(PlotState& plot, bool whole) {
  plot.wholeTexts = whole;
  for (SlotList* list : {&plot.selectionValues, &plot.colourValues, &plot.symbolValues, &plot.colourLabels,
                         &plot.symbolLabels, &plot.autoValues, &plot.codeValues, &plot.codeLabels})
    list->Reset(whole);
}

void SetMargins(PlotState& plot, std::uint16_t plotWidth, std::uint16_t plotHeight, std::uint8_t left,
                std::uint8_t right, std::uint8_t top, std::uint8_t bottom) {
  plot.screenWidth = plotWidth;
  plot.screenHeight = plotHeight;
  plot.triLeft = 20;
  plot.triBottom = 50;
  plot.triSide = static_cast<std::int32_t>(plotWidth) - 2 * 20;
  // A diagram narrower than its margins keeps its frame lines at 0 rather than wrapping
  // round to the far end of the 16-bit range.
  plot.frameLeft = left;
  plot.frameRight = static_cast<std::uint16_t>(std::max(0, static_cast<int>(plotWidth) - right));
  plot.frameTop = top;
  plot.frameBottom = static_cast<std::uint16_t>(std::max(0, static_cast<int>(plotHeight) - bottom));
}

void ComputeAxisRange(PlotState& plot, bool percent, int axis) {
  if (axis < 0 || axis > 1) return;
  const auto i = static_cast<std::size_t>(axis);
  if (percent) {
    plot.triXMin = 0;
    plot.triXMax = 100;
    plot.triYMin = 0;
    plot.triYMax = 100;
    plot.axisMax[i] = 100;
    plot.axisMin[i] = 0;
    return;
  }
  // Extended precision on the stored single floats: a dataMin of 0.7 is 0.699999988 and
  // its lower end is 0.5, as the user sees it from the stored value.
  const long double m = plot.dataMin[i];
  const long double mm = std::fabs(m);
  long double lo;
  if (mm < 0.1L)
    lo = 0;
  else if (mm < 5)
    lo = std::trunc(10 * m) / 10 - 0.1L;
  else if (mm < 32000)
    lo = std::trunc(m);
  else
    lo = -10000;
  plot.axisMin[i] = static_cast<float>(lo);

  const long double big = plot.dataMax[i];
  const long double bm = std::fabs(big);
  long double hi;
  if (bm < 5)
    hi = std::trunc(10 * big) / 10 + 0.1L;
  else if (bm < 80)
    hi = std::trunc(big) + 1;
  else if (bm < 1000)
    hi = (std::trunc(big / 10) + 1) * 10;
  else if (bm < 32000)
    hi = (std::trunc(big / 100) + 1) * 100;
  else
    hi = 10000;
  plot.axisMax[i] = static_cast<float>(hi);
  // A NaN dataMax fails every comparison above; the negated test also catches it.
  if (!(static_cast<long double>(plot.axisMax[i]) > static_cast<long double>(plot.axisMin[i])))
    plot.axisMax[i] = static_cast<float>(static_cast<long double>(plot.axisMin[i]) + 0.1L);

  // Logarithmic top: one decade above the largest power of ten not above dataMax. A
  // logarithmic scale means nothing for data without a positive maximum; the top then
  // stays at its initial 1.
  if (big > 0 && std::isfinite(static_cast<double>(big))) {
    long double p = 1e6L;
    while (!(big >= p) && p > 0) p /= 10;
    plot.logMax[i] = static_cast<float>(10 * p);
  } else if (big > 0) {
    plot.logMax[i] = 1e7f;
  } else {
    plot.logMax[i] = 1.0f;
  }

  const long double top = plot.logMax[i];
  std::int32_t decades;
  if (100000 * m < top)
    decades = 5;
  else if (10000 * m < top)
    decades = 4;
  else if (1000 * m < top)
    decades = 3;
  else if (100 * m < top)
    decades = 2;
  else
    decades = 1;
  plot.modules[i] = decades;
}

std::uint8_t BarbuleCount(double span) {
  double s = span;
  if (!(s > 0)) s = 10;
  if (!std::isfinite(s)) return 1;
  while (s < 10) s *= 10;
  const double r = std::nearbyint(s);
  for (int d = 16; d >= 1; --d)
    if (std::fmod(r, d) == 0) return static_cast<std::uint8_t>(d);
  return 1;
}

double LogOffset(const PlotState& plot, int axis) {
  if (axis < 0 || axis > 1) return 0;
  const double top = plot.logMax[static_cast<std::size_t>(axis)];
  // The range edits never let a non-positive top through; such a top has no offset.
  if (!(top > 0) || !std::isfinite(top)) return 0;
  double p = 1e5;
  while (!(top >= p)) p /= 10;
  return std::log10(top / p);
}

bool AxisShare(const PlotState& plot, int axis, float v, double& share) {
  if (axis < 0 || axis > 1) return false;
  const auto i = static_cast<std::size_t>(axis);
  if (plot.logScale[i]) {
    const double top = plot.logMax[i];
    const int decades = plot.modules[i];
    if (!(v > 0) || !(top > 0) || decades <= 0) return false;
    share = (std::log10(static_cast<double>(v) / top) + decades) / decades;
    return true;
  }
  const double span = static_cast<double>(plot.axisMax[i]) - static_cast<double>(plot.axisMin[i]);
  if (span == 0) return false;
  share = (static_cast<double>(v) - static_cast<double>(plot.axisMin[i])) / span;
  return true;
}

bool TriangleShare(const PlotState& plot, double x, double y, double& across, double& up) {
  const double xSpan = static_cast<double>(plot.triXMax) - plot.triXMin;
  const double ySpan = static_cast<double>(plot.triYMax) - plot.triYMin;
  if (!(xSpan > 0) || !(ySpan > 0)) return false;
  const double a = (x - plot.triXMin) / xSpan;
  const double b = (y - plot.triYMin) / ySpan;
  const double c = 1 - a - b;
  if (!plot.trgDown) {
    across = a + b / 2;
    up = kTriangleHeight * b;
  } else {
    across = a + c / 2;
    up = kTriangleHeight * (a + b);
  }
  return true;
}

bool RoomForPoint(PlotState& plot, std::uint32_t k) {
  if (k > plot.pointLimit) {
    ++plot.pointsLeftOut;
    return false;
  }
  if (k >= plot.pointXY.size()) {
    const std::size_t size = std::max<std::size_t>(std::size_t{k} + 1, 2 * plot.pointXY.size());
    plot.pointXY.resize(size);
    plot.pointLabel.resize(size);
    plot.pointSymbol.resize(size);
    plot.pointColour.resize(size);
    plot.pointSample.resize(size);
  }
  return true;
}

void MarkCensored(PlotState& plot, std::uint32_t k, std::uint8_t bits) {
  if (bits == 0) return;
  if (k >= plot.pointCensored.size()) plot.pointCensored.resize(std::max<std::size_t>(plot.pointXY.size(), k + 1));
  plot.pointCensored[k] = bits;
}

std::uint32_t StoredPoints(const PlotState& plot, std::uint32_t count) {
  const std::size_t held = std::min({plot.pointXY.size(), plot.pointLabel.size(), plot.pointSymbol.size(),
                                     plot.pointColour.size()});
  return held == 0 ? 0 : static_cast<std::uint32_t>(std::min<std::size_t>(count, held - 1));
}

}  // namespace geo
