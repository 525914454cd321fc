// Column names read as what they are: the names of GEOROC's older CSV downloads, its newer
// compilation files and its API, and of the EarthChem portal's downloads, with their units,
// methods, total iron, isotopes and the columns that hold no analysis.
#include "chem/column_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace geo {
namespace {

using K = ColumnKind;
using U = ColumnUnit;

// One header and everything its reading must give. Nearly all rows are built by the short forms
// below, which fix the kind and fill in what that kind does not use, so that a row shows only what
// sets its header apart.
struct Case {
  const char* header;
  K kind;
  const char* symbol;  // "" for no element
  int cations, oxygens;
  // True when the column gives all iron as one oxide: FEOT, FEO(T) and FeO* all come out as FeOT,
  // while FEO stays FeO.
  bool total;
  U unit;
  // False when the header has no unit and the one expected is assumed: SIO2 alone is taken as
  // weight percent, K alone as ppm. Two units that disagree still count as stated, with the unit
  // given as other.
  bool stated;
  // What a value is multiplied by to reach the usual unit, weight percent for oxides and ppm for
  // elements. One weight percent is 10000 ppm, so S in wt% has 1e4 and CO2 in ppm has 1e-4; ppb to
  // ppm is 1e-3. A 0 marks a unit that cannot be converted, such as mol%, and 1 also stands where
  // nothing is ever converted, as for isotope ratios.
  double factor;
  const char* method;
  const char* name;
};

// Short forms of the rows below.
constexpr Case Plain(const char* h, const char* name, U unit = U::none, bool stated = false) {
  return {h, K::plain, "", 0, 0, false, unit, stated, 1, "", name};
}
// The expected name puts the mass first whatever the header does: SR87_SR86 and 87SR/86SR both
// become 87Sr/86Sr. An (i) is kept, so SR87_SR86_INI and (87Sr/86Sr)i do not fall together with
// the plain ratio.
constexpr Case Ratio(const char* h, const char* name, U unit = U::none, bool stated = false) {
  return {h, K::isotopeRatio, "", 0, 0, false, unit, stated, 1, "", name};
}
// Names come out in plain ASCII with one letter for the Greek one: EPSILON_ND, EPSILON ND and the
// UTF-8 spelling all become eNd.
constexpr Case Notation(const char* h, const char* name, U unit = U::none, bool stated = false) {
  return {h, K::isotopeNotation, "", 0, 0, false, unit, stated, 1, "", name};
}
// A volatile has no element in its reading, although H2O and CH4 are formulas. The kinds of water
// stay apart: H2OP and H2O_PLUS become H2O+, H2OM becomes H2O-, and H2OT keeps its name.
constexpr Case Volatile(const char* h, const char* name, U unit = U::weightPercent, bool stated = true, double f = 1) {
  return {h, K::volatiles, "", 0, 0, false, unit, stated, f, "", name};
}
// Cations and oxygens tell apart oxides of the same element: FeO has 1 and 1, Fe2O3 has 2 and 3,
// and both have the symbol Fe.
constexpr Case Oxide(const char* h, const char* s, int c, int o, const char* name, U unit = U::weightPercent,
                     bool stated = true, double f = 1, bool total = false, const char* method = "") {
  return {h, K::oxide, s, c, o, total, unit, stated, f, method, name};
}
// The symbol serves as the expected name too, so unit and method must be gone from it: "Yb(ppm)
// ICP-MS" is named Yb. CL2 is the one row with two cations, and is named Cl all the same.
// MO95(PPM) cannot use this form, because its name keeps mass and unit, and is written out in full
// below.
constexpr Case Element(const char* h, const char* s, U unit = U::ppm, bool stated = true, double f = 1,
                       const char* method = "", int cations = 1) {
  return {h, K::element, s, cations, 0, false, unit, stated, f, method, s};
}

// Two tests run over this table, so a new row is checked both for its reading and for the reading
// of the name it is given. Many rows matter because of a neighbour that differs by little: CO(PPM)
// is cobalt while CO(WT%) is carbon monoxide, named CO1 so that the name alone, without a unit,
// does not turn into cobalt. KO and B_11 begin like an element and must stay plain.
const Case kCases[] = {
    // GEOROC's older CSV downloads and its compilation files: names in capitals, units in
    // parentheses, isotopes with underscores.
    Plain("CITATION", "CITATION"),
    Plain("CITATIONS", "CITATIONS"),
    Plain("TECTONIC SETTING", "TECTONIC SETTING"),
    Plain("LOCATION COMMENT", "LOCATION COMMENT"),
    Plain("LATITUDE (MIN.)", "LATITUDE (MIN.)"),
    Plain("LONGITUDE (MAX.)", "LONGITUDE (MAX.)"),
    Plain("LAND/SEA (SAMPLING)", "LAND/SEA (SAMPLING)"),
    Plain("ELEVATION (MIN.)", "ELEVATION (MIN.)"),
    Plain("DRILLING DEPTH (MAX.)", "DRILLING DEPTH (MAX.)"),
    Plain("SAMPLE NAME", "SAMPLE NAME"),
    Plain("ROCK NAME", "ROCK NAME"),
    Plain("ROCK TYPE", "ROCK TYPE"),
    Plain("MATERIAL", "MATERIAL"),
    Plain("MIN. AGE (YRS.)", "MIN. AGE", U::other, true),
    Plain("AGE(MA)", "AGE", U::other, true),
    Plain("AGE(KA)", "AGE", U::other, true),
    Plain("ERUPTION YEAR", "ERUPTION YEAR"),
    Plain("UNIQUE_ID", "UNIQUE_ID"),
    Plain("LATITUDE MIN", "LATITUDE MIN"),
    Plain("LONGITUDE MAX", "LONGITUDE MAX"),
    Plain("ELEVATION MAX", "ELEVATION MAX"),
    Oxide("SIO2(WT%)", "Si", 1, 2, "SiO2"),
    Oxide("TIO2(WT%)", "Ti", 1, 2, "TiO2"),
    Oxide("AL2O3(WT%)", "Al", 2, 3, "Al2O3"),
    Oxide("CR2O3(WT%)", "Cr", 2, 3, "Cr2O3"),
    Oxide("FE2O3(WT%)", "Fe", 2, 3, "Fe2O3"),
    Oxide("FE2O3T(WT%)", "Fe", 2, 3, "Fe2O3T", U::weightPercent, true, 1, true),
    Oxide("FEO(WT%)", "Fe", 1, 1, "FeO"),
    Oxide("FEOT(WT%)", "Fe", 1, 1, "FeOT", U::weightPercent, true, 1, true),
    Oxide("FEO(T)(WT%)", "Fe", 1, 1, "FeOT", U::weightPercent, true, 1, true),
    Oxide("MNO(WT%)", "Mn", 1, 1, "MnO"),
    Oxide("NIO(WT%)", "Ni", 1, 1, "NiO"),
    Oxide("K2O(WT%)", "K", 2, 1, "K2O"),
    Oxide("P2O5(WT%)", "P", 2, 5, "P2O5"),
    Oxide("PR2O3(WT%)", "Pr", 2, 3, "Pr2O3"),
    Oxide("V2O5(WT%)", "V", 2, 5, "V2O5"),
    Oxide("SO3(WT%)", "S", 1, 3, "SO3"),
    Oxide("CO2(WT%)", "C", 1, 2, "CO2"),
    Oxide("CO2(PPM)", "C", 1, 2, "CO2", U::ppm, true, 1e-4),
    // GEOROC's CO1(WT%) is carbon monoxide, never cobalt; so is CO in weight percent.
    Oxide("CO1(WT%)", "C", 1, 1, "CO1"),
    Oxide("CO(WT%)", "C", 1, 1, "CO1"),
    Element("CO(PPM)", "Co"),
    Volatile("H2O(WT%)", "H2O"),
    Volatile("H2OP(WT%)", "H2O+"),
    Volatile("H2OM(WT%)", "H2O-"),
    Volatile("H2OT(WT%)", "H2OT"),
    Volatile("CH4(WT%)", "CH4"),
    Volatile("LOI(WT%)", "LOI"),
    Element("F(WT%)", "F", U::weightPercent, true, 1e4),
    Element("CL(WT%)", "Cl", U::weightPercent, true, 1e4),
    Element("CL2(WT%)", "Cl", U::weightPercent, true, 1e4, "", 2),
    Element("LI(PPM)", "Li"),
    Element("NI(PPM)", "Ni"),
    Element("K(PPM)", "K"),
    Element("S(PPM)", "S"),
    Element("PR(PPM)", "Pr"),
    Element("TM(PPM)", "Tm"),
    Element("N(PPB)", "N", U::ppb, true, 1e-3),
    Element("RU(PPB)", "Ru", U::ppb, true, 1e-3),
    Element("OS(PPB)", "Os", U::ppb, true, 1e-3),
    Element("PT(PPB)", "Pt", U::ppb, true, 1e-3),
    Element("AU(PPB)", "Au", U::ppb, true, 1e-3),
    {"MO95(PPM)", K::element, "Mo", 1, 0, false, U::ppm, true, 1, "", "Mo95(ppm)"},
    Ratio("SR87_SR86", "87Sr/86Sr"),
    Ratio("ND143_ND144", "143Nd/144Nd"),
    Ratio("PB206_PB204", "206Pb/204Pb"),
    Ratio("PB208_PB204", "208Pb/204Pb"),
    Ratio("HF176_HF177", "176Hf/177Hf"),
    Ratio("OS187_OS188", "187Os/188Os"),
    Ratio("HE3_HE4", "3He/4He"),
    Ratio("HE3_HE4(R/R(A))", "3He/4He", U::other, true),
    Ratio("AR40_AR36", "40Ar/36Ar"),
    Ratio("SR87_SR86_INI", "87Sr/86Sr(i)"),
    Notation("EPSILON_ND", "eNd"),
    Notation("EPSILON_HF", "eHf"),
    Notation("D18O", "d18O"),
    Notation("DD", "dD"),
    Notation("D7LI", "d7Li"),
    Notation("D34S", "d34S"),
    // The GEOROC API and its CSV: names as written in papers, units in brackets.
    Plain("SampleName", "SampleName"),
    Plain("UniqueID", "UniqueID"),
    Plain("LatitudeMin", "LatitudeMin"),
    Plain("LongitudeMax", "LongitudeMax"),
    Plain("ElevationMin", "ElevationMin"),
    Plain("RockClass", "RockClass"),
    Oxide("SiO2 [wt%]", "Si", 1, 2, "SiO2"),
    Oxide("FeOT [wt%]", "Fe", 1, 1, "FeOT", U::weightPercent, true, 1, true),
    Oxide("FeO* [wt%]", "Fe", 1, 1, "FeOT", U::weightPercent, true, 1, true),
    Oxide("Fe2O3t", "Fe", 2, 3, "Fe2O3T", U::weightPercent, false, 1, true),
    Oxide("FE2O3(T)", "Fe", 2, 3, "Fe2O3T", U::weightPercent, false, 1, true),
    Volatile("H2O+ [wt%]", "H2O+"),
    Volatile("H2O- [wt%]", "H2O-"),
    Element("La [ppm]", "La"),
    Element("Au [ppb]", "Au", U::ppb, true, 1e-3),
    Element("La(ppm)", "La"),
    Element("Au(ppb)", "Au", U::ppb, true, 1e-3),
    Ratio("87Sr/86Sr", "87Sr/86Sr"),
    Ratio("87SR/86SR", "87Sr/86Sr"),
    Ratio("87Sr/86Sr(i)", "87Sr/86Sr(i)"),
    Ratio("(87Sr/86Sr)i", "87Sr/86Sr(i)"),
    Ratio("143Nd/144Nd", "143Nd/144Nd"),
    Ratio("206Pb/204Pb", "206Pb/204Pb"),
    Ratio("3He/4He [R/Ra]", "3He/4He", U::other, true),
    Ratio("(230Th/232Th)", "230Th/232Th"),
    Notation("\xCE\xB5Nd", "eNd"),      // εNd in UTF-8
    Notation("eNd", "eNd"),             // as the conversion to Windows-1252 writes it
    Notation("\xCE\xB5Hf(t)", "eHf(t)"),
    Notation("\xCE\xB4\x31\x38O [\xE2\x80\xB0]", "d18O", U::other, true),  // δ18O [‰]
    Notation("d18O [\x89]", "d18O", U::other, true),                         // d18O [‰] in Windows-1252
    Notation("\xCE\xB4\x44", "dD"),   // δD
    Notation("dD", "dD"),
    Notation("DELTA_O18", "d18O"),
    // The EarthChem portal: names in capitals, units as a last word.
    Plain("SAMPLE ID", "SAMPLE ID"),
    Plain("IGSN", "IGSN"),
    Plain("LATITUDE", "LATITUDE"),
    Plain("LONGITUDE", "LONGITUDE"),
    Plain("LOC PREC", "LOC PREC"),
    Plain("ELEVATION", "ELEVATION"),
    Plain("YEAR", "YEAR"),
    Plain("AGE", "AGE"),
    Plain("ANALYZED MATERIAL", "ANALYZED MATERIAL"),
    Oxide("SIO2 wt%", "Si", 1, 2, "SiO2"),
    Oxide("FE2O3T wt%", "Fe", 2, 3, "Fe2O3T", U::weightPercent, true, 1, true),
    Oxide("NIO mol%", "Ni", 1, 1, "NiO", U::other, true, 0),
    Oxide("SiO2", "Si", 1, 2, "SiO2", U::weightPercent, false),
    Oxide("SIO2", "Si", 1, 2, "SiO2", U::weightPercent, false),
    Oxide("SiO2 wt.%", "Si", 1, 2, "SiO2"),
    Oxide("MGO [EMP (EPMA)]", "Mg", 1, 1, "MgO", U::weightPercent, false, 1, false, "EMP (EPMA)"),
    Oxide("MGO(WT%) [EMP (EPMA)]", "Mg", 1, 1, "MgO", U::weightPercent, true, 1, false, "EMP (EPMA)"),
    Oxide("SIO2(WT%) [ppm]", "Si", 1, 2, "SiO2", U::other, true, 0),  // two units that disagree
    Oxide("SiO2 ppm", "Si", 1, 2, "SiO2", U::ppm, true, 1e-4),
    Volatile("LOI wt%", "LOI"),
    Volatile("H2O+", "H2O+", U::weightPercent, false),
    Volatile("H2O-", "H2O-", U::weightPercent, false),
    Volatile("H2O_PLUS", "H2O+", U::weightPercent, false),
    Volatile("H2OT", "H2OT", U::weightPercent, false),
    Volatile("PF", "LOI", U::weightPercent, false),
    Oxide("CO2 ppm", "C", 1, 2, "CO2", U::ppm, true, 1e-4),
    Element("S wt%", "S", U::weightPercent, true, 1e4),
    Element("CL ppm", "Cl"),
    Element("AG ppb", "Ag", U::ppb, true, 1e-3),
    Element("TH_ppm", "Th"),
    Element("Rb_ppm", "Rb"),
    Element("Cu (\xB5g/g)", "Cu"),
    Element("Cu (\xC2\xB5g/g)", "Cu"),  // µg/g in UTF-8
    Element("K", "K", U::ppm, false),
    Element("Ni (ppm*)", "Ni", U::ppm, true, 1, "*"),
    Element("Yb(ppm) ICP-MS", "Yb", U::ppm, true, 1, "ICP-MS"),
    Element("Yb ppm ICP-MS", "Yb", U::ppm, true, 1, "ICP-MS"),
    Element("Ti (wt%)", "Ti", U::weightPercent, true, 1e4),
    Element("Pd (ppt)", "Pd", U::ppt, true, 1e-6),
    Ratio("SR87_SR86", "87Sr/86Sr"),
    Notation("EPSILON ND", "eNd"),
    // Names no element, oxide or isotope: never an element, whatever their first letters.
    Plain("KO", "KO"),
    Plain("B_11", "B_11"),
    Plain("Zr/Hf", "Zr/Hf"),
    Plain("Eu/Eu*", "Eu/Eu*"),
    Plain("Mg#", "Mg#"),
    Plain("TOTAL", "TOTAL"),
    Plain("END", "END"),
    Plain("MGCO3(WT%)", "MGCO3", U::weightPercent, true),
    Plain("", ""),
};

TEST(ColumnReading, NamesOfTheDownloadsReadAsWhatTheyAre) {
  for (const Case& c : kCases) {
    const ColumnReading r = ReadColumnName(c.header);
    SCOPED_TRACE(c.header);
    EXPECT_EQ(r.kind, c.kind);
    // A reading without an element is compared as an empty text, which is what the short forms put
    // in the symbol; the test keeps a missing element from being dereferenced.
    EXPECT_EQ(r.element ? std::string(r.element->symbol) : std::string(), c.symbol);
    // The zeros in the other rows are only fillers, so the counts are not compared there.
    if (c.kind == K::oxide || c.kind == K::element) {
      EXPECT_EQ(r.cations, c.cations);
      EXPECT_EQ(r.oxygens, c.oxygens);
    }
    EXPECT_EQ(r.totalIron, c.total);
    EXPECT_EQ(r.unit, c.unit);
    EXPECT_EQ(r.unitStated, c.stated);
    EXPECT_DOUBLE_EQ(r.toUsualUnit, c.factor);
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.name, c.name);
    // Every reading has to explain itself, that of an empty header too.
    EXPECT_FALSE(r.why.empty());
  }
}

