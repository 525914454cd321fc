#pragma once
// The chemistry of the element columns of one data file.
#include <array>
#include <cstdint>
#include <string>

#include "base/forme.h"

namespace geo {

// Element code, cations, oxygens and conversion factors of every element column of a
// Forme; entry k belongs to element column k, entry 0 is empty or 0.
struct Rec_Atom {
  std::uint8_t elementCount = 0;
  std::string codes;
  std::array<std::string, kMaxElements + 1> elementCode{};  // "Si", "K.", "H."
  std::array<std::string, kMaxElements + 1> suffix{};       // "3" for Fe_3
  ElementTexts oxideName{};                                 // SiO2, Fe2O3, K2O
  std::array<float, kMaxElements + 1> weight{};
  std::array<float, kMaxElements + 1> formulaMass{};
  std::array<float, kMaxElements + 1> toPpm{};
  std::array<float, kMaxElements + 1> toOxide{};
  std::array<std::uint8_t, kMaxElements + 1> valence{};
  std::array<std::uint8_t, kMaxElements + 1> oxygens{};
  std::array<std::uint8_t, kMaxElements + 1> cations{};
};

// Maps output column i to its source column (0: none).
using ColumnMap = std::array<std::uint8_t, kMaxElements + 1>;

}  // namespace geo
