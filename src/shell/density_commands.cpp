// The density of the points of an X-Y or triangle diagram: the setting's two boxes and
// the layer DRAW works out from every selected sample.
#include <cmath>
#include <vector>

#include "base/progress.h"
#include "plot/points.h"
#include "shell/commands.h"

namespace geo {

namespace {

using C = ControlId;

// A chosen classification template rules the density out even on these two kinds. The boxes and
// the layer both ask here, so the boxes are never shown for a diagram that gets no layer.
bool DensityOffered(const Session& s) {
  const DiagramKind k = s.shell.diagramKind;
  return (k == DiagramKind::xy || k == DiagramKind::triangle) && ChosenTemplate(s) == nullptr;
}

}  // namespace

// Copies the setting into the boxes and leaves the setting alone, so the mode survives while the
// boxes are hidden.
void RefreshDensityBoxes(Session& s) {
  const bool offered = DensityOffered(s);
  const DensityMode mode = s.shell.density;
  s[C::cbDensity].visible = offered;
  s[C::cbDensity].checked = mode != DensityMode::off;
  s[C::cbDensityOnly].visible = offered && mode != DensityMode::off;
  s[C::cbDensityOnly].checked = mode == DensityMode::only;
}

// Reads ticks already forwarded to the model. From under, ticking cbDensityOnly gives only;
// unticking cbDensity then gives off, and the refresh clears and hides cbDensityOnly, so the next
// tick of cbDensity starts at under.
void DensityBoxClick(Session& s, ControlId box) {
  ShellState& sh = s.shell;
  if (box == C::cbDensity)
    sh.density = !s[C::cbDensity].checked ? DensityMode::off
                 : s[C::cbDensityOnly].checked ? DensityMode::only
                                               : DensityMode::under;
  else if (sh.density != DensityMode::off)
    sh.density = s[C::cbDensityOnly].checked ? DensityMode::only : DensityMode::under;
  RefreshDensityBoxes(s);
}

void UpdateDensity(Session& s) {
  // Emptied before the early return, so that no layer of an earlier drawing is left to paint.
  s.density = DensityLayer{};
  const ShellState& sh = s.shell;
  if (sh.density == DensityMode::off || !DensityOffered(s)) return;
  const PlotState& plot = s.plot;
  const bool triangle = sh.diagramKind == DiagramKind::triangle;
  const std::array<bool, 2> logAxes = triangle ? std::array<bool, 2>{} : plot.logScale;
  std::vector<double> xs, ys;
  xs.reserve(s.samples.count);
  ys.reserve(s.samples.count);
  // Every selected sample counts, not only the points the diagram keeps: in steps that
  // report their progress, so that the windows stay painted over a million samples.
  ProgressTicker ticker(s.frontEnd.WorkProgress(), "Density", s.samples.count);
  const ValueRules rules = ValueRulesOf(s);
  for (const SampleNode* node = s.samples.head; node != nullptr; node = node->next) {
    ticker.Step();
    const ValueSpan* vx = SampleValues(*node, kAxisX, sh.inputMode);
    const ValueSpan* vy = SampleValues(*node, kAxisY, sh.inputMode);
    const ValueSpan* vz = SampleValues(*node, kAxisZ, sh.inputMode);
    // Z must have values too, even for an X-Y diagram, which never evaluates them.
    if (vx == nullptr || vy == nullptr || vz == nullptr || !IsSelected(plot, node->row)) continue;
    const Evaluation ex = EvaluateExpression(*vx, s.axisAtoms[kAxisX], s.axisExpressions[kAxisX], rules);
    const Evaluation ey = EvaluateExpression(*vy, s.axisAtoms[kAxisY], s.axisExpressions[kAxisY], rules);
    if (!ex.ok || !ey.ok) continue;
    double x = ex.value, y = ey.value;
    if (triangle) {
      const Evaluation ez = EvaluateExpression(*vz, s.axisAtoms[kAxisZ], s.axisExpressions[kAxisZ], rules);
      if (!ez.ok) continue;
      const auto [u, v] = calc::LogRatioOfParts(x, y, ez.value);
      x = u;
      y = v;
    } else {
      // 1000 becomes 3; zero or less becomes NAN and is still pushed, which keeps xs and ys the
      // same length.
      if (logAxes[0]) x = x > 0 ? std::log10(x) : NAN;
      if (logAxes[1]) y = y > 0 ? std::log10(y) : NAN;
    }
    xs.push_back(x);
    ys.push_back(y);
  }
  ticker.Finish();
  // The X-Y frame comes from the plot, so DRAW must settle ranges and margins before this call; a
  // triangle passes no box.
  s.density = MakeDensityLayer(triangle, logAxes, xs, ys,
                               triangle ? std::nullopt : std::optional<calc::Box>(DensityFrame(plot)));
}

}  // namespace geo
