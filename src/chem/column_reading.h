#pragma once
// What a column name of a table says the column holds: an oxide, an element, an isotope
// ratio, an epsilon or delta value, a volatile, or a plain number (a coordinate, an age,
// an identifier). This is the whole-data reading of column names, the one rule of the
// program for it: the import proposes its columns by it and the whole-data data set reads
// its headers by it. The classic reading keeps its own 7-character codes
// (chem/elements.h).
//
// Names are read as geochemists and databases write them: in any letter case (SIO2,
// Cr2O3), with a unit in parentheses or brackets or as a last word (TIO2(WT%), "SiO2
// [wt%]", Rb_ppm), a method after it ("Yb(ppm) ICP-MS", "MGO [EMP (EPMA)]"), total iron
// marked as FeOT, FeO*, FeOt, Fe2O3T or FE2O3(T). The text is Windows-1252; the UTF-8
// spellings of the Greek and unit characters (εNd, δ18O, µg/g, ‰) are read as well.
#include <cstdint>
#include <string>
#include <string_view>

#include "chem/periodic_table.h"

namespace geo {

enum class ColumnKind : std::uint8_t { oxide, element, isotopeRatio, isotopeNotation, volatiles, plain };
enum class ColumnUnit : std::uint8_t { none, weightPercent, ppm, ppb, ppt, percent, other };

struct ColumnReading {
  ColumnKind kind = ColumnKind::plain;
  const ElementData* element = nullptr;  // oxide and element only
  std::uint8_t cations = 0, oxygens = 0; // the formula as written (Cr2O3: 2/3; an element: 1/0)
  bool totalIron = false;                // FeOT, FeO*, FeOt, Fe2O3T, FE2O3(T)
  ColumnUnit unit = ColumnUnit::none;    // the unit as the name states it, else the usual one
  bool unitStated = false;
  double toUsualUnit = 1;                // factor to wt % (oxides, volatiles) or ppm (elements);
                                         //   0 when the stated unit cannot be read as one
  std::string method;                    // "ICP-MS", "*", ... noted after the name, else empty
  std::string why;                       // one short, specific sentence for the column chooser

  // The name without unit and method, as the program writes the column: "SiO2", "FeOT",
  // "Ni", "87Sr/86Sr", "eNd", "d18O", "LOI", "LATITUDE (MIN.)". Read again, it gives the
  // same reading (carbon monoxide is written CO1, since CO would be cobalt).
  std::string name;
  std::string unitText;  // the unit as written, empty when none is stated
  // A unit the name states that is unusual for what it holds: carbon monoxide in wt %
  // where GEOROC writes CO1(WT%), an element in wt % or an oxide in ppm. The import lists
  // such columns among the readings to check.
  bool unusualUnit = false;
};

ColumnReading ReadColumnName(std::string_view name);

// The unit in the program's words: "wt%", "ppm", "ppb", "ppt", "%", or the unit text as
// written for another unit; empty for none.
std::string ColumnUnitWord(const ColumnReading& r);

}  // namespace geo
