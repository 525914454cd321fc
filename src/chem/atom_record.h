#pragma once
// The chemistry of the element columns of one data file.
#include <cstdint>
#include <string>

#include "base/forme.h"

namespace geo {

// Entries indexed by element column, 1 to the count; entry 0 is empty or 0.
template <typename T>
using PerColumn = Indexed<T, kMaxElements + 1>;

// Element code, cations, oxygens and conversion factors of every element column of a
// Forme; entry k belongs to element column k, entry 0 is empty or 0.
struct Rec_Atom {
  int elementCount = 0;
  bool whole = false;  // built from a header of the whole-data reading
  std::string codes;
  PerColumn<std::string> elementCode{};  // "Si", "K.", "H."
  PerColumn<std::string> suffix{};       // "3" for Fe_3
  ElementTexts oxideName{};              // SiO2, Fe2O3, K2O
  PerColumn<float> weight{};
  PerColumn<float> formulaMass{};
  PerColumn<float> toPpm{};
  PerColumn<float> toOxide{};
  PerColumn<std::uint8_t> valence{};
  PerColumn<std::uint8_t> oxygens{};
  PerColumn<std::uint8_t> cations{};
  // Whole-data reading: 1 for a column that holds no element (an isotope ratio, a
  // volatile, a plain number), which no conversion changes.
  PerColumn<std::uint8_t> noElement{};
};

// Maps output column i to its source column (0: none).
using ColumnMap = PerColumn<std::uint32_t>;

}  // namespace geo
