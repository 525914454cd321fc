// The CIPW norm against the published worked examples (SINCLAS, Winter, Kelsey), its
// invariants over a spread of compositions, the rules it has to bend, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "norms/cipw.h"
#include "norms/cipw_file.h"
#include "norms/support_norms.h"

namespace geo {
namespace {

using M = CipwMineral;
using test::AsReported;
using test::Majors;

// The SINCLAS columns of sinclas_examples.tsv for each mineral of the norm.
const std::vector<std::pair<M, std::string>>& SinclasColumns() {
  static const std::vector<std::pair<M, std::string>> columns = {
      {M::Q, "Q"},     {M::C, "C"},     {M::Or, "OR"},   {M::Ab, "AB"},   {M::An, "AN"},
      {M::Lc, "LC"},   {M::Ne, "NE"},   {M::Kp, "KP"},   {M::Ac, "AC"},   {M::Ns, "NS"},
      {M::Ks, "KS"},   {M::Wo, "WO"},   {M::Cs, "CS"},   {M::DiMg, "DIM"}, {M::DiFe, "DIF"},
      {M::HyMg, "HYM"}, {M::HyFe, "HYF"}, {M::Fo, "FO"},   {M::Fa, "FA"},   {M::Mt, "MT"},
      {M::Hm, "HE"},   {M::Il, "IL"},   {M::Tn, "SPH"},  {M::Pf, "PER"},  {M::Ru, "RU"},
      {M::Ap, "AP"}};
  return columns;
}

const test::Table& Sinclas() {
  static const test::Table t = test::ReadTable(test::SharedData("cipw/sinclas_examples.tsv"));
  return t;
}

const char* const kAdjusted[kMajorCount] = {"SiO2_adj", "TiO2_adj", "Al2O3_adj", "Fe2O3_adj",
                                            "FeO_adj",  "MnO_adj",  "MgO_adj",   "CaO_adj",
                                            "Na2O_adj", "K2O_adj",  "P2O5_adj"};

// Every mineral and the three totals of a norm against a SINCLAS row.
void ExpectSinclasNorm(const CipwNorm& n, std::size_t row, double tolerance) {
  const test::Table& t = Sinclas();
  SCOPED_TRACE("SINCLAS sample " + t.rows[row].at("CONSECUT") + " " + t.rows[row].at("ROC_TAS"));
  ASSERT_TRUE(n.Computed());
  for (const auto& [mineral, column] : SinclasColumns())
    EXPECT_NEAR(n.Wt(mineral), t.Number(row, column), tolerance) << column;
  // SINCLAS's DI column is diopside with wollastonite.
  EXPECT_NEAR(n.Di() + n.Wt(M::Wo), t.Number(row, "DI"), tolerance);
  EXPECT_NEAR(n.Hy(), t.Number(row, "HY"), tolerance);
  EXPECT_NEAR(n.Ol(), t.Number(row, "OL"), tolerance);
  EXPECT_DOUBLE_EQ(n.differentiationIndex, n.Wt(M::Q) + n.Wt(M::Or) + n.Wt(M::Ab) +
                                               n.Wt(M::Ne) + n.Wt(M::Lc) + n.Wt(M::Kp));
}

TEST(CipwSinclas, TenAnalysesFromTheirAdjustedOxidesTakenAsGiven) {
  GEODRAW_NEEDS_SHARED_DATA("cipw/sinclas_examples.tsv");
  const test::Table& t = Sinclas();
  ASSERT_EQ(t.rows.size(), 10u);
  CipwOptions asGiven;
  asGiven.recalculate = false;
  asGiven.ironAdjustment = IronAdjustment::AsAnalysed;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    MajorArray wt{};
    for (int m = 0; m < kMajorCount; ++m) wt[static_cast<std::size_t>(m)] = t.Number(i, kAdjusted[m]);
    const CipwNorm n = ComputeCipwNorm(AsReported(wt), asGiven);
    ExpectSinclasNorm(n, i, 0.001);
    EXPECT_EQ(n.notes, kNoteNone);
    EXPECT_NEAR(n.sum, 100.0, 1e-5);  // SINCLAS recalculated them to 100
  }
}

// The raw analyses as a data file with SINCLAS's own column names (totals in FE2O3T and
// FEOT, volatiles in LOI), read by the program's reader and run with the defaults.
TEST(CipwSinclas, TenAnalysesFromTheirRawOxidesWithTheDefaults) {
  GEODRAW_NEEDS_SHARED_DATA("cipw/sinclas_examples.tsv");
  const test::Table& t = Sinclas();
  const std::vector<std::string> raw = {"SIO2", "TIO2", "AL2O3", "FE2O3", "FEO", "FE2O3T", "FEOT",
                                        "MNO",  "MGO",  "CAO",   "NA2O",  "K2O", "P2O5",   "LOI"};
  std::string text = ".CONSEC\t";
  for (const std::string& c : raw) text += c + "\t";
  text += "\r\n";
  for (const auto& row : t.rows) {
    text += row.at("CONSECUT") + "\t";
    for (const std::string& c : raw) text += row.at("raw_" + c) + "\t";
    text += "\r\n";
  }
  text += "\xA7\r\n";
  test::DataSet ds;
  test::LoadText(text, ds);

  const CipwRun run = RunCipw(ds.forme, ds.samples, CipwOptions{});
  ASSERT_EQ(run.norms.size(), 10u);
  EXPECT_TRUE(run.missingColumns.empty());
  EXPECT_EQ(run.computed, 10u);
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const CipwNorm& n = run.norms[i];
    for (int m = 0; m < kMajorCount; ++m)
      EXPECT_NEAR(n.oxides[static_cast<std::size_t>(m)], t.Number(i, kAdjusted[m]), 0.002)
          << "sample " << t.rows[i].at("CONSECUT") << " " << kAdjusted[m];
    ExpectSinclasNorm(n, i, 0.005);
  }
}

