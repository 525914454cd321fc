#pragma once
// Model curves over an X-Y diagram: the line of the model and, at the chosen melt
// fractions, a mark and the value of F.
#include <string>
#include <vector>

#include "calc/models.h"
#include "plot/plot_state.h"
#include "render/canvas.h"

namespace geo {

struct DrawnModelCurve {
  // The axes it was made for, as the diagram's axes read ("Sr", "Rb/Sr"): a curve is
  // drawn only on a diagram of the same axes.
  std::string xCaption, yCaption;
  calc::ModelKind kind = calc::ModelKind::fractionalCrystallisation;
  calc::ModelCurve curve;
};

// Draws each curve made for these axes, in dark red, its marks as small crosses
// labelled with F.
void DrawModelCurves(const PlotState& plot, Canvas& canvas, const std::vector<DrawnModelCurve>& curves,
                     const std::string& xCaption, const std::string& yCaption);

}  // namespace geo
