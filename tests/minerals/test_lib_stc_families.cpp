// The family rules: rescaling, site sharing, Fe3+ estimates, and the lines they write.
#include <gtest/gtest.h>

#include <string>

#include "minerals/lib_stc_families.h"
#include "minerals/support_minerals.h"

namespace geo {
namespace {

using namespace stc;
using test::Cells;
using test::Lines;
using test::ReadFile;
using test::ScratchFolder;

CationValues ListValues(std::initializer_list<std::pair<int, float>> entries) {
  CationValues v{};
  for (const auto& [k, x] : entries) v[k] = x;
  return v;
}

constexpr float kTol = 2e-6f;

TEST(MicaSites, BiotiteSharesAlBeforeFeOnTheTetrahedralSite) {
  // Already on 7 octahedral + tetrahedral cations and 0.9 interlayer cations.
  const MicaSites s = ComputeMicaSites(
      ListValues({{Si, 2.8f}, {Al, 1.5f}, {Fe, 1.2f}, {Mg, 1.5f}, {K, 0.9f}}));
  EXPECT_NEAR(s.v[Si], 2.8f, kTol);
  EXPECT_NEAR(s.alTt, 1.2f, kTol);
  EXPECT_NEAR(s.alOc, 0.3f, kTol);
  EXPECT_EQ(s.feTt, 0.0f);
  EXPECT_NEAR(s.feOct, 1.2f, kTol);
  // 1.2 - 1 - Ba 0 = 0.2 is not above AlOc 0.3: no Fe3+.
  EXPECT_EQ(s.fe3, 0.0f);
  EXPECT_NEAR(s.fe2, 1.2f, kTol);
  EXPECT_NEAR(s.kNa, 0.9f, kTol);
  EXPECT_NEAR(s.octa, 3.0f, 4 * kTol);
  EXPECT_NEAR(s.mgRt, 1.5f / 2.7f, kTol);
  EXPECT_NEAR(s.charge, 22.0f, 1e-4);
}

TEST(MicaSites, RescalesToSevenSiteCationsAndOneInterlayerCation) {
  // Twice a formula: 14 site cations, Ti counted twice, anions left out.
  const MicaSites s = ComputeMicaSites(ListValues(
      {{Si, 5.4f}, {Al, 3.0f}, {Mg, 4.0f}, {Ti, 0.8f}, {K, 1.6f}, {Na, 0.4f}, {F, 0.5f}, {Cl, 0.2f}}));
  // Sum 15.9 + Ti 0.8 - interlayer 2.0 - Cl - F = 14: halved; then interlayer 1.0 stays.
  EXPECT_NEAR(s.v[Si], 2.7f, kTol);
  EXPECT_NEAR(s.v[Ti], 0.4f, kTol);
  EXPECT_NEAR(s.kNa, 1.0f, kTol);
  // An interlayer above 1 after that is brought down to 1, every value with it.
  const MicaSites t = ComputeMicaSites(ListValues({{Si, 3.0f}, {Al, 1.0f}, {Mg, 3.0f}, {K, 1.2f}, {Na, 0.4f}}));
  EXPECT_NEAR(t.kNa, 1.0f, kTol);
  EXPECT_NEAR(t.v[Si], 3.0f / 1.6f, kTol);
  EXPECT_NEAR(t.v[K], 0.75f, kTol);
}

TEST(MicaSites, FeFillsTheTetrahedralSiteAndFe3ComesFromExcessTetrahedralAl) {
  // Si + Al + Fe below 4: all Fe tetrahedral, no octahedral Fe to oxidise.
  MicaSites s = ComputeMicaSites(ListValues({{Si, 2.5f}, {Al, 0.8f}, {Fe, 0.5f}, {Mg, 3.2f}, {K, 1.0f}}));
  EXPECT_NEAR(s.feTt, 0.5f, kTol);
  EXPECT_EQ(s.feOct, 0.0f);
  EXPECT_EQ(s.fe3, 0.0f);
  EXPECT_EQ(s.fe2, 0.0f);
  // Si + Al below 4 with Fe completing the site.
  s = ComputeMicaSites(ListValues({{Si, 2.5f}, {Al, 1.0f}, {Fe, 1.5f}, {Mg, 2.0f}, {K, 1.0f}}));
  EXPECT_NEAR(s.feTt, 0.5f, kTol);
  EXPECT_NEAR(s.feOct, 1.0f, kTol);
  // AlTt 1.4 - 1 = 0.4 above AlOc 0: Fe3 0.4 of the 1.5 octahedral Fe.
  s = ComputeMicaSites(ListValues({{Si, 2.6f}, {Al, 1.4f}, {Fe, 1.5f}, {Mg, 1.5f}, {K, 1.0f}}));
  EXPECT_NEAR(s.alTt, 1.4f, kTol);
  EXPECT_NEAR(s.fe3, 0.4f, kTol);
  EXPECT_NEAR(s.fe2, 1.1f, kTol);
  // Ba balances tetrahedral Al too; more excess than Fe makes all Fe Fe3+.
  s = ComputeMicaSites(ListValues({{Si, 2.2f}, {Al, 1.8f}, {Fe, 0.3f}, {Mg, 2.7f}, {K, 0.8f}, {Ba, 0.1f}}));
  EXPECT_NEAR(s.fe3, 0.3f, kTol);
  EXPECT_EQ(s.fe2, 0.0f);
  EXPECT_EQ(s.mgRt, 1.0f);
}

TEST(AmphiboleSites, SiAboveEightIsRescaledAndItsColumnKeepsTheValueBefore) {
  AmphiboleSites s = ComputeAmphiboleSites(
      ListValues({{Si, 8.3f}, {Al, 0.83f}, {Mg, 3.0f}, {Fe, 2.0f}, {Ca, 2.0f}, {Na, 0.5f}}));
  EXPECT_NEAR(s.si0, 8.3f, kTol);
  EXPECT_NEAR(s.v[Si], 8.0f, kTol);
  EXPECT_EQ(s.alTt, 0.0f);  // the tetrahedral site is full: Al goes octahedral
  EXPECT_NEAR(s.alOc, 0.8f, kTol);
  EXPECT_NEAR(s.a, 0.5f * 8.0f / 8.3f, kTol);
  EXPECT_NEAR(s.mgRt, 0.6f, kTol);
  s = ComputeAmphiboleSites(ListValues({{Si, 6.5f}, {Al, 2.0f}, {Mg, 4.0f}, {Ti, 0.2f}, {Ca, 2.0f}}));
  EXPECT_NEAR(s.alTt, 1.5f, kTol);
  EXPECT_NEAR(s.alOc, 0.5f, kTol);
  EXPECT_NEAR(s.octa, 4.0f + 2.0f + 0.2f + 0.5f, 4 * kTol);
  s = ComputeAmphiboleSites(ListValues({{Si, 6.5f}, {Al, 1.0f}, {Ca, 2.0f}}));
  EXPECT_NEAR(s.alTt, 1.0f, kTol);
  EXPECT_EQ(s.alOc, 0.0f);
  EXPECT_EQ(s.mgRt, 0.0f);  // no Mg, Mn or Fe
}

TEST(PyroxeneSites, Fe3BalancesAlkalisUpToTheFePresent) {
  struct Case {
    float fe, fe3, fe2;
  };
  for (const Case& c : {Case{1.0f, 0.8f, 0.2f}, Case{0.8f, 0.8f, 0.0f}, Case{0.5f, 0.5f, 0.0f}}) {
    const ChainSites s = ComputePyroxeneSites(
        ListValues({{Si, 2.0f}, {Al, 0.1f}, {Na, 0.9f}, {Fe, c.fe}, {Mg, 0.1f}}));
    EXPECT_EQ(s.alTt, 0.0f);
    EXPECT_NEAR(s.alOc, 0.1f, kTol);
    EXPECT_NEAR(s.fe3, c.fe3, kTol) << c.fe;
    EXPECT_NEAR(s.fe2, c.fe2, kTol) << c.fe;
  }
  // Si above 2 is rescaled; Si below 2 takes Al on the tetrahedral site.
  ChainSites s = ComputePyroxeneSites(ListValues({{Si, 2.2f}, {Ca, 1.1f}, {Mg, 1.1f}}));
  EXPECT_NEAR(s.v[Si], 2.0f, kTol);
  EXPECT_NEAR(s.v[Ca], 1.0f, kTol);
  s = ComputePyroxeneSites(ListValues({{Si, 1.8f}, {Al, 0.5f}, {Ca, 1.0f}, {Mg, 0.7f}, {Fe, 0.2f}}));
  EXPECT_NEAR(s.alTt, 0.2f, kTol);
  EXPECT_NEAR(s.alOc, 0.3f, kTol);
  EXPECT_EQ(s.fe3, 0.0f);  // 2 Ti + AlOc 0.3 is not below Na + K + AlTt 0.2
  EXPECT_NEAR(s.octa, 1.0f + 0.7f + 0.2f + 0.3f, 4 * kTol);
  EXPECT_NEAR(s.mgRt, 0.7f / 0.9f, kTol);
}

TEST(GarnetSites, Fe3FillsTheOctahedralSiteToTwo) {
  struct Case {
    float al, ti, fe, fe3, fe2;
  };
  const Case cases[] = {
      {2.0f, 0.0f, 2.5f, 0.0f, 2.5f},  // AlOc 2: no Fe3+
      {1.9f, 0.1f, 2.5f, 0.0f, 2.5f},  // AlOc + Ti 2: no Fe3+
      {1.8f, 0.0f, 2.2f, 0.2f, 2.0f},
      {1.0f, 0.2f, 0.5f, 0.5f, 0.0f},  // more room than Fe
  };
  for (const Case& c : cases) {
    const ChainSites s =
        ComputeGarnetSites(ListValues({{Si, 3.0f}, {Al, c.al}, {Ti, c.ti}, {Fe, c.fe}, {Ca, 0.5f}}));
    EXPECT_NEAR(s.alOc, c.al, kTol);
    EXPECT_NEAR(s.fe3, c.fe3, kTol) << c.al;
    EXPECT_NEAR(s.fe2, c.fe2, kTol) << c.al;
  }
  const ChainSites s = ComputeGarnetSites(ListValues({{Si, 2.9f}, {Al, 2.0f}, {Fe, 2.0f}}));
  EXPECT_NEAR(s.alTt, 0.1f, kTol);
  EXPECT_NEAR(s.alOc, 1.9f, kTol);
  EXPECT_NEAR(s.fe3, 0.1f, 4 * kTol);
  const ChainSites r = ComputeGarnetSites(ListValues({{Si, 3.3f}, {Al, 2.2f}}));
  EXPECT_NEAR(r.v[Si], 3.0f, kTol);
  EXPECT_NEAR(r.v[Al], 2.0f, kTol);
}

TEST(SpinelSites, Fe3FromTheDivalentExcessIsNotLimitedByFe) {
  // Three cations already; D' 1.25, T' 1.75: Fe3 = (2.5 - 1.75) / 3 = 0.25 > Fe 0.05.
  SpinelSites s = ComputeSpinelSites(ListValues({{Mg, 1.2f}, {Fe, 0.05f}, {Al, 1.75f}}));
  EXPECT_NEAR(s.fe3, 0.25f, kTol);
  EXPECT_NEAR(s.fe2, -0.2f, kTol);
  EXPECT_NEAR(s.mgRt, 1.2f / 1.0f, 4 * kTol);
  // Rescaled to 3 cations; Ti pairs with a divalent cation.
  s = ComputeSpinelSites(ListValues({{Mg, 1.0f}, {Fe, 2.0f}, {Al, 2.0f}, {Ti, 1.0f}}));
  EXPECT_NEAR(s.v[Fe], 1.0f, kTol);
  EXPECT_NEAR(s.v[Ti], 0.5f, kTol);
  EXPECT_NEAR(s.fe3, (2.0f * (0.5f + 1.0f - 0.5f) - 1.0f) / 3.0f, kTol);
  // Nothing to scale: left as it is.
  s = ComputeSpinelSites(ListValues({{Ca, 1.0f}}));
  EXPECT_EQ(s.v[Ca], 1.0f);
  EXPECT_EQ(s.fe3, 0.0f);
  EXPECT_EQ(s.mgRt, 0.0f);
}

TEST(PyrochloreSites, TwoBSiteCationsOrNoRescale) {
  PyrochloreSites s = ComputePyrochloreSites(
      ListValues({{Nb, 1.5f}, {Ti, 0.5f}, {Ta, 0.5f}, {Na, 1.0f}, {Ca, 1.5f}}));
  EXPECT_NEAR(s.v[Nb], 1.2f, kTol);
  EXPECT_NEAR(s.aSite, 2.0f, kTol);
  s = ComputePyrochloreSites(ListValues({{Na, 1.0f}, {Ca, 1.0f}, {U, 0.25f}}));
  EXPECT_EQ(s.v[Na], 1.0f);
  EXPECT_EQ(s.aSite, 2.25f);
}

TEST(Apatite, AtMostSixP) {
  CationValues v = ComputeApatite(ListValues({{P, 6.6f}, {Ca, 11.0f}}));
  EXPECT_NEAR(v[P], 6.0f, kTol);
  EXPECT_NEAR(v[Ca], 10.0f, 4 * kTol);
  v = ComputeApatite(ListValues({{P, 5.9f}, {Ca, 10.0f}}));
  EXPECT_EQ(v[P], 5.9f);
}

// The lines of the family files, written for samples whose values are cation numbers.
class FamilyLines : public ::testing::Test {
 protected:
  void SetUp() override {
    test::DataSet ds;
    test::LoadText(".NAME\t.MINERAL\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tK2O\n\xA7\n", ds);
    StartStructuralFormulas(state, ds.forme, folder.Stc());
  }
  SampleRow Row(const char* name, const char* kind, CationValues v) {
    SampleRow r = BlankRow();
    r.fields[1] = test::PadTo7(name);
    r.fields[2] = test::PadTo7(kind);
    r.values = v;
    return r;
  }
  std::string Line(const char* file, int n = 3) {
    FinishStructuralFormulas(state);
    const auto lines = Lines(ReadFile(folder.Stc() + file + ".txt"));
    return static_cast<int>(lines.size()) >= n ? lines[n - 1] : std::string("<none>");
  }
  ScratchFolder folder;
  StcState state;
};

TEST_F(FamilyLines, MicaEndsWithTheChargeWithoutTab) {
  MicaFormula(state, Row("B1", "BIOTI", ListValues({{Si, 2.8f}, {Al, 1.5f}, {Fe, 1.2f}, {Mg, 1.5f}, {K, 0.9f}})));
  EXPECT_EQ(Line("MICA"),
            "B1\tBIOTI\t   0.900\t   1.500\t   1.200\t   0.000\t   1.500\t   2.800\t"
            ".9\t3.\t.3\t1.2\t0.\t0.\t1.2\t.556\t22");
}

TEST_F(FamilyLines, AmphiboleShowsSiBeforeTheRescale) {
  AmphiboleFormula(state, Row("A1", "HBL", ListValues({{Si, 8.3f}, {Al, 0.83f}, {Mg, 3.32f}, {K, 0.83f}})));
  EXPECT_EQ(Line("AMPHIBO"),
            "A1\tHBL\t   0.800\t   3.200\t   0.000\t   0.000\t   0.800\t   8.000\t"
            ".8\t4.\t.8\t0.\t8.3\t1.\t");
}

TEST_F(FamilyLines, PyroxeneAndGarnetShareTheirSiteCells) {
  PyroxeneFormula(state, Row("P1", "CPX", ListValues({{Si, 2.0f}, {Al, 0.1f}, {Fe, 1.0f}, {K, 0.9f}})));
  GarnetFormula(state, Row("G1", "GARNET", ListValues({{Si, 3.0f}, {Al, 1.8f}, {Fe, 2.2f}, {Mg, 1.0f}})));
  FinishStructuralFormulas(state);
  EXPECT_EQ(Lines(ReadFile(folder.Stc() + "PYROXEN.txt"))[2],
            "P1\tCPX\t   0.900\t   0.000\t   1.000\t   0.000\t   0.100\t   2.000\t"
            "2.\t.1\t0.\t.2\t.8\t0.\t");
  EXPECT_EQ(Lines(ReadFile(folder.Stc() + "GARNET.txt"))[2],
            "G1\tGARNET\t   0.000\t   1.000\t   2.200\t   0.000\t   1.800\t   3.000\t"
            "5.\t1.8\t0.\t2.\t.2\t.333\t");
}

TEST_F(FamilyLines, FeldsparHasTwoCellsMoreThanItsHeader) {
  FeldsparFormula(state, Row("F1", "KFELS", ListValues({{Si, 3.0f}, {Al, 1.0f}, {K, 0.9f}, {Na, 0.1f}})));
  const std::string line = Line("FELSPAR");
  const auto header = Lines(ReadFile(folder.Stc() + "FELSPAR.txt"))[1];
  EXPECT_EQ(line, "F1\tKFELS\t   0.900\t   0.000\t   0.000\t   0.000\t   1.000\t   3.000\t1.\t4.\t");
  EXPECT_EQ(Cells(line).size(), Cells(header).size() + 2);
}

TEST_F(FamilyLines, SpinelAndPyrochloreWriteOnlyTheirFixedCells) {
  SpinelFormula(state, Row("S1", "SPINEL", ListValues({{Mg, 1.2f}, {Fe, 0.05f}, {Al, 1.75f}})));
  PyrochloreFormula(state, Row("Y1", "PYROC", ListValues({{Na, 1.0f}, {Ca, 1.0f}})));
  ApatiteFormula(state, Row("AP", "APATITE", ListValues({{P, 6.6f}, {Si, 0.33f}})));
  FinishStructuralFormulas(state);
  EXPECT_EQ(Lines(ReadFile(folder.Stc() + "SPINEL.txt"))[2],
            "S1\tSPINEL\t1.2\t-0.2\t0.\t0.\t0.\t0.\t1.75\t.25\t0.\t0.\t1.2\t");
  // No B-site element: no rescale, and still 2 in B_Sit; the A-site sum ends the line.
  EXPECT_EQ(Lines(ReadFile(folder.Stc() + "PIROCHL.txt"))[2],
            "Y1\tPYROC\t0.\t0.\t0.\t0.\t0.\t0.\t0.\t0.\t2.\t1.\t0.\t1.\t0.\t0.\t0.\t0.\t0.\t0.\t"
            "0.\t0.\t0.\t2.");
  EXPECT_EQ(Lines(ReadFile(folder.Stc() + "APAT.txt"))[2],
            "AP\tAPATITE\t   0.000\t   0.000\t   0.000\t   0.000\t   0.000\t   0.300\t");
}

}  // namespace
}  // namespace geo
