#pragma once
// The rare earth elements La to Lu (Pm, which has no stable isotope, left out) with what
// the shape coefficients of REE patterns rest on:
// - the effective ionic radius of the trivalent ion in eight-fold coordination, in
//   angstrom (Shannon 1976, Acta Cryst. A32, 751-767);
// - the CI chondrite of O'Neill (2016, J. Petrol. 57, 1463-1508, doi
//   10.1093/petrology/egw047), in ppm, to which the patterns are normalised.
#include <array>
#include <string_view>

namespace geo::calc {

struct ReeElement {
  std::string_view symbol;
  int z;            // atomic number
  double radius;    // angstrom
  double chondrite; // ppm
};

inline constexpr int kReeCount = 14;

inline constexpr std::array<ReeElement, kReeCount> kRee = {{
    {"La", 57, 1.160, 0.2472},
    {"Ce", 58, 1.143, 0.6308},
    {"Pr", 59, 1.126, 0.095},
    {"Nd", 60, 1.109, 0.4793},
    {"Sm", 62, 1.079, 0.15419},
    {"Eu", 63, 1.066, 0.0592},
    {"Gd", 64, 1.053, 0.2059},
    {"Tb", 65, 1.040, 0.0375},
    {"Dy", 66, 1.027, 0.254},
    {"Ho", 67, 1.015, 0.0554},
    {"Er", 68, 1.004, 0.1645},
    {"Tm", 69, 0.994, 0.0258},
    {"Yb", 70, 0.985, 0.1684},
    {"Lu", 71, 0.977, 0.0251},
}};

inline constexpr int kCe = 1;
inline constexpr int kEu = 5;

}  // namespace geo::calc
