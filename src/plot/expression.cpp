#include "plot/expression.h"

#include <algorithm>
#include <cmath>

#include "base/extended.h"
#include "base/text_utils.h"

namespace geo {

Expression BlankExpression() {
  Expression e;
  e.numElements[1] = 1;
  e.denElements[1] = 1;
  e.numFactors.fill(1.0f);
  e.denFactors.fill(1.0f);
  e.numCount = 1;
  e.denCount = 0;
  return e;
}

namespace {

// Value v of column k of a term: as read, or as atom proportion (10 x value / formula
// mass x cations, moles of cation per kilogram for an oxide in weight percent).
float TermValue(float v, const Rec_Atom& atoms, bool atom, std::uint32_t k) {
  if (atom) {
    const long double mass = atoms.formulaMass[k];
    // Column 0 and columns of an unknown formula have no mass: no atoms either.
    if (!(mass > 0)) return 0.0f;
    v = static_cast<float>(10.0L * v / mass * atoms.cations[k]);
  }
  return v;
}

// Weighted sum of count terms; ok turns false when a term fails the zeroOk test (the
// remaining terms are still added, as the sum is discarded anyway), or in the
// whole-data reading when a term is no number and has no limit to stand at.
float TermSum(ValueSpan values, const Rec_Atom& atoms, bool atom,
              const std::array<std::uint32_t, kMaxTerms + 1>& elements,
              const std::array<float, kMaxTerms + 1>& factors, int count, const ValueRules& rules, bool& ok,
              bool& censored) {
  float sum = 0.0f;
  const int n = std::min(count, kMaxTerms);
  for (int i = 1; i <= n; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    // The controls only make terms on existing columns; a column number past the
    // sample's columns reads 0, as column 0 does.
    float raw = values[elements[idx]];
    if (rules.whole && IsNoValue(raw)) {
      const CensoredCell* cell = rules.showCensored && rules.censored ? rules.censored->Find(raw) : nullptr;
      if (cell == nullptr || IsNoValue(cell->limit)) {
        ok = false;
        continue;
      }
      raw = cell->limit;
      censored = true;
    }
    const float v = TermValue(raw, atoms, atom, elements[idx]);
    if (v > 0 || rules.zeroOk)
      sum = static_cast<float>(static_cast<long double>(sum) +
                               static_cast<long double>(v) * static_cast<long double>(factors[idx]));
    else
      ok = false;
  }
  return sum;
}

}  // namespace

Evaluation EvaluateExpression(ValueSpan values, const Rec_Atom& atoms, const Expression& expr,
                              bool zeroOk) {
  ValueRules rules;
  rules.zeroOk = zeroOk;
  return EvaluateExpression(values, atoms, expr, rules);
}

Evaluation EvaluateExpression(ValueSpan values, const Rec_Atom& atoms, const Expression& expr,
                              const ValueRules& rules) {
  Evaluation r;
  bool ok = true;
  bool censored = false;
  const float sum = TermSum(values, atoms, expr.atom, expr.numElements, expr.numFactors, expr.numCount,
                            rules, ok, censored);
  if (!ok) return r;
  if (expr.denCount == 0) {
    r.value = sum;
    r.ok = true;
    r.censored = censored;
    return r;
  }
  const float d = TermSum(values, atoms, expr.atom, expr.denElements, expr.denFactors, expr.denCount,
                          rules, ok, censored);
  if (!ok) return r;
  if (std::fabs(static_cast<long double>(d)) > 0.00001L) {
    r.value = static_cast<float>(static_cast<long double>(sum) / static_cast<long double>(d));
    r.ok = true;
    r.censored = censored;
  }
  return r;
}

const ValueSpan* SampleValues(const SampleNode& node, int axis, InputMode inputMode) {
  if (axis < kAxisX || axis > kAxisZ) return nullptr;
  switch (inputMode) {
    case InputMode::single:
      return &node.row.values;
    case InputMode::separateXY:
      if (!node.HasSecond()) return nullptr;
      return axis == kAxisY ? &node.secondValues : &node.row.values;
    case InputMode::list:
      return node.HasSecond() ? &node.secondValues : nullptr;
  }
  return nullptr;
}

}  // namespace geo

namespace geo {

namespace {

std::string TermsCaption(const std::array<std::uint32_t, kMaxTerms + 1>& elements,
                         const std::array<float, kMaxTerms + 1>& factors, int count, bool atom,
                         const Forme& header, const Rec_Atom& atoms) {
  std::string text;
  const int n = std::min(count, kMaxTerms);
  for (int i = 1; i <= n; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    const std::uint32_t k = elements[idx];
    // A term on no column (0, or past the header's columns) has no caption at all, not
    // even its sign or coefficient.
    if (k == 0 || k > static_cast<std::uint32_t>(header.elementCount)) continue;
    const float f = factors[idx];
    const double magnitude = std::fabs(static_cast<double>(f));
    std::string term;
    if (f < 0)
      term = "-";
    else if (i > 1)
      term = "+";
    if (magnitude != 1.0) term += FormatGeneral3(magnitude) + " ";
    term += atom ? atoms.elementCode[k] : header.elementNames[k].str();
    text += term;
  }
  return text;
}

}  // namespace

void BuildCaptions(Expression& expr, const Forme& header, const Rec_Atom& atoms) {
  expr.numCaption = TermsCaption(expr.numElements, expr.numFactors, expr.numCount, expr.atom, header, atoms);
  expr.denCaption = expr.denCount == 0
                        ? std::string()
                        : TermsCaption(expr.denElements, expr.denFactors, expr.denCount, expr.atom, header, atoms);
  expr.caption = expr.denCaption.empty() ? expr.numCaption : expr.numCaption + " / " + expr.denCaption;
}

}  // namespace geo
