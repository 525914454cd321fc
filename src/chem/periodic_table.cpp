#include "chem/periodic_table.h"

#include <array>

#include "base/text_utils.h"

namespace geo {

namespace {

// Standard atomic weights abridged to five significant figures: IUPAC, "Standard atomic
// weights of the elements 2021", Prohaska et al., Pure Appl. Chem. 94 (2022) 573-600,
// the table of abridged values (for the elements whose weight varies in nature, the
// abridged value given for them). Tc, Pm, Po, At, Rn, Fr, Ra and Ac have no stable isotope and no
// standard atomic weight: they carry the mass number of a long-lived isotope (98Tc,
// 145Pm, 209Po, 210At, 222Rn, 223Fr, 226Ra, 227Ac), as tables of geochemistry print them.
//
// The usual oxide is the one in which analyses report the element: the alkalis as X2O,
// Fe as Fe2O3 (total iron as analysers give it), Mn as MnO, V as V2O5, the rare earths as
// X2O3 (Pr and Tb too, whose Pr6O11 and Tb4O7 have no whole valence), Ce as Ce2O3, S as
// SO3, C as CO2 and U as UO2. O, N, the halogens and the noble gases have none.
constexpr std::array<ElementData, 92> kTable = {{
    {"H", 1, 1.0080, 2, 1, 1},     {"He", 2, 4.0026, 0, 0, 0},    {"Li", 3, 6.94, 2, 1, 1},
    {"Be", 4, 9.0122, 1, 1, 2},    {"B", 5, 10.81, 2, 3, 3},      {"C", 6, 12.011, 1, 2, 4},
    {"N", 7, 14.007, 0, 0, 0},     {"O", 8, 15.999, 0, 0, 0},     {"F", 9, 18.998, 0, 0, 0},
    {"Ne", 10, 20.180, 0, 0, 0},   {"Na", 11, 22.990, 2, 1, 1},   {"Mg", 12, 24.305, 1, 1, 2},
    {"Al", 13, 26.982, 2, 3, 3},   {"Si", 14, 28.085, 1, 2, 4},   {"P", 15, 30.974, 2, 5, 5},
    {"S", 16, 32.06, 1, 3, 6},     {"Cl", 17, 35.45, 0, 0, 0},    {"Ar", 18, 39.95, 0, 0, 0},
    {"K", 19, 39.098, 2, 1, 1},    {"Ca", 20, 40.078, 1, 1, 2},   {"Sc", 21, 44.956, 2, 3, 3},
    {"Ti", 22, 47.867, 1, 2, 4},   {"V", 23, 50.942, 2, 5, 5},    {"Cr", 24, 51.996, 2, 3, 3},
    {"Mn", 25, 54.938, 1, 1, 2},   {"Fe", 26, 55.845, 2, 3, 3},   {"Co", 27, 58.933, 1, 1, 2},
    {"Ni", 28, 58.693, 1, 1, 2},   {"Cu", 29, 63.546, 1, 1, 2},   {"Zn", 30, 65.38, 1, 1, 2},
    {"Ga", 31, 69.723, 2, 3, 3},   {"Ge", 32, 72.630, 1, 2, 4},   {"As", 33, 74.922, 2, 3, 3},
    {"Se", 34, 78.971, 1, 2, 4},   {"Br", 35, 79.904, 0, 0, 0},   {"Kr", 36, 83.798, 0, 0, 0},
    {"Rb", 37, 85.468, 2, 1, 1},   {"Sr", 38, 87.62, 1, 1, 2},    {"Y", 39, 88.906, 2, 3, 3},
    {"Zr", 40, 91.224, 1, 2, 4},   {"Nb", 41, 92.906, 2, 5, 5},   {"Mo", 42, 95.95, 1, 3, 6},
    {"Tc", 43, 98.0, 2, 7, 7},     {"Ru", 44, 101.07, 1, 2, 4},   {"Rh", 45, 102.91, 2, 3, 3},
    {"Pd", 46, 106.42, 1, 1, 2},   {"Ag", 47, 107.87, 2, 1, 1},   {"Cd", 48, 112.41, 1, 1, 2},
    {"In", 49, 114.82, 2, 3, 3},   {"Sn", 50, 118.71, 1, 2, 4},   {"Sb", 51, 121.76, 2, 3, 3},
    {"Te", 52, 127.60, 1, 2, 4},   {"I", 53, 126.90, 0, 0, 0},    {"Xe", 54, 131.29, 0, 0, 0},
    {"Cs", 55, 132.91, 2, 1, 1},   {"Ba", 56, 137.33, 1, 1, 2},   {"La", 57, 138.91, 2, 3, 3},
    {"Ce", 58, 140.12, 2, 3, 3},   {"Pr", 59, 140.91, 2, 3, 3},   {"Nd", 60, 144.24, 2, 3, 3},
    {"Pm", 61, 145.0, 2, 3, 3},    {"Sm", 62, 150.36, 2, 3, 3},   {"Eu", 63, 151.96, 2, 3, 3},
    {"Gd", 64, 157.25, 2, 3, 3},   {"Tb", 65, 158.93, 2, 3, 3},   {"Dy", 66, 162.50, 2, 3, 3},
    {"Ho", 67, 164.93, 2, 3, 3},   {"Er", 68, 167.26, 2, 3, 3},   {"Tm", 69, 168.93, 2, 3, 3},
    {"Yb", 70, 173.05, 2, 3, 3},   {"Lu", 71, 174.97, 2, 3, 3},   {"Hf", 72, 178.49, 1, 2, 4},
    {"Ta", 73, 180.95, 2, 5, 5},   {"W", 74, 183.84, 1, 3, 6},    {"Re", 75, 186.21, 2, 7, 7},
    {"Os", 76, 190.23, 1, 4, 8},   {"Ir", 77, 192.22, 1, 2, 4},   {"Pt", 78, 195.08, 1, 2, 4},
    {"Au", 79, 196.97, 2, 3, 3},   {"Hg", 80, 200.59, 1, 1, 2},   {"Tl", 81, 204.38, 2, 1, 1},
    {"Pb", 82, 207.2, 1, 1, 2},    {"Bi", 83, 208.98, 2, 3, 3},   {"Po", 84, 209.0, 1, 2, 4},
    {"At", 85, 210.0, 0, 0, 0},    {"Rn", 86, 222.0, 0, 0, 0},    {"Fr", 87, 223.0, 2, 1, 1},
    {"Ra", 88, 226.0, 1, 1, 2},    {"Ac", 89, 227.0, 2, 3, 3},    {"Th", 90, 232.04, 1, 2, 4},
    {"Pa", 91, 231.04, 2, 5, 5},   {"U", 92, 238.03, 1, 2, 4},
}};

constexpr bool TableIsSound() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    const ElementData& e = kTable[i];
    if (e.number != i + 1) return false;
    if ((e.cations == 0) != (e.oxygens == 0)) return false;
    if (e.cations > 0 && e.valence * e.cations != 2 * e.oxygens) return false;
  }
  return true;
}
static_assert(TableIsSound(), "atomic numbers in order; valence x cations = 2 x oxygens");

constexpr double kOxygen = 15.999;

}  // namespace

std::span<const ElementData> PeriodicTable() { return kTable; }

const ElementData* FindElementSymbol(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2) return nullptr;
  for (const ElementData& e : kTable) {
    if (EqualsIgnoreCaseAZ(e.symbol, symbol)) return &e;
  }
  return nullptr;
}

const ElementData* ElementOfNumber(int z) {
  if (z < 1 || z > static_cast<int>(kTable.size())) return nullptr;
  return &kTable[static_cast<std::size_t>(z - 1)];
}

double OxideMassPerAtom(const ElementData& e) {
  if (e.cations == 0) return e.weight;
  return e.weight + kOxygen * e.oxygens / e.cations;
}

}  // namespace geo
