/*
 * Checks how a data column is found from the name asked for: through differences of case, units in
 * brackets and the marks for total iron.
 */
#include "calc/columns.h"

#include <gtest/gtest.h>

namespace geo::calc {
namespace {

TEST(NamedColumns, FoundAsWrittenInAnyCaseOrByWhatTheyHold) {
  const std::vector<Cell> a{Cell::Of(1)}, b{Cell::Of(2)}, c{Cell::Of(3)}, d{Cell::Of(4)}, e{Cell::Of(5)};
  NamedColumns cols(1);
  cols.Add("SIO2(WT%)", a);
  cols.Add("FeO*", b);
  cols.Add("Fe2O3(T)", c);
  cols.Add("La [ppm]", d);
  // "la" equals "La" but for case, so it beats "La [ppm]", which needs its unit stripped first:
  // both spellings asked give 5.
  cols.Add("la", e);
  const struct {
    const char* asked;
    double value;  // 0: not found
  } cases[] = {{"SiO2", 1}, {"FeOT", 2}, {"Fe2O3T", 3}, {"La", 5}, {"LA", 5}, {"FeO", 0}, {"Ce", 0}};
  for (const auto& k : cases) {
    const std::optional<CellColumn> col = cols.Find(k.asked);
    if (k.value == 0) {
      EXPECT_FALSE(col) << k.asked;
    } else {
      ASSERT_TRUE(col) << k.asked;
      EXPECT_EQ((*col)[0].value, k.value) << k.asked;
    }
  }
  EXPECT_EQ(CanonicalColumnName("87Sr/86Sr"), "87Sr/86Sr");
}

}  // namespace
}  // namespace geo::calc
