#pragma once
// The point sets of X-Y and triangle diagrams: the selected samples with their colour,
// symbol and label, evaluated on the three axis expressions, written into the PlotState
// together with the data range and the legend value lists.
#include <cstdint>
#include <string>

#include "base/forme.h"
#include "plot/expression.h"
#include "plot/input_mode.h"
#include "plot/plot_state.h"

namespace geo {

// What every point set reads for its axes.
struct AxisInputs {
  const AxisExpressions& expressions;
  const AxisAtoms& atoms;
  InputMode inputMode;
  bool zeroOk;
  // The whole-data reading (ValueRules): terms that are no number, and the cells below
  // detection of the data set when they are drawn at their limit.
  bool whole = false;
  bool showCensored = false;
  const CensoredCells* censored = nullptr;

  ValueRules Rules() const {
    ValueRules r(zeroOk);
    r.whole = whole;
    r.showCensored = showCensored;
    r.censored = censored;
    return r;
  }
};

// Where the points take their colours and symbols from, as chosen in the Selections
// menu. Neither: the symbol and colour FIELDs of the PlotState (or the defaults).
struct MarkFields {
  bool codes = false;      // the combined colour-and-symbol codes of one FIELD ("RSF")
  bool automatic = false;  // automatic colours and symbols for the values of one FIELD
};

struct ColourSymbol {
  std::uint8_t colour = 0;
  std::uint8_t symbol = 0;
};

// Every one of the 800 points becomes (0, 0) with an empty label, symbol 0, colour 0 and
// no sample; arrays grown past 800 points shrink back, and no point is counted as left
// out.
void ClearPoints(PlotState& plot);

// True when no selection FIELD is chosen or the row's value of it is one of the selected.
bool IsSelected(const PlotState& plot, RowView row);

// Appends value to the slot list values (and the row's labelFieldNo FIELD to labels)
// when the list is not full (245 characters) and does not hold value yet.
void AddLegendValue(std::uint32_t labelFieldNo, std::string_view value, SlotList& values,
                    SlotList& labels, RowView row);

// Colour and symbol of a combined code such as "RSF": the colour letter, then the shape
// and fill letters. 0 for a part that is not recognised.
ColourSymbol CodeColourSymbol(std::string_view code);

// Colour and symbol of the row's automatic FIELD value by its slot in autoValues.
ColourSymbol AutoColourSymbol(const PlotState& plot, RowView row);

// Empties the legend value lists that marking the rows of a new point set fills (the
// code list only when marks.codes has a FIELD to read).
void BeginMarks(PlotState& plot, const MarkFields& marks);

// The colour and symbol of a row as marks say, the FIELD values that gave them added to
// the legend lists; a colour or symbol 0 leaves the row out of the diagram.
ColourSymbol MarkRow(PlotState& plot, RowView row, const MarkFields& marks);

// The row's label as shown: its labelField text cleaned of padding and leading zeros.
Text PointLabel(const PlotState& plot, RowView row);

// What a point keeps of the sample it is drawn from (PlotState::pointSample).
inline std::uint32_t PointSampleOf(const SampleNode& node) { return node.serial + 1; }

// Fills the points of an X-Y diagram (triangle false) or a triangle (true, in percent of
// X + Y + Z) from the samples from head on, marked as marks says. Returns the number of
// points stored (at most plot.pointLimit, the others counted in pointsLeftOut); dataMin
// and dataMax cover every accepted sample, also those left out.
std::uint32_t ComputeXYPoints(PlotState& plot, const SampleNode* head, const AxisInputs& axes,
                              bool triangle, const MarkFields& marks);

// Fills plot with the chart of every symbol and colour on a plotWidth x plotHeight
// diagram: frame and linear axes from 0 to 1000, the 34 symbols in green labelled with
// their letters, then the filled square in each of the 8 colours labelled with its
// letter. Returns the number of points of the chart (42), the caller's point count.
int FillTestChart(PlotState& plot, int plotWidth, int plotHeight);

}  // namespace geo
