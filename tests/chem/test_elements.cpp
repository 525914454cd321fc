#include "chem/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace geo {
namespace {

// A Forme whose element columns carry the given names and header codes.
Forme MakeForme(const std::vector<std::string>& names, const std::string& codes) {
  Forme f;
  f.fieldCount = 1;
  f.fieldNames[1] = "NAME";
  f.elementCount = static_cast<std::uint8_t>(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) f.elementNames[k + 1] = names[k];
  f.codes = codes;
  return f;
}

// The element table as published with the program: number, code, atomic weight,
// valence, default oxide.
constexpr const char* kTable = R"(1 H. 1 1 H2O
2 LI 6.94 1 Li2O
3 BE 9.012 2 BeO
4 B. 10.81 3 B2O3
5 C. 12.01 4 CO2
6 N. 14.01 4 NO2
7 O. 16 0 O
8 F. 19 0 F
9 NA 22.99 1 Na2O
10 MG 24.31 2 MgO
11 AL 26.98 3 Al2O3
12 SI 28.09 4 SiO2
13 P. 30.97 5 P2O5
14 S. 32.06 4 SO2
15 CL 35.45 0 Cl
16 K. 39.1 1 K2O
17 CA 40.08 2 CaO
18 SC 44.96 3 Sc2O3
19 TI 47.9 4 TiO2
20 V. 50.94 3 V2O3
21 CR 52 3 Cr2O3
22 MN 54.94 2 MnO
23 FE 55.85 3 Fe2O3
24 CO 58.93 2 CoO
25 NI 58.71 2 NiO
26 CU 63.54 2 CuO
27 ZN 65.37 2 ZnO
28 GA 69.72 3 Ga2O3
29 GE 72.59 3 Ge2O3
30 AS 74.92 3 As2O3
31 SE 78.96 3 Se2O3
32 RB 85.47 1 Rb2O
33 SR 87.62 2 SrO
34 Y. 88.9 3 Y2O3
35 ZR 91.22 4 ZrO2
36 NB 92.91 5 Nb2O5
37 MO 95.94 5 Mo2O5
38 AG 107.9 1 Ag2O
39 CD 112.4 1 Cd2O
40 IN 114.8 1 In2O
41 SN 118.7 4 SnO2
42 SB 121.8 3 Sb2O3
43 CS 132.9 1 Cs2O
44 BA 137.3 2 BaO
45 LA 138.9 3 La2O3
46 CE 140.1 3 Ce2O3
47 ND 144.2 3 Nd2O3
48 SM 150.3 3 Sm2O3
49 EU 152 3 Eu2O3
50 GD 157.2 3 Gd2O3
51 TB 158.9 3 Tb2O3
52 DY 162.5 3 Dy2O3
53 HO 164.9 3 Ho2O3
54 ER 167.3 3 Er2O3
55 YB 173 3 Yb2O3
56 LU 175 3 Lu2O3
57 HF 178.5 4 HfO2
58 TA 180.9 5 Ta2O5
59 W. 183.8 6 WO3
60 PB 207.2 2 PbO
61 BI 209 2 BiO
62 TH 232 4 ThO2
63 U. 238 4 UO2
)";

TEST(ElementTable, EveryElementHasItsWeightValenceAndDefaultOxide) {
  std::istringstream in(kTable);
  int number = 0;
  std::string code, weightText, oxide;
  int valence = 0;
  int rows = 0;
  while (in >> number >> code >> weightText >> valence >> oxide) {
    ++rows;
    SCOPED_TRACE(code);
    EXPECT_EQ(ElementCodes.substr(2 * (number - 1), 2), code);
    EXPECT_EQ(FindElement(code), number);
    // Exactly the single float of the tabled decimals, not a more precise weight.
    EXPECT_EQ(AtomicWeights[number], std::stof(weightText));
    EXPECT_EQ(AtomicWeight(code), std::stof(weightText));
    EXPECT_EQ(Valences[number], valence);

    // The symbol alone as a column name: ppm of the element, default oxide named.
    std::string symbol = code[1] == '.' ? code.substr(0, 1) : code;
    Forme f = MakeForme({symbol}, code);
    Rec_Atom a;
    BuildAtomRecord(f, a);
    EXPECT_EQ(a.oxideName[1].view(), oxide);
    EXPECT_EQ(a.valence[1], valence);
    EXPECT_EQ(a.toPpm[1], 1.0f);
  }
  EXPECT_EQ(rows, kElementTableSize);
  EXPECT_EQ(AtomicWeights[0], 1.0f);
}

