#pragma once
// Point sets of profile and histogram diagrams.
#include <array>
#include <cstdint>

#include "base/forme.h"
#include "plot/expression.h"
#include "plot/plot_state.h"
#include "plot/points.h"

namespace geo {

inline constexpr int kMaxSeries = 12;        // spider samples or histogram series named
inline constexpr int kMaxHistogramSeries = 8;
inline constexpr int kHistogramClasses = 30;

// Legend names of the spider samples or histogram series, indexed 1 to 12.
using SeriesNames = std::array<Text, kMaxSeries + 1>;

// One profile per chosen element p (profileFlags[p], p = 1 to n of the Y header): a
// point (X expression, value of p) per selected sample, in colour ((p-1) mod 8) + 1 and
// symbol ((p-1) mod 34) + 1. Leaves the Y expression as the single term of the last
// chosen element. With profileMax100 each element's largest value becomes 100. Returns
// the number of points stored (at most plot.pointLimit, the others counted in
// pointsLeftOut).
std::uint32_t ComputeProfilePoints(PlotState& plot, const SampleNode* head, int n,
                                   AxisExpressions& expressions, const AxisAtoms& atoms,
                                   InputMode inputMode, const ValueRules& rules, bool profileMax100,
                                   const PresentFlags& profileFlags);

// The symbol and colour of the profile of element p, and back: the element whose profile
// is drawn with this symbol and colour (0 when none of the 60 is).
std::uint8_t ProfileSymbol(int p);
std::uint8_t ProfileColour(int p);
int ProfileElementOf(std::uint8_t symbol, std::uint8_t colour);

struct HistogramResult {
  std::uint32_t pointCount = 0;  // at most plot.pointLimit, the others counted in pointsLeftOut
  std::uint8_t legendCount = 0;  // series drawn: 1, or the selected values up to 8
};

// The X expression of every sample in 30 classes, one stacked symbol per sample, one
// series per selected value of the selection FIELD (all samples when there is none).
// With logHisto the classes are of log10 X and samples with X <= 0 are left out.
HistogramResult ComputeHistogramPoints(PlotState& plot, SeriesNames& seriesNames, const SampleNode* head,
                                       const AxisInputs& axes, bool logHisto);

}  // namespace geo
