/*
 * Turns a list of samples into the points of an X-Y or triangle diagram, held in parallel arrays
 * of the PlotState under one index that starts at 1. A sample goes through selection, marking and
 * evaluation in that order and is dropped at the first step that fails; the rest widen the data
 * range and are stored while there is room. Marking also fills the legend lists, so these are
 * emptied before the first row. A fixed chart of symbols and colours is written into the same
 * arrays without any samples.
 */
#include "plot/points.h"

#include <cmath>

#include "base/extended.h"
#include "base/text_utils.h"
#include "plot/codes.h"

namespace geo {

namespace {

// FIELD f of a row; FIELD numbers past the row's FIELDS read as FIELD 0, the empty text.
std::string_view FieldText(RowView row, int f) {
  // A negative number would turn into a huge index in the cast below.
  if (f < 0) return {};
  return row.fields[static_cast<std::size_t>(f)].view();
}

}  // namespace

void ClearPoints(PlotState& plot) {
  // Fresh arrays rather than cleared ones: the memory of a million points drawn before
  // is given back.
  PointXYArray(kMaxPoints + 1).swap(plot.pointXY);
  PointLabelArray(kMaxPoints + 1).swap(plot.pointLabel);
  PointCodeArray(kMaxPoints + 1).swap(plot.pointSymbol);
  PointCodeArray(kMaxPoints + 1).swap(plot.pointColour);
  PointSampleArray(kMaxPoints + 1).swap(plot.pointSample);
  // Left with no entries, unlike the arrays above: an index that is valid in those need not be
  // valid here.
  PointCodeArray().swap(plot.pointCensored);
  plot.pointsLeftOut = 0;
}

bool IsSelected(const PlotState& plot, RowView row) {
  if (plot.selectionField == 0) return true;
  return plot.selectionValues.Find(FieldText(row, plot.selectionField)) > 0;
}

void AddLegendValue(std::uint32_t labelFieldNo, std::string_view value, SlotList& values,
                    SlotList& labels, RowView row) {
  // Both early returns come before the two pushes, so a value and its label go in as a pair. The
  // label is that of the first row with the value; later rows with the same value do not change
  // it.
  if (values.Whole() ? values.Full() : values.size() >= kSlotListCapacity) return;
  if (values.Find(value) != 0) return;
  values.Push(value);
  labels.Push(FieldText(row, static_cast<int>(labelFieldNo)));
}

ColourSymbol CodeColourSymbol(std::string_view code) {
  ColourSymbol cs;
  // An empty code keeps colour 0, which leaves the row out although the symbol below becomes 1.
  if (!code.empty()) cs.colour = ColourFromLetter(code[0]);
  // A code without shape letters draws the filled square; FIELDS values read from a file
  // are always padded to 7 characters, so this only meets texts made elsewhere.
  cs.symbol = code.size() <= 2 ? 1 : SymbolFromLetters(code[1], code[2]);
  return cs;
}

ColourSymbol AutoColourSymbol(const PlotState& plot, RowView row) {
  int g = plot.autoValues.Find(FieldText(row, plot.autoField));
  // The classic reading draws the values of the first slots only; the whole-data reading
  // draws every sample, its colours and symbols starting again after the last slot.
  if (plot.autoValues.Whole() && g >= kAutoSlotLimit) g = 1 + (g - 1) % (kAutoSlotLimit - 1);
  return {AutoColour(g), AutoSymbol(g)};
}

Text PointLabel(const PlotState& plot, RowView row) {
  Text label(FieldText(row, plot.labelField));
  CleanLabel(label);
  return label;
}

void BeginMarks(PlotState& plot, const MarkFields& marks) {
  if (marks.codes && plot.codeField != 0) plot.codeValues.clear();
  plot.codeLabels.clear();
  plot.colourValues.clear();
  plot.symbolValues.clear();
  plot.colourLabels.clear();
  plot.symbolLabels.clear();
}

// Codes go before automatic marks, but only with a code FIELD chosen; without one the choice falls
// through to the other two branches.
ColourSymbol MarkRow(PlotState& plot, RowView row, const MarkFields& marks) {
  ColourSymbol cs{1, 1};
  if (marks.codes && plot.codeField != 0) {
    const std::string_view c = FieldText(row, plot.codeField);
    cs = CodeColourSymbol(c);
    if (cs.colour > 0) AddLegendValue(plot.codeLabelField, c, plot.codeValues, plot.codeLabels, row);
  } else if (marks.automatic) {
    cs = AutoColourSymbol(plot, row);
  } else {
    if (plot.symbolField == 0) {
      cs.symbol = 1;
    } else {
      const std::string_view c = FieldText(row, plot.symbolField);
      // A text too short for both letters gives symbol 0 and so drops the row, whereas a short
      // combined code gets the filled square.
      cs.symbol = c.size() >= 2 ? SymbolFromLetters(c[0], c[1]) : 0;
      if (cs.symbol > 0) AddLegendValue(plot.symbolLabelField, c, plot.symbolValues, plot.symbolLabels, row);
    }
    if (plot.colourField == 0) {
      cs.colour = 2;
    } else {
      const std::string_view c = FieldText(row, plot.colourField);
      cs.colour = c.empty() ? 0 : ColourFromLetter(c[0]);
      if (cs.colour > 0) AddLegendValue(plot.colourLabelField, c, plot.colourValues, plot.colourLabels, row);
    }
  }
  return cs;
}

std::uint32_t ComputeXYPoints(PlotState& plot, const SampleNode* head, const AxisInputs& axes,
                              bool triangle, const MarkFields& marks) {
  std::uint32_t pointCount = 0;
  BeginMarks(plot, marks);
  ClearPoints(plot);
  // Still true at the end when no sample was accepted; dataMin and dataMax then keep their earlier
  // values.
  bool first = true;
  const ValueRules rules = axes.Rules();

  for (const SampleNode* node = head; node != nullptr; node = node->next) {
    const ValueSpan* vX = SampleValues(*node, kAxisX, axes.inputMode);
    const ValueSpan* vY = SampleValues(*node, kAxisY, axes.inputMode);
    const ValueSpan* vZ = SampleValues(*node, kAxisZ, axes.inputMode);
    if (vX == nullptr || vY == nullptr || vZ == nullptr) continue;
    const RowView& row = node->row;
    if (!IsSelected(plot, row)) continue;

    // Comes after the selection, so unselected rows add nothing to the legend, but before the
    // evaluation, so a row without a usable value may still add its text.
    const ColourSymbol cs = MarkRow(plot, row, marks);
    if (cs.symbol == 0 || cs.colour == 0) continue;

    const Evaluation ex = EvaluateExpression(*vX, axes.atoms[kAxisX], axes.expressions[kAxisX], rules);
    if (!ex.ok) continue;
    const Evaluation ey = EvaluateExpression(*vY, axes.atoms[kAxisY], axes.expressions[kAxisY], rules);
    if (!ey.ok) continue;
    float x = ex.value;
    float y = ey.value;
    std::uint8_t censored = static_cast<std::uint8_t>((ex.censored ? kCensoredX : 0) | (ey.censored ? kCensoredY : 0));
    if (triangle) {
      const Evaluation ez = EvaluateExpression(*vZ, axes.atoms[kAxisZ], axes.expressions[kAxisZ], rules);
      if (!ez.ok) continue;
      // A part of a triangle at a limit makes every part an estimate.
      if (ez.censored || censored != 0) censored = kCensoredX | kCensoredY;
      const long double lx = x, ly = y, lz = ez.value;
      // Written as a negated comparison so that a sum that is not a number is skipped as well as
      // one near zero, before the division. Parts 1, 1 and 2 have the sum 4 and give x = 25 and y
      // = 25; the 50 of Z is not stored, being what is left to 100.
      if (!(std::fabs(100 * lx + 100 * ly + 100 * lz) > 0.001L)) continue;
      const long double sum = lx + ly + lz;
      x = static_cast<float>(100 * lx / sum);
      y = static_cast<float>(100 * ly / sum);
    }

    if (first) {
      plot.dataMin = {x, y};
      plot.dataMax = {x, y};
      first = false;
    } else {
      plot.dataMin[0] = std::min(plot.dataMin[0], x);
      plot.dataMin[1] = std::min(plot.dataMin[1], y);
      plot.dataMax[0] = std::max(plot.dataMax[0], x);
      plot.dataMax[1] = std::max(plot.dataMax[1], y);
    }
    // Asked before anything is written, because the arrays start with places for kMaxPoints points
    // only. The count rises only on success, so the points fill 1 to pointCount without gaps.
    if (RoomForPoint(plot, pointCount + 1)) {
      ++pointCount;
      plot.pointXY[pointCount] = {x, y};
      plot.pointLabel[pointCount] = PointLabel(plot, row);
      plot.pointSymbol[pointCount] = cs.symbol;
      plot.pointColour[pointCount] = cs.colour;
      plot.pointSample[pointCount] = PointSampleOf(*node);
      MarkCensored(plot, pointCount, censored);
    }
  }
  return pointCount;
}

int FillTestChart(PlotState& plot, int plotWidth, int plotHeight) {
  constexpr int kChartPoints = kSymbolCount + kColourCount;
  SetMargins(plot, static_cast<std::uint16_t>(plotWidth), static_cast<std::uint16_t>(plotHeight),
             30, 30, 30, 30);
  plot.axisMin = {0.0f, 0.0f};
  plot.axisMax = {1000.0f, 1000.0f};
  plot.logScale[kAxisY] = false;
  plot.logMax[kAxisY] = 1000.0f;
  for (int a = 1; a <= kSymbolCount; ++a) {
    // Ten symbols to a row, from the top down: a = 1 lies at (80, 900), a = 10 at (800, 900), a =
    // 11 at (80, 800) and a = 34 at (320, 600), which keeps the height of 500 free for the
    // colours.
    plot.pointXY[a] = {static_cast<float>(((a - 1) % 10 + 1) * 80),
                       static_cast<float>(1000 - ((a - 1) / 10 + 1) * 100)};
    plot.pointSymbol[a] = static_cast<std::uint8_t>(a);
    plot.pointColour[a] = 3;
    plot.pointLabel[a] = SymbolName(a);
    // 0 stands for no sample, as PointSampleOf adds 1 to the serial.
    plot.pointSample[a] = 0;
  }
  for (int j = 1; j <= kColourCount; ++j) {
    // The colours follow on from the symbols, so with 34 symbols they take the points 35 to 42.
    const int k = kSymbolCount + j;
    plot.pointXY[k] = {static_cast<float>(80 * j), 500.0f};
    plot.pointSymbol[k] = 1;
    plot.pointColour[k] = static_cast<std::uint8_t>(j);
    plot.pointLabel[k] = std::string(1, ColourLetter(j));
    plot.pointSample[k] = 0;
  }
  return kChartPoints;
}

}  // namespace geo
