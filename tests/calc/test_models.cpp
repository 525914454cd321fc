/*
 * Checks trace-element models, from the formula for one concentration up to whole curves, and the
 * partition coefficients they rest on. Curves take two axes, the parent's contents, the bulk D
 * values and a range of F, and report missing input through an error text. Coefficients are read
 * from text into named sets, and a set together with the modes of the minerals gives a bulk D.
 * Expected numbers are worked out by hand or from the closed formulas.
 */
#include "calc/models.h"

#include <gtest/gtest.h>

#include <cmath>

namespace geo::calc {
namespace {

// Mixing is left out: it has two end members in place of a parent and a D, so the limits below do
// not apply to it.
constexpr ModelKind kAll[] = {ModelKind::fractionalCrystallisation, ModelKind::equilibriumCrystallisation,
                              ModelKind::batchMelting, ModelKind::fractionalMelting,
                              ModelKind::fractionalMeltingInstant};

TEST(ModelConcentration, LimitsEveryModelMustMeet) {
  // D = 1: the element is neither taken nor left behind, whatever F.
  for (const ModelKind k : kAll)
    for (const double f : {0.05, 0.3, 0.7, 0.99}) EXPECT_NEAR(ModelConcentration(k, 120, 1, f), 120, 1e-9);
  // F = 1 (nothing crystallised, or all of the source melted): the parent.
  for (const ModelKind k : {ModelKind::fractionalCrystallisation, ModelKind::equilibriumCrystallisation,
                            ModelKind::batchMelting, ModelKind::fractionalMelting})
    for (const double d : {0.01, 0.5, 3.0}) EXPECT_NEAR(ModelConcentration(k, 120, d, 1), 120, 1e-9);
  // Worked by hand: Rayleigh at F = 0.5 with D = 0.1 gives 120 x 0.5^-0.9 = 223.928;
  // equilibrium 120 / (0.1 + 0.45) = 218.182; batch melting of 10 % with D = 0.1:
  // 120 / 0.19 = 631.579; pooled fractional melt 120 / 0.1 (1 - 0.9^10) = 781.586;
  // instantaneous 120 / 0.1 x 0.9^9 = 464.905.
  EXPECT_NEAR(ModelConcentration(ModelKind::fractionalCrystallisation, 120, 0.1, 0.5), 223.928, 1e-3);
  EXPECT_NEAR(ModelConcentration(ModelKind::equilibriumCrystallisation, 120, 0.1, 0.5), 218.182, 1e-3);
  EXPECT_NEAR(ModelConcentration(ModelKind::batchMelting, 120, 0.1, 0.1), 631.579, 1e-3);
  EXPECT_NEAR(ModelConcentration(ModelKind::fractionalMelting, 120, 0.1, 0.1), 781.586, 1e-3);
  EXPECT_NEAR(ModelConcentration(ModelKind::fractionalMeltingInstant, 120, 0.1, 0.1), 464.905, 1e-3);
  // The first drop of a batch melt, and of a fractional one: C0 / D.
  EXPECT_NEAR(ModelConcentration(ModelKind::batchMelting, 120, 0.1, 0), 1200, 1e-9);
  EXPECT_NEAR(ModelConcentration(ModelKind::fractionalMeltingInstant, 120, 0.1, 0), 1200, 1e-9);
  // Rayleigh goes as F^(D - 1), here 0^-0.9, which has no finite value: the answer is NaN, not
  // infinity.
  EXPECT_TRUE(std::isnan(ModelConcentration(ModelKind::fractionalCrystallisation, 120, 0.1, 0)));
}

TEST(ComputeModelCurve, RayleighOverRbSrWithTicks) {
  ModelCurveSpec s;
  // An empty second name makes the axis the element itself; with a name there, the axis is a
  // ratio. The kind is not set in this test, and the numbers expected below are those of
  // fractional crystallisation.
  s.x = {"Sr", ""};
  s.y = {"Rb", ""};
  s.c0 = {{"Rb", 50}, {"Sr", 400}};
  s.d = {{"Rb", 0.1}, {"Sr", 2.0}};
  s.ticks = {0.9, 0.5, 0.1};
  s.fFrom = 1;
  s.fTo = 0.1;
  std::string error;
  const ModelCurve c = ComputeModelCurve(s, error);
  EXPECT_EQ(error, "");
  // The count is 200 steps and both ends. It is asserted because front() and back() of an empty
  // curve would be undefined.
  ASSERT_EQ(c.points.size(), 201u);
  EXPECT_DOUBLE_EQ(c.points.front().f, 1);
  EXPECT_NEAR(c.points.back().f, 0.1, 1e-12);
  EXPECT_NEAR(c.points.front().x, 400, 1e-9);  // F = 1 gives the parent
  EXPECT_NEAR(c.points.front().y, 50, 1e-9);
  ASSERT_EQ(c.ticks.size(), 3u);
  EXPECT_NEAR(c.ticks[1].x, 400 * 0.5, 1e-9);  // Sr: 400 x 0.5^(2 - 1)
  EXPECT_NEAR(c.ticks[1].y, 50 * std::pow(0.5, -0.9), 1e-9);
}

// In a mixing curve c0 holds end member A, d holds end member B, and F is the share of A, so F = 0
// gives B.
TEST(ComputeModelCurve, MixingPassesThroughBothEnds) {
  ModelCurveSpec s;
  s.kind = ModelKind::mixing;
  s.x = {"Sr", ""};
  s.y = {"Rb", "Sr"};  // a ratio: a hyperbola between the ends
  s.c0 = {{"Rb", 150}, {"Sr", 100}};  // A
  s.d = {{"Rb", 20}, {"Sr", 600}};    // B
  s.fFrom = 0;
  s.fTo = 1;
  s.ticks = {0, 0.5, 1};
  std::string error;
  const ModelCurve c = ComputeModelCurve(s, error);
  ASSERT_EQ(error, "");
  EXPECT_NEAR(c.points.front().x, 600, 1e-9);
  EXPECT_NEAR(c.points.front().y, 20.0 / 600, 1e-12);
  EXPECT_NEAR(c.points.back().x, 100, 1e-9);
  EXPECT_NEAR(c.points.back().y, 1.5, 1e-12);
  // The elements are mixed first and divided afterwards: Rb (150 + 20) / 2 = 85 over Sr (100 +
  // 600) / 2 = 350 gives 0.243, while the mean of the two end ratios would be 0.767.
  EXPECT_NEAR(c.ticks[1].y, 85.0 / 350, 1e-12);
}

TEST(ComputeModelCurve, AnElementWithoutItsValues) {
  ModelCurveSpec s;
  s.x = {"Sr", ""};
  s.y = {"Rb", "Ba"};
  s.c0 = {{"Rb", 50}, {"Sr", 400}};
  s.d = {{"Rb", 0.1}, {"Sr", 2.0}};
  std::string error;
  EXPECT_TRUE(ComputeModelCurve(s, error).points.empty());
  EXPECT_EQ(error, "no Ba in the parent");
  s.c0["Ba"] = 500;
  EXPECT_TRUE(ComputeModelCurve(s, error).points.empty());
  EXPECT_EQ(error, "no bulk D of Ba");
  s.kind = ModelKind::mixing;
  s.d.erase("Sr");
  ComputeModelCurve(s, error);
  // Neither Sr nor Ba has a value in d now; the element of the x axis is the one reported. The
  // wording follows the kind, as d means an end member here and not a bulk D.
  EXPECT_EQ(error, "no Sr in the end member B");
}

KdFile Read(const std::string& text) {
  LineReader r;
  r.OpenText(text);
  return ReadKdFile(r);
}

TEST(KdFile, SetsAndTheLinesLeftOut) {
  const KdFile f = Read(
      "# partition coefficients\n"
      "Sr 1 2\n"
      "set Test basalt (made up)\n"
      "element\tOl\tCpx\tPl\n"
      "Rb\t0.01\t0.03\t0.07\n"
      "Sr  0.01  0.1  2\n"
      "Ba 0.01 - 0.2\n"
      "Nb 0.01 0.02\n"
      "Zr 0.01 x 0.01\n"
      "set Test basalt (made up)\n"
      "set\n"
      "set Second\n"
      "Rb\n"
      "element Amph\n"
      "Rb 0.3\n");
  ASSERT_EQ(f.sets.size(), 2u);
  const KdSet& s = f.sets[0];
  EXPECT_EQ(s.name, "Test basalt (made up)");
  EXPECT_EQ(s.minerals, (std::vector<std::string>{"Ol", "Cpx", "Pl"}));
  // Rb, Sr and Ba. A "-" leaves a gap in the row of Ba but keeps the row, while a wrong count of
  // values (Nb) or a bad number (Zr) drops the whole line.
  EXPECT_EQ(s.elements.size(), 3u);
  EXPECT_EQ(s.Kd("Pl", "Sr"), 2.0);
  EXPECT_EQ(s.Kd("cpx", "sr"), 0.1);
  EXPECT_FALSE(s.Kd("Cpx", "Ba"));
  EXPECT_FALSE(s.Kd("Grt", "Sr"));
  // The stray line before "element Amph" is reported but does not end the set, so its header and
  // its values still count.
  EXPECT_EQ(f.sets[1].Kd("Amph", "Rb"), 0.3);
  EXPECT_EQ(f.messages, (std::vector<std::string>{
                            "line 2: partition coefficients outside a set (a set begins with \"set NAME\")",
                            "line 8: 2 values for 3 minerals",
                            "line 9: \"x\" is no partition coefficient",
                            "line 10: a second set named Test basalt (made up): the first is kept",
                            "line 11: a set needs a name",
                            "line 13: the line after \"set\" names the minerals: element Ol Cpx ...",
                        }));
}

TEST(BulkD, FromModesAndTheSet) {
  const KdFile f = Read("set S\nelement Ol Cpx Pl\nSr 0.01 0.1 2\nBa 0.01 - 0.2\n");
  const KdSet& s = f.sets[0];
  // Modes are divided by their sum, so percent and fractions serve alike: 20, 30 and 50 give Sr
  // 0.002 + 0.03 + 1 = 1.032.
  std::string error;
  // 20 % olivine, 30 % clinopyroxene, 50 % plagioclase, given in percent.
  EXPECT_NEAR(*BulkD(s, {{"Ol", 20}, {"Cpx", 30}, {"Pl", 50}}, "Sr", error), 0.2 * 0.01 + 0.3 * 0.1 + 0.5 * 2, 1e-12);
  EXPECT_FALSE(BulkD(s, {{"Ol", 20}, {"Cpx", 30}, {"Pl", 50}}, "Ba", error));
  EXPECT_EQ(error, "no Kd of Ba for Cpx in the set \"S\"");
  // A mineral that is not there does not need a Kd.
  EXPECT_NEAR(*BulkD(s, {{"Ol", 0.5}, {"Cpx", 0}, {"Pl", 0.5}}, "Ba", error), 0.105, 1e-12);
  EXPECT_FALSE(BulkD(s, {{"Ol", 0}}, "Sr", error));
  EXPECT_EQ(error, "the modes add up to nothing");
  // These modes add up to 1, so a look at the sum alone would let the negative one through.
  EXPECT_FALSE(BulkD(s, {{"Ol", -1}, {"Pl", 2}}, "Sr", error));
  EXPECT_EQ(error, "the mode of Ol is below 0");
}

}  // namespace
}  // namespace geo::calc
