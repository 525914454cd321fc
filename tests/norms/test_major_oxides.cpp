// The majors of a data set: columns found by code and formula, iron by name, the iron of
// a sample as reported, and the iron adjustments built on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norms/cipw.h"
#include "norms/major_oxides.h"
#include "norms/support_norms.h"

namespace geo {
namespace {

using test::Majors;

TEST(MajorColumns, OxidesByCodeAndFormulaIronByName) {
  test::DataSet ds;
  // Ti and Mn in ppm are not TiO2 and MnO; the second SiO2 is not taken; FE2O3T and
  // FeO* are totals.
  test::LoadText(
      ".NAME\tSIO2\tTi\tTIO2\tAL2O3\tFE2O3T\tFeO*\tFEO\tFe2O3\tMn\tMnO\tMgO\tCaO\tNa2O\tK2O\t"
      "P2O5\tSiO2\tLOI\r\n\xA7\r\n",
      ds);
  const MajorColumns c = FindMajorColumns(ds.forme);
  // Column numbers in the order of Major, where Fe2O3 comes before FeO: hence 8 ahead of 7. .NAME
  // takes no number, so SIO2 is column 1.
  const std::vector<int> expected = {1, 3, 4, 8, 7, 10, 11, 12, 13, 14, 15};
  for (int m = 0; m < kMajorCount; ++m)
    EXPECT_EQ(c.column[static_cast<std::size_t>(m)], expected[static_cast<std::size_t>(m)])
        << MajorName(static_cast<Major>(m));
  // The totals are kept in fields of their own, even when FeO and Fe2O3 have columns too; which of
  // the four to use is settled sample by sample in ReadMajorOxides.
  EXPECT_EQ(c.feoTotal, 6);
  EXPECT_EQ(c.fe2o3Total, 5);
  EXPECT_TRUE(MissingMajorColumns(c).empty());
}

TEST(MajorColumns, EverySpellingOfTheIronTotals) {
  for (const char* name : {"FeOT", "FeOt", "FEOT", "feot", "FeO*", "FeOtot"}) {
    test::DataSet ds;
    test::LoadText(std::string(".N\tSiO2\t") + name + "\r\n\xA7\r\n", ds);
    const MajorColumns c = FindMajorColumns(ds.forme);
    EXPECT_EQ(c.feoTotal, 2) << name;
    EXPECT_EQ(c.fe2o3Total, 0) << name;
  }
  // Fe2O3to: a download's Fe2O3tot cut to the 7 characters of a column name.
  for (const char* name : {"Fe2O3T", "Fe2O3t", "FE2O3T", "Fe2O3*", "Fe2O3to"}) {
    test::DataSet ds;
    test::LoadText(std::string(".N\tSiO2\t") + name + "\r\n\xA7\r\n", ds);
    const MajorColumns c = FindMajorColumns(ds.forme);
    EXPECT_EQ(c.fe2o3Total, 2) << name;
    EXPECT_EQ(c.feoTotal, 0) << name;
  }
  // Iron by any other name (Fe in ppm, FeOx) is not taken.
  test::DataSet ds;
  test::LoadText(".N\tSiO2\tFe\tFeOx\r\n\xA7\r\n", ds);
  const MajorColumns c = FindMajorColumns(ds.forme);
  EXPECT_EQ(c.column[Index(Major::FeO)] + c.column[Index(Major::Fe2O3)] + c.feoTotal + c.fe2o3Total, 0);
}

TEST(MajorColumns, MissingColumnsAreNamed) {
  test::DataSet ds;
  test::LoadText(".N\tSiO2\tAl2O3\tMgO\tCaO\tNa2O\tK2O\tBa\r\n\xA7\r\n", ds);
  // Iron is one entry in the list, because either oxide or a total is enough to supply it. Ba is
  // no major and changes nothing.
  EXPECT_EQ(MissingMajorColumns(FindMajorColumns(ds.forme)),
            (std::vector<std::string>{"TiO2", "FeO/Fe2O3", "MnO", "P2O5"}));
  test::DataSet total;
  test::LoadText(".N\tFeOT\r\n\xA7\r\n", total);
  const std::vector<std::string> missing = MissingMajorColumns(FindMajorColumns(total.forme));
  // Eleven majors less the two iron oxides, which FeOT alone satisfies, leave nine names, listed
  // in the order of Major.
  EXPECT_EQ(missing.size(), 9u);
  EXPECT_EQ(missing.front(), "SiO2");
}

// The iron of one sample from the four iron columns (an empty cell is missing).
TEST(MajorOxidesIron, AsReportedFromEveryCombination) {
  // cells holds the text of the four iron cells, tabs included, and is pasted in after the SiO2
  // value. ironOxides is the count that AdjustIron later takes to tell an analysed pair from a
  // single value.
  struct Case {
    const char* cells;  // FeO, Fe2O3, FeOT, Fe2O3T
    double feo, fe2o3;
    int ironOxides;
    bool aboveTotal;
  };
  // A total given with one oxide yields the other by difference, worked in FeO. FeO 6 with FeOT 9
  // leaves 3 as FeO, or 3 / 0.899815 = 3.334 Fe2O3; Fe2O3 2 with FeOT 9 leaves 9 - 1.79963 =
  // 7.20037 FeO. When the oxide exceeds the total (Fe2O3 12 is 10.8 as FeO, against 9), the
  // difference is set to 0 and the flag raised, but the count stays 2.
  const Case cases[] = {
      {"8\t2\t\t", 8, 2, 2, false},
      {"8\t\t\t", 8, 0, 1, false},
      {"\t10\t\t", 0, 10, 1, false},
      {"\t\t9\t", 9, 0, 1, false},
      {"\t\t\t10", 8.99815, 0, 1, false},
      {"\t\t9\t10", 9, 0, 1, false},  // FeOT before Fe2O3T
      {"6\t\t9\t", 6, 3 / 0.899815, 2, false},
      {"6\t\t\t10", 6, (8.99815 - 6) / 0.899815, 2, false},
      {"\t2\t9\t", 9 - 2 * 0.899815, 2, 2, false},
      {"10\t\t9\t", 10, 0, 2, true},
      {"\t12\t9\t", 0, 12, 2, true},
      {"8\t2\t20\t", 8, 2, 2, false},  // both oxides: the total is not used
      {"0\t10\t\t", 0, 10, 1, false},  // a reported 0 is no oxide
      {"\t\t\t", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("cells ") + c.cells);
    test::DataSet ds;
    test::LoadText(std::string(".N\tSiO2\tFeO\tFe2O3\tFeOT\tFe2O3T\r\ns\t50\t") + c.cells +
                       "\r\n\xA7\r\n",
                   ds);
    // Stops here if the row was not read, since the next statement follows samples.head.
    ASSERT_EQ(ds.samples.count, 1u);
    const MajorOxides s = ReadMajorOxides(FindMajorColumns(ds.forme), ds.samples.head->row.values);
    EXPECT_NEAR(s.wt[Index(Major::FeO)], c.feo, 1e-5);
    EXPECT_NEAR(s.wt[Index(Major::Fe2O3)], c.fe2o3, 1e-5);
    EXPECT_EQ(s.ironOxides, c.ironOxides);
    EXPECT_EQ(s.ironAboveTotal, c.aboveTotal);
    EXPECT_TRUE(s.negative.empty());
  }
}

// Row a has three kinds of missing cell: text, an empty cell and -1. Rows b and c use -0.01 and -2
// because a typed -1 cannot be told from a missing value.
TEST(MajorOxides, MissingCellsCountAsZeroNegativeValuesAreNamed) {
  test::DataSet ds;
  test::LoadText(
      ".N\tSiO2\tAl2O3\tCaO\tNa2O\tFe2O3T\r\n"
      "a\t50\tn.d.\t\t-1\t10\r\n"
      "b\t50\t15\t-0.01\t3\t10\r\n"
      "c\t50\t15\t8\t3\t-2\r\n\xA7\r\n",
      ds);
  const MajorColumns columns = FindMajorColumns(ds.forme);
  const SampleNode* n = ds.samples.head;
  const MajorOxides a = ReadMajorOxides(columns, n->row.values);
  EXPECT_TRUE(a.negative.empty());  // -1 is how a missing cell is kept
  EXPECT_EQ(a.wt[Index(Major::Al2O3)], 0.0);
  EXPECT_EQ(a.wt[Index(Major::CaO)], 0.0);
  EXPECT_EQ(a.wt[Index(Major::Na2O)], 0.0);
  // TiO2 has no column at all in this header and reads as 0 just like an empty cell.
  EXPECT_EQ(a.wt[Index(Major::TiO2)], 0.0);
  EXPECT_EQ(ReadMajorOxides(columns, n->next->row.values).negative, "CaO");
  // The name reported is that of the column at fault, here the total, not of the FeO derived from
  // it.
  EXPECT_EQ(ReadMajorOxides(columns, n->next->next->row.values).negative, "Fe2O3T");
}

// These majors add up to 90, so SiO2 45 becomes 50. An array of zeros has no sum to divide by and
// comes back unchanged.
TEST(MajorOxides, RecalculationTo100) {
  const MajorArray r = RecalculatedTo100(Majors({45, 1, 15, 2, 6, 0.1, 8, 10, 2.5, 0.4, 0}));
  double sum = 0;
  for (double v : r) sum += v;
  EXPECT_NEAR(sum, 100.0, 1e-12);
  EXPECT_NEAR(r[0], 45 * 100 / 90.0, 1e-12);
  const MajorArray zero{};
  EXPECT_EQ(RecalculatedTo100(zero), zero);
}

// ---------------------------------------------------------------------------------------
// Iron adjustments

double FeORatio(const MajorArray& wt) {
  // A weight ratio, not a molar one. Without iron it would be 0/0, so the arrays passed in need
  // some FeO or Fe2O3.
  return wt[Index(Major::FeO)] / (wt[Index(Major::FeO)] + wt[Index(Major::Fe2O3)]);
}
// The quantity an adjustment must conserve: moving iron between the oxides changes their plain
// sum, but not this one.
double TotalAsFeO(const MajorArray& wt) {
  return wt[Index(Major::FeO)] + wt[Index(Major::Fe2O3)] * kFeOPerFe2O3;
}

// The analysis adds up to exactly 100, so recalculation leaves it as it is and the expected values
// can use 50 and 4 directly.
TEST(IronAdjustment, EachRuleSetsItsRatioAndKeepsTotalIron) {
  // SiO2 50, Na2O + K2O 4, recalculated basalt field.
  const MajorArray basalt = Majors({50, 1.5, 15, 1, 9, 0.2, 8, 11, 3, 1, 0.3});
  struct Case {
    IronAdjustment adjustment;
    double fixedRatio;
    double feoRatio;  // FeO/(FeO + Fe2O3) expected
  };
  // The Middlemost and fixed rules give r = Fe2O3/FeO, so the expected share is 1 / (1 + r): r =
  // 0.5 gives 0.667 and r = 0 turns all iron into FeO. The Le Maitre rules give the share itself,
  // 0.632 volcanic and 0.692 plutonic.
  const Case cases[] = {
      {IronAdjustment::AsAnalysed, 0, 0.9},
      {IronAdjustment::LeMaitreVolcanic, 0, 0.93 - 0.0042 * 50 - 0.022 * 4},
      {IronAdjustment::LeMaitrePlutonic, 0, 0.88 - 0.0016 * 50 - 0.027 * 4},
      {IronAdjustment::MiddlemostTas, 0, 1 / 1.2},  // basalt: Fe2O3/FeO 0.20
      {IronAdjustment::FixedRatio, 0.5, 1 / 1.5},
      {IronAdjustment::FixedRatio, 0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adjustment));
    CipwOptions o;
    o.ironAdjustment = c.adjustment;
    o.fixedRatio = c.fixedRatio;
    std::uint8_t notes = 0;
    // The 2 says both oxides were reported. With the scope left at its default such a sample is
    // still adjusted.
    const MajorArray wt = AdjustIron(basalt, 2, o, notes);
    EXPECT_NEAR(FeORatio(wt), c.feoRatio, 1e-12);
    EXPECT_NEAR(TotalAsFeO(wt), TotalAsFeO(basalt), 1e-12);
    EXPECT_EQ(notes, 0);
    // Indices 3 and 4, Fe2O3 and FeO, are left out; the other oxides must come through bit for
    // bit.
    for (int m : {0, 1, 2, 5, 6, 7, 8, 9, 10})
      EXPECT_EQ(wt[static_cast<std::size_t>(m)], basalt[static_cast<std::size_t>(m)]);
  }
}

TEST(IronAdjustment, LeMaitreRatioIsNeverNegative) {
  EXPECT_EQ(LeMaitreFeORatio(Majors({70, 0, 10, 0, 0, 0, 0, 0, 20, 15, 0}), false), 0.0);
  EXPECT_EQ(LeMaitreFeORatio(Majors({70, 0, 10, 0, 0, 0, 0, 0, 20, 15, 0}), true), 0.0);
}

// The same array goes in with count 2 and then 1, so the count passed decides, not whether both
// oxides are above zero.
TEST(IronAdjustment, ScopeSingleOxideLeavesAnalysedPairsAlone) {
  const MajorArray wt = Majors({50, 1.5, 15, 1, 9, 0.2, 8, 11, 3, 1, 0.3});
  CipwOptions o;
  o.ironScope = IronScope::SingleIronOxide;
  std::uint8_t notes = 0;
  EXPECT_EQ(AdjustIron(wt, 2, o, notes), wt);
  EXPECT_NE(AdjustIron(wt, 1, o, notes), wt);
  o.ironScope = IronScope::EverySample;
  EXPECT_NE(AdjustIron(wt, 2, o, notes), wt);
}

TEST(IronAdjustment, MiddlemostOutsideEveryFieldKeepsIronAndSaysSo) {
  // Recalculated SiO2 below 30: no TAS field.
  const MajorArray wt = Majors({20, 1, 5, 2, 8, 0.2, 10, 40, 1, 1, 3});
  CipwOptions o;
  o.ironAdjustment = IronAdjustment::MiddlemostTas;
  std::uint8_t notes = 0;
  EXPECT_EQ(AdjustIron(wt, 1, o, notes), wt);
  // Equality, not a bit test: no other note may be set along with this one.
  EXPECT_EQ(notes, kNoteOutsideTas);
  const CipwNorm n = ComputeCipwNorm(test::AsReported(wt, 1), o);
  // Falling outside the diagram is a note, not a failure, and the norm is still calculated from
  // the iron as analysed.
  EXPECT_TRUE(n.Computed());
  // So little silica leaves a deficit too: both notes go into the NOTE.
  EXPECT_EQ(CipwNoteCode(n), "Def+TAS");
  EXPECT_EQ(CipwNoteText(n), "silica deficit left after the silica-poor minerals; "
                             "outside every TAS field: iron as analysed");
}

TEST(IronAdjustment, MiddlemostPlacesTheAnalysisWithoutVolatiles) {
  // Reported SiO2 44.5 with 10 % volatiles left out of the majors: 49.4 dry, basalt
  // (0.20) rather than picrobasalt (0.15).
  const MajorArray wt = Majors({44.5, 1, 14, 1, 9, 0.2, 8, 10, 2.5, 0.4, 0});
  CipwOptions o;
  o.ironAdjustment = IronAdjustment::MiddlemostTas;
  std::uint8_t notes = 0;
  // Placed by the reported 44.5, the sample would lie left of the edge at SiO2 45 and get 1 / 1.15
  // = 0.870 instead of 0.833.
  EXPECT_NEAR(FeORatio(AdjustIron(wt, 1, o, notes)), 1 / 1.2, 1e-12);
}

}  // namespace
}  // namespace geo
