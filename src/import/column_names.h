#pragma once
// Reading the header of a table from outside: a column name loses its unit and method
// ("SIO2(WT%)", "RB(PPM)", "MGO [EMP (EPMA)]", "Rb_ppm", "SiO2 wt%"), is told apart as an
// oxide, an element or another measure, and gets the unit factor that brings it to the
// program's units: oxides (and LOI, H2O, CO2) in wt%, elements in ppm.
#include <cstddef>
#include <string>
#include <string_view>

namespace geo {

// The units of the classic reading of a header (the whole-data reading has its own, in
// chem/column_reading.h).
enum class HeaderUnit {
  none,        // no unit written
  wtPercent,   // wt%, %, mass%
  ppm,         // ppm, µg/g, mg/kg, g/t
  ppb,         // ppb, ng/g
  unreadable,  // a unit that cannot be read as one of those (mol%, cps, per mil...)
};

enum class ChemicalKind {
  oxide,    // SiO2, Fe2O3T, FeOT, H2O, LOI: weight percent in the program
  element,  // Rb, K, S: ppm in the program
  other,    // anything else (ratios, ages, coordinates): taken as written
};

struct SplitName {
  std::string base;      // the name without unit and method, blanks trimmed
  std::string unitText;  // the unit as written, empty when none
  std::string method;    // the method as written ("EMP (EPMA)"), empty when none
  HeaderUnit unit = HeaderUnit::none;
};

// Takes the unit and the method off a header cell (Windows-1252). Brackets at the end
// hold a method unless they hold a unit; parentheses at the end hold a unit when they
// hold one, (T), (TOT) and (TOTAL) name total iron and join the name (FEO(T) is FEOT),
// and any other parentheses stay part of the name (LATITUDE (MIN.)); a last word after
// "_" or a blank is a unit when it is one (Rb_ppm).
SplitName SplitUnit(std::string_view header);

// What a name (without unit) stands for: an element symbol of the table alone, an oxide
// formula of such an element (SiO2, Al2O3, FeO, FEOT, FE2O3T, FeO*), the volatiles LOI,
// PF, H2O with its variants (H2O+, H2O-, H2OP, H2OM, H2OT) and CO2, or something else.
ChemicalKind KindOfName(std::string_view base);

// The factor that brings a column to the program's unit; 0 when the unit cannot be read
// with certainty (the column is then not guessed at). Other measures keep factor 1.
double UnitFactor(ChemicalKind kind, HeaderUnit unit);

// The unit in the program's words: "wt%", "ppm", "ppb", or the unit text as written.
std::string UnitWord(HeaderUnit unit, std::string_view written);

// Position of a name among the major oxides, in the order SiO2 TiO2 Al2O3 Fe2O3 (Fe2O3T)
// FeO FeOT MnO MgO CaO Na2O K2O P2O5 H2O CO2 LOI; -1 when it is none.
int MajorRank(std::string_view base);

// True when a name is the sample name: SAMPLE NAME, SAMPLE ID, SAMPLE or NAME (blanks,
// "_" and "-" alike); the rank orders them in that sequence, -1 for any other name.
int SampleNameRank(std::string_view base);

// The name an element column is written under, before the program's header rules read
// it: a leading "." or "_" (which would make it a FIELDS column) is dropped, and an empty
// name becomes "X".
std::string ElementColumnName(std::string_view base);

// A FIELDS name of at most 7 characters: the name itself with blanks as "_" when it
// fits, else its first word, cut to 7 characters.
std::string FieldColumnName(std::string_view base);

// True for a text that the geochemist writes for "no value": below a limit ("<0.01",
// "< LOD"), n.d., nd, n.a., bdl, b.d.l., -, --, null, nan, n/a.
bool IsMissingMarker(std::string_view cell);

// True when a cell (blanks trimmed) is a number: an optional sign, digits with an
// optional fraction (a decimal comma too when decimalComma), and an optional exponent
// (1.2E-02). Inline: both passes of an import ask it of every cell.
inline bool IsNumberText(std::string_view c, bool decimalComma) {
  auto digit = [](char x) { return x >= '0' && x <= '9'; };
  std::size_t i = 0;
  const std::size_t n = c.size();
  if (i < n && (c[i] == '+' || c[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && digit(c[i])) ++i, ++digits;
  if (i < n && (c[i] == '.' || (decimalComma && c[i] == ','))) {
    ++i;
    while (i < n && digit(c[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (c[i] == 'e' || c[i] == 'E')) {
    ++i;
    if (i < n && (c[i] == '+' || c[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < n && digit(c[i])) ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == n;
}

}  // namespace geo
