// The phosphate norm: apatite, crandallite and wavellite rules, the feldspar, the files.
#include <gtest/gtest.h>

#include <string>

#include "minerals/lib_fos.h"
#include "minerals/support_minerals.h"

namespace geo {
namespace {

using test::ReadFile;
using test::ScratchFolder;

constexpr float kTol = 1e-5f;

// The rows follow from what one unit takes: apatite 5 Ca + Sr and 3 P, crandallite 1 Ca + Sr, 2 P
// and 3 Al, wavellite 2 P and 3 Al.
TEST(PhosphateAllocation, ApatiteCrandalliteAndWavelliteRules) {
  struct Case {
    const char* what;
    float caSr, p, al;
    float apat, cran, wavel, calc, pLeft, alLeft;
  };
  // In the third row 5 a + c = 3 and 3 a + 2 c = 3 give a = 3/7 and c = 6/7. In the fourth, Al 1.5
  // allows only 0.5 crandallite; apatite stays at 3/7, and the Ca + Sr set free becomes calc.
  const Case cases[] = {
      {"no P: all Ca + Sr as carbonate", 4, 0, 1, 0, 0, 0, 4, 0, 1},
      {"5 Ca + Sr and 3 P: apatite only", 5, 3, 0, 1, 0, 0, 0, 0, 0},
      {"much Al: apatite and crandallite", 3, 3, 10, 3.0f / 7, 6.0f / 7, 0, 0, 0, 10 - 18.0f / 7},
      {"Al limits crandallite", 3, 3, 1.5f, 3.0f / 7, 0.5f, 0, 3 - 15.0f / 7 - 0.5f,
       3 - 9.0f / 7 - 1, 0},
      {"crandallite only, then wavellite", 1, 3, 6, 0, 1, 0.5f, 0, 0, 1.5f},
      {"wavellite limited by Al", 1, 5, 4.5f, 0, 1, 0.5f, 0, 2, 0},
      {"crandallite beyond Al leaves Al negative, no wavellite", 2, 6, 3, 0, 2, 0, 0, 2, -3},
  };
  for (const Case& c : cases) {
    PhosphatePhases x;
    x.caSr = c.caSr;
    x.p = c.p;
    x.al = c.al;
    // Works in place: p and al go in as the amounts present and come out as what is left, so each
    // case needs a fresh struct.
    PhosphateAllocation(x);
    EXPECT_NEAR(x.apat, c.apat, kTol) << c.what;
    EXPECT_NEAR(x.cran, c.cran, kTol) << c.what;
    EXPECT_NEAR(x.wavel, c.wavel, kTol) << c.what;
    EXPECT_NEAR(x.calc, c.calc, kTol) << c.what;
    EXPECT_NEAR(x.p, c.pLeft, kTol) << c.what;
    EXPECT_NEAR(x.al, c.alLeft, kTol) << c.what;
  }
}

Values Amounts(std::initializer_list<std::pair<int, float>> entries) {
  Values v{};
  for (const auto& [k, x] : entries) v[k] = x;
  return v;
}

TEST(PhosphateNorm, FeldsparWorksOnTheAlAndSiBeforeThePhosphates) {
  using namespace fos;
  // Na + K 2, Al 1, Si 6: Al limits the feldspar.
  PhosphateNorm n = ComputePhosphateNorm(Amounts({{Na, 1}, {K, 1}, {Al, 1}, {Si, 6}}));
  // One feldspar takes 1 alkali, 1 Al and 3 Si, so it is the least of 2, 1 and 6 / 3 = 2. That
  // leaves 1 alkali and 3 Si.
  EXPECT_NEAR(n.fsp, 1, kTol);
  EXPECT_NEAR(n.alk, 1, kTol);
  EXPECT_EQ(n.alX, 0.0f);
  EXPECT_NEAR(n.siX, 3, kTol);
  // Si limits it; crandallite took Al, the feldspar still sees all of it.
  n = ComputePhosphateNorm(Amounts({{Na, 3}, {Al, 3}, {Si, 3}, {Ca, 1}, {P, 2}}));
  EXPECT_NEAR(n.cran, 1, kTol);
  // Two Al remainders exist side by side: al is what the phosphates leave, 3 - 3 = 0, while alX is
  // the full 3 less the feldspar's 1.
  EXPECT_NEAR(n.al, 0, kTol);
  EXPECT_NEAR(n.fsp, 1, kTol);
  EXPECT_NEAR(n.alX, 2, kTol);
  EXPECT_NEAR(n.alk, 2, kTol);
  EXPECT_EQ(n.siX, 0.0f);
  // Alkalis limit it.
  n = ComputePhosphateNorm(Amounts({{K, 0.5f}, {Al, 2}, {Si, 9}}));
  // The least of 0.5, 2 and 9 / 3 = 3; Si falls by 3 * 0.5 to 7.5.
  EXPECT_NEAR(n.fsp, 0.5f, kTol);
  EXPECT_NEAR(n.alX, 1.5f, kTol);
  EXPECT_NEAR(n.siX, 7.5f, kTol);
  EXPECT_EQ(n.alk, 0.0f);
}

TEST(PhosphateNorm, NegativeSiShowsZeroButEntersTheFeldsparAsItIs) {
  using namespace fos;
  const PhosphateNorm n = ComputePhosphateNorm(Amounts({{Si, -1.5f}, {Al, 1}, {Na, 1}}));
  EXPECT_EQ(n.si, 0.0f);
  // -1.5 / 3 = -0.5 is the least of the three limits. Taking away a negative feldspar raises the
  // leftovers, so Al and alkalis go from 1 to 1.5.
  EXPECT_NEAR(n.fsp, -0.5f, kTol);
  EXPECT_NEAR(n.alX, 1.5f, kTol);
  EXPECT_NEAR(n.alk, 1.5f, kTol);
}

TEST(PhosphateNorm, SrShareAndSums) {
  using namespace fos;
  // With no P the whole 3 + 1 goes to calc, and the Sr share is 1 / 4.
  PhosphateNorm n = ComputePhosphateNorm(Amounts({{Ca, 3}, {Sr, 1}, {Fe, 2}, {Mn, 0.5f}, {C, 7}, {Mg, 4}}));
  EXPECT_NEAR(n.srRat, 0.25f, kTol);
  EXPECT_NEAR(n.calc, 4, kTol);
  EXPECT_NEAR(n.feMn, 2.5f, kTol);
  EXPECT_EQ(n.c, 7.0f);
  EXPECT_EQ(n.mg, 4.0f);
  // Ca + Sr is 0, so the share must be set to 0 without dividing.
  n = ComputePhosphateNorm(Amounts({}));
  EXPECT_EQ(n.srRat, 0.0f);
}

TEST(PhosphateNormFiles, HeaderInBothFilesAndOneLinePerSample) {
  ScratchFolder folder;
  test::DataSet ds;
  // Cation amounts: sample ap Si 6, Al 1, Ca 10, P 3, Na 1, K 1; sample cr Si missing,
  // Al 6, Ca 1, P 3.
  test::LoadText(
      ".NAME\t.TYPE\tSiO2\tAl2O3\tCaO\tP2O5\tNa2O\tK2O\tTiO2\n"
      "ap\tphos\t3.6054\t0.5098\t5.608\t2.1291\t0.3099\t0.471\t1\n"
      "cr\tphos\t\t3.0588\t0.5608\t2.1291\t0\t0\t1\n"
      "\xA7\n",
      ds);
  FosState state;
  StartPhosphateNorm(state, ds.forme, folder.Data());
  // The empty SiO2 cell of cr carries a missing value through the norm. TiO2 has a column in the
  // input but none in the header below.
  for (const SampleNode* n = ds.samples.head; n; n = n->next) PhosphateNormSample(state, n->row);
  FinishPhosphateNorm(state);
  EXPECT_FALSE(state.txt || state.mas);
  const std::string header =
      ".NAME\t.TYPE\tCarb\tCalc\tApat\tCran\tWavel\tP_Free\tSr_Rat\tK.\tNa\tAl\tSi\tMg\tFe\tAlcFsp"
      "\tALK_exc\tAl_exc\tSi_exc\r\n";
  // The sample lines go to FOSFATE.TXT alone; this file holds the header and nothing more.
  EXPECT_EQ(ReadFile(folder.Data() + "FOSFATE.MAS"), header);
  EXPECT_EQ(ReadFile(folder.Data() + "FOSFATE.TXT"), test::Fixture("min_fosfate_expected.txt"));
}

TEST(PhosphateNormFiles, AFolderThatCannotBeWrittenStopsTheRunWithNothingOpen) {
  ScratchFolder folder;
  test::DataSet ds;
  test::LoadText(".NAME\tP2O5\n\xA7\n", ds);
  FosState state;
  const std::size_t before = test::OpenDescriptors();
  // A folder with the file's name blocks its creation while the parent folder stays writable, so
  // only this one of the two files fails.
  std::filesystem::create_directory(folder.Data() + "FOSFATE.MAS");
  EXPECT_THROW(StartPhosphateNorm(state, ds.forme, folder.Data()), IoError);
  EXPECT_FALSE(state.txt || state.mas);
  EXPECT_EQ(test::OpenDescriptors(), before);
}

}  // namespace
}  // namespace geo
