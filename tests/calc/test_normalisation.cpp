/*
 * Checks that named blocks of normalising values are read from the shipped spider file, that its
 * O'Neill chondrite equals the table in the code, and that a column name leads to the element to
 * look up.
 */
#include "calc/normalisation.h"

#include <gtest/gtest.h>

#include "calc/ree.h"

namespace geo::calc {
namespace {

const std::string kShipped = std::string(GEODRAW_RESOURCE_DIR) + "/_spiders.txt";

TEST(ReadNormalisation, BlocksOfTheShippedSpiderFile) {
  const std::optional<Normalisation> ci = ReadNormalisation(kShipped, kDefaultNormalisation);
  ASSERT_TRUE(ci);
  EXPECT_EQ(ci->name, kDefaultNormalisation);
  EXPECT_EQ(ci->values.size(), 29u);
  // Values are held as float: 0.095 as a double would not compare equal.
  EXPECT_EQ(ci->Value("Pr"), 0.095f);
  EXPECT_EQ(ci->Value("eu"), 0.058f);
  EXPECT_EQ(ci->Value("K"), 545.0f);  // a one-letter element
  EXPECT_FALSE(ci->Value("Sc"));
  // An unknown name and a missing file both give an empty result, not an exception.
  EXPECT_FALSE(ReadNormalisation(kShipped, "No such normalisation"));
  EXPECT_FALSE(ReadNormalisation(std::string(GEODRAW_FIXTURE_DIR) + "/no_such_file.txt", kDefaultNormalisation));
}

// The shape coefficients normalise to O'Neill's chondrite as the code holds it; the
// spider file offers the same chondrite for the diagrams.
TEST(ReadNormalisation, ONeillsChondriteIsTheOneOfTheShapeCoefficients) {
  const std::optional<Normalisation> on = ReadNormalisation(kShipped, "Chondrite CI, REE (O'Neill 2016)");
  ASSERT_TRUE(on);
  ASSERT_EQ(on->values.size(), static_cast<std::size_t>(kReeCount));
  // Values keep the order of the file, so each index has to match the same REE in the code's
  // table.
  for (std::size_t i = 0; i < kRee.size(); ++i) {
    EXPECT_EQ(on->values[i].first, kRee[i].symbol);
    EXPECT_EQ(on->values[i].second, static_cast<float>(kRee[i].chondrite));
  }
}

// An empty element means that the column has nothing to normalise; CO2 must give C, not Co.
TEST(ElementOfColumn, ElementsAndOxides) {
  const struct {
    const char* column;
    const char* element;
  } cases[] = {{"La", "La"}, {"Pr", "Pr"},   {"Tm", "Tm"}, {"K2O", "K"},   {"SIO2", "Si"},
               {"Fe2O3T", "Fe"}, {"CO2", "C"}, {"SO3", "S"}, {"Y", "Y"},    {"LOI", ""},
               {"87Sr/86Sr", ""}};
  for (const auto& c : cases) EXPECT_EQ(ElementOfColumn(c.column), c.element) << c.column;
}

}  // namespace
}  // namespace geo::calc
