#pragma once
// The expressions of a template: an axis such as "Na2O + K2O" or
// "molar Al2O3 / (CaO + Na2O + K2O)", and the conditions of a rule such as
// "Na2O - 2 >= K2O and SiO2 < 52". Weighted sums of up to six terms, one optionally
// divided by another, as the program's own axis expressions; constants may stand as
// terms.
#include <string>
#include <string_view>
#include <vector>

#include "classify/template.h"

namespace geo {

// Where an expression is read: rules may read normative minerals, axes may not.
enum class ExpressionPlace { axis, rule };

// Reads text into out, adding the names it reads to operands (each name once). Returns
// the fault, or an empty text when the expression is sound.
std::string ParseTemplateExpression(std::string_view text, ExpressionPlace place,
                                    std::vector<TemplateOperand>& operands, TemplateExpression& out);

// Reads comparisons joined by "and" (a < b, a <= b, a > b, a >= b) and appends them to out.
std::string ParseTemplateConditions(std::string_view text, std::vector<TemplateOperand>& operands,
                                    std::vector<TemplateCondition>& out);

// The index of the operand named name in operands, added when it is new; -1 when the
// table is full. Letter case of a to z does not matter; a quoted column name stays apart
// from a formula of the same spelling.
int AddOperand(std::string_view name, bool quoted, std::vector<TemplateOperand>& operands);

// Formula mass and cation count of an operand read as molar or atom proportions
// (program's atomic weights), or nothing when it has no formula of the element table.
struct OperandFormula {
  double mass = 0;
  int cations = 1;
  bool ppm = false;  // an element in ppm, not an oxide in weight percent
};
bool FormulaOfOperand(const TemplateOperand& operand, OperandFormula& formula);

}  // namespace geo
