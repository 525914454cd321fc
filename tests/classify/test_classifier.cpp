// Naming samples: the field of a point, shared edges and vertices, the sub-division
// rules at their thresholds, margins and runner-up fields worked out by hand, and the
// notes of samples left unclassified.
#include "classify/classifier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "classify/classify_test_support.h"

namespace geo {
namespace {

using test::ClassifyOne;
using test::FieldCode;
using test::NamedSample;
using test::TasAnalysis;

const ClassTemplate& Tas() {
  static const ClassTemplate tas = test::Shipped("01_tas.txt");
  return tas;
}

struct TasPoint {
  double silica, alkalis;
  const char* field;
};

// One point inside each field, then points on shared edges and on vertices, where the
// field later in the template wins.
TEST(ClassifierTas, NamesTheFieldOfEveryPointAndGivesSharedEdgesToTheLaterField) {
  const TasPoint points[] = {
      // inside
      {43, 1.5, "Pc"}, {48.5, 2.5, "B"}, {54.6, 2.7, "O1"}, {60, 3, "O2"}, {68, 3, "O3"}, {75, 9, "R"},
      {48.8, 5.8, "S1"}, {53, 6.9, "S2"}, {57.8, 8.5, "S3"}, {64.6, 11.4, "T"}, {44, 6, "U1"},
      {49, 9.4, "U2"}, {52.9, 11.6, "U3"}, {58, 14.5, "Ph"}, {40, 10, "F"},
      // edges
      {45, 1.5, "B"},     // Pc | B
      {52, 2.5, "O1"},    // B | O1
      {57, 3, "O2"},      // O1 | O2
      {63, 3, "O3"},      // O2 | O3
      {73, 4, "R"},       // O3 | R, the middle of (77 0)-(69 8)
      {48.5, 5, "S1"},    // B | S1
      {45, 4, "U1"},      // B | U1
      {41, 2, "F"},       // Pc | F
      {47.2, 6.15, "U1"}, // S1 | U1, the middle of (45 5)-(49.4 7.3)
      {66, 7.5, "T"},     // O3 | T
      {69, 12, "T"},      // R | T
      // vertices
      {52, 5, "S2"},      // B, O1, S1, S2
      {45, 5, "U1"},      // B, S1, U1
      {49.4, 7.3, "U2"},  // S1, S2, U1, U2
      {57.6, 11.7, "Ph"}, // S3, T, U3, Ph
      {63, 7, "T"},       // O2, O3, S3, T
      {69, 8, "T"},       // O3, R, T
  };
  for (const TasPoint& p : points) {
    const ClassResult r = ClassifyOne(Tas(), TasAnalysis(p.silica, p.alkalis));
    EXPECT_TRUE(r.placed) << p.silica << " " << p.alkalis;
    EXPECT_EQ(FieldCode(Tas(), r.field), p.field) << p.silica << " " << p.alkalis;
    EXPECT_NEAR(r.values[0], p.silica, 1e-9);
    EXPECT_NEAR(r.values[1], p.alkalis, 1e-9);
  }
}

TEST(ClassifierTas, APointOutsideEveryFieldIsNotedWithTheNearestField) {
  // Above phonolite: its upper edge runs from (69 17.73) to (30 24.15).
  const ClassResult r = ClassifyOne(Tas(), TasAnalysis(60, 20, 4, 1));
  EXPECT_TRUE(r.placed);
  EXPECT_EQ(r.field, -1);
  EXPECT_TRUE(r.classCode.empty());
  EXPECT_EQ(r.note.str(), "outside");
  EXPECT_EQ(FieldCode(Tas(), r.next), "Ph");
  // Distance to that edge in the frame scaled to a unit square (SiO2 over 45, alkalis
  // over 16): the point's offset projected on the edge's normal.
  const double ax = (69 - 35) / 45.0, ay = 17.73 / 16, bx = (30 - 35) / 45.0, by = 24.15 / 16;
  const double px = (60 - 35) / 45.0, py = 20 / 16.0;
  const double expected =
      std::fabs((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / std::hypot(bx - ax, by - ay);
  EXPECT_NEAR(r.margin, expected, 1e-9);
}

// Margins and runner-ups worked out by hand: the frame is 45 % SiO2 wide and 16 %
// alkalis high.
TEST(ClassifierTas, MarginIsTheDistanceToTheRunnerUpInTheUnitFrame) {
  struct Case {
    double silica, alkalis;
    const char* field;
    const char* next;
    double margin;
  } cases[] = {
      {50, 2.5, "B", "O1", 2 / 45.0},      // 2 % SiO2 from O1; Pc 5 % away, S1 2.5 % alkalis up
      {48.5, 4.5, "B", "S1", 0.5 / 16.0},  // 0.5 % alkalis below S1
      {52, 2.5, "O1", "B", 0},             // on the edge: B is the runner-up, at no distance
      {43, 2.5, "Pc", "U1", 0.5 / 16.0},   // 0.5 % alkalis below U1; F and B are 2 % SiO2 away
  };
  for (const Case& c : cases) {
    const ClassResult r = ClassifyOne(Tas(), TasAnalysis(c.silica, c.alkalis));
    EXPECT_EQ(FieldCode(Tas(), r.field), c.field) << c.silica << " " << c.alkalis;
    EXPECT_EQ(FieldCode(Tas(), r.next), c.next) << c.silica << " " << c.alkalis;
    EXPECT_NEAR(r.margin, c.margin, 1e-9) << c.silica << " " << c.alkalis;
  }
}

// Analyses that sum to exactly 100, so the recalculation leaves every value as written
// and the thresholds are met exactly.
NamedSample Exact(double silica, double na2o, double k2o, double cao, double mgo = 5, double tio2 = 1,
                  double al2o3 = 17, double feo = 8) {
  return NamedSample({{"SiO2", silica},
                      {"TiO2", tio2},
                      {"Al2O3", al2o3},
                      {"FeO", feo},
                      {"MgO", mgo},
                      {"CaO", cao},
                      {"Na2O", na2o},
                      {"K2O", k2o}});
}

NormativeMinerals Norm(double q, double orthoclase, double albite, double anorthite, double ne, double ol) {
  NormativeMinerals n;
  n.available = true;
  n[NormMineral::q] = q;
  n[NormMineral::orthoclase] = orthoclase;
  n[NormMineral::albite] = albite;
  n[NormMineral::anorthite] = anorthite;
  n[NormMineral::nepheline] = ne;
  n[NormMineral::olivine] = ol;
  return n;
}

TEST(ClassifierTas, SubDivisionsAtTheirThresholds) {
  // Field U1 (SiO2 44, alkalis 6): basanite above 10 % normative olivine.
  const NamedSample u1 = Exact(44, 4, 2, 20, 5, 1, 16, 8);
  // Field T (SiO2 64, alkalis 11), not peralkaline: trachydacite above a Q index of 20.
  const NamedSample t = Exact(64, 6.5, 4.5, 3, 1, 0.5, 16, 4.5);
  // Field S2 (SiO2 54.5, alkalis 7): the sodic name when Na2O - 2 >= K2O.
  const NamedSample s2Sodic = Exact(54.5, 4.5, 2.5, 7.5);
  const NamedSample s2Potassic = Exact(54.5, 4.25, 2.75, 7.5);
  struct Case {
    const NamedSample* sample;
    NormativeMinerals norm;
    const char* cls;
  } cases[] = {
      {&u1, Norm(0, 10, 20, 20, 5, 9.99), "U1-tph"},
      {&u1, Norm(0, 10, 20, 20, 5, 10), "U1-tph"},
      {&u1, Norm(0, 10, 20, 20, 5, 10.01), "U1-bsn"},
      {&t, Norm(19.99, 30, 40, 10.01, 0, 0), "T-tr"},    // Q index 19.99
      {&t, Norm(20.01, 30, 40, 9.99, 0, 0), "T-trd"},    // Q index 20.01
      {&s2Sodic, Norm(0, 15, 38, 20, 0, 5), "S2-mug"},   // Na2O - 2 = K2O exactly
      {&s2Potassic, Norm(0, 15, 38, 20, 0, 5), "S2-sho"},
  };
  for (const Case& c : cases) {
    const ClassResult r = ClassifyOne(Tas(), *c.sample, &c.norm);
    EXPECT_EQ(r.classCode.str(), c.cls);
    EXPECT_TRUE(r.note.empty()) << r.note.str();
    EXPECT_EQ(ClassName(Tas(), r), Tas().rules[static_cast<std::size_t>(r.rule)].name);
  }
  EXPECT_EQ(ClassName(Tas(), ClassifyOne(Tas(), u1, &cases[2].norm)), "basanite");
}

TEST(ClassifierTas, BasaltsPeralkalineRocksAndHighMagnesiumRocks) {
  const NormativeMinerals ne = Norm(0, 5, 20, 25, 3, 12);
  const NormativeMinerals hy = Norm(0, 5, 25, 30, 0, 8);
  const NormativeMinerals q = Norm(30, 30, 35, 0, 0, 0);
  struct Case {
    NamedSample sample;
    const NormativeMinerals* norm;
    const char* cls;
  } cases[] = {
      {Exact(48, 2.5, 0.5, 11, 5, 1, 20, 12), &ne, "B-alk"},
      {Exact(48, 2.5, 0.5, 11, 5, 1, 20, 12), &hy, "B-sub"},
      // molar (Na2O + K2O) / Al2O3: 5.5 / 61.98 + 4.5 / 94.2 = 0.1365 against 12 / 101.96
      // = 0.1177 (peralkaline), and against 15 / 101.96 = 0.1471 (not).
      {Exact(74, 5.5, 4.5, 1.5, 0.5, 0.5, 12, 1.5), &q, "R-pal"},
      {Exact(71, 5.5, 4.5, 1.5, 0.5, 0.5, 15, 1.5), &q, "R"},
      {Exact(65, 6.5, 4.5, 3, 0.5, 0.5, 10, 10), &q, "T-trd"},  // Q index 30 wins over peralkaline
      {Exact(65, 6.5, 4.5, 3, 0.5, 0.5, 10, 10), &hy, "T-ptr"},
      // High-Mg rocks are tried first, in any field, and need no norm.
      {Exact(48, 1.5, 0.25, 8, 20, 0.5, 10, 11.75), nullptr, "B-kom"},
      {Exact(48, 1.5, 0.25, 8, 20, 1.5, 10, 10.75), nullptr, "B-mei"},
      {Exact(48, 1.5, 1, 8, 14, 1.5, 14, 12), nullptr, "B-pic"},
      {Exact(56, 2, 1, 8, 10, 0.25, 14, 8.75), nullptr, "O1-bon"},
  };
  for (const Case& c : cases) {
    const ClassResult r = ClassifyOne(Tas(), c.sample, c.norm);
    EXPECT_EQ(r.classCode.str(), c.cls);
  }
}

TEST(ClassifierTas, WithoutTheNormAFieldSubDividedByItKeepsItsCode) {
  const ClassResult basalt = ClassifyOne(Tas(), Exact(48, 2.5, 0.5, 11, 5, 1, 20, 12));
  EXPECT_EQ(basalt.classCode.str(), "B");
  EXPECT_EQ(basalt.note.str(), "no norm");
  NormativeMinerals unavailable = Norm(0, 5, 20, 25, 3, 12);
  unavailable.available = false;
  EXPECT_EQ(ClassifyOne(Tas(), Exact(48, 2.5, 0.5, 11, 5, 1, 20, 12), &unavailable).note.str(), "no norm");
  // Fields named further by the oxides alone need none.
  const ClassResult s2 = ClassifyOne(Tas(), Exact(54.5, 4.5, 2.5, 7.5));
  EXPECT_EQ(s2.classCode.str(), "S2-mug");
  EXPECT_TRUE(s2.note.empty());
  // A Q index over nothing leaves trachyte undecided rather than divided by zero.
  const NormativeMinerals empty = Norm(0, 0, 0, 0, 0, 0);
  const ClassResult t = ClassifyOne(Tas(), Exact(64, 6.5, 4.5, 3, 1, 0.5, 16, 4.5), &empty);
  EXPECT_EQ(t.classCode.str(), "T");
  EXPECT_EQ(t.note.str(), "rule/0");
}

TEST(ClassifierTas, RecalculatesTo100OverTheMajorsAsReported) {
  // Half the analysis is volatiles: recalculated, SiO2 24 becomes 48.
  const ClassResult r = ClassifyOne(Tas(), NamedSample({{"SiO2", 24},
                                                         {"Al2O3", 8},
                                                         {"FeO", 5},
                                                         {"MgO", 4},
                                                         {"CaO", 6},
                                                         {"Na2O", 2},
                                                         {"K2O", 1},
                                                         {"LOI", 40},
                                                         {"Ba", 500}}));
  EXPECT_NEAR(r.values[0], 48, 1e-9);
  EXPECT_NEAR(r.values[1], 6, 1e-9);
  EXPECT_EQ(FieldCode(Tas(), r.field), "S1");
  // A missing K2O counts as 0; a missing Na2O and K2O, or a missing SiO2, leave the
  // sample out.
  const ClassResult noK = ClassifyOne(Tas(), NamedSample({{"SiO2", 53}, {"TiO2", 1}, {"Al2O3", 41}, {"MgO", 2}, {"Na2O", 3}, {"K2O", -1}}));
  EXPECT_NEAR(noK.values[1], 3, 1e-9);
  EXPECT_EQ(noK.classCode.str(), "O1");
  EXPECT_TRUE(noK.note.empty());
  const ClassResult noAlkali = ClassifyOne(Tas(), NamedSample({{"SiO2", 48}, {"Al2O3", 45}, {"Na2O", -1}}));
  EXPECT_EQ(noAlkali.note.str(), "no Na2O");
  EXPECT_FALSE(noAlkali.placed);
  EXPECT_TRUE(noAlkali.classCode.empty());
  EXPECT_EQ(noAlkali.next, -1);
  EXPECT_TRUE(std::isnan(noAlkali.margin));
  EXPECT_EQ(ClassifyOne(Tas(), NamedSample({{"Al2O3", 45}, {"Na2O", 3}})).note.str(), "no SiO2");
}

TEST(ClassifierTas, AMajorTheAnalysisLacksCountsAs0OnTheAxesButNamesNothing) {
  // SiO2 56, MgO 10 and no TiO2: boninite needs TiO2 below 0.5, which nobody measured.
  const NamedSample noTi({{"SiO2", 56}, {"Al2O3", 14}, {"FeO", 9}, {"MgO", 10}, {"CaO", 8}, {"Na2O", 2}, {"K2O", 1}});
  const ClassResult r = ClassifyOne(Tas(), noTi);
  EXPECT_NEAR(r.values[0], 56, 1e-9);
  EXPECT_EQ(r.classCode.str(), "O1");
  EXPECT_EQ(r.note.str(), "no TiO2");
  // With MgO 5 the rule fails before it reads TiO2, and nothing is undecided.
  const NamedSample lowMg({{"SiO2", 56}, {"Al2O3", 14}, {"FeO", 14}, {"MgO", 5}, {"CaO", 8}, {"Na2O", 2}, {"K2O", 1}});
  const ClassResult low = ClassifyOne(Tas(), lowMg);
  EXPECT_EQ(low.classCode.str(), "O1");
  EXPECT_TRUE(low.note.empty());
}

TEST(ClassifierTas, ATotalIronColumnCountsAsFeOOrGivesTheOxideLeft) {
  // 45 SiO2 and 4 alkalis in 100 with 51 FeO of total iron; without it the recalculation
  // would double SiO2.
  const ClassResult total = ClassifyOne(Tas(), NamedSample({{"SiO2", 45}, {"Na2O", 3}, {"K2O", 1}, {"FeOT", 51}}));
  EXPECT_NEAR(total.values[0], 45, 1e-9);
  // A total as Fe2O3 alone counts as the FeO that holds its iron: 56.68 Fe2O3 are 51 FeO
  // (Fe 55.85, O 16).
  const ClassResult asFe2O3 =
      ClassifyOne(Tas(), NamedSample({{"SiO2", 45}, {"Na2O", 3}, {"K2O", 1}, {"Fe2O3T", 51 / 0.8998121}}));
  EXPECT_NEAR(asFe2O3.values[0], 45, 1e-4);
  // A reported FeO with a total beside it: the total is not added, the Fe2O3 it leaves is
  // (60 - 40 / 0.8998121 = 15.546 Fe2O3 beside 40 FeO, a sum of 104.546).
  const ClassResult reported =
      ClassifyOne(Tas(), NamedSample({{"SiO2", 45}, {"Na2O", 3}, {"K2O", 1}, {"FeO", 40}, {"Fe2O3T", 60}}));
  EXPECT_NEAR(reported.values[0], 45 * 100 / 104.5463, 1e-3);
  const ClassResult missingFeO =
      ClassifyOne(Tas(), NamedSample({{"SiO2", 45}, {"Na2O", 3}, {"K2O", 1}, {"FeO", -1}, {"FeOT", 51}}));
  EXPECT_NEAR(missingFeO.values[0], 45, 1e-9);
}

// Nb/Y against Zr/Ti on logarithmic axes (Pearce 1996), over 4 decades of Nb/Y and
// log10(2000) = 3.30103 decades of Zr/Ti.
TEST(ClassifierLogLog, Pearce1996NamesKnownPointsWithTiFromTiO2) {
  const ClassTemplate tpl = test::Shipped("08_pearce1996.txt");
  // Nb/Y 1 and Zr/Ti 60 / (1.0 x 5995) = 0.01: alkali basalt, between the divides at
  // Nb/Y 0.67 and 2.81. The nearest is 0.67: log10(1 / 0.67) = 0.1739 decades of 4.
  const NamedSample alkBas({{"TiO2", 1.0}, {"Zr", 60}, {"Nb", 10}, {"Y.", 10}});
  const ClassResult r = ClassifyOne(tpl, alkBas);
  EXPECT_EQ(FieldCode(tpl, r.field), "AlkBas");
  EXPECT_EQ(FieldCode(tpl, r.next), "Bas");
  EXPECT_NEAR(r.margin, std::log10(1 / 0.67) / 4, 1e-9);
  EXPECT_NEAR(r.values[1], 60 / (47.9 * 10000 / (47.9 + 32)), 1e-9);
  EXPECT_NEAR(tpl.axes[0].scale == AxisScale::log ? FrameMap(tpl).ToUnit(r.values[0], r.values[1], 0)->x : 0, 0.5, 1e-12);

  struct Case {
    double nb, y, zr, ti;
    const char* field;
  } cases[] = {
      {2, 20, 100, 10000, "Bas"},       // Nb/Y 0.1, Zr/Ti 0.01
      {2, 20, 300, 10000, "And"},       // 0.1, 0.03
      {2, 20, 3000, 10000, "RhyDac"},   // 0.1, 0.3
      {50, 10, 300, 1000, "Phon"},      // 5, 0.3
      {50, 10, 50, 1000, "TephPh"},     // 5, 0.05
      {200, 10, 10, 10000, "Foid"},     // 20, 0.001 on the lower edge
  };
  for (const Case& c : cases) {
    const ClassResult k = ClassifyOne(tpl, NamedSample({{"Ti", c.ti}, {"Zr", c.zr}, {"Nb", c.nb}, {"Y.", c.y}}));
    EXPECT_EQ(FieldCode(tpl, k.field), c.field) << c.nb << "/" << c.y << " " << c.zr << "/" << c.ti;
  }
  EXPECT_EQ(ClassifyOne(tpl, NamedSample({{"Ti", 5000}, {"Zr", 10}, {"Nb", 0}, {"Y.", 10}})).note.str(), "X<=0");
  EXPECT_EQ(ClassifyOne(tpl, NamedSample({{"Ti", 5000}, {"Zr", 10}, {"Nb", 5}, {"Y.", 0}})).note.str(), "X/0");
  EXPECT_EQ(ClassifyOne(tpl, NamedSample({{"Zr", 10}, {"Nb", 5}, {"Y.", 5}})).note.str(), "no Ti");
}

TEST(ClassifierLogLog, Pearce1984GranitesInEachField) {
  const ClassTemplate rb = test::Shipped("06_pearce1984_rb.txt");
  const ClassTemplate nb = test::Shipped("07_pearce1984_nb.txt");
  struct Case {
    const ClassTemplate* tpl;
    double y, nbValue, rbValue;
    const char* field;
  } cases[] = {
      {&rb, 10, 10, 20, "VAG"},       // Y+Nb 20, Rb 20
      {&rb, 5, 5, 500, "synCOLG"},    // 10, 500
      {&rb, 200, 100, 100, "WPG"},    // 300, 100
      {&rb, 300, 200, 10, "ORG"},     // 500, 10
      {&nb, 10, 100, 0, "WPG"},       // Y 10, Nb 100 (the boundary is at 88)
      {&nb, 10, 5, 0, "VAG+COL"},
      {&nb, 200, 5, 0, "ORG"},
  };
  for (const Case& c : cases) {
    const ClassResult r = ClassifyOne(*c.tpl, NamedSample({{"Rb", c.rbValue}, {"Y.", c.y}, {"Nb", c.nbValue}}));
    EXPECT_EQ(FieldCode(*c.tpl, r.field), c.field) << c.tpl->code << " " << c.y << " " << c.nbValue;
  }
}

TEST(ClassifierTriangle, AfmSeparatesTheSeriesAlongTheCurve) {
  const ClassTemplate afm = test::Shipped("04_afm.txt");
  struct Case {
    double a, f, m;
    const char* field;
  } cases[] = {
      {20, 60, 20, "TH"},  // above the curve's top (F 54.6)
      {50, 20, 30, "CA"},
      {10, 10, 80, "TH"},  // right of the lowest segment, on the MgO side
      {12, 10, 78, "CA"},  // left of it: the segment passes A 10.24 at F 10
  };
  for (const Case& c : cases) {
    // Iron given as FeO alone is F as it stands.
    const ClassResult r = ClassifyOne(afm, NamedSample({{"Na2O", c.a / 2}, {"K2O", c.a / 2}, {"FeO", c.f}, {"MgO", c.m}}));
    EXPECT_EQ(FieldCode(afm, r.field), c.field) << c.a << " " << c.f << " " << c.m;
    EXPECT_NEAR(PlottedValues(afm, r)[0], c.m, 1e-9);
    EXPECT_NEAR(PlottedValues(afm, r)[1], c.f, 1e-9);
    EXPECT_NEAR(PlottedValues(afm, r)[2], c.a, 1e-9);
  }
  // F is total iron as FeO: 10 % Fe2O3 counts as 8.998 % FeO.
  const ClassResult withFe2O3 = ClassifyOne(afm, NamedSample({{"Na2O", 5}, {"K2O", 5}, {"Fe2O3", 10}, {"MgO", 10}}));
  EXPECT_NEAR(withFe2O3.values[1], 100 * 8.998121 / 28.998121, 1e-5);
  EXPECT_EQ(ClassifyOne(afm, NamedSample({{"Na2O", 5}, {"K2O", 5}, {"MgO", 10}})).note.str(), "no FeOt");
  EXPECT_EQ(ClassifyOne(afm, NamedSample({{"Na2O", 0}, {"K2O", 0}, {"FeO", 0}, {"MgO", 0}})).note.str(), "sum 0");
}

TEST(ClassifierMolar, ShandRatiosInMolesOfTheOxides) {
  const ClassTemplate shand = test::Shipped("09_shand.txt");
  // Formula masses with the program's weights: Al2O3 101.96, CaO 56.08, Na2O 61.98,
  // K2O 94.2.
  const double al = 15 / 101.96, ca = 2 / 56.08, na = 3.5 / 61.98, k = 4.5 / 94.2;
  const ClassResult r =
      ClassifyOne(shand, NamedSample({{"SiO2", 70}, {"Al2O3", 15}, {"CaO", 2}, {"Na2O", 3.5}, {"K2O", 4.5}}));
  EXPECT_NEAR(r.values[0], al / (ca + na + k), 1e-6);
  EXPECT_NEAR(r.values[1], al / (na + k), 1e-6);
  EXPECT_EQ(FieldCode(shand, r.field), "PerAl");  // A/CNK 1.05
  EXPECT_EQ(FieldCode(shand, r.next), "MetAl");
  EXPECT_NEAR(r.margin, (r.values[0] - 1) / 1.5, 1e-12);  // the frame is 1.5 wide
  const ClassResult met =
      ClassifyOne(shand, NamedSample({{"Al2O3", 16}, {"CaO", 10}, {"Na2O", 3}, {"K2O", 1}}));
  EXPECT_EQ(FieldCode(shand, met.field), "MetAl");
  const ClassResult alk =
      ClassifyOne(shand, NamedSample({{"Al2O3", 9}, {"CaO", 0.5}, {"Na2O", 6}, {"K2O", 4.5}}));
  EXPECT_EQ(FieldCode(shand, alk.field), "PerAlk");
  // K in ppm stands for K2O: 4.5 % K2O is 37 356 ppm K.
  const double kPpm = 4.5 * 2 * 39.1 * 10000 / (2 * 39.1 + 16);
  const ClassResult fromPpm =
      ClassifyOne(shand, NamedSample({{"Al2O3", 15}, {"CaO", 2}, {"Na2O", 3.5}, {"K.", kPpm}}));
  EXPECT_NEAR(fromPpm.values[1], r.values[1], 1e-6);
}

TEST(Classifier, ReadsNamesFromTheProgramsDataSet) {
  const ClassTemplate tas = Tas();
  Forme forme;
  forme.elementCount = 4;
  forme.elementNames[1] = "SiO2";
  forme.elementNames[2] = "Na2O";
  forme.elementNames[3] = "K2O";
  forme.elementNames[4] = "FeOT";
  FormeSampleSource source(forme);
  Values v{};
  v[1] = 45;
  v[2] = 3;
  v[3] = 1;
  v[4] = 51;
  const ValueSpan own = v;  // views v, which the test changes below
  source.SetSample(&own);
  const Classifier c(tas, source);
  const ClassResult r = c.Classify(source, nullptr);
  EXPECT_NEAR(r.values[0], 45, 1e-5);
  EXPECT_NEAR(r.values[1], 4, 1e-5);
  // The program's missing value -1 is missing.
  v[1] = -1;
  EXPECT_EQ(c.Classify(source, nullptr).note.str(), "no SiO2");
  // How each name is read, for the messages of the shell.
  EXPECT_EQ(c.Describe(0), "SiO2 from column 1");
  // Separate X and Y files: the second file's columns follow the first's.
  Forme second;
  second.elementCount = 1;
  second.elementNames[1] = "Rb";
  FormeSampleSource joined(forme, &second);
  EXPECT_EQ(joined.ColumnCount(), 5);
  EXPECT_EQ(joined.ColumnName(5), "Rb");
  Values w{};
  w[1] = 120;
  const ValueSpan secondValues = w;
  joined.SetSample(&own, &secondValues);
  EXPECT_EQ(joined.Value(5), 120);
  joined.SetSample(&own, nullptr);
  EXPECT_TRUE(std::isnan(joined.Value(5)));
}

}  // namespace
}  // namespace geo