// Winter (2014), App. B Table 2: a mid-ocean-ridge tholeiite, not recalculated, iron as
// analysed. The published norm holds pyrite (0.26) for its S 0.14, which the norm here
// does not take into account: pyrite takes FeO before ilmenite, so Di, Hy and Q differ
// from the published ones, and the rest is checked as published. With the FeO of the
// pyrite taken away by hand, the whole published norm is met.
TEST(CipwWinter, TholeiiteNotRecalculated) {
  const MajorArray tholeiite = Majors({49.20, 2.03, 16.10, 2.72, 7.77, 0.18, 6.44, 10.50, 3.01, 0.14, 0.23});
  CipwOptions asAnalysed;
  asAnalysed.recalculate = false;
  asAnalysed.ironAdjustment = IronAdjustment::AsAnalysed;

  const CipwNorm n = ComputeCipwNorm(AsReported(tholeiite), asAnalysed);
  const std::vector<std::pair<M, double>> unaffected = {
      {M::Ap, 0.53}, {M::Il, 3.86}, {M::Or, 0.83}, {M::Ab, 25.47}, {M::An, 30.01}, {M::Mt, 3.94}};
  for (const auto& [mineral, published] : unaffected)
    EXPECT_NEAR(n.Wt(mineral), published, 0.01) << static_cast<int>(mineral);

  MajorArray withoutPyrite = tholeiite;
  const double pyriteFe = 0.14 / 32.06 / 2.0;  // moles of FeS2 per 100 g
  withoutPyrite[Index(Major::FeO)] -= pyriteFe * MajorFormulaWeight(Major::FeO);
  const CipwNorm p = ComputeCipwNorm(AsReported(withoutPyrite), asAnalysed);
  for (const auto& [mineral, published] : unaffected) EXPECT_NEAR(p.Wt(mineral), published, 0.01);
  EXPECT_NEAR(p.Di(), 16.70, 0.01);
  EXPECT_NEAR(p.Hy(), 16.65, 0.01);
  EXPECT_NEAR(p.Wt(M::Q), 0.18, 0.01);
}