// The name a column is written under reads again as the same thing, so that a data file
// written by the import opens with the columns it was given.
TEST(ColumnReading, TheWrittenNameReadsAgainAsTheSame) {
  for (const Case& c : kCases) {
    const ColumnReading r = ReadColumnName(c.header);
    // The name carries no unit or method for the rows above except Mo95(ppm), so those fields and
    // the factor are not compared: AU(PPB) is named Au, and a bare element reads as ppm with no
    // unit stated. What has to survive is the identity of the column.
    const ColumnReading again = ReadColumnName(r.name);
    SCOPED_TRACE(std::string(c.header) + " written as " + r.name);
    EXPECT_EQ(again.kind, r.kind);
    EXPECT_EQ(again.element, r.element);
    EXPECT_EQ(again.totalIron, r.totalIron);
    // Naming must settle after one step: if the second name differed from the first, a column
    // could change its name each time a file is written and opened.
    EXPECT_EQ(again.name, r.name);
    // Kind and element alone would not notice FeO turning into Fe2O3, as both are oxides of Fe.
    if (r.kind == K::oxide) {
      EXPECT_EQ(again.oxygens, r.oxygens);
    }
  }
}

// The texts are compared word for word, so a change of wording has to be made here too. The rows
// cover the different endings: "as written" where the factor is 1, "x 10000 to ppm" where values
// are converted, "read as wt%" where the unit is assumed, and a refusal for mol%. LATITUDE and KO
// are both plain, but only KO is told which formula of its element exists.
TEST(ColumnReading, WhyTellsWhatWasRead) {
  struct Why {
    const char* header;
    const char* why;
  } cases[] = {
      {"Ni (ppm*)", "the element Ni, in ppm as written; method * noted"},
      {"Yb(ppm) ICP-MS", "the element Yb, in ppm as written; method ICP-MS noted"},
      {"K(PPM)", "the element K, in ppm as written (potassium, not K2O)"},
      {"CO1(WT%)", "CO1 in wt%: carbon monoxide, not cobalt (cobalt is Co, in ppm)"},
      {"S wt%", "the element S, given in wt%: x 10000 to ppm"},
      {"NIO mol%", "the oxide NiO of Ni, in mol%, which cannot be read as wt%: not converted unless a factor is given"},
      {"FEOT(WT%)", "total iron as FeO, in wt% as written"},
      {"SIO2", "the oxide SiO2 of Si, no unit written: read as wt%"},
      {"SR87_SR86", "the isotope ratio 87Sr/86Sr: no element, never converted"},
      {"EPSILON_ND", "the epsilon value of Nd: no element, never converted"},
      {"D18O", "the delta value of 18O: no element, never converted"},
      {"LOI(WT%)", "a volatile, loss on ignition, in wt% as written"},
      {"LATITUDE", "LATITUDE names no element, oxide or isotope: a plain column, never an element"},
      {"KO", "KO is no formula of K (K2O is): a plain column, never converted"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadColumnName(c.header).why, c.why) << c.header;
}

// The mark is not the same as a need to convert. CO1(WT%) has the factor 1 and is marked, while S
// wt% has the factor 10000 and CO2(PPM) has 0.0001, and neither is marked. AU(WT%) and SIO2(PPB)
// are marked for a unit far from the usual size of such values.
TEST(ColumnReading, UnusualUnitsAreMarked) {
  for (const char* yes : {"CO1(WT%)", "CO(WT%)", "AU(WT%)", "SIO2(PPB)"}) EXPECT_TRUE(ReadColumnName(yes).unusualUnit) << yes;
  for (const char* no : {"CO(PPM)", "AU(PPB)", "SIO2(WT%)", "CO2(PPM)", "S wt%"})
    EXPECT_FALSE(ReadColumnName(no).unusualUnit) << no;
}

// A header cell of a million characters, or of a million brackets, is read in one pass.
TEST(ColumnReading, HugeNamesAreReadAsPlainColumns) {
  // Brackets are tried open and closed, open only, and after text that begins like an oxide or an
  // element. A reader that called itself for each bracket could run out of stack here, and one
  // that searched the rest of the name again at each bracket would need up to about 10^12 steps
  // for a million of them.
  for (const std::string& name : {std::string(1000000, 'A'), std::string(500000, '[') + std::string(500000, ']'),
                                  "SIO2" + std::string(1000000, '('), "X" + std::string(300000, '(') + std::string(300000, ')')}) {
    const ColumnReading r = ReadColumnName(name);
    // "SIO2" followed by brackets that never close must not pass as the oxide, although its first
    // four letters alone would.
    EXPECT_EQ(r.kind, K::plain);
  }
}

}  // namespace
}  // namespace geo
