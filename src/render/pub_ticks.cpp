#include "render/pub_ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace geo {

namespace {

// The mantissas of a round step, finest first.
constexpr std::array<double, 4> kMantissas = {1, 2, 2.5, 5};

// Decimals a step of m x 10^e needs to be written exactly.
int StepDecimals(double mantissa, int exponent) {
  int d = exponent < 0 ? -exponent : 0;
  if (mantissa == 2.5) d += 1;
  if (mantissa == 2.5 && exponent >= 1) d = 0;
  return d;
}

// How many minor intervals a major step of this mantissa splits into.
int MinorDivisions(double mantissa) { return mantissa == 2 ? 4 : 5; }

bool LabelsFit(const AxisTicks& ticks, double lo, double hi, double length, double gap,
               const LabelLength& labelLength, const std::vector<bool>& labelled) {
  if (ticks.major.size() < 2 || !(hi > lo)) return true;
  // Each label centred on its tick: a label and the next keep gap between them.
  double previousEnd = -1e300;
  for (std::size_t i = 0; i < ticks.major.size(); ++i) {
    if (!labelled[i]) continue;
    const double at = ticks.log ? (std::log10(ticks.major[i]) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) * length
                                : (ticks.major[i] - lo) / (hi - lo) * length;
    const double half = labelLength(ticks, i) / 2;
    if (at - half < previousEnd + gap) return false;
    previousEnd = at + half;
  }
  return true;
}

// Rounds away what the arithmetic of k x step leaves beyond the step's decimals.
double Clean(double v, int decimals) {
  const double scale = std::pow(10.0, std::min(decimals, 15));
  return std::nearbyint(v * scale) / scale;
}

AxisTicks TicksOfStep(double lo, double hi, double mantissa, int exponent) {
  AxisTicks t;
  const double step = mantissa * std::pow(10.0, exponent);
  t.step = step;
  t.decimals = StepDecimals(mantissa, exponent);
  const double tolerance = step * 1e-9;
  const double first = std::ceil((lo - tolerance) / step);
  const double last = std::floor((hi + tolerance) / step);
  for (double k = first; k <= last && t.major.size() < 10000; ++k) t.major.push_back(Clean(k * step, t.decimals + 2));
  t.labelled.assign(t.major.size(), true);
  const int divisions = MinorDivisions(mantissa);
  const double minorStep = step / divisions;
  const double m0 = std::ceil((lo - tolerance) / minorStep);
  const double m1 = std::floor((hi + tolerance) / minorStep);
  for (double k = m0; k <= m1 && t.minor.size() < 50000; ++k) {
    if (std::fmod(std::fabs(k), divisions) == 0) continue;
    t.minor.push_back(Clean(k * minorStep, t.decimals + 3));
  }
  return t;
}

}  // namespace

std::string FormatTickValue(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 15);
  char buffer[64];
  const double rounded = Clean(value, decimals);
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed,
                               decimals);
  return std::string(buffer, r.ptr);
}

bool LogLabelIsPower(double value, int& exponent) {
  exponent = static_cast<int>(std::lround(std::log10(value)));
  return exponent > 4 || exponent < -3;
}

std::string FormatLogValue(double value) {
  const int e = static_cast<int>(std::floor(std::log10(value) + 1e-9));
  // As many decimals as the value's first digit needs, none from 1 up.
  return FormatTickValue(value, e < 0 ? -e : 0);
}

AxisTicks LinearTicks(double lo, double hi, double length, double gap, const LabelLength& labelLength) {
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) {
    AxisTicks t;
    t.major = {lo};
    t.labelled = {true};
    t.decimals = 0;
    return t;
  }
  const double span = hi - lo;
  // From a step that would give a few hundred ticks upwards.
  int exponent = static_cast<int>(std::floor(std::log10(span))) - 3;
  AxisTicks coarsest;
  for (int round = 0; round < 8; ++round, ++exponent) {
    for (double mantissa : kMantissas) {
      AxisTicks t = TicksOfStep(lo, hi, mantissa, exponent);
      if (t.major.size() > 400) continue;
      if (t.major.size() >= 2) coarsest = t;
      if (t.major.size() >= 2 && LabelsFit(t, lo, hi, length, gap, labelLength, t.labelled)) return t;
      if (t.major.size() < 2) return coarsest.major.empty() ? t : coarsest;
    }
  }
  return coarsest;
}

AxisTicks LogTicks(double lo, double hi, double length, double gap, const LabelLength& labelLength) {
  AxisTicks t;
  t.log = true;
  if (!(lo > 0) || !(hi > lo)) {
    t.major = {lo > 0 ? lo : 1};
    t.labelled = {true};
    return t;
  }
  const double tolerance = 1e-9;
  const int e0 = static_cast<int>(std::ceil(std::log10(lo) - tolerance));
  const int e1 = static_cast<int>(std::floor(std::log10(hi) + tolerance));
  const bool narrow = e1 - e0 < 1;
  for (int e = e0 - 1; e <= e1; ++e) {
    const double decade = std::pow(10.0, e);
    if (decade >= lo * (1 - tolerance) && decade <= hi * (1 + tolerance)) t.major.push_back(decade);
    for (int m = 2; m <= 9; ++m) {
      const double v = m * decade;
      if (v < lo * (1 - tolerance) || v > hi * (1 + tolerance)) continue;
      if (narrow && (m == 2 || m == 5)) t.major.push_back(v);
      else t.minor.push_back(v);
    }
  }
  std::sort(t.major.begin(), t.major.end());
  for (int every : {1, 2, 5, 10}) {
    // Labelled: the decades whose exponent is a multiple of `every` (the 2 and 5 of a
    // narrow range each time).
    t.labelled.assign(t.major.size(), false);
    for (std::size_t i = 0; i < t.major.size(); ++i) {
      const double l = std::log10(t.major[i]);
      const long e = std::lround(l);
      const bool decade = std::fabs(l - static_cast<double>(e)) < 1e-6;
      t.labelled[i] = !decade || e % every == 0;
    }
    if (LabelsFit(t, lo, hi, length, gap, labelLength, t.labelled)) return t;
  }
  return t;
}

void DecadeRange(double lo, double hi, double& from, double& to) {
  const double tolerance = 1e-9;
  const double e0 = std::floor(std::log10(lo) + tolerance);
  double e1 = std::ceil(std::log10(hi) - tolerance);
  if (e1 <= e0) e1 = e0 + 1;
  from = std::pow(10.0, e0);
  to = std::pow(10.0, e1);
}

double CountAxisTop(double highest, double length, double gap, double& step) {
  highest = std::max(highest, 1.0);
  // The labels of a count axis are whole numbers of about the same length; its step is
  // the finest that keeps them gap apart along length.
  step = 1;
  const double ticksRoom = std::max(1.0, std::floor(length / gap));
  for (int exponent = 0; exponent < 12; ++exponent) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      const double s = mantissa * std::pow(10.0, exponent);
      const double top = std::ceil(highest / s - 1e-9) * s;
      if (top / s <= ticksRoom) {
        step = s;
        return top;
      }
    }
  }
  step = std::pow(10.0, std::ceil(std::log10(highest)));
  return step;
}

}  // namespace geo
