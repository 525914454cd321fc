#pragma once
// The molar masses of the major oxides the parameters read, from the IUPAC standard
// atomic weights (abridged table of 2021, CIAAW: Prohaska et al. 2022, Pure Appl. Chem.
// 94, 573-600): O 15.999, Na 22.990, Mg 24.305, Al 26.982, Si 28.085, P 30.974,
// K 39.098, Ca 40.078, Ti 47.867, Mn 54.938, Fe 55.845.
namespace geo::calc {

inline constexpr double kO = 15.999;
inline constexpr double kSiO2 = 28.085 + 2 * kO;
inline constexpr double kTiO2 = 47.867 + 2 * kO;
inline constexpr double kAl2O3 = 2 * 26.982 + 3 * kO;
inline constexpr double kFeO = 55.845 + kO;
inline constexpr double kFe2O3 = 2 * 55.845 + 3 * kO;
inline constexpr double kMnO = 54.938 + kO;
inline constexpr double kMgO = 24.305 + kO;
inline constexpr double kCaO = 40.078 + kO;
inline constexpr double kNa2O = 2 * 22.990 + kO;
inline constexpr double kK2O = 2 * 39.098 + kO;
inline constexpr double kP2O5 = 2 * 30.974 + 5 * kO;

// FeO per unit of Fe2O3 by mass: the iron of a total given as Fe2O3, counted as FeO.
inline constexpr double kFeOPerFe2O3 = 2 * kFeO / kFe2O3;

}  // namespace geo::calc
