#pragma once
// A classification template on the frame of a diagram: its field outlines, open lines and
// field names placed as shares of the frame that the plot state describes (its ranges,
// logarithmic axes, triangle zoom and rotation) and cut to that frame, for the screen and
// the page to draw behind the points.
#include "classify/template.h"
#include "plot/plot_state.h"
#include "plot/underlay.h"

namespace geo {

// The underlay of tpl on plot's frame. An outline is straight between its points on the
// diagram as drawn (in decades on a logarithmic axis), so each edge is its two ends
// placed and joined. Edges that lie along the frame are left out: the frame draws them.
// A field whose label point lies outside the frame (a zoom) gets its name at a point of
// the part of it left inside; a field wholly outside gets none.
DiagramUnderlay BuildUnderlay(const ClassTemplate& tpl, const PlotState& plot);

}  // namespace geo
