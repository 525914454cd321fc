#pragma once
// The ticks of an axis of a figure for papers: major ticks at round numbers (1, 2, 2.5
// or 5 times a power of ten) as close together as their labels allow, minor ticks
// between them, and on a logarithmic axis a major tick at each decade with minor ticks
// at 2 to 9 times it. Labels share one format along an axis: as many decimals as the
// step needs ("0.0 2.5 5.0", "45 50 55", "0.6"), never a bare leading point, and powers of
// ten written as such past 10^4 and below 10^-3.
#include <functional>
#include <string>
#include <vector>

namespace geo {

struct AxisTicks {
  bool log = false;
  std::vector<double> major;  // in data units, ascending, all within the range
  std::vector<double> minor;
  std::vector<bool> labelled;  // per major tick: whether it carries a label
  int decimals = 0;            // of a linear axis's labels
  double step = 0;             // of a linear axis's major ticks
};

// The width a label takes along the axis, in points: the caller measures the text with
// the figure's font (the labels of a horizontal axis by their width, those of a vertical
// one by their height).
using LabelLength = std::function<double(const AxisTicks& ticks, std::size_t major)>;

// Major ticks of [lo, hi] at the finest round step whose labels keep `gap` points apart
// on an axis `length` points long; the coarsest step that still leaves two ticks when
// none does. A range of no length has its one end as its tick.
AxisTicks LinearTicks(double lo, double hi, double length, double gap, const LabelLength& labelLength);

// A major tick at each decade of [lo, hi] (0 < lo < hi), every decade labelled while the
// labels keep `gap` apart, else every second or fifth one. Minor ticks at 2 to 9 times a
// decade. A range that holds fewer than two decades labels 2 and 5 times its decades as
// well, so that no axis shows fewer than two numbers.
AxisTicks LogTicks(double lo, double hi, double length, double gap, const LabelLength& labelLength);

// The text of a linear tick label at `decimals` decimals: "0.6", "-2.5", "1000" (never
// "-0").
std::string FormatTickValue(double value, int decimals);

// The text of a logarithmic label when it is written out ("0.001", "1", "10000"); the
// exponent when it is a power of ten to write as 10 raised to it. True for the exponent.
bool LogLabelIsPower(double value, int& exponent);
std::string FormatLogValue(double value);

// The decades that hold [lo, hi]: 10^floor(log lo) to 10^ceil(log hi), one decade at
// least. Both must be above 0.
void DecadeRange(double lo, double hi, double& from, double& to);

// The top of a count axis: the highest bar rounded up to the next major tick of a
// round step, and that step (1, 2, 5 times a power of ten, never below 1).
double CountAxisTop(double highest, double length, double gap, double& step);

}  // namespace geo