TEST(ElementTable, FindElementIgnoresCaseAndFillsOneLetterCodes) {
  struct Case { const char* code; int number; };
  for (const Case& c : {Case{"si", 12}, Case{"Si", 12}, Case{"SI", 12}, Case{"K", 16},
                        Case{"K.", 16}, Case{"k ", 16}, Case{"Xx", 0}, Case{"", 0},
                        Case{"..", 0}, Case{"*.", 0}, Case{"Lo", 0}, Case{"Hu", 0},
                        Case{"u", 63}, Case{"SiO2", 12}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(FindElement(c.code), c.number);
  }
  EXPECT_EQ(AtomicWeight("Fe"), 55.85f);
  EXPECT_EQ(AtomicWeight("Hu"), 1.0f);
  EXPECT_EQ(AtomicWeight("Fe2O3"), 55.85f);
  EXPECT_EQ(AtomicWeight(""), 1.0f);
}

TEST(ParseElementName, FormulasOfColumnNames) {
  struct Case {
    const char* name;
    const char* code;
    int cations;
    int oxygens;
    const char* suffix;
  };
  const Case cases[] = {
      {"SiO2", "Si", 1, 2, ""},  {"Al2O3", "Al", 2, 3, ""}, {"FeO", "Fe", 1, 1, ""},
      {"Fe2O3", "Fe", 2, 3, ""}, {"K2O", "K.", 2, 1, ""},   {"P2O5", "P.", 2, 5, ""},
      {"LoI", "Lo", 1, 0, ""},   {"H2O", "H.", 2, 1, ""},   {"Co2", "C.", 1, 2, ""},
      {"CO2", "C.", 1, 2, ""},   {"co2", "C.", 1, 2, ""},   {"So3", "S.", 1, 3, ""},
      {"WO3", "W.", 1, 3, ""},   {"UO2", "U.", 1, 2, ""},   {"Ba", "Ba", 1, 0, ""},
      {"Y.", "Y.", 1, 0, ""},    {"Y", "Y.", 1, 0, ""},     {"Fe_3", "Fe", 1, 0, "3"},
      {"Fe_123", "Fe", 1, 0, "12"}, {"FeO_2", "Fe", 1, 1, "2"}, {"Hum", "Hu", 1, 0, ""},
      {"*.", "..", 1, 0, ""},    {"", "..", 1, 0, ""},
      // K is not among the one-letter oxides here: Ko reads as a two-letter code.
      {"Ko", "Ko", 1, 0, ""},    {"KO", "Ko", 1, 0, ""},    {"MGO", "Mg", 1, 1, ""},
      // Only the first 7 characters of a name count.
      {"Fe2O3xx9", "Fe", 2, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementFormula f = ParseElementName(c.name);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.cations, c.cations);
    EXPECT_EQ(f.oxygens, c.oxygens);
    EXPECT_EQ(f.suffix, c.suffix);
  }
}

TEST(BuildAtomRecord, FactorsOfOxideAndPpmColumns) {
  Forme f = MakeForme({"SiO2", "Al2O3", "FeO", "K2O", "LoI", "Ba", "Y.", "Co2", "Cl", "*."},
                      "SiAlFeK.LoBaY.C.Cl*.");
  Rec_Atom a;
  BuildAtomRecord(f, a);
  EXPECT_EQ(a.elementCount, 10);
  EXPECT_EQ(a.codes, "SiAlFeK.LoBaY.C.Cl..");
  EXPECT_NEAR(a.toPpm[1], 4674.7, 0.05);
  // Formed in extended precision, then stored as a single float.
  EXPECT_EQ(a.toPpm[1], static_cast<float>(10000.0L * 28.09f / (28.09f + 32.0L)));
  EXPECT_NEAR(a.formulaMass[1], 60.09, 1e-4);
  EXPECT_NEAR(a.formulaMass[2], 101.96, 1e-4);
  EXPECT_EQ(a.toPpm[6], 1.0f);
  EXPECT_NEAR(a.toOxide[6], (16 + 137.3) / 137.3 * 0.0001, 1e-10);
  EXPECT_EQ(a.toOxide[6], static_cast<float>((16.0L + 137.3f) / 137.3f * 0.0001L));
  EXPECT_EQ(a.weight[5], 1.0f);  // LoI: no element
  EXPECT_EQ(a.valence[5], 0);
  EXPECT_EQ(a.toOxide[5], 1.0f);
  EXPECT_EQ(a.valence[9], 0);    // Cl: an element without oxide
  EXPECT_NE(a.toOxide[9], 1.0f);

  const char* oxides[] = {"", "SiO2", "Al2O3", "Fe2O3", "K2O", "Lo", "BaO", "Y2O3",
                          "CO2", "Cl", "."};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(a.oxideName[k].view(), oxides[k]) << k;
}

TEST(ConvertValues, ModesOnWorkedExamples) {
  Forme f = MakeForme({"SiO2", "Al2O3", "FeO", "Ba", "Cl", "LoI", "X0"}, "SiAlFeBaClLoX.");
  Rec_Atom a;
  BuildAtomRecord(f, a);
  struct Case {
    int mode;
    int column;
    float in;
    double out;
    double tolerance;
  };
  const Case cases[] = {
      {0, 3, 10.0f, 11.1137, 1e-3},     // 10 % FeO as Fe2O3
      {0, 4, 500.0f, 0.055826, 1e-6},   // 500 ppm Ba as BaO
      {0, 5, 300.0f, 300.0, 0.0},       // Cl has no oxide: unchanged
      {0, 6, 5.0f, 5.0, 0.0},           // LoI is no element: unchanged
      {0, 1, -1.0f, 0.0, 0.0},          // missing
      {1, 1, 1.0f, 4674.69, 0.05},
      {1, 1, 50.0f, 233734.0, 5.0},
      {1, 4, 500.0f, 500.0, 0.0},
      {1, 2, 0.0f, 0.0, 0.0},
      {2, 1, 60.09f, 10.0, 1e-4},
      {2, 2, 101.96f, 20.0, 1e-4},
      {2, 2, 50.98f, 10.0, 1e-4},
      {2, 4, 137.3f, 10.0, 1e-4},       // a ppm column divided by its weight
      {2, 3, -3.0f, 0.0, 0.0},
      {2, 7, 5.0f, 0.0, 0.0},           // no cation, no oxygen: no mass, no atoms
      {7, 1, 12.5f, 12.5, 0.0},         // unknown mode: unchanged
      {7, 1, -1.0f, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " column " << c.column);
    Values v{};
    v[c.column] = c.in;
    ConvertValues(static_cast<ConversionMode>(c.mode), a, a.elementCount, v);
    EXPECT_NEAR(v[c.column], c.out, c.tolerance);
    EXPECT_FALSE(std::isnan(v[c.column]));
  }

  // Only entries 1 to n change, and the products are rounded once to single floats.
  Values v{};
  v[1] = 1.0f;
  v[2] = -1.0f;
  v[3] = 10.0f;
  ConvertValues(ConversionMode::oxide, a, 1, v);
  EXPECT_EQ(v[1], static_cast<float>(1.0L * a.toPpm[1] * a.toOxide[1]));
  EXPECT_EQ(v[2], -1.0f);
  EXPECT_EQ(v[3], 10.0f);
}

TEST(ReorderValues, MapsOutputColumnsToSources) {
  Values v{};
  for (int i = 1; i <= kMaxElements; ++i) v[i] = static_cast<float>(i);
  ColumnMap map{};
  for (int i = 0; i <= kMaxElements; ++i) map[i] = static_cast<std::uint8_t>(i);
  map[1] = 3;
  map[2] = 0;
  map[3] = 1;
  map[4] = 200;  // out of range: no source
  ReorderValues(map, v);
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_EQ(v[1], 3.0f);
  EXPECT_EQ(v[2], 0.0f);
  EXPECT_EQ(v[3], 1.0f);
  EXPECT_EQ(v[4], 0.0f);
  EXPECT_EQ(v[60], 60.0f);
}

TEST(SelectElements, KeepsOrderAndPlacesForAbsentCodes) {
  const Forme src = MakeForme({"SiO2", "Al2O3", "FeO"}, "SiAlFe");
  Forme dest;
  ColumnMap map{};
  Rec_Atom work;
  std::string order = "SiAlXx";
  SelectElements(src, dest, order, map, work);
  ASSERT_EQ(dest.elementCount, 3);
  EXPECT_EQ(dest.elementNames[1].view(), "SiO2");
  EXPECT_EQ(dest.elementNames[2].view(), "Al2O3");
  EXPECT_EQ(dest.elementNames[3].view(), "Xx");
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(map[2], 2);
  EXPECT_EQ(map[3], 0);
  EXPECT_EQ(map[4], 4);  // entries beyond the order keep their identity
  EXPECT_EQ(dest.codes, "SiAlFe");
  EXPECT_EQ(order, "SiAlXx");
  EXPECT_EQ(work.codes, "SiAlFe");

  order = "SiAlXx";
  SelectPresentElements(src, dest, order, map, work);
  ASSERT_EQ(dest.elementCount, 2);
  EXPECT_EQ(dest.elementNames[1].view(), "SiO2");
  EXPECT_EQ(dest.elementNames[2].view(), "Al2O3");
  EXPECT_EQ(order, "SiAl");

  order = "feSI";  // letter case is ignored
  SelectPresentElements(src, dest, order, map, work);
  ASSERT_EQ(dest.elementCount, 2);
  EXPECT_EQ(map[1], 3);
  EXPECT_EQ(map[2], 1);
}

TEST(SelectElements, EmptyOrderTakesTheSourceCodes) {
  const Forme src = MakeForme({"SiO2", "Al2O3", "FeO"}, "SiAlFe");
  Forme dest;
  ColumnMap map{};
  Rec_Atom work;
  std::string order;
  SelectElements(src, dest, order, map, work);
  EXPECT_EQ(order, "SiAlFe");
  EXPECT_EQ(dest.elementCount, 3);
  for (int i = 0; i <= kMaxElements; ++i) EXPECT_EQ(map[i], i);

  order = "XxYy";  // nothing present
  SelectPresentElements(src, dest, order, map, work);
  EXPECT_EQ(order, "SiAlFe");
  EXPECT_EQ(dest.elementCount, 3);
  EXPECT_EQ(map[1], 1);
}

TEST(SelectElements, HeaderCodesAndAtomCodesDifferInEdgeCases) {
  // Header codes that differ from the atom codes: "K." given here for a column KO (the
  // header reader itself codes it "Ko", as the atom record does) and "*." for a
  // trailing empty cell, which the atom record reads as "..".
  const Forme src = MakeForme({"Ko", "*."}, "K.*.");
  Forme dest;
  ColumnMap map{};
  Rec_Atom work;

  std::string order = "K.*.";
  SelectElements(src, dest, order, map, work);
  ASSERT_EQ(dest.elementCount, 2);
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(map[2], 2);
  EXPECT_EQ(work.codes, "Ko..");

  order = "K.*.";
  SelectPresentElements(src, dest, order, map, work);
  EXPECT_EQ(order, "Ko..");  // nothing of the order found: the atom codes
  EXPECT_EQ(dest.elementCount, 2);
  EXPECT_EQ(map[1], 1);

  order = "..Ko";
  SelectPresentElements(src, dest, order, map, work);
  ASSERT_EQ(dest.elementCount, 2);
  EXPECT_EQ(map[1], 2);
  EXPECT_EQ(map[2], 1);
}

TEST(SelectElements, OrderLongerThanSixtyColumnsIsCut) {
  const Forme src = MakeForme({"SiO2"}, "Si");
  Forme dest;
  ColumnMap map{};
  Rec_Atom work;
  std::string order;
  for (int i = 0; i < 70; ++i) order += "Si";
  SelectElements(src, dest, order, map, work);
  EXPECT_EQ(dest.elementCount, kMaxElements);
  EXPECT_EQ(map[60], 1);
  SelectPresentElements(src, dest, order, map, work);
  EXPECT_EQ(dest.elementCount, kMaxElements);
}

}  // namespace
}  // namespace geo