// Kelsey (1965): a bostonite, molecular amounts as published (hand-rounded).
TEST(CipwKelsey, BostoniteInMolecularAmounts) {
  CipwOptions asAnalysed;
  asAnalysed.recalculate = false;
  asAnalysed.ironAdjustment = IronAdjustment::AsAnalysed;
  const CipwNorm n = ComputeCipwNorm(
      AsReported(Majors({61.15, 0.21, 22.07, 1.05, 1.02, 0, 0.40, 0.75, 5.86, 7.01, 0})), asAnalysed);
  EXPECT_NEAR(n.Moles(M::C), 0.034, 0.001);
  EXPECT_NEAR(n.Moles(M::Fo) + n.Moles(M::Fa), 0.008, 0.001);
  EXPECT_NEAR(n.Moles(M::Or), 0.074, 0.001);
  EXPECT_NEAR(n.Moles(M::Mt), 0.006, 0.001);
  EXPECT_NEAR(n.Moles(M::Ab), 0.087, 0.001);
  EXPECT_NEAR(n.Moles(M::Il), 0.003, 0.001);
  EXPECT_NEAR(n.Moles(M::An), 0.014, 0.001);
  EXPECT_NEAR(n.Moles(M::Ne), 0.008, 0.001);
  EXPECT_EQ(n.Wt(M::Q), 0.0);
  EXPECT_EQ(n.Hy(), 0.0);
}

// Each oxide of the analysis is found again in the minerals, mole for mole, with what the
// norm reports: the P2O5 left without CaO, and the silica deficit, which the minerals
// hold beyond the silica there is.
void ExpectOxidesConserved(const CipwNorm& n, bool mnoWithFeO) {
  auto x = [&n](M m) { return n.Moles(m); };
  auto moles = [&n](Major m) { return n.oxides[static_cast<std::size_t>(m)] / MajorFormulaWeight(m); };
  const double tol = 1e-9;
  EXPECT_NEAR(x(M::Q) + 6 * (x(M::Or) + x(M::Ab)) + 2 * (x(M::An) + x(M::Ne) + x(M::Kp)) +
                  4 * (x(M::Lc) + x(M::Ac)) + x(M::Ns) + x(M::Ks) + x(M::Wo) + x(M::Cs) +
                  2 * (x(M::DiMg) + x(M::DiFe)) + x(M::HyMg) + x(M::HyFe) + x(M::Fo) + x(M::Fa) +
                  x(M::Tn) - n.silicaDeficit / MajorFormulaWeight(Major::SiO2),
              moles(Major::SiO2), tol);
  EXPECT_NEAR(x(M::Il) + x(M::Tn) + x(M::Pf) + x(M::Ru), moles(Major::TiO2), tol);
  EXPECT_NEAR(x(M::C) + x(M::Or) + x(M::Ab) + x(M::An) + x(M::Lc) + x(M::Ne) + x(M::Kp),
              moles(Major::Al2O3), tol);
  EXPECT_NEAR(x(M::Ac) + x(M::Mt) + x(M::Hm), moles(Major::Fe2O3), tol);
  EXPECT_NEAR(x(M::DiFe) + x(M::HyFe) + 2 * x(M::Fa) + x(M::Mt) + x(M::Il),
              moles(Major::FeO) + (mnoWithFeO ? moles(Major::MnO) : 0.0), tol);
  EXPECT_NEAR(x(M::DiMg) + x(M::HyMg) + 2 * x(M::Fo), moles(Major::MgO), tol);
  EXPECT_NEAR(x(M::An) + x(M::Wo) + 2 * x(M::Cs) + x(M::DiMg) + x(M::DiFe) + x(M::Tn) +
                  x(M::Pf) + 10.0 / 3.0 * x(M::Ap),
              moles(Major::CaO), tol);
  EXPECT_NEAR(x(M::Ab) + x(M::Ne) + x(M::Ac) + x(M::Ns), moles(Major::Na2O), tol);
  EXPECT_NEAR(x(M::Or) + x(M::Lc) + x(M::Kp) + x(M::Ks), moles(Major::K2O), tol);
  EXPECT_NEAR(x(M::Ap) + n.excessP2O5 / MajorFormulaWeight(Major::P2O5), moles(Major::P2O5), tol);
}

