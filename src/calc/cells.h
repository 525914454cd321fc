#pragma once
// What a calculation reads and what it gives back. An input cell is a value, a missing
// value or a value below the detection limit (with its limit when the analysis gives
// one). A result is a value, missing, or censored: a bound that the true value does not
// pass, because an input below detection can only be somewhere between 0 and its limit.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace geo::calc {

enum class CellState : std::uint8_t { value, missing, below };

struct Cell {
  // The value; for a cell below detection its limit, NaN when the analysis gives none
  // ("bdl"); ignored for a missing cell.
  double value = NAN;
  CellState state = CellState::missing;

  static Cell Of(double v) { return std::isfinite(v) ? Cell{v, CellState::value} : Missing(); }
  static Cell Missing() { return Cell{NAN, CellState::missing}; }
  static Cell Below(double limit) { return Cell{limit, CellState::below}; }
};

using CellColumn = std::span<const Cell>;

// upper: the true value is at most the value given ("<"); lower: at least (">").
enum class ResultState : std::uint8_t { value, missing, upper, lower };

// Why a result is missing or censored, for the NOTE of the sample. inputs names the
// inputs of the calculation it is about: bit i for input i of its list of inputs.
enum class NoteKind : std::uint8_t {
  none,
  missingInput,     // an input it needs is missing
  noLimit,          // an input is below detection with no limit given
  censored,         // a bound: inputs below detection (the state says which bound)
  mixedCensored,    // inputs below detection pull the result both ways: no bound
  tooManyCensored,  // more inputs below detection than the bounds are worked out for
  undefined,        // not defined for these values (a logarithm of 0, a root of < 0)
  tooFewRee,        // the REE shape coefficients need five REE
};

struct Note {
  NoteKind kind = NoteKind::none;
  std::uint32_t inputs = 0;
  friend bool operator==(const Note&, const Note&) = default;
};

struct Result {
  double value = NAN;
  ResultState state = ResultState::missing;
  Note note;
};

// The results of one calculation for every sample, in sample order.
struct ResultColumn {
  std::string name;
  std::vector<Result> rows;
};

// The NOTE text of a result: empty for a plain value; otherwise the column name and
// what happened, the input named from inputNames ("Eu/Eu*: at most, Eu below detection").
std::string NoteText(const std::string& column, const Result& r, std::span<const std::string> inputNames);

}  // namespace geo::calc
