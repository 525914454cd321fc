#pragma once
// The table of the 63 elements the program knows, the parsing of element column names
// into formulas, and the conversions and selections of element columns built on them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/forme.h"
#include "chem/atom_record.h"

namespace geo {

inline constexpr int kElementTableSize = 63;

// The 63 two-character codes in table order, upper case, "." filling one-letter symbols.
inline constexpr std::string_view ElementCodes =
    "H.LIBEB.C.N.O.F.NAMGALSIP.S.CLK.CASCTIV.CRMNFECONICUZNGAGEASSERBSRY.ZRNBMOAGCDINSNSBCSBA"
    "LACENDSMEUGDTBDYHOERYBLUHFTAW.PBBITHU.";

// Formula suffix of the default oxide of each valence 0 to 6 (valence 0: no oxide).
inline constexpr std::array<std::string_view, 7> OxideSuffixes = {"",   "2O",  "O", "2O3",
                                                                  "O2", "2O5", "O3"};

// Atomic weight (single float, exactly the tabled decimals) and valence of element
// numbers 0 to 63; number 0 stands for a code that is not in the table.
extern const std::array<float, kElementTableSize + 1> AtomicWeights;
extern const std::array<std::uint8_t, kElementTableSize + 1> Valences;

// Element number of a code (1 = H ... 63 = U), 0 when not in the table. Letter case is
// ignored, a one-letter code matches its "."-filled slot, a blank second character
// counts as ".".
std::uint8_t FindElement(std::string_view code);

// Atomic weight of the element named by the first two characters of code; 1 when the
// code is not in the table.
float AtomicWeight(std::string_view code);

// True when a column name is a one-letter element followed by its oxygen: "P", "S", "U"
// or "W", then "O" or "o" (SO3, WO3, UO2; P2O5 is already read by its digit). The name
// then reads as that element ("S.") and never as a two-letter symbol: there is no So, Wo
// or Uo, and Po is not in the table. This is the one rule of the program for it; the
// header reader codes its columns by it and the atom record reads their formulas by it.
// K is not among these letters: its oxide is K2O, which the digit already reads as "K.",
// while "KO" is no formula of potassium. Read as potassium, such a column would be
// converted with the mass of a KO that does not exist, or (as once happened, when only
// the header reader counted K in) matched to the K of a spider normalisation and divided
// without its conversion to ppm; so it stays a code of no element ("Ko") and takes part
// in no calculation.
bool ReadsAsOneLetterOxide(std::string_view name);

// What an element column name says about its formula.
struct ElementFormula {
  std::string code;    // 2 characters, second letter lower case ("Si", "K.", "..")
  std::string suffix;  // the characters after "_" (at most 2), else empty
  std::uint8_t cations = 1;
  std::uint8_t oxygens = 0;
};

ElementFormula ParseElementName(std::string_view name);

// The chemistry of the element columns of forme. A header of the whole-data reading is
// read by what each name says (ReadColumnName) with the element table H to U and its
// standard atomic weights (chem/periodic_table.h); a unit the name states (La(ppb),
// Fe(wt%)) enters the factor to ppm.
void BuildAtomRecord(const Forme& forme, Rec_Atom& atoms);

// The element code of a column name in the whole-data reading: "Si" for SIO2(WT%), "K."
// for K(PPM) and K2O, "Lo" for LOI, "Hu" for H2O-, ".." (no element) for anything else.
std::string WholeColumnCode(std::string_view name);

// Fills oxideName from elementCode and valence.
void BuildOxideNames(Rec_Atom& atoms);

// The conversions of the Conversion menu: values as weight percent of each element's
// default oxide, as element ppm, as atom proportions, or the element columns re-ordered
// with their values unchanged.
enum class ConversionMode : std::uint8_t { oxide = 0, ppm = 1, atom = 2, permute = 3 };

// Converts values 1 to n in place as oxide, ppm or atom proportions; every mode (permute
// too, which changes no value) clears the values that are not above 0. With a record of
// the whole-data reading, a value that is no number (missing, below detection) and a
// column that holds no element stay as they are.
void ConvertValues(ConversionMode mode, const Rec_Atom& atoms, std::size_t n, Values& values);

// values[i] = values[map[i]] for every entry i of map (0 where map[i] is 0).
void ReorderValues(const ColumnMap& map, Values& values);

// Keeps the columns of source named by the 2-character codes of order, in its order,
// with a column named by the code itself for a code that source lacks. An empty order
// becomes source's codes and dest a copy of source. workAtomRecord is rebuilt from
// source.
void SelectElements(const Forme& source, Forme& dest, std::string& order, ColumnMap& map,
                    Rec_Atom& workAtomRecord);

// As SelectElements, but only the codes of order that source's columns have (by the
// codes of its atom record) are kept; when none is left, order becomes those codes and
// dest a copy of source.
void SelectPresentElements(const Forme& source, Forme& dest, std::string& order,
                           ColumnMap& map, Rec_Atom& workAtomRecord);

}  // namespace geo