TEST(CipwInvariants, SpreadOfCompositions) {
  // Ranges wide enough for quartz-, nepheline-, leucite-, kaliophilite-, acmite-,
  // corundum-, larnite- and perovskite-normative rocks, and for deficits.
  const std::pair<double, double> range[kMajorCount] = {
      {15, 80}, {0, 5}, {0, 25}, {0, 8}, {0, 14}, {0, 0.6}, {0, 40}, {0, 30}, {0, 12}, {0, 12}, {0, 3}};
  std::mt19937 rng(15);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<CipwOptions> variants(4);
  variants[1].ironAdjustment = IronAdjustment::MiddlemostTas;
  variants[2].recalculate = false;
  variants[2].ironAdjustment = IronAdjustment::AsAnalysed;
  variants[3].mnoWithFeO = false;
  variants[3].ironAdjustment = IronAdjustment::FixedRatio;
  variants[3].fixedRatio = 0.5;

  int deficits = 0, nepheline = 0, quartz = 0, corundum = 0, larnite = 0;
  for (int i = 0; i < 3000; ++i) {
    MajorArray wt{};
    for (int m = 0; m < kMajorCount; ++m)
      wt[static_cast<std::size_t>(m)] = range[m].first + (range[m].second - range[m].first) * unit(rng);
    const CipwOptions& o = variants[static_cast<std::size_t>(i) % variants.size()];
    const CipwNorm n = ComputeCipwNorm(AsReported(wt), o);
    SCOPED_TRACE("composition " + std::to_string(i));
    ASSERT_TRUE(n.Computed());
    for (double v : n.wt) ASSERT_TRUE(std::isfinite(v) && v >= 0.0);
    EXPECT_FALSE(n.Wt(M::Q) > 0 && n.Wt(M::Ne) > 0);
    EXPECT_FALSE(n.Wt(M::Q) > 0 && n.Ol() > 0);
    EXPECT_FALSE(n.Wt(M::C) > 0 && n.Di() > 0);
    ExpectOxidesConserved(n, o.mnoWithFeO);
    if (o.recalculate) {
      const double outside = n.excessP2O5 - n.silicaDeficit +
                             (o.mnoWithFeO ? 0.0 : n.oxides[Index(Major::MnO)]);
      EXPECT_NEAR(n.sum + outside, 100.0, 1e-9);
      if (n.notes == kNoteNone && o.mnoWithFeO) {
        EXPECT_NEAR(n.sum, 100.0, 1e-9);
      }
    }
    deficits += n.silicaDeficit > 0;
    nepheline += n.Wt(M::Ne) > 0;
    quartz += n.Wt(M::Q) > 0;
    corundum += n.Wt(M::C) > 0;
    larnite += n.Wt(M::Cs) > 0;
  }
  // The spread reaches every branch it is meant to test.
  EXPECT_GT(deficits, 0);
  EXPECT_GT(nepheline, 0);
  EXPECT_GT(quartz, 0);
  EXPECT_GT(corundum, 0);
  EXPECT_GT(larnite, 0);
}

CipwOptions AsGiven() {
  CipwOptions o;
  o.recalculate = false;
  o.ironAdjustment = IronAdjustment::AsAnalysed;
  return o;
}

TEST(CipwRules, ApatiteShortOfCaOTakesAllTheCaOAndReportsThePhosphorus) {
  // CaO 1 wt % holds apatite for 0.3 x 1/56.0774 mol P2O5; 2 wt % P2O5 is far more.
  const CipwNorm n = ComputeCipwNorm(
      AsReported(Majors({55, 0.5, 15, 2, 5, 0.1, 4, 1, 4, 3, 2})), AsGiven());
  ASSERT_TRUE(n.Computed());
  EXPECT_EQ(n.notes & kNoteApatiteShortOfCaO, kNoteApatiteShortOfCaO);
  const double caMoles = 1.0 / MajorFormulaWeight(Major::CaO);
  EXPECT_NEAR(n.Moles(M::Ap), 0.3 * caMoles, 1e-12);
  for (M m : {M::An, M::Wo, M::Cs, M::DiMg, M::DiFe, M::Tn, M::Pf}) EXPECT_EQ(n.Wt(m), 0.0);
  EXPECT_NEAR(n.excessP2O5, 2.0 - 0.3 * caMoles * MajorFormulaWeight(Major::P2O5), 1e-9);
  EXPECT_EQ(CipwNoteCode(n), "Ap");
  ExpectOxidesConserved(n, true);

  // Enough CaO: no note, nothing left over.
  const CipwNorm enough = ComputeCipwNorm(
      AsReported(Majors({55, 0.5, 15, 2, 5, 0.1, 4, 8, 4, 3, 2})), AsGiven());
  EXPECT_EQ(enough.notes, kNoteNone);
  EXPECT_EQ(enough.excessP2O5, 0.0);
  EXPECT_EQ(CipwNoteCode(enough), "");
}

