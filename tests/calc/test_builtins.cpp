#include "calc/builtins.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_test_support.h"

namespace geo::calc {
namespace {

using test::Table;

// The expected values are worked by hand from the formulas, with the formula weights of
// the norms (atomic weights of Verma et al. 2003: MgO 40.3044, FeO 71.8444, Al2O3
// 101.96128, CaO 56.0774, Na2O 61.97894, K2O 94.196; 0.899815 FeO per Fe2O3) and, for
// the normalised ratios, the CI chondrite of Sun & McDonough (1989) as the spider file
// holds it (Sm 0.153, Eu 0.058, Gd 0.2055, La 0.237, Ce 0.612, Pr 0.095, Yb 0.17).
struct Expect {
  double value;  // NaN: missing
  ResultState state;
  std::string note;
};

constexpr ResultState kValue = ResultState::value, kMissing = ResultState::missing, kUpper = ResultState::upper,
                      kLower = ResultState::lower;

CalcOptions Options() {
  CalcOptions o;
  o.normalisation.name = "Chondrite CI (Sun & McDonough 1989)";
  o.normalisation.values = {{"La", 0.237f}, {"Ce", 0.612f}, {"Pr", 0.095f}, {"Sm", 0.153f},
                            {"Eu", 0.058f}, {"Gd", 0.2055f}, {"Yb", 0.17f}};
  return o;
}

void Check(const Calculation& calc, std::size_t column, const std::vector<Expect>& expected) {
  ASSERT_TRUE(calc.message.empty()) << calc.message;
  ASSERT_GT(calc.columns.size(), column);
  const ResultColumn& c = calc.columns[column];
  ASSERT_EQ(c.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("sample " + std::to_string(i + 1));
    const Result& r = c.rows[i];
    EXPECT_EQ(r.state, expected[i].state);
    if (std::isnan(expected[i].value))
      EXPECT_TRUE(std::isnan(r.value));
    else
      EXPECT_NEAR(r.value, expected[i].value, 1e-9 * std::fabs(expected[i].value));
    EXPECT_EQ(NoteText(c.name, r, calc.inputNames), expected[i].note);
  }
}

TEST(MgNumber, FerrousIronFromFeOOrFromTheTotal) {
  const Table t({"MgO", "FeO", "FeOT"}, {{"8", "7", "12"},   // FeO as analysed, the total ignored
                                         {"8", "", "9"},      // 90 % of the total is Fe2+
                                         {"", "7", ""},       // no MgO
                                         {"<0.5", "7", ""},   // at most
                                         {"8", "<0.1", ""},   // at least
                                         {"8", "", ""},       // no iron at all
                                         {"bdl", "7", ""}});
  Check(RunBuiltin(Builtin::mgNumber, t.columns, Options()), 0,
        {{67.07487343707332, kValue, ""},
         {63.7751785677748, kValue, ""},
         {NAN, kMissing, "Mg#: no MgO"},
         {11.29440690702493, kUpper, "Mg#: at most this, MgO is below detection"},
         {99.30363856297473, kLower, "Mg#: at least this, FeO is below detection"},
         {NAN, kMissing, "Mg#: no FeO"},
         {NAN, kMissing, "Mg#: MgO is below detection with no limit given"}});
}

TEST(MgNumber, Fe2O3AloneIsTheTotalIronAndTheFerricRatioIsAnOption) {
  // The example data set gives its iron as Fe2O3 and has no FeO column.
  const Table t({"MgO", "Fe2O3"}, {{"8", "10"}});
  Check(RunBuiltin(Builtin::mgNumber, t.columns, Options()), 0, {{63.77992775723462, kValue, ""}});
  CalcOptions o = Options();
  o.ferricRatio = 0;
  // All of 10 % Fe2O3 as FeO: 8.99815 % FeO.
  Check(RunBuiltin(Builtin::mgNumber, t.columns, o), 0, {{61.312437837400495, kValue, ""}});
  // Fe2O3 with a total beside it gives FeO as the difference: 9 - 0.899815 x 2.
  const Table total({"MgO", "Fe2O3", "FeOT"}, {{"8", "2", "9"}});
  Check(RunBuiltin(Builtin::mgNumber, total.columns, Options()), 0, {{66.44862292168192, kValue, ""}});
  // With an FeO column beside it, Fe2O3 is ferric iron only.
  const Table both({"MgO", "FeO", "Fe2O3"}, {{"8", "", "10"}});
  Check(RunBuiltin(Builtin::mgNumber, both.columns, Options()), 0, {{NAN, kMissing, "Mg#: no FeO"}});
}

TEST(NormalisedRatios, AnomaliesAndSlopes) {
  const Table t({"La", "Ce", "Pr", "Sm", "Eu", "Gd", "Yb"},
                {{"30", "60", "7", "6", "1.2", "5.5", "2"},
                 {"30", "60", "7", "6", "<0.1", "5.5", "<0.3"},
                 {"30", "60", "", "<0.5", "1.2", "<0.4", "2"},
                 {"30", "60", "7", "<0.5", "<0.1", "5.5", "2"}});
  const CalcOptions o = Options();
  const double eu = 1.2 / 0.058f / std::sqrt(6.0 / 0.153f * (5.5 / 0.2055f));
  Check(RunBuiltin(Builtin::euAnomaly, t.columns, o), 0,
        {{0.6386279569538676, kValue, ""},
         {eu / 12, kUpper, "Eu/Eu*: at most this, Eu is below detection"},
         {1.2 / 0.058f / std::sqrt(0.5 / 0.153f * (0.4 / 0.2055f)), kLower,
          "Eu/Eu*: at least this, Sm and Gd are below detection"},
         {NAN, kMissing, "Eu/Eu*: no bound, Eu and Sm are below detection"}});
  Check(RunBuiltin(Builtin::ceAnomaly, t.columns, o), 0,
        {{1.015140524239721, kValue, ""},
         {1.015140524239721, kValue, ""},  // Eu and Yb below detection do not touch Ce/Ce*
         {NAN, kMissing, "Ce/Ce*: no Pr"},
         {1.015140524239721, kValue, ""}});
  Check(RunBuiltin(Builtin::laYbN, t.columns, o), 0,
        {{10.75949362711297, kValue, ""},
         {10.75949362711297 * 2 / 0.3, kLower, "(La/Yb)N: at least this, Yb is below detection"},
         {10.75949362711297, kValue, ""},
         {10.75949362711297, kValue, ""}});
}

TEST(NormalisedRatios, TheNormalisationMustHoldTheElements) {
  const Table t({"La", "Ce", "Pr"}, {{"30", "60", "7"}});
  CalcOptions o = Options();
  o.normalisation.values = {{"La", 0.237}, {"Ce", 0.612}};
  const Calculation c = RunBuiltin(Builtin::ceAnomaly, t.columns, o);
  EXPECT_TRUE(c.columns.empty());
  EXPECT_EQ(c.message,
            "Ce/Ce* needs Pr in the normalisation \"Chondrite CI (Sun & McDonough 1989)\", which has no value for it.");
}

TEST(SumRee, TheReeOfTheDataSet) {
  const Table t({"SiO2", "La", "Ce", "Nd", "Yb"}, {{"50", "10", "20", "12", "2"},
                                                   {"50", "10", "", "12", "2"},
                                                   {"50", "10", "20", "12", "<0.5"}});
  Check(RunBuiltin(Builtin::sumRee, t.columns, Options()), 0,
        {{44, kValue, ""},
         {NAN, kMissing, "SumREE: no Ce"},
         {42.5, kUpper, "SumREE: at most this, Yb is below detection"}});
}

TEST(Alumina, ShandIndicesAndTheAgpaiticIndex) {
  const Table t({"Al2O3", "CaO", "Na2O", "K2O"}, {{"14.5", "1.8", "3.5", "4.2"}, {"14.5", "", "3.5", "<0.05"}});
  const CalcOptions o = Options();
  const double ank2 = (14.5 / 101.96128) / (3.5 / 61.97894 + 0.05 / 94.196);
  Check(RunBuiltin(Builtin::aCnk, t.columns, o), 0,
        {{1.0679924292564362, kValue, ""}, {NAN, kMissing, "A/CNK: no CaO"}});
  Check(RunBuiltin(Builtin::aNk, t.columns, o), 0,
        {{1.407210678454704, kValue, ""}, {ank2, kLower, "A/NK: at least this, K2O is below detection"}});
  Check(RunBuiltin(Builtin::agpaitic, t.columns, o), 0,
        {{0.7106256478227745, kValue, ""}, {1 / ank2, kUpper, "AI: at most this, K2O is below detection"}});
}

TEST(Ratios, ByWeight) {
  const Table t({"Rb", "Sr", "Nb", "Ta"}, {{"120", "300", "12", "0.8"}, {"<2", "300", "", "0.8"}, {"<2", "<5", "12", "0"}});
  const CalcOptions o = Options();
  Check(RunBuiltin(Builtin::rbSr, t.columns, o), 0,
        {{0.4, kValue, ""},
         {2.0 / 300, kUpper, "Rb/Sr: at most this, Rb is below detection"},
         {NAN, kMissing, "Rb/Sr: no bound, Rb and Sr are below detection"}});
  Check(RunBuiltin(Builtin::nbTa, t.columns, o), 0,
        {{15, kValue, ""}, {NAN, kMissing, "Nb/Ta: no Nb"}, {NAN, kMissing, "Nb/Ta: not defined for these values"}});
  const Calculation none = RunBuiltin(Builtin::zrHf, t.columns, o);
  EXPECT_TRUE(none.columns.empty());
  EXPECT_EQ(none.message, "Zr/Hf needs Zr and Hf: the data set has no column for them.");
}

// A granite worked by hand: 70.0 SiO2, 0.4 TiO2, 14.5 Al2O3, 2.5 FeO, 0.05 MnO, 0.8 MgO,
// 1.8 CaO, 3.5 Na2O, 4.2 K2O, 0.15 P2O5 and 150 ppm Zr. Cations per 100 g: Si 1.165030,
// Ti 0.005008, Al 0.284422, Fe 0.034797, Mn 0.000705, Mg 0.019849, Ca 0.032098,
// Na 0.112942, K 0.089176, P 0.002114 (sum 1.746140); as cation fractions
// M = (Na + K + 2 Ca)/(Al Si) = 1.403376.
TEST(Saturation, ZirconAndApatiteOfAGranite) {
  const Table t({"SiO2", "TiO2", "Al2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O", "P2O5", "Zr"},
                {{"70.0", "0.4", "14.5", "2.5", "0.05", "0.8", "1.8", "3.5", "4.2", "0.15", "150"},
                 {"70.0", "0.4", "14.5", "2.5", "0.05", "0.8", "1.8", "3.5", "4.2", "0.15", "<20"},
                 {"70.0", "0.4", "", "2.5", "0.05", "0.8", "1.8", "3.5", "4.2", "0.15", "150"}});
  const CalcOptions o = Options();
  const Calculation wh = RunBuiltin(Builtin::zirconWatsonHarrison, t.columns, o);
  const double m = 1.4033757483691387;
  const double at20 = 12900 / (std::log(497644.0 / 20) + 3.8 + 0.85 * (m - 1)) - 273.15;
  Check(wh, 0,
        {{779.9220274654923, kValue, ""},
         {at20, kUpper, "TZr.WH83: at most this, Zr is below detection"},
         {NAN, kMissing, "TZr.WH83: no Al2O3"}});
  Check(wh, 1, {{m, kValue, ""}, {m, kValue, ""}, {NAN, kMissing, "M: no Al2O3"}});
  Check(RunBuiltin(Builtin::zirconBoehnke, t.columns, o), 0,
        {{732.1289262123233, kValue, ""},
         {10108 / (std::log(497644.0 / 20) + 1.16 * (m - 1) + 1.48) - 273.15, kUpper,
          "TZr.B13: at most this, Zr is below detection"},
         {NAN, kMissing, "TZr.B13: no Al2O3"}});
  Check(RunBuiltin(Builtin::apatiteHarrisonWatson, t.columns, o), 0,
        {{946.6678016762879, kValue, ""}, {946.6678016762879, kValue, ""}, {946.6678016762879, kValue, ""}});
}

// The model as Watson & Harrison (1983) give it: a melt of M = 1.3 saturated in zircon at
// 750 degrees C holds 497644 / exp(-3.80 - 0.85 x 0.3 + 12900 / 1023.15) = 96.0 ppm Zr,
// and at 1020 degrees C 1335 ppm. The temperature of such a melt comes back from its Zr.
TEST(Saturation, ZirconModelOfWatsonAndHarrison) {
  // A melt whose M is 1.3: Na2O and K2O chosen for it from the granite above, without
  // the minor oxides (Si 1.165030, Al 0.284422, Fe 0.034797, Mg 0.019849, Ca 0.032098).
  // With as many Na as K cations per 100 g, n of each, M = 1.3 is
  // (2n + 0.064197)(1.536196 + 2n) = 1.3 x 0.284422 x 1.165030, which gives n = 0.0929694.
  const double n = 0.0929694;
  const std::string na2o = std::to_string(n / 2 * 61.97894), k2o = std::to_string(n / 2 * 94.196);
  for (const auto& [zr, celsius] : {std::pair{96.01632841735788, 750.0}, std::pair{1335.417644199896, 1020.0}}) {
    const Table t({"SiO2", "Al2O3", "FeO", "MgO", "CaO", "Na2O", "K2O", "Zr"},
                  {{"70.0", "14.5", "2.5", "0.8", "1.8", na2o, k2o, std::to_string(zr)}});
    const Calculation c = RunBuiltin(Builtin::zirconWatsonHarrison, t.columns, Options());
    ASSERT_TRUE(c.message.empty());
    EXPECT_NEAR(c.columns[1].rows[0].value, 1.3, 1e-4);
    EXPECT_NEAR(c.columns[0].rows[0].value, celsius, 0.1);
  }
}

TEST(Builtins, CaptionsAreTheColumnNames) {
  std::vector<std::string> captions;
  for (const BuiltinInfo& b : Builtins()) captions.emplace_back(b.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Mg#", "Eu/Eu*", "Ce/Ce*", "(La/Yb)N", "(La/Sm)N", "(Gd/Yb)N",
                                                "SumREE", "A/CNK", "A/NK", "AI", "K2O/Na2O", "Rb/Sr", "Nb/Ta",
                                                "Zr/Hf", "Th/U", "Nb/La",
                                                "Zircon saturation (Watson & Harrison 1983)",
                                                "Zircon saturation (Boehnke et al. 2013)",
                                                "Apatite saturation (Harrison & Watson 1984)"}));
  EXPECT_EQ(FindBuiltin("mg#")->id, Builtin::mgNumber);
  EXPECT_EQ(FindBuiltin("no such"), nullptr);
}

}  // namespace
}  // namespace geo::calc
