#include "plot/profile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/text_utils.h"

namespace geo {

namespace {

void WidenRange(PlotState& plot, bool& first, float x, float y) {
  if (first) {
    plot.dataMin = {x, y};
    plot.dataMax = {x, y};
    first = false;
    return;
  }
  plot.dataMin[0] = std::min(plot.dataMin[0], x);
  plot.dataMin[1] = std::min(plot.dataMin[1], y);
  plot.dataMax[0] = std::max(plot.dataMax[0], x);
  plot.dataMax[1] = std::max(plot.dataMax[1], y);
}

}  // namespace

std::uint8_t ProfileSymbol(int p) { return static_cast<std::uint8_t>(((p - 1) % 34) + 1); }
std::uint8_t ProfileColour(int p) { return static_cast<std::uint8_t>(((p - 1) % 8) + 1); }

int ProfileElementOf(std::uint8_t symbol, std::uint8_t colour) {
  // Symbols repeat after 34 elements, colours after 8; 34 is not a multiple of 8, so
  // within 60 elements the two together name one element.
  for (int p = symbol; p >= 1 && p <= kMaxElements; p += 34)
    if (ProfileSymbol(p) == symbol && ProfileColour(p) == colour) return p;
  return 0;
}

std::uint32_t ComputeProfilePoints(PlotState& plot, const SampleNode* head, int n,
                                   AxisExpressions& expressions, const AxisAtoms& atoms,
                                   InputMode inputMode, const ValueRules& rules, bool profileMax100,
                                   const PresentFlags& profileFlags) {
  Expression& yExpr = expressions[kAxisY];
  yExpr.numCount = 1;
  yExpr.denCount = 0;
  ClearPoints(plot);
  std::uint32_t pointCount = 0;
  bool first = true;
  std::vector<float> profileMax(static_cast<std::size_t>(std::max(n, 0)) + 1);
  std::vector<std::uint32_t> pointElement(kMaxPoints + 1);  // element p of each point

  const int last = std::max(n, 0);
  for (int p = 1; p <= last; ++p) {
    const auto pi = static_cast<std::size_t>(p);
    if (!profileFlags[pi]) continue;
    yExpr.numElements[1] = static_cast<std::uint32_t>(p);
    profileMax[pi] = -30000.0f;
    for (const SampleNode* node = head; node != nullptr; node = node->next) {
      const ValueSpan* vX = SampleValues(*node, kAxisX, inputMode);
      const ValueSpan* vY = SampleValues(*node, kAxisY, inputMode);
      if (vX == nullptr || vY == nullptr || !IsSelected(plot, node->row)) continue;
      const Evaluation ex = EvaluateExpression(*vX, atoms[kAxisX], expressions[kAxisX], rules);
      if (!ex.ok) continue;
      const Evaluation ey = EvaluateExpression(*vY, atoms[kAxisY], yExpr, rules);
      if (!ey.ok) continue;
      WidenRange(plot, first, ex.value, ey.value);
      profileMax[pi] = std::max(profileMax[pi], ey.value);
      if (RoomForPoint(plot, pointCount + 1)) {
        ++pointCount;
        if (pointElement.size() < plot.pointXY.size()) pointElement.resize(plot.pointXY.size());
        plot.pointXY[pointCount] = {ex.value, ey.value};
        plot.pointLabel[pointCount] = PointLabel(plot, node->row);
        plot.pointSymbol[pointCount] = ProfileSymbol(p);
        plot.pointColour[pointCount] = ProfileColour(p);
        plot.pointSample[pointCount] = PointSampleOf(*node);
        pointElement[pointCount] = static_cast<std::uint32_t>(p);
        MarkCensored(plot, pointCount,
                     static_cast<std::uint8_t>((ex.censored ? kCensoredX : 0) | (ey.censored ? kCensoredY : 0)));
      }
    }
  }

  if (profileMax100 && pointCount > 0) {
    for (std::uint32_t k = 1; k <= pointCount; ++k) {
      const auto ki = static_cast<std::size_t>(k);
      const float m = profileMax[pointElement[ki]];
      if (m > 0) plot.pointXY[ki][1] = static_cast<float>(100.0L * plot.pointXY[ki][1] / m);
    }
    // 99 so that the automatic range ends at 100.
    plot.dataMin[1] = 0.0f;
    plot.dataMax[1] = 99.0f;
  }
  return pointCount;
}

namespace {

// Series (1-based) of a sample and its histogram value; ok false when it does not count.
struct HistogramSample {
  int series = 0;
  float x = 0;
  bool ok = false;
};

HistogramSample ClassifySample(const PlotState& plot, SeriesNames& seriesNames, const SampleNode& node,
                               const AxisInputs& axes, bool logHisto, int legendCount) {
  HistogramSample h;
  const ValueSpan* v = SampleValues(node, kAxisX, axes.inputMode);
  if (v == nullptr) return h;
  int s = 1;
  if (plot.selectionField == 0) {
    seriesNames[1] = Text("ALL");
  } else {
    const TextRef text = node.row.fields[plot.selectionField];
    s = plot.selectionValues.Find(text.view());
    // Only twelve series have a name place; the ones past 8 are not drawn anyway.
    if (s > 0 && s <= kMaxSeries) {
      Text name = text;
      CleanLabel(name);
      seriesNames[static_cast<std::size_t>(s)] = name;
    }
  }
  if (s < 1 || s > legendCount) return h;
  const Evaluation e = EvaluateExpression(*v, axes.atoms[kAxisX], axes.expressions[kAxisX], axes.Rules());
  if (!e.ok) return h;
  float x = e.value;
  if (logHisto) {
    if (!(x > 0)) return h;
    x = static_cast<float>(Log10(x));
  }
  h.series = s;
  h.x = x;
  h.ok = true;
  return h;
}

}  // namespace

HistogramResult ComputeHistogramPoints(PlotState& plot, SeriesNames& seriesNames, const SampleNode* head,
                                       const AxisInputs& axes, bool logHisto) {
  HistogramResult result;
  ClearPoints(plot);
  int legendCount = 1;
  if (plot.selectionField != 0)
    legendCount = std::min(static_cast<int>(plot.selectionValues.Count()), kMaxHistogramSeries);
  result.legendCount = static_cast<std::uint8_t>(legendCount);

  float lo = 30000.0f;
  float hi = -30000.0f;
  bool first = true;  // the first counted sample sets both limits
  for (const SampleNode* node = head; node != nullptr; node = node->next) {
    const HistogramSample h = ClassifySample(plot, seriesNames, *node, axes, logHisto, legendCount);
    if (!h.ok) continue;
    if (first) {
      lo = hi = h.x;
      first = false;
    } else {
      lo = std::min(lo, h.x);
      hi = std::max(hi, h.x);
    }
  }
  // A histogram whose values are all equal has no classes. Without any counted sample
  // the limits keep their starting values: the span (-60000) is not small, nothing falls
  // into a class, and the X range below comes from those limits, so the range edits show
  // them rather than the range of the column drawn before.
  const float span = hi - lo;
  if (!(std::fabs(static_cast<double>(span)) > 0.00001)) return result;

  std::array<std::array<std::uint32_t, kHistogramClasses + 1>, kMaxHistogramSeries + 1> counts{};
  std::uint32_t pointCount = 0;
  for (const SampleNode* node = head; node != nullptr; node = node->next) {
    const HistogramSample h = ClassifySample(plot, seriesNames, *node, axes, logHisto, legendCount);
    if (!h.ok) continue;
    double t = (static_cast<double>(h.x) - lo) / span;
    // An infinite value (a sum beyond the float range) gives no share of an infinite
    // span; it goes to the first class instead of a class number that is not one.
    if (!(t > 0)) t = 0.01;
    if (t >= 1) t = 0.99;
    const int c = static_cast<int>(std::trunc(kHistogramClasses * t)) + 1;
    const auto si = static_cast<std::size_t>(h.series);
    std::uint32_t& k = counts[si][static_cast<std::size_t>(c)];
    ++k;
    if (!RoomForPoint(plot, pointCount + 1)) continue;
    ++pointCount;
    const double offset = (h.series % 2 == 1) ? c : c + 0.5;
    plot.pointXY[pointCount] = {static_cast<float>(lo + static_cast<double>(span) * offset / kHistogramClasses),
                                static_cast<float>(3.0 * k + 10.0 * (h.series - 1))};
    plot.pointSymbol[pointCount] = 1;
    plot.pointColour[pointCount] = static_cast<std::uint8_t>(((h.series - 1) % 8) + 1);
    plot.pointSample[pointCount] = PointSampleOf(*node);
  }
  result.pointCount = pointCount;
  plot.dataMax[0] = hi;
  plot.dataMin[0] = lo;
  ComputeAxisRange(plot, false, kAxisX);
  plot.axisMax[1] = 100.0f;
  plot.axisMin[1] = 0.0f;
  return result;
}

}  // namespace geo
