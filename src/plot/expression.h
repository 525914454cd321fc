#pragma once
// Axis expressions: a weighted sum of element columns, optionally divided by a second
// weighted sum, on the values as read or on atom proportions.
#include <array>
#include <cstdint>
#include <string>

#include "base/forme.h"
#include "chem/atom_record.h"
#include "plot/input_mode.h"

namespace geo {

inline constexpr int kMaxTerms = 6;  // terms of a numerator or a denominator
inline constexpr int kAxisX = 0;
inline constexpr int kAxisY = 1;
inline constexpr int kAxisZ = 2;

// One axis. Term arrays are indexed 1 to 6, entry 0 unused.
struct Expression {
  bool atom = false;
  std::string numCaption;
  std::string denCaption;
  std::string caption;
  std::array<std::uint32_t, kMaxTerms + 1> numElements{};
  std::array<std::uint32_t, kMaxTerms + 1> denElements{};
  std::array<float, kMaxTerms + 1> numFactors{};
  std::array<float, kMaxTerms + 1> denFactors{};
  std::uint8_t numCount = 1;
  std::uint8_t denCount = 0;
};

// The expression every axis starts from: the first element column alone.
Expression BlankExpression();

using AxisExpressions = std::array<Expression, 3>;  // X, Y, Z
using AxisAtoms = std::array<Rec_Atom, 3>;           // X, Y, Z

struct Evaluation {
  float value = 0;
  bool ok = false;
  // A term was below detection and stands at its limit (ValueRules::showCensored).
  bool censored = false;
};

// How the terms of an expression take a sample's values.
struct ValueRules {
  ValueRules() = default;
  ValueRules(bool zero) : zeroOk(zero) {}  // NOLINT: the classic rules are ZeroOk alone
  bool zeroOk = true;
  // The whole-data reading: a term that is no number (missing, below detection) makes
  // the value missing, whatever zeroOk says, unless showCensored and the cell below
  // detection gives its limit, at which the term then stands.
  bool whole = false;
  bool showCensored = false;
  const CensoredCells* censored = nullptr;
};

// Value of expr for one sample. With zeroOk off a term whose value is 0, negative or
// missing rejects the sample; a denominator within 0.00001 of zero rejects it too.
Evaluation EvaluateExpression(ValueSpan values, const Rec_Atom& atoms, const Expression& expr,
                              bool zeroOk);
// The same under the rules of a reading.
Evaluation EvaluateExpression(ValueSpan values, const Rec_Atom& atoms, const Expression& expr,
                              const ValueRules& rules);

// Rebuilds numCaption, denCaption and caption from the terms ("2 CaO-Al2O3").
void BuildCaptions(Expression& expr, const Forme& header, const Rec_Atom& atoms);

// The values that axis (0, 1, 2) reads for node in the input mode, or nullptr when the
// sample has none there and is skipped.
const ValueSpan* SampleValues(const SampleNode& node, int axis, InputMode inputMode);

}  // namespace geo
