// The texts of the figures: formulae with their subscripts, total iron with its T, titles
// of the axes made from the expressions, and the spider diagram's title from its
// normalisation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/pub_text.h"

namespace geo {
namespace {

// The runs as "text" for normal text, "_{text}" lowered and "^{text}" raised.
std::string Marked(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    // Only the sign of the rise is looked at, so neither a wrong index size nor neighbouring runs
    // split at the same level would show in the marked text.
    if (r.risePoints < 0) out += "_{" + r.text + "}";
    else if (r.risePoints > 0) out += "^{" + r.text + "}";
    else out += r.text;
  }
  return out;
}

// Digits after an element symbol or a closing bracket are lowered, so "Ca3(PO4)2" gives three
// subscripts, while the 4 before "4Si" stays on the line. A "T", "t" or "*" after an iron oxide
// becomes the same raised T.
TEST(ChemicalRuns, FormulaeTakeTheirSubscripts) {
  struct Case {
    const char* text;
    const char* runs;
  };
  const Case cases[] = {
      {"SiO2 (wt %)", "SiO_{2} (wt %)"},
      {"Na2O + K2O", "Na_{2}O + K_{2}O"},
      {"Al2O3/(CaO + Na2O + K2O)", "Al_{2}O_{3}/(CaO + Na_{2}O + K_{2}O)"},
      {"Fe2O3T", "Fe_{2}O_{3}^{T}"},
      {"FeOt", "FeO^{T}"},
      {"FeO*", "FeO^{T}"},
      {"P2O5", "P_{2}O_{5}"},
      {"Ca3(PO4)2", "Ca_{3}(PO_{4})_{2}"},
      {"Zr/Ti", "Zr/Ti"},
      // Not formulae: words, years, codes of no element.
      {"Sample / CI chondrite (Sun & McDonough 1989)", "Sample / CI chondrite (Sun & McDonough 1989)"},
      {"R1 = 4Si", "R1 = 4Si"},
      {"KV-01", "KV-01"},
      // By hand.
      {"^{87}Sr/^{86}Sr", "^{87}Sr/^{86}Sr"},
      {"x_i", "x_{i}"},
  };
  // The 8 is the text size in points and has no effect on the result, since Marked leaves sizes
  // out.
  for (const Case& c : cases) EXPECT_EQ(Marked(ChemicalRuns(c.text, 8)), c.runs) << c.text;
}

TEST(ChemicalRuns, IndexesAreSmallerAndOffTheBaseline) {
  const std::vector<TextRun> runs = ChemicalRuns("SiO2", 10);
  // Two runs mean that "SiO" stays in one piece and only the "2" is split off, which the marked
  // text alone could not show.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].sizePoints, 10);
  EXPECT_EQ(runs[0].risePoints, 0);
  EXPECT_DOUBLE_EQ(runs[1].sizePoints, 10 * kIndexScale);
  // A negative rise lies below the baseline. The drop is reckoned from the full size of 10, not
  // from the reduced size of the index.
  EXPECT_DOUBLE_EQ(runs[1].risePoints, -10 * kSubscriptDrop);
  const std::vector<TextRun> power = PowerOfTenRuns(5, 10);
  ASSERT_EQ(power.size(), 2u);
  EXPECT_EQ(power[1].text, "5");
  EXPECT_GT(power[1].risePoints, 0);
}

TEST(AxisTitleText, SumsRatiosAndUnits) {
  // The typed parameters let the cases pass bare braces; an empty second list means no
  // denominator, and so no slash.
  const auto title = [](std::vector<TitleTerm> num, std::vector<TitleTerm> den, TitleUnit unit) {
    return AxisTitleText(num, den, unit);
  };
  EXPECT_EQ(title({{1, "SiO2"}}, {}, TitleUnit::weightPercent), "SiO2 (wt %)");
  EXPECT_EQ(title({{1, "Na2O"}, {1, "K2O"}}, {}, TitleUnit::weightPercent), "Na2O + K2O (wt %)");
  EXPECT_EQ(title({{1, "Rb"}}, {}, TitleUnit::ppm), "Rb (ppm)");
  // A ratio of one unit has none; a side of several terms is bracketed.
  EXPECT_EQ(title({{1, "Zr"}}, {{1, "Ti"}}, TitleUnit::ppm), "Zr/Ti");
  // Unlike ppm over ppm, a molar ratio keeps its note, because the same ratio taken by weight
  // would have another value.
  EXPECT_EQ(title({{1, "Al2O3"}}, {{1, "CaO"}, {1, "Na2O"}, {1, "K2O"}}, TitleUnit::molar),
            "Al2O3/(CaO + Na2O + K2O) (molar)");
  // A factor of 1 is not written, and a negative one turns the joining sign into a minus: -1 gives
  // "- Al2O3", not "+ -1 Al2O3".
  EXPECT_EQ(title({{2, "CaO"}, {-1, "Al2O3"}}, {}, TitleUnit::weightPercent), "2 CaO - Al2O3 (wt %)");
  EXPECT_EQ(title({{0.5, "Rb"}}, {}, TitleUnit::none), "0.5 Rb");
}

TEST(UnitOfColumn, OxidesInWeightPercentElementsInPpm) {
  EXPECT_EQ(UnitOfColumn("SiO2"), TitleUnit::weightPercent);
  EXPECT_EQ(UnitOfColumn("Fe2O3"), TitleUnit::weightPercent);
  EXPECT_EQ(UnitOfColumn("FeOt"), TitleUnit::weightPercent);
  EXPECT_EQ(UnitOfColumn("Rb"), TitleUnit::ppm);
  // The trailing dot does not keep the name from being read as an element.
  EXPECT_EQ(UnitOfColumn("Y."), TitleUnit::ppm);
  EXPECT_EQ(UnitOfColumn("LOI"), TitleUnit::none);
  // Starting with an element symbol is not enough: the "#" leaves this column without a unit.
  EXPECT_EQ(UnitOfColumn("Mg#"), TitleUnit::none);
}

TEST(SpiderTitleText, TheWholeNormalisationWithItsSource) {
  struct Case {
    const char* name;
    const char* title;
  };
  // The part ", REE" is dropped, "CI" moves before "chondrite", and a capitalised first word goes
  // to lower case, but "N-MORB" keeps its capitals. A name without a source in brackets is taken
  // as well.
  const Case cases[] = {
      {"Chondrite CI, REE (Sun & McDonough 1989)", "Sample / CI chondrite (Sun & McDonough 1989)"},
      {"Chondrite, REE (Boynton 1984)", "Sample / chondrite (Boynton 1984)"},
      {"Primitive mantle (McDonough & Sun 1995)", "Sample / primitive mantle (McDonough & Sun 1995)"},
      {"N-MORB (Sun & McDonough 1989)", "Sample / N-MORB (Sun & McDonough 1989)"},
      {"Upper crust (Rudnick & Gao 2003)", "Sample / upper crust (Rudnick & Gao 2003)"},
      {"My basalt", "Sample / my basalt"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpiderTitleText(c.name), c.title) << c.name;
}

}  // namespace
}  // namespace geo
