// The one reading of iron: which columns hold it, and FeO and Fe2O3 of every combination
// of cells, with either conversion.
#include "geochem/iron.h"

#include <gtest/gtest.h>

#include <cmath>

namespace geo {
namespace {

TEST(IronColumns, EverySpellingOfTheOxidesAndTheTotals) {
  struct Case {
    const char* name;
    IronColumn column;
  };
  const Case cases[] = {
      {"FeO", IronColumn::feo},          {"FEO", IronColumn::feo},           {"Fe2O3", IronColumn::fe2o3},
      {"FE2O3", IronColumn::fe2o3},      {"FeOt", IronColumn::feoTotal},     {"FEOT", IronColumn::feoTotal},
      {"FeO*", IronColumn::feoTotal},    {"FeOtot", IronColumn::feoTotal},   {"Fe2O3t", IronColumn::fe2o3Total},
      {"Fe2O3T", IronColumn::fe2o3Total}, {"Fe2O3*", IronColumn::fe2o3Total}, {"Fe2O3to", IronColumn::fe2o3Total},
      {"Fe2O3(t", IronColumn::fe2o3Total}, {"Fe", IronColumn::none},          {"FeOx", IronColumn::none},
      {"Fe2O3x", IronColumn::none},      {"FeO.", IronColumn::none},         {"SiO2", IronColumn::none},
  };
  for (const Case& c : cases) EXPECT_EQ(IronColumnOf(c.name), c.column) << c.name;
}

// Cells FeO, Fe2O3, FeOt, Fe2O3t; NAN is a cell without a number.
TEST(IronOfOneAnalysis, EveryCombinationOfCells) {
  constexpr double k = kFeOPerFe2O3;
  struct Case {
    IronCells cells;
    double feo, fe2o3;
    int ironOxides;
    bool aboveTotal;
    bool present;
  };
  const Case cases[] = {
      {{8, 2, NAN, NAN}, 8, 2, 2, false, true},
      {{8, NAN, NAN, NAN}, 8, 0, 1, false, true},
      {{NAN, 10, NAN, NAN}, 0, 10, 1, false, true},
      {{NAN, NAN, 9, NAN}, 9, 0, 1, false, true},
      {{NAN, NAN, NAN, 10}, 10 * k, 0, 1, false, true},
      {{NAN, NAN, 9, 10}, 9, 0, 1, false, true},  // FeOt before Fe2O3t
      {{6, NAN, 9, NAN}, 6, 3 / k, 2, false, true},
      {{6, NAN, NAN, 10}, 6, (10 * k - 6) / k, 2, false, true},
      {{NAN, 2, 9, NAN}, 9 - 2 * k, 2, 2, false, true},
      {{10, NAN, 9, NAN}, 10, 0, 2, true, true},
      {{NAN, 12, 9, NAN}, 0, 12, 2, true, true},
      {{8, 2, 20, NAN}, 8, 2, 2, false, true},  // both oxides: the total holds the same iron
      {{0, 10, NAN, NAN}, 0, 10, 1, false, true},  // a reported 0 is no oxide
      {{0, NAN, 9, NAN}, 9, 0, 1, false, true},
      {{0, 0, NAN, NAN}, 0, 0, 0, false, true},  // iron given, and none of it
      {{NAN, NAN, NAN, NAN}, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cells.feo << " " << c.cells.fe2o3 << " " << c.cells.feoTotal << " "
                                    << c.cells.fe2o3Total);
    const IronOxides iron = ResolveIron(c.cells, kNormIron);
    EXPECT_NEAR(iron.feo, c.feo, 1e-12);
    EXPECT_NEAR(iron.fe2o3, c.fe2o3, 1e-12);
    EXPECT_EQ(iron.ironOxides, c.ironOxides);
    EXPECT_EQ(iron.aboveTotal, c.aboveTotal);
    EXPECT_EQ(iron.present, c.present);
  }
}

TEST(IronConversions, TheNormsAndTheElementTablesAtomicWeights) {
  // 10 % Fe2O3 holds the iron of 8.99815 % FeO by the norms' factor, of 8.998121 % by
  // Fe 55.85 and O 16.
  EXPECT_DOUBLE_EQ(kNormIron.AsFeO(10), 8.99815);
  EXPECT_NEAR(kElementTableIron.AsFeO(10), 8.998121, 1e-6);
  for (const IronConversion* c : {&kNormIron, &kElementTableIron}) {
    EXPECT_NEAR(c->AsFe2O3(c->AsFeO(7.5)), 7.5, 1e-12);
    const IronOxides lone = ResolveIron({NAN, NAN, NAN, 10}, *c);
    EXPECT_NEAR(TotalIronAsFe2O3(lone, *c), 10, 1e-12);
    EXPECT_NEAR(TotalIronAsFeO({true, 1, 10, 2, false}, *c), 1 + c->AsFeO(10), 1e-12);
  }
}

}  // namespace
}  // namespace geo
