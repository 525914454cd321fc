#pragma once
// One calculation on the cells of one sample, with what the cells below detection allow.
// A cell below detection holds a value somewhere from 0 to its limit. The calculation is
// done with each such cell at its limit (the value reported), and again with every
// combination of them at 0 or at their limits: a calculation that is monotonic in each
// input, as every ratio, sum, product, power and logarithm of positive values is, takes
// its extremes at those corners. When the reported value is the largest of them, the
// true result is at most that value; when it is the smallest, at least; when the corners
// lie on both sides, or give no number (0 / 0), nothing can be said and the result is
// missing.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "calc/cells.h"

namespace geo::calc {

// The most inputs a calculation reads, and the most of them below detection whose
// corners are worked out (2^10 evaluations); with more the result is missing.
inline constexpr std::size_t kMaxInputs = 64;
inline constexpr int kMaxCensored = 10;

namespace detail {
inline std::uint32_t Bit(std::size_t i) { return i < 32 ? std::uint32_t{1} << i : 0; }
}  // namespace detail

// f (const double* x) evaluates the calculation, x[i] being input i, NaN where it is
// missing (or below detection with no limit); it returns NaN (or an infinity) where it
// has no result. When it has none, blame (x) names the inputs to hold responsible (bit i
// for input i) among those without a number; when it names none (or is left out), every
// such input is named, and when there is none, the calculation is undefined for the
// values.
template <class F, class B>
Result EvaluateCells(std::span<const Cell> cells, F&& f, B&& blame) {
  Result r;
  const std::size_t n = cells.size() < kMaxInputs ? cells.size() : kMaxInputs;
  std::array<double, kMaxInputs> x{};
  std::array<std::uint8_t, kMaxInputs> censored{};
  int k = 0;
  std::uint32_t missing = 0, noLimit = 0;
  bool tooMany = false;
  for (std::size_t i = 0; i < n; ++i) {
    const Cell& c = cells[i];
    x[i] = NAN;
    switch (c.state) {
      case CellState::value:
        x[i] = c.value;
        break;
      case CellState::missing:
        missing |= detail::Bit(i);
        break;
      case CellState::below:
        if (std::isnan(c.value)) {
          noLimit |= detail::Bit(i);
        } else {
          x[i] = c.value;
          if (k < kMaxCensored)
            censored[static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(i);
          else
            tooMany = true;
        }
        break;
    }
  }
  const double point = f(x.data());
  if (!std::isfinite(point)) {
    std::uint32_t who = blame(x.data());
    if (who == 0) who = missing | noLimit;
    if ((who & noLimit) != 0)
      r.note = {NoteKind::noLimit, who & noLimit};
    else if ((who & missing) != 0)
      r.note = {NoteKind::missingInput, who & missing};
    else
      r.note = {NoteKind::undefined, 0};
    return r;
  }
  if (k == 0) {
    r.value = point;
    r.state = ResultState::value;
    return r;
  }
  std::uint32_t all = 0;
  for (int j = 0; j < k; ++j) all |= detail::Bit(censored[static_cast<std::size_t>(j)]);
  if (tooMany) {
    r.note = {NoteKind::tooManyCensored, all};
    return r;
  }
  double lo = point, hi = point;
  bool open = false;
  std::uint32_t matters = 0;
  const std::uint32_t corners = std::uint32_t{1} << k;
  for (std::uint32_t mask = 1; mask < corners; ++mask) {
    for (int j = 0; j < k; ++j) {
      const std::size_t i = censored[static_cast<std::size_t>(j)];
      x[i] = (mask >> j) & 1 ? 0.0 : cells[i].value;
    }
    const double v = f(x.data());
    if (std::isnan(v)) {
      open = true;
    } else {
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
    if (std::has_single_bit(mask) && v != point) matters |= detail::Bit(censored[static_cast<std::size_t>(std::countr_zero(mask))]);
  }
  if (matters == 0) matters = all;
  if (!open && lo == hi) {
    r.value = point;
    r.state = ResultState::value;
    return r;
  }
  if (open || (point != hi && point != lo)) {
    r.note = {NoteKind::mixedCensored, matters};
    return r;
  }
  r.value = point;
  r.state = point == hi ? ResultState::upper : ResultState::lower;
  r.note = {NoteKind::censored, matters};
  return r;
}

template <class F>
Result EvaluateCells(std::span<const Cell> cells, F&& f) {
  return EvaluateCells(cells, f, [](const double*) { return std::uint32_t{0}; });
}

}  // namespace geo::calc