TEST(CipwRules, SilicaDeficitLeftAfterEveryStep) {
  // So little silica that even kaliophilite cannot make it up.
  const CipwNorm n = ComputeCipwNorm(
      AsReported(Majors({5, 4, 10, 2, 1, 0.2, 20, 20, 6, 8, 1})), CipwOptions{});
  ASSERT_TRUE(n.Computed());
  EXPECT_GT(n.silicaDeficit, 0.0);
  EXPECT_EQ(CipwNoteCode(n), "Def");
  EXPECT_EQ(n.Wt(M::Q), 0.0);
  for (M m : {M::Ab, M::Or, M::Lc, M::Wo, M::Tn, M::DiMg, M::DiFe, M::HyMg, M::HyFe})
    EXPECT_EQ(n.Wt(m), 0.0) << static_cast<int>(m);
  EXPECT_GT(n.Wt(M::Kp), 0.0);
  EXPECT_GT(n.Wt(M::Cs), 0.0);
  EXPECT_GT(n.Wt(M::Pf), 0.0);
  EXPECT_NEAR(n.sum - n.silicaDeficit, 100.0, 1e-9);
}

TEST(CipwRules, MnOLeftOutWhenNotCountedWithFeO) {
  const MajorArray wt = Majors({50, 1, 15, 3, 8, 2, 8, 10, 3, 1, 0.3});
  const CipwNorm with = ComputeCipwNorm(AsReported(wt), AsGiven());
  CipwOptions o = AsGiven();
  o.mnoWithFeO = false;
  const CipwNorm without = ComputeCipwNorm(AsReported(wt), o);
  EXPECT_NEAR(with.sum, wt[0] + 1 + 15 + 3 + 8 + 2 + 8 + 10 + 3 + 1 + 0.3, 1e-9);
  EXPECT_NEAR(without.sum, with.sum - 2.0, 1e-9);
  // The Fe end-members weigh (Fe,Mn)O only with MnO.
  const double feo = MajorFormulaWeight(Major::FeO), si = MajorFormulaWeight(Major::SiO2);
  EXPECT_NEAR(without.Wt(M::HyFe) / without.Moles(M::HyFe), feo + si, 1e-9);
  EXPECT_LT(with.Wt(M::HyFe) / with.Moles(M::HyFe), feo + si);
}

TEST(CipwRules, NoteCodesFitTheSevenCharactersOfAField) {
  CipwNorm n;
  n.notes = kNoteApatiteShortOfCaO | kNoteSilicaDeficit | kNoteOutsideTas | kNoteIronAboveTotal;
  EXPECT_EQ(CipwNoteCode(n), "Ap+Def");  // the others are left to the message
  EXPECT_EQ(CipwNoteText(n),
            "CaO short of apatite: the P2O5 left is not allocated; silica deficit left after "
            "the silica-poor minerals; outside every TAS field: iron as analysed; FeO or Fe2O3 "
            "above the total iron: the other counts 0");
  n.notes = kNoteOutsideTas | kNoteIronAboveTotal;
  EXPECT_EQ(CipwNoteCode(n), "TAS+FeT");
  // The sum of the analysis comes first: it is the note a reader must not miss.
  n.notes |= kNoteOxideSum | kNoteApatiteShortOfCaO;
  EXPECT_EQ(CipwNoteCode(n), "Sum+Ap");
  EXPECT_EQ(CipwNoteText(n).rfind("majors summing to less than 50 % or more than 150 %: not a whole analysis; ", 0),
            0u);
}

