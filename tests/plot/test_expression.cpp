/*
 * Checks how a plot axis turns a sample's column values into one number, and how it words its
 * caption. An expression is a weighted sum, optionally divided by a second one, with its terms
 * held from index 1. The evaluation tests fill a zeroed value array, call EvaluateExpression and
 * check the ok flag before the number, first under the plain zeroOk rule and then under the
 * whole-data rules. The last test checks which value array a sample offers to an axis.
 */
#include "plot/expression.h"

#include <gtest/gtest.h>

#include "plot/plot_test_data.h"

namespace geo {
namespace {

using test::Axes;

struct Term {
  std::uint8_t column;
  float factor;
};

// Starts from BlankExpression, so slots without a term keep factor 1, and an empty den leaves
// column 1 in the first denominator slot with a count of 0. Neither list may exceed kMaxTerms,
// since nothing here stops the index at the end of the arrays.
Expression Make(std::initializer_list<Term> num, std::initializer_list<Term> den = {}, bool atom = false) {
  Expression e = BlankExpression();
  e.atom = atom;
  e.numCount = static_cast<std::uint8_t>(num.size());
  e.denCount = static_cast<std::uint8_t>(den.size());
  std::size_t i = 1;
  for (const Term& t : num) {
    e.numElements[i] = t.column;
    e.numFactors[i++] = t.factor;
  }
  i = 1;
  for (const Term& t : den) {
    e.denElements[i] = t.column;
    e.denFactors[i++] = t.factor;
  }
  return e;
}

TEST(BlankExpression, FirstColumnAloneWithUnitFactors) {
  const Expression e = BlankExpression();
  EXPECT_FALSE(e.atom);
  EXPECT_EQ(e.numCount, 1);
  EXPECT_EQ(e.denCount, 0);
  EXPECT_EQ(e.numElements[1], 1);
  // Column 1 is preset although denCount is 0. The count is what prevents a division: otherwise
  // the blank case below would give 52.3 / 52.3 = 1.
  EXPECT_EQ(e.denElements[1], 1);
  for (int i = 2; i <= kMaxTerms; ++i) {
    EXPECT_EQ(e.numElements[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(e.denElements[static_cast<std::size_t>(i)], 0);
  }
  for (int i = 1; i <= kMaxTerms; ++i) {
    EXPECT_FLOAT_EQ(e.numFactors[static_cast<std::size_t>(i)], 1.0f);
    EXPECT_FLOAT_EQ(e.denFactors[static_cast<std::size_t>(i)], 1.0f);
  }
  EXPECT_TRUE(e.caption.empty());
}

TEST(EvaluateExpression, Cases) {
  // Columns: 1 SiO2, 2 Al2O3, 3 MgO, 4 Ba, 5 K2O.
  const Axes axes(".NAME\tSiO2\tAl2O3\tMgO\tBa\tK2O");
  const Rec_Atom& atoms = axes.atoms[0];
  struct Case {
    const char* what;
    Expression expr;
    std::initializer_list<float> values;
    bool zeroOk;
    bool ok;
    float value;
  };
  // With atom set, the results equal value / formula weight x atoms in the formula x 10: 101.96 of
  // Al2O3 is one formula weight with two Al, giving 20. A denominator is refused for being too
  // near zero, not for being negative, so 50 / -20 gives -2.5. With zeroOk off, a term at or below
  // zero fails even if the sum is positive, as in 50 + 0.
  const Case cases[] = {
      {"blank", BlankExpression(), {52.3f}, true, true, 52.3f},
      {"atom SiO2", Make({{1, 1}}, {}, true), {60.09f}, true, true, 10.0f},
      {"atom Al2O3", Make({{2, 1}}, {}, true), {0, 101.96f}, true, true, 20.0f},
      {"atom Ba", Make({{4, 1}}, {}, true), {0, 0, 0, 137.3f}, true, true, 10.0f},
      {"ratio, zero denominator", Make({{1, 1}}, {{2, 1}}), {50, 0}, true, false, 0},
      {"ratio", Make({{1, 1}}, {{2, 1}}), {50, 20}, true, true, 2.5f},
      {"denominator just below the limit", Make({{1, 1}}, {{2, 1}}), {50, 0.00001f}, true, false, 0},
      {"denominator just above the limit", Make({{1, 1}}, {{2, 1}}), {1, 0.0000101f}, true, true,
       static_cast<float>(1.0L / 0.0000101f)},
      {"negative denominator", Make({{1, 1}}, {{2, -1}}), {50, 20}, true, true, -2.5f},
      {"missing term, zeroOk off", Make({{1, 1}, {3, 1}}), {50, 0, -1}, false, false, 0},
      {"missing term, zeroOk on", Make({{1, 1}, {3, 1}}), {50, 0, -1}, true, true, 49},
      {"zero term, zeroOk off", Make({{1, 1}, {3, 1}}), {50, 0, 0}, false, false, 0},
      {"negative term, zeroOk off", Make({{1, 1}}), {-3}, false, false, 0},
      {"zero denominator term, zeroOk off", Make({{1, 1}}, {{2, 1}, {3, 1}}), {50, 5, 0}, false, false, 0},
      {"weighted difference", Make({{1, 2}, {2, -1}}), {50, 20}, true, true, 80},
      // Each product in extended precision, then rounded once into the single-float sum:
      // forming 2.2 x a as a single float first would give 4.11502886.
      {"extended products", Make({{1, 2.2f}, {2, 0.3f}}), {0.111426674f, 12.8996325f}, true, true, 4.11502838f},
      // Columns past the capacity read as column 0, whose value is 0.
      {"column past capacity", Make({{200, 1}}), {5}, true, true, 0},
      {"atom on column 0", Make({{0, 1}}, {}, true), {5}, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Values v{};
    std::size_t k = 1;
    for (float x : c.values) v[k++] = x;
    const Evaluation r = EvaluateExpression(v, atoms, c.expr, c.zeroOk);
    EXPECT_EQ(r.ok, c.ok);
    if (c.ok)
      EXPECT_FLOAT_EQ(r.value, c.value);
    else
      EXPECT_EQ(r.value, 0.0f);
  }
}

// The whole-data reading: a term that is no number makes the value missing, whatever
// ZeroOk says, and a cell below detection stands at its limit only when it is drawn so.
TEST(EvaluateExpression, WholeReadingMissingAndBelowDetection) {
  const Axes axes(".NAME\tSiO2\tMgO\tRb");
  CensoredCells censored;
  // Add returns the float that stands for the censored text in a value array. The second entry has
  // no number as its limit, so it gives no value even when censored cells are drawn.
  const float below = censored.Add("<0.5", 0.5f);
  const float bdl = censored.Add("bdl", MissingValue());
  struct Case {
    const char* what;
    Expression expr;
    std::initializer_list<float> values;
    bool zeroOk, showCensored;
    bool ok;
    float value;
    bool atLimit;
  };
  // A cell at its limit enters the arithmetic as that limit: 50 / 0.5 = 100, and the result is
  // flagged. One missing term spoils the whole sum, and the flag must then be false even if
  // another term stood at its limit.
  const Case cases[] = {
      {"missing term, zeroOk on", Make({{1, 1}, {2, 1}}), {50, MissingValue()}, true, false, false, 0, false},
      {"missing term, zeroOk off", Make({{1, 1}, {2, 1}}), {50, MissingValue()}, false, false, false, 0, false},
      {"missing denominator", Make({{1, 1}}, {{2, 1}}), {50, MissingValue()}, true, false, false, 0, false},
      {"-1 is a number", Make({{1, 1}, {2, 1}}), {50, -1}, true, false, true, 49, false},
      {"negative left out by zeroOk", Make({{2, 1}}), {0, -1}, false, false, false, 0, false},
      {"below detection, not drawn", Make({{3, 1}}), {0, 0, below}, true, false, false, 0, false},
      {"below detection at its limit", Make({{1, 1}}, {{3, 1}}), {50, 0, below}, true, true, true, 100, true},
      {"no limit given", Make({{3, 1}}), {0, 0, bdl}, true, true, false, 0, false},
      {"a missing term beside one at its limit", Make({{2, 1}, {3, 1}}), {0, MissingValue(), below}, true, true,
       false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Values v{};
    std::size_t k = 1;
    for (float x : c.values) v[k++] = x;
    // zeroOk still applies on top of the whole reading: -1 is a number with it on and is refused
    // with it off. The rules take the address of censored, which must outlive the call.
    ValueRules rules(c.zeroOk);
    rules.whole = true;
    rules.showCensored = c.showCensored;
    rules.censored = &censored;
    const Evaluation r = EvaluateExpression(v, axes.atoms[0], c.expr, rules);
    EXPECT_EQ(r.ok, c.ok);
    if (c.ok) {
      EXPECT_FLOAT_EQ(r.value, c.value);
    }
    EXPECT_EQ(r.censored, c.atLimit);
  }
}

// The counts can exceed the arrays, so evaluation must stop after six terms. The numerator is then
// 6 + 5 x 0 = 6 and the denominator 6 x 6 = 36.
TEST(EvaluateExpression, TermCountsAreBoundedBySix) {
  const Axes axes(".NAME\tSiO2");
  Expression e = Make({{1, 1}});
  e.numCount = 200;  // entries 2 to 6 are column 0
  e.denCount = 250;
  e.denElements = {0, 1, 1, 1, 1, 1, 1};
  Values v{};
  v[1] = 6;
  const Evaluation r = EvaluateExpression(v, axes.atoms[0], e, true);
  ASSERT_TRUE(r.ok);
  EXPECT_FLOAT_EQ(r.value, 6.0f / 36.0f);
}

// A factor of 1 is not written and -1 leaves just the sign. The joining plus depends on a term's
// place, not on text already written: with the first term on column 0, SiO2 still gets its plus.
TEST(BuildCaptions, TermsJoinedWithSignsAndCoefficients) {
  const Axes axes(".NAME\tSiO2\tAl2O3\tCaO\tNa2O\tK2O");
  struct Case {
    Expression expr;
    const char* num;
    const char* den;
    const char* caption;
  };
  const Case cases[] = {
      {Make({{4, 1}, {5, 1}}), "Na2O+K2O", "", "Na2O+K2O"},
      {Make({{3, 2}, {2, -1}}), "2 CaO-Al2O3", "", "2 CaO-Al2O3"},
      {Make({{2, 1}}, {{4, 1}, {5, 1}, {3, 1}}), "Al2O3", "Na2O+K2O+CaO", "Al2O3 / Na2O+K2O+CaO"},
      {Make({{1, 0.5f}}), "0.5 SiO2", "", "0.5 SiO2"},
      {Make({{1, -1}}), "-SiO2", "", "-SiO2"},
      {Make({{1, -2.5f}, {3, 1234}}), "-2.5 SiO2+1.23E3 CaO", "", "-2.5 SiO2+1.23E3 CaO"},
      {Make({{1, 1}, {5, 1}}, {}, true), "Si+K.", "", "Si+K."},
      // Terms on no column (0 or past the header's columns) have no text at all.
      {Make({{0, -2}, {1, 1}, {9, 3}, {5, 1}}), "+SiO2+K2O", "", "+SiO2+K2O"},
  };
  for (const Case& c : cases) {
    Expression e = c.expr;
    // A caption left from an earlier expression must be emptied when there is no denominator.
    e.denCaption = "stale";
    BuildCaptions(e, axes.header, axes.atoms[0]);
    EXPECT_EQ(e.numCaption, c.num);
    EXPECT_EQ(e.denCaption, c.den);
    EXPECT_EQ(e.caption, c.caption);
  }
}

// Compares addresses, not numbers, to show which array is handed out. A mode that needs second
// values gives null for a sample without them on all three axes: in separateXY even X, which
// otherwise reads the sample's own values.
TEST(SampleValues, EachInputMode) {
  SampleList list;
  SampleNode* plain = list.Append(BlankRow());
  SampleNode* joined = list.Append(BlankRow());
  list.AddSecondValues(*joined, kMaxElements + 1);
  const ValueSpan* own = &joined->row.values;
  const ValueSpan* second = joined->secondValues.get();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(SampleValues(*plain, axis, InputMode::single), &plain->row.values);
    EXPECT_EQ(SampleValues(*joined, axis, InputMode::single), own);
    EXPECT_EQ(SampleValues(*plain, axis, InputMode::list), nullptr);
    EXPECT_EQ(SampleValues(*joined, axis, InputMode::list), second);
    EXPECT_EQ(SampleValues(*plain, axis, InputMode::separateXY), nullptr);
    EXPECT_EQ(SampleValues(*joined, axis, InputMode::separateXY), axis == 1 ? second : own);
  }
  EXPECT_EQ(SampleValues(*joined, 3, InputMode::single), nullptr);
}

}  // namespace
}  // namespace geo
