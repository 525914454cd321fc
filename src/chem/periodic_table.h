#pragma once
// The elements from hydrogen to uranium, with their standard atomic weights and the
// oxide each is usually reported as. This is the table of the whole-data reading; the
// classic reading keeps its own 63 elements with their old weights (chem/elements.h), so
// that its conversions stay figure for figure what they always were.
#include <cstdint>
#include <span>
#include <string_view>

namespace geo {

struct ElementData {
  std::string_view symbol;  // "H", "Si", "Pr"
  std::uint8_t number;      // atomic number Z
  double weight;            // standard atomic weight, abridged (see periodic_table.cpp)
  std::uint8_t cations;     // the usual oxide: SiO2 is 1/2, K2O 2/1, Pr2O3 2/3
  std::uint8_t oxygens;     //   0/0: no usual oxide (noble gases, halogens, O, N)
  std::uint8_t valence;     // of the usual oxide, 0 when none
};

// Every element from H (Z = 1) to U (Z = 92), in order of Z: entry i is Z = i + 1.
std::span<const ElementData> PeriodicTable();

// The element of a symbol, whatever its letter case ("si", "SI", "Si"); nullptr when no
// element has that symbol.
const ElementData* FindElementSymbol(std::string_view symbol);

// The element of atomic number z, nullptr outside 1 to 92.
const ElementData* ElementOfNumber(int z);

// The mass of the usual oxide per atom of the element (SiO2: 60.08 for one Si; K2O: 47.10
// for one K); the element's weight when it has no usual oxide.
double OxideMassPerAtom(const ElementData& e);

}  // namespace geo
