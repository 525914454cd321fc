/*
 * Tests formulas typed as text in two stages. Parsing turns the text into a formula or an error
 * with its position; running it over a table of columns and a normalisation gives one result a
 * row, or a message when a name cannot be resolved. Most cases read the one-row table kRock, so
 * its numbers and those of Chondrite() fix the expected values. The last test runs over its own
 * rows, with missing, below-detection and negative cells, and checks states and notes.
 */
#include "calc/formula.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_test_support.h"

namespace geo::calc {
namespace {

using test::Table;

// Holds no Sr although kRock has an Sr column; the Sr_N case further down relies on that gap to
// get its message.
Normalisation Chondrite() {
  Normalisation n;
  n.name = "Chondrite CI (Sun & McDonough 1989)";
  n.values = {{"La", 0.237}, {"Sm", 0.153}, {"Eu", 0.058}, {"Gd", 0.2055}, {"Yb", 0.17}};
  return n;
}

// One analysis: the values the formulas below read.
const Table kRock({"SiO2", "Al2O3", "CaO", "Na2O", "K2O", "MgO", "FeO", "La", "Sm", "Eu", "Gd", "Yb", "Sr", "Y",
                   "87Sr/86Sr", "Mg#"},
                  {{"50", "15", "10", "3", "1", "8", "7", "20", "5", "1.5", "5", "2", "400", "25", "0.7045", "60"}});

// Parses and runs one formula on kRock. It returns a double, so the fatal ASSERT macros cannot be
// used here; failures are recorded with EXPECT and NAN is returned, which also fails the caller's
// EXPECT_NEAR.
double Value(const std::string& text) {
  FormulaError error;
  const std::optional<Formula> f = Formula::Parse(text, error);
  EXPECT_TRUE(f) << text << ": " << error.Text();
  if (!f) return NAN;
  const Calculation c = RunFormula("X", *f, kRock.columns, Chondrite());
  EXPECT_EQ(c.message, "") << text;
  if (c.columns.empty()) return NAN;
  EXPECT_EQ(c.columns[0].rows[0].state, ResultState::value) << text;
  return c.columns[0].rows[0].value;
}

// The expected numbers follow from kRock: "2 CaO - Al2O3" is 2 x 10 - 15 = 5. Quotes keep the
// slash in 87Sr/86Sr from being read as a division.
TEST(Formula, ValuesOfWrittenFormulas) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"SiO2", 50},
      {"Na2O + K2O", 4},
      {"(Na2O + K2O) / Al2O3", 4.0 / 15},
      {"2 CaO - Al2O3", 5},  // a number before a term multiplies it, as the captions write it
      {"2CaO", 20},
      {"-Na2O^2", -9},        // the power binds before the sign
      {"2^3^2", 512},         // and to the right
      {"2^-1", 0.5},
      {"1e2 * 3", 300},
      {"1.5e-1 + .5", 0.65},
      {"sqrt(Sm * Gd)", 5},
      {"log10(Sr / Y)", std::log10(16.0)},
      {"ln(exp(2))", 2},
      {"Eu_N / sqrt(Sm_N * Gd_N)", (1.5 / 0.058) / std::sqrt((5 / 0.153) * (5 / 0.2055))},
      {"La_N / Yb_N", (20 / 0.237) / (2 / 0.17)},
      {"\"87Sr/86Sr\" * 1000", 704.5},
      {"Mg# / 2", 30},
      {"sio2 + al2o3", 65},  // names in any case when nothing matches as written
      {"  ( ( SiO2 ) )  ", 50},
  };
  // The tolerance is relative, with a small absolute part added so that it never shrinks to zero.
  for (const auto& c : cases) EXPECT_NEAR(Value(c.text), c.value, 1e-9 * std::fabs(c.value) + 1e-12) << c.text;
}

// Molar proportions read the program's element table, whose atomic weights may differ
// from today's in the fourth digit (Mg 24.305, Sr 87.62, Y 88.906, Fe 55.845).
TEST(Formula, MolarProportions) {
  // Oxides are in wt % and elements in ppm, so a ratio that mixes them needs one unit: 400 ppm Sr
  // is 400e-4 g in 100 g, hence the factor in the third case.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"mol(MgO)", 8 / (24.305 + 15.999)},                           // an oxide in wt %: moles in 100 g
      {"mol(Sr) / mol(Y)", (400 / 87.62) / (25 / 88.906)},           // elements in ppm
      {"mol(Sr) / mol(SiO2)", (400e-4 / 87.62) / (50 / 60.083)},    // both in moles in 100 g
      {"mol(Al2O3)", 15 / (2 * 26.982 + 3 * 15.999)},
      {"100 * mol(MgO) / (mol(MgO) + mol(FeO))", 100 * (8 / 40.304) / (8 / 40.304 + 7 / 71.844)},
  };
  for (const auto& c : cases) EXPECT_NEAR(Value(c.text), c.value, 1e-3 * std::fabs(c.value)) << c.text;
}