// Majors that sum far from 100 are no whole-rock analysis in weight percent (a partial
// analysis, values in ppm): the norm is computed all the same, recalculated or not, and
// noted, so that it is never taken at face value. The bounds themselves are whole
// analyses; every value here is exact in binary, so that each sum is what it reads.
TEST(CipwRules, MajorsSummingFarFromAWholeAnalysisAreNoted) {
  struct Case {
    const char* what;
    MajorArray wt;
    const char* code;
  };
  const Case cases[] = {
      {"a whole analysis", Majors({50, 1, 15, 3, 8, 0.25, 8, 10, 3, 1, 0.25}), ""},
      {"50 % itself", Majors({25, 0, 12, 0, 5, 0, 3, 3, 1, 1, 0}), ""},
      {"under 50 %", Majors({24.5, 0, 12, 0, 5, 0, 3, 3, 1, 1, 0}), "Sum"},
      {"150 % itself", Majors({75, 1, 22.5, 4.5, 12, 0.5, 12, 15, 4.5, 1.5, 1.5}), ""},
      {"over 150 %", Majors({75.5, 1, 22.5, 4.5, 12, 0.5, 12, 15, 4.5, 1.5, 1.5}), "Sum"},
      {"in ppm", Majors({480000, 10000, 150000, 30000, 80000, 2000, 80000, 100000, 30000, 10000, 3000}), "Sum"},
      {"half an analysis short of silica", Majors({2.5, 2, 5, 1, 0.5, 0.125, 10, 10, 3, 4, 0.5}), "Sum+Def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const CipwOptions& options : {CipwOptions{}, AsGiven()}) {
      const CipwNorm n = ComputeCipwNorm(AsReported(c.wt), options);
      ASSERT_TRUE(n.Computed());
      EXPECT_EQ(CipwNoteCode(n), c.code) << "recalculated " << options.recalculate;
      EXPECT_EQ((n.notes & kNoteOxideSum) != 0, std::string(c.code).rfind("Sum", 0) == 0);
    }
  }
}

TEST(CipwOptionsCheck, FixedRatioMustBeANumberOfZeroOrMore) {
  CipwOptions o;
  EXPECT_EQ(CipwOptionsError(o), "");
  o.ironAdjustment = IronAdjustment::FixedRatio;
  o.fixedRatio = 0;
  EXPECT_EQ(CipwOptionsError(o), "");
  for (double bad : {-0.1, std::nan(""), HUGE_VAL}) {
    o.fixedRatio = bad;
    EXPECT_EQ(CipwOptionsError(o), "The Fe2O3/FeO ratio must be a number of 0 or more.");
  }
}

// Bad samples: each gets no norm and says why.
TEST(CipwBadInput, SamplesWithoutANormSayWhy) {
  struct Case {
    const char* what;
    MajorArray wt;
    std::string_view negative;
    CipwStatus status;
    const char* code;
    const char* text;
  };
  const Case cases[] = {
      {"all zero", Majors({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), {}, CipwStatus::NoMajors, "zero",
       "no norm: no major oxide"},
      {"no SiO2", Majors({0, 1, 15, 2, 5, 0.1, 4, 8, 4, 3, 0.2}), {}, CipwStatus::NoSiO2, "noSiO2",
       "no norm: no SiO2"},
      {"SiO2 and mafic oxides only", Majors({40, 1, 0, 2, 8, 0.1, 40, 0, 0, 0, 0}), {},
       CipwStatus::NoAluminaOrAlkalies, "noAlCNK", "no norm: none of Al2O3, CaO, Na2O and K2O"},
      {"negative", Majors({50, 1, 15, 2, 5, 0.1, 4, 8, 4, 3, 0.2}), "Na2O", CipwStatus::NegativeValue,
       "neg", "no norm: negative Na2O"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MajorOxides s = AsReported(c.wt);
    s.negative = c.negative;
    const CipwNorm n = ComputeCipwNorm(s, CipwOptions{});
    EXPECT_FALSE(n.Computed());
    EXPECT_EQ(n.status, c.status);
    EXPECT_EQ(CipwNoteCode(n), c.code);
    EXPECT_EQ(CipwNoteText(n), c.text);
    EXPECT_EQ(n.sum, 0.0);
  }
}

}  // namespace
}  // namespace geo
