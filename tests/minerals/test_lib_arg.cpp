// The clay norm: the anorthite cap and its lowering, the assemblages, the result files.
#include <gtest/gtest.h>

#include <string>

#include "minerals/lib_arg.h"
#include "minerals/support_minerals.h"

namespace geo {
namespace {

using namespace clay;
using test::Lines;
using test::ReadFile;
using test::ScratchFolder;

Values ClayValues(std::initializer_list<std::pair<int, float>> entries) {
  Values v{};
  for (const auto& [k, x] : entries) v[k] = x;
  return v;
}

// Trace lines written while allocating w.
struct Traced {
  ClaySample s;
  std::vector<std::string> lines;
};
// The trace is read back only after Close. Each call uses the same name, so line counts of a
// second call in one folder hold only if Create starts the file afresh.
Traced AllocateTraced(const ScratchFolder& folder, const Values& w) {
  Traced t;
  {
    TextWriter trace;
    trace.Create(folder.Data() + "trace.txt");
    t.s = AllocateClay(w, kMaxAnorthitePercent, &trace);
    trace.Close();
  }
  t.lines = Lines(ReadFile(folder.Data() + "trace.txt"));
  return t;
}

std::string Step(int percent) {
  return "SOUS-SATYRATION EN ALUMINE !!  AN% = " + std::to_string(percent);
}

TEST(ClayNorm, AnorthiteShareIsCappedAt35AndTheRestOfCaGoesToCalcite) {
  ScratchFolder folder;
  // Ca 6 and Na 4 give a share of 6 / 10 = 60 percent, traced before the cap. At 0.35 anorthite is
  // 4 * 0.35 / 0.65 = 2.15 and needs 4.31 Al; albite leaves 20 - 4 = 16, so no lowering step is
  // traced.
  const Traced t = AllocateTraced(folder, ClayValues({{Si, 100}, {Al, 20}, {Ca, 6}, {Na, 4}}));
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[0], "AN%= 60_____FM%= 0");
  EXPECT_EQ(t.lines[1], "Al Left= 16");
  EXPECT_DOUBLE_EQ(t.s.xAn, 0.35);
  EXPECT_NEAR(t.s.m[AN], 4 * 0.35 / 0.65, 1e-5);
  EXPECT_NEAR(t.s.m[CC], 6 - 4 * 0.35 / 0.65, 1e-5);
  EXPECT_NEAR(t.s.m[AB], 4, 1e-6);
}

TEST(ClayNorm, LoweringStepsTraceTheShareBeforeEachStep) {
  ScratchFolder folder;
  // Al left after albite is 1: anorthite needs 2 Al per unit, so the share comes down
  // until 2 AN fits, at 11 percent.
  Traced t = AllocateTraced(folder, ClayValues({{Si, 100}, {Al, 5}, {Ca, 6}, {Na, 4}}));
  // Two opening lines, then one for each step from 35 to 12. At 12 percent anorthite is 4 * 0.12 /
  // 0.88 = 0.545 and would need 1.09 Al; at 11 percent it is 0.494 and needs 0.99, which fits.
  ASSERT_EQ(t.lines.size(), 2u + 24u);
  EXPECT_EQ(t.lines[2], Step(35));
  EXPECT_EQ(t.lines.back(), Step(12));
  EXPECT_DOUBLE_EQ(t.s.xAn, 0.11);
  EXPECT_NEAR(t.s.m[CC], 6 - 4 * 0.11 / 0.89, 1e-5);

  // No Al left at all: the share goes down to 0, the last step from 1 percent.
  t = AllocateTraced(folder, ClayValues({{Si, 100}, {Al, 4}, {Ca, 6}, {Na, 4}}));
  ASSERT_EQ(t.lines.size(), 2u + 35u);
  EXPECT_EQ(t.lines.back(), Step(1));
  // Compared exactly: the share has to end on 0 itself, not on a small remainder of repeated
  // subtraction.
  EXPECT_EQ(t.s.xAn, 0.0);
  EXPECT_EQ(t.s.m[AN], 0.0f);
  EXPECT_NEAR(t.s.m[CC], 6, 1e-5);  // all Ca to calcite

  // The third pass: chlorite needs Al for Fe + Mn + Mg; not enough even at 0 percent.
  t = AllocateTraced(folder, ClayValues({{Si, 50}, {Al, 10}, {Fe, 20}, {Ca, 1}, {Na, 4}}));
  // The share starts at 1 / (1 + 4) = 20 percent, under the cap, so the steps run from 20 to 1.
  ASSERT_EQ(t.lines.size(), 2u + 20u);
  EXPECT_EQ(t.lines[0], "AN%= 20_____FM%= 100");
  EXPECT_EQ(t.lines[2], Step(20));
  EXPECT_EQ(t.lines.back(), Step(1));
  EXPECT_EQ(t.s.xAn, 0.0);
}

TEST(ClayNorm, WithoutCaAndNaOneStepStillRunsAndChangesNothing) {
  ScratchFolder folder;
  // Ca + Na is 0 here, so the share must come out as 0 and not as the result of a division by
  // zero.
  const Traced t = AllocateTraced(folder, ClayValues({{Si, 10}, {K, 1}}));
  ASSERT_EQ(t.lines.size(), 3u);
  EXPECT_EQ(t.lines[0], "AN%= 0_____FM%= 0");
  EXPECT_EQ(t.lines[2], Step(0));
  EXPECT_EQ(t.s.xAn, 0.0);
  EXPECT_EQ(t.s.m[AN], 0.0f);
  EXPECT_EQ(t.s.m[CC], 0.0f);
  // Assemblage A4 with Al 0 and K 1: negative chlorite, nothing clipped.
  EXPECT_NEAR(t.s.m[CH], -0.5f, 1e-6);
  // BI and KF together use the one K. CH at -0.5, with 5 FM and 2 Al per unit, cancels the 2.5 FM
  // of BI and the 1 Al that BI and KF take.
  EXPECT_NEAR(t.s.m[BI], 5.0f / 6, 1e-6);
  EXPECT_NEAR(t.s.m[KF], 1.0f / 6, 1e-6);
  EXPECT_NEAR(t.s.m[QZ], 8.5f, 1e-5);
}

TEST(ClayNorm, ApatiteTakesFiveThirdsCaPerP) {
  ScratchFolder folder;
  // 1.2 P bind 1.2 * 5 / 3 = 2 Ca, so 4 of the 6 enter the share. Al 40 is ample, which keeps
  // lowering steps out of this case.
  Traced t = AllocateTraced(folder, ClayValues({{Si, 100}, {Al, 40}, {Ca, 6}, {Na, 4}, {P, 1.2f}}));
  EXPECT_NEAR(t.s.ca, 4.0, 1e-5);
  EXPECT_NEAR(t.s.xAn, 0.35, 1e-12);  // 4 / 8 = 0.5, capped
  t = AllocateTraced(folder, ClayValues({{Si, 100}, {Al, 40}, {Ca, 1}, {Na, 4}, {P, 1.2f}}));
  EXPECT_EQ(t.s.ca, 0.0);  // not below 0
  EXPECT_EQ(t.s.xAn, 0.0);
}

// Sets just the amounts the assemblage rules start from, so a rule can be tried without an
// allocation before it.
ClaySample Left(double k, double fm, double alLeft, double siLeft) {
  ClaySample s;
  s.k = k;
  s.fm = fm;
  s.alLeft = alLeft;
  s.siLeft = siLeft;
  return s;
}

TEST(ClayAssemblages, EachRuleSetsItsMinerals) {
  // CH is 2 / 5 = 0.4 and MU takes the K. They use 2 * 0.4 + 3 = 3.8 Al, and a quarter of the
  // remaining 8.2 gives KA 2.05.
  ClaySample s = Left(1, 2, 12, 20);
  AssemblageA1(s);  // muscovite, chlorite, kaolinite, quartz
  EXPECT_FLOAT_EQ(s.m[MU], 1);
  EXPECT_FLOAT_EQ(s.m[CH], 0.4f);
  EXPECT_FLOAT_EQ(s.m[KA], (12 - 0.8f - 3) / 4);
  EXPECT_FLOAT_EQ(s.m[QZ], 20 - 1.2f - 3 - (12 - 0.8f - 3) / 4);
  s = Left(1, 2, 30, 10);
  AssemblageA1(s);  // more Al than Si left: gibbsite
  EXPECT_EQ(s.m[QZ], 0.0f);
  EXPECT_FLOAT_EQ(s.m[KA], (10 - 1.2f - 3) / 4);
  EXPECT_FLOAT_EQ(s.m[GI], (30 - 0.8f - 3) - (10 - 1.2f - 3));

  // IL comes out negative and is kept, since the amounts balance only with it: K is -0.5 + 1.5 = 1
  // and FM is 5 * 0.25 - 0.5 * 0.5 = 1.
  s = Left(1, 1, 4, 10);
  AssemblageA2(s);
  EXPECT_FLOAT_EQ(s.m[CH], 0.25f);
  EXPECT_FLOAT_EQ(s.m[IL], -0.5f);
  EXPECT_FLOAT_EQ(s.m[MU], 1.5f);
  EXPECT_FLOAT_EQ(s.m[QZ], 10 - 0.75f + 1.75f - 4.5f);

  s = Left(1, 1, 2, 10);
  AssemblageA3(s);
  EXPECT_FLOAT_EQ(s.m[CH], 0.125f);
  EXPECT_FLOAT_EQ(s.m[IL], 0.75f);
  EXPECT_FLOAT_EQ(s.m[KF], 0.25f);
  EXPECT_FLOAT_EQ(s.m[QZ], 10 - 0.375f - 2.625f - 0.75f);

  s = Left(1, 2, 1.5, 10);
  AssemblageA4(s);
  EXPECT_FLOAT_EQ(s.m[CH], 0.25f);
  EXPECT_FLOAT_EQ(s.m[BI], 0.25f);
  EXPECT_FLOAT_EQ(s.m[KF], 0.75f);
  EXPECT_FLOAT_EQ(s.m[QZ], 6.25f);

  // FM 0.5 sets IL at 1, which takes 1 K and 2 Al; the 1 K and 1 Al left go to KF.
  s = Left(2, 0.5, 3, 10);
  AssemblageA5(s);
  EXPECT_FLOAT_EQ(s.m[IL], 1);
  EXPECT_FLOAT_EQ(s.m[MU], 0);
  EXPECT_FLOAT_EQ(s.m[KF], 1);
  EXPECT_FLOAT_EQ(s.m[QZ], 3.5f);
}

TEST(ClayAssemblages, A2AndA3HandOverToA5) {
  ClaySample a2 = Left(2, 0.5, 3, 10);  // 3 K - 2 FM = 5 > 3
  AssemblageA2(a2);
  ClaySample a3 = Left(0.2, 0.5, 3, 10);  // 2 FM + K = 1.2 < 3
  AssemblageA3(a3);
  ClaySample a5 = Left(2, 0.5, 3, 10);
  AssemblageA5(a5);
  EXPECT_EQ(a2.m, a5.m);
  EXPECT_FLOAT_EQ(a3.m[IL], 1);
  // IL uses 1 K where there is 0.2, so K left is -0.8 and Al left is 3 - 2 = 1; MU is half their
  // difference, 0.9.
  EXPECT_FLOAT_EQ(a3.m[MU], (1 - (-0.8f)) / 2);
  EXPECT_EQ(a3.m[CH], 0.0f);
}

TEST(ClayWeights, WeightFactorsAndTotal) {
  ClaySample s;
  s.xFe = 0.25;
  for (int i = 1; i <= 11; ++i) s.m[i] = 1.0f;
  ArgState state;
  // No StartClayNorm comes first, so the weighing has to work without the result files. With each
  // amount at 1 the results are the factors themselves; xFe mixes the last three, as in 7.14 *
  // 0.25 + 5.54 * 0.75 = 5.94.
  ClayWeightsAndLine(s, state, SampleRow{}, nullptr);
  const float expected[] = {0,    0.6f, 1.0f, 2.62f, 2.78f, 2.78f, 0.78f, 2.94f, 3.98f,
                            7.14f * 0.25f + 5.54f * 0.75f, 4.13f * 0.25f + 3.97f * 0.75f,
                            5.63f * 0.25f + 4.67f * 0.75f};
  float total = 0;
  for (int i = 1; i <= 11; ++i) {
    EXPECT_FLOAT_EQ(s.m[i], expected[i]) << i;
    total += expected[i];
  }
  EXPECT_FLOAT_EQ(s.m[TT], total);
}

TEST(ClayNormFiles, ArgileAndTraceAsWritten) {
  ScratchFolder folder;
  test::DataSet ds;
  // Oxide amounts that give the cation amounts Si 100, Al 20 (then 5), Ca 6 and Na 4.
  test::LoadText(
      ".NAME\tSiO2\tAl2O3\tCaO\tNa2O\n"
      "cap\t60.09\t10.196\t3.3648\t1.2396\n"
      "low\t60.09\t2.549\t3.3648\t1.2396\n"
      "\xA7\n",
      ds);
  ArgState state;
  StartClayNorm(state, ds.forme, folder.Data());
  // The samples take different paths: cap stops at 35 percent, low is lowered to 11.
  for (const SampleNode* n = ds.samples.head; n; n = n->next) ClayNormSample(state, n->row);
  FinishClayNorm(state);
  EXPECT_FALSE(state.argile || state.trace);
  EXPECT_EQ(ReadFile(folder.Data() + "ARGILE.TXT"), test::Fixture("min_argile_expected.txt"));
  EXPECT_EQ(ReadFile(folder.Data() + "TRACE_CLAY.TXT"), test::Fixture("min_trace_clay_expected.txt"));
}

TEST(ClayNormFiles, CationAmountsFollowTheClayOrderAndKeepMissingValues) {
  ScratchFolder folder;
  test::DataSet ds;
  test::LoadText(".NAME\tK2O\tP2O5\tCaO\tSiO2\tBa\n s\t9.42\t14.194\t\t60.09\t300\n\xA7\n", ds);
  ArgState state;
  StartClayNorm(state, ds.forme, folder.Data());
  // The empty CaO cell is held as -1, hence -1 * 100 / 56.08 = -1.78 for Ca below.
  const Values w = ClayCationAmounts(state, ds.samples.head->row);
  EXPECT_NEAR(w[K], 20.0f, 1e-4);
  EXPECT_NEAR(w[P], 20.0f, 1e-4);
  EXPECT_NEAR(w[Si], 100.0f, 1e-4);
  EXPECT_NEAR(w[Ca], -100.0f / 56.08f, 1e-4);  // a missing value is converted like any other
  EXPECT_EQ(w[Al], 0.0f);
  for (int k = kClayElementCount + 1; k <= kMaxElements; ++k) EXPECT_EQ(w[k], 0.0f);
  FinishClayNorm(state);
}

TEST(ClayNormFiles, AFolderThatCannotBeWrittenStopsTheRunWithNothingOpen) {
  ScratchFolder folder;
  test::DataSet ds;
  test::LoadText(".NAME\tSiO2\n\xA7\n", ds);
  ArgState state;
  // Counted before the first failing start, so a file left open by either attempt shows at the
  // end.
  const std::size_t before = test::OpenDescriptors();
  EXPECT_THROW(StartClayNorm(state, ds.forme, folder.Data() + "missing/"), IoError);
  EXPECT_FALSE(state.argile || state.trace);
  // TRACE_CLAY.TXT can be made but ARGILE.TXT cannot: the trace file is closed again.
  std::filesystem::create_directory(folder.Data() + "ARGILE.TXT");
  EXPECT_THROW(StartClayNorm(state, ds.forme, folder.Data()), IoError);
  EXPECT_FALSE(state.argile || state.trace);
  EXPECT_EQ(test::OpenDescriptors(), before);
}

}  // namespace
}  // namespace geo