// Positions count from 1, and a formula that stops too early is reported one past its last
// character: "SiO2 +" has 6 characters, so the error is at 7. An unclosed bracket also names the
// position where it was opened.
TEST(Formula, ErrorsGivePositionAndReason) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the formula is empty"},
      {"   ", "the formula is empty"},
      {"SiO2 +", "position 7: a number, a column name, a function or \"(\" expected at the end"},
      {"(SiO2 + MgO", "position 12: \")\" expected to close the \"(\" of position 1"},
      {"SiO2 MgO", "position 6: an operator expected before \"M\""},
      {"SiO2)", "position 5: \")\" without its \"(\""},
      {"* MgO", "position 1: \"*\" is no part of a formula"},
      {"SiO2 + )", "position 8: a number, a column name, a function or \"(\" expected, not \")\""},
      {"sqr(SiO2)", "position 1: no function \"sqr\": the functions are sqrt, log10, ln, exp and mol"},
      {"sqrt(SiO2", "position 10: \")\" expected to close the \"(\" of position 5"},
      {"mol(1 + 2)", "position 1: mol takes one column name, as in mol(MgO)"},
      {"\"87Sr/86Sr * 2", "position 1: the name in quotes has no closing quote"},
      {"\"\" + 1", "position 1: an empty name in quotes"},
      {"SiO2 % 2", "position 6: \"%\" is no part of a formula"},
      {"1 +\x01", "position 4: a control character is no part of a formula"},
  };
  for (const auto& c : cases) {
    FormulaError error;
    EXPECT_FALSE(Formula::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error.Text(), c.error) << c.text;
  }
  // Depth is limited: of 200 opening brackets the 65th is refused, while 60 still parse.
  FormulaError error;
  EXPECT_FALSE(Formula::Parse(std::string(200, '(') + "1" + std::string(200, ')'), error));
  EXPECT_EQ(error.Text(), "position 65: the formula is nested too deeply");
  EXPECT_TRUE(Formula::Parse(std::string(60, '(') + "1" + std::string(60, ')'), error));
}

// These texts are well formed, so parsing succeeds and the names are looked up only on running.
// The message then starts with the result's name, and the position still points into the text: Zn
// starts at character 8.
TEST(Formula, ColumnsThatCannotBeFound) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"SiO2 + Zn", "X: position 8: no column \"Zn\" in the data set"},
      {"Sr_N", "X: position 1: no value for Sr in the normalisation \"Chondrite CI (Sun & McDonough 1989)\""},
      {"mol(\"87Sr/86Sr\")", "X: position 5: mol(87Sr/86Sr): no element or oxide the program knows the weight of"},
  };
  for (const auto& c : cases) {
    FormulaError error;
    const std::optional<Formula> f = Formula::Parse(c.text, error);
    ASSERT_TRUE(f) << c.text;
    const Calculation calc = RunFormula("X", *f, kRock.columns, Chondrite());
    EXPECT_TRUE(calc.columns.empty());
    EXPECT_EQ(calc.message, c.message);
  }
}

TEST(Formula, MissingAndBelowDetection) {
  const Table t({"MgO", "FeO", "Rb", "Sr"}, {{"8", "7", "100", "400"},
                                             {"", "7", "100", "400"},
                                             {"<0.5", "7", "100", "<5"},
                                             {"8", "7", "<2", "<5"},
                                             {"-1", "7", "100", "400"}});
  FormulaError error;
  // MgO is read twice; a value below detection takes one value in both places, so Mg#
  // made by hand is a bound as the built-in one is.
  const auto mg = Formula::Parse("100 * mol(MgO) / (mol(MgO) + mol(FeO))", error);
  ASSERT_TRUE(mg);
  const Calculation c = RunFormula("myMg#", *mg, t.columns, Chondrite());
  // MgO stands twice in the formula but once in this list, in order of first reading.
  ASSERT_EQ(c.inputNames, (std::vector<std::string>{"MgO", "FeO"}));
  const auto& rows = c.columns[0].rows;
  EXPECT_EQ(rows[0].state, ResultState::value);
  EXPECT_EQ(NoteText("myMg#", rows[1], c.inputNames), "myMg#: no MgO");
  // Mg# rises with MgO, so putting the limit 0.5 in both places gives the highest value possible.
  EXPECT_EQ(rows[2].state, ResultState::upper);
  EXPECT_EQ(NoteText("myMg#", rows[2], c.inputNames), "myMg#: at most this, MgO is below detection");

  const auto rbsr = Formula::Parse("ln(Rb / Sr)", error);
  const Calculation r = RunFormula("lnRbSr", *rbsr, t.columns, Chondrite());
  // Sr is the divisor: anything below its limit of 5 makes the ratio larger, so ln(100 / 5) is the
  // least it can be.
  EXPECT_EQ(r.columns[0].rows[2].state, ResultState::lower);
  EXPECT_NEAR(r.columns[0].rows[2].value, std::log(100.0 / 5), 1e-12);
  // With both below detection, Rb would make the result an upper bound and Sr a lower one, so
  // neither holds.
  EXPECT_EQ(NoteText("lnRbSr", r.columns[0].rows[3], r.inputNames), "lnRbSr: no bound, Rb and Sr are below detection");

  const auto root = Formula::Parse("sqrt(MgO)", error);
  // Row 4 holds MgO = -1, which has no real square root. The note names no column, so an empty
  // list of input names is enough.
  EXPECT_EQ(NoteText("r", RunFormula("r", *root, t.columns, Chondrite()).columns[0].rows[4], {}),
            "r: not defined for these values");
}

}  // namespace
}  // namespace geo::calc
