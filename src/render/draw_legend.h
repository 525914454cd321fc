#pragma once
// The legends drawn in the legend window, and the test chart of every symbol and colour.
#include <string_view>

#include "base/forme.h"

namespace geo {

class Canvas;
struct PlotState;

// Legend of an X-Y or triangle diagram; each flag switches one section on: combined
// colour-and-symbol codes, automatic colours and symbols, symbols, colours.
void DrawFieldLegend(PlotState& plot, Canvas& canvas, bool codes, bool autoSymbols,
                     bool symbols, bool colours);
// The elements of a profile that are flagged in shown, each with its symbol.
void DrawProfileLegend(PlotState& plot, Canvas& canvas, const Forme& dataSet,
                       const PresentFlags& shown);
// Entry i (from 1) of a spider legend or a histogram legend.
void DrawSpiderLegendEntry(PlotState& plot, Canvas& canvas, int i, std::string_view name);
void DrawHistogramLegendEntry(PlotState& plot, Canvas& canvas, int i,
                              std::string_view name);

// Fills plot with a chart of every symbol and colour on a plotWidth x plotHeight diagram
// and draws it. Returns the number of points of the chart (42), the caller's point count.
int DrawTestChart(PlotState& plot, Canvas& canvas, int plotWidth, int plotHeight);

}  // namespace geo
