#pragma once
// The legends drawn in the legend window, and the test chart of every symbol and colour.
#include <string_view>

#include "base/forme.h"
#include "plot/plot_state.h"

namespace geo {

class Canvas;

// Legend of an X-Y or triangle diagram with the chosen sections. Returns the row under
// its lowest entry (0 when it has none), where more of the legend may follow.
int DrawFieldLegend(const PlotState& plot, Canvas& canvas, const LegendSections& sections);
// The elements of a profile that are flagged in shown, each with its symbol.
void DrawProfileLegend(Canvas& canvas, const Forme& dataSet, const PresentFlags& shown);
// Entry i (from 1) of a spider legend or a histogram legend.
// A name is cut to the classic 7 characters unless whole; a whole name too long for the
// window is shortened there with "...".
void DrawSpiderLegendEntry(Canvas& canvas, int i, std::string_view name, bool whole = false);
void DrawHistogramLegendEntry(Canvas& canvas, int i, std::string_view name, bool whole = false);

// Draws the chart of every symbol and colour that FillTestChart (plot/points.h) put in
// plot: its frame and its count points.
void DrawTestChart(const PlotState& plot, Canvas& canvas, int count);

}  // namespace geo
