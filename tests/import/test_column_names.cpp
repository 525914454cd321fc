// Header cells of outside tables: units and methods taken off, oxides and elements told
// apart, unit factors, sample names, and the texts that mean "no value".
#include "import/column_names.h"

#include <gtest/gtest.h>

namespace geo {
namespace {

// A bracketed text that is not a unit is kept as the method. A suffix such as (T) joins the name,
// so FEO(T)(WT%) gives FEOT, while LATITUDE (MIN.) stays whole.
TEST(ColumnNames, UnitAndMethodComeOffTheName) {
  struct Case {
    const char* header;
    const char* base;
    // A header without a unit gives none; mol%, or two units that disagree, gives unreadable. The
    // two must stay apart, because the next test expects factor 1 for an oxide without a unit and
    // 0 for one whose unit is unreadable.
    HeaderUnit unit;
    const char* method;
  } cases[] = {
      {"SIO2(WT%)", "SIO2", HeaderUnit::wtPercent, ""},
      {"RB(PPM)", "RB", HeaderUnit::ppm, ""},
      {"MGO [EMP (EPMA)]", "MGO", HeaderUnit::none, "EMP (EPMA)"},
      {"MGO(WT%) [EMP (EPMA)]", "MGO", HeaderUnit::wtPercent, "EMP (EPMA)"},
      {"Rb_ppm", "Rb", HeaderUnit::ppm, ""},
      {"SiO2 wt%", "SiO2", HeaderUnit::wtPercent, ""},
      {"SiO2 wt.%", "SiO2", HeaderUnit::wtPercent, ""},
      {"Ag (ppb)", "Ag", HeaderUnit::ppb, ""},
      {"Cu (\xB5g/g)", "Cu", HeaderUnit::ppm, ""},
      {"FEO(T)(WT%)", "FEOT", HeaderUnit::wtPercent, ""},
      {"NIO(mol%)", "NIO", HeaderUnit::unreadable, ""},
      {"SIO2(WT%) [ppm]", "SIO2", HeaderUnit::unreadable, ""},  // two units that disagree
      {"LATITUDE (MIN.)", "LATITUDE (MIN.)", HeaderUnit::none, ""},
      {"H2O_PLUS", "H2O_PLUS", HeaderUnit::none, ""},
      {"  BA  ", "BA", HeaderUnit::none, ""},
  };
  for (const Case& c : cases) {
    const SplitName s = SplitUnit(c.header);
    EXPECT_EQ(s.base, c.base) << c.header;
    EXPECT_EQ(s.unit, c.unit) << c.header;
    EXPECT_EQ(s.method, c.method) << c.header;
  }
}

TEST(ColumnNames, KindsAndUnitFactors) {
  struct Case {
    const char* base;
    ChemicalKind kind;
    HeaderUnit unit;
    // Multiplies a cell into wt% for oxides and into ppm for elements. As 1 wt% is 10000 ppm, K in
    // wt% takes 1e4, SiO2 in ppm 1e-4 and FeO* in ppb 1e-7. Other columns keep 1 whatever their
    // unit, even an unreadable one.
    double factor;
  } cases[] = {
      {"SIO2", ChemicalKind::oxide, HeaderUnit::wtPercent, 1},
      {"SiO2", ChemicalKind::oxide, HeaderUnit::ppm, 1e-4},
      {"FE2O3T", ChemicalKind::oxide, HeaderUnit::none, 1},
      {"FeO*", ChemicalKind::oxide, HeaderUnit::ppb, 1e-7},
      {"LOI", ChemicalKind::oxide, HeaderUnit::wtPercent, 1},
      {"CO2", ChemicalKind::oxide, HeaderUnit::ppm, 1e-4},
      {"H2O-", ChemicalKind::oxide, HeaderUnit::none, 1},
      {"RB", ChemicalKind::element, HeaderUnit::ppm, 1},
      {"K", ChemicalKind::element, HeaderUnit::wtPercent, 1e4},
      {"Ag", ChemicalKind::element, HeaderUnit::ppb, 1e-3},
      {"CO", ChemicalKind::element, HeaderUnit::ppm, 1},  // cobalt, not an oxide
      {"Ni", ChemicalKind::element, HeaderUnit::unreadable, 0},
      {"NIO", ChemicalKind::oxide, HeaderUnit::unreadable, 0},
      {"Au", ChemicalKind::other, HeaderUnit::ppb, 1},  // not in the element table
      {"87SR/86SR", ChemicalKind::other, HeaderUnit::none, 1},
      {"LATITUDE", ChemicalKind::other, HeaderUnit::unreadable, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfName(c.base), c.kind) << c.base;
    EXPECT_DOUBLE_EQ(UnitFactor(c.kind, c.unit), c.factor) << c.base;
  }
}

TEST(ColumnNames, MajorsAndSampleNamesByRank) {
  EXPECT_EQ(MajorRank("SIO2"), 0);
  EXPECT_EQ(MajorRank("Fe2O3"), 3);
  // Total iron has a place of its own, next to Fe2O3 at 3, so the suffix must not be dropped
  // before the lookup.
  EXPECT_EQ(MajorRank("FE2O3TOT"), 4);
  EXPECT_EQ(MajorRank("FeO*"), 6);
  EXPECT_EQ(MajorRank("H2OP"), 13);
  EXPECT_EQ(MajorRank("PF"), 15);
  // An oxide outside the list of majors gets -1, not a last place.
  EXPECT_EQ(MajorRank("Cr2O3"), -1);
  EXPECT_EQ(SampleNameRank("SAMPLE NAME"), 0);
  EXPECT_EQ(SampleNameRank("sample_id"), 1);
  EXPECT_EQ(SampleNameRank("Sample"), 2);
  EXPECT_EQ(SampleNameRank("NAME"), 3);
  // The whole name has to match: ending in NAME is not enough.
  EXPECT_EQ(SampleNameRank("ROCK NAME"), -1);
  EXPECT_EQ(FieldColumnName("ROCK NAME"), "ROCK");
  EXPECT_EQ(FieldColumnName("LAND/SEA (SAMPLING)"), "LAND");
  EXPECT_EQ(FieldColumnName("TYPE"), "TYPE");
  // ID stays, joined by an underscore, whereas NAME is dropped from ROCK NAME above.
  EXPECT_EQ(FieldColumnName("ROCK ID"), "ROCK_ID");
  EXPECT_EQ(FieldColumnName("_GROUP"), "GROUP");
  // In the written header a leading dot marks a FIELD, so an element name must lose its own.
  EXPECT_EQ(ElementColumnName(".Ba"), "Ba");
}

TEST(ColumnNames, NumbersAndTextsOfNoValue) {
  for (const char* yes : {"12", "-3.5", "+.5", "1.2E-02", "7.", "49,5"}) EXPECT_TRUE(IsNumberText(yes, true)) << yes;
  // One decimal comma is allowed here, two are not. The C library's strtod would take inf, nan and
  // 0x10, so they are refused explicitly.
  for (const char* no : {"", ".", "1.2E", "1,2,3", "12 ppm", "inf", "nan", "0x10", "--1"}) EXPECT_FALSE(IsNumberText(no, true)) << no;
  EXPECT_FALSE(IsNumberText("49,5", false));
  // A value below a detection limit, such as <0.01, counts as no value, not as 0.01.
  for (const char* yes : {"n.d.", "ND", "bdl", "b.d.l.", "<0.01", "< LOD", "-", "---", "n/a", "null"})
    EXPECT_TRUE(IsMissingMarker(yes)) << yes;
  // Markers match the whole text: nd2 merely begins with one, and A-1 merely holds a dash.
  for (const char* no : {"basalt", "12", "nd2", "A-1"}) EXPECT_FALSE(IsMissingMarker(no)) << no;
}

}  // namespace
}  // namespace geo
