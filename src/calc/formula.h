#pragma once
// A user's formula: the axis expressions of the program (element columns by name,
// weighted sums, ratios) with powers, roots, logarithms, parentheses, molar proportions
// and normalised values:
//   (Na2O + K2O) / Al2O3      2 CaO - Al2O3      Eu_N / sqrt(Sm_N * Gd_N)
//   mol(MgO) / (mol(MgO) + mol(FeO))      log10(Sr / Y)      "87Sr/86Sr" * 1000
// A column name is letters, digits, "_", "." and "#", beginning with a letter; any other
// name is written in double quotes. NAME_N is the value of NAME divided by the
// normalisation; mol(NAME) its molar proportion, moles in 100 g (an oxide in wt %, an
// element in ppm). A number written before a term multiplies it ("2 CaO"). The
// operators are + - * / and ^ (power, to the right: 2^3^2 is 2^9), with the usual
// precedence; the functions sqrt, log10, ln and exp.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/builtins.h"
#include "calc/columns.h"
#include "calc/normalisation.h"

namespace geo::calc {

struct FormulaError {
  std::size_t position = 0;  // 1-based character of the formula, 0 for the whole of it
  std::string reason;
  // "position 7: ..." or the reason alone.
  std::string Text() const;
};

class Formula {
 public:
  enum class Use : std::uint8_t { value, normalised, molar };
  struct Reference {
    std::string name;  // the column name as written (without quotes and _N)
    Use use = Use::value;
    std::size_t position = 0;  // of its first appearance
  };

  // The formula of text, or nothing with error set.
  static std::optional<Formula> Parse(std::string_view text, FormulaError& error);

  const std::string& Text() const { return text_; }
  // Each column use once, in the order of first appearance.
  const std::vector<Reference>& References() const { return references_; }
  // The value for values[i] of reference i; NaN (or an infinity) where it has none.
  double Evaluate(const double* values) const;

 private:
  friend class FormulaParser;
  enum class Op : std::uint8_t { number, reference, add, subtract, multiply, divide, power, negate, sqrt, log10, ln, exp };
  struct Step {
    Op op;
    std::uint32_t reference = 0;
    double number = 0;
  };
  std::string text_;
  std::vector<Reference> references_;
  std::vector<Step> steps_;  // in postfix order
  std::size_t depth_ = 0;    // the stack the steps need
};

// The formula over the data set as the column `name`: each reference found among the
// columns (a normalised one divided by its element's value in normalisation, a molar
// one by its formula mass). A reference that cannot be found gives a message that names
// it with its position, and no column.
Calculation RunFormula(const std::string& name, const Formula& formula, const ColumnSource& data,
                       const Normalisation& normalisation);

}  // namespace geo::calc
