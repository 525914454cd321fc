#pragma once
// The eleven major oxides of a whole-rock analysis, their formula weights, and the
// recalculation to 100 % without volatiles: what the norms and the classifications
// share of an analysis.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace geo {

// The majors in the order of the norm and of the result files.
enum class Major : std::uint8_t { SiO2, TiO2, Al2O3, Fe2O3, FeO, MnO, MgO, CaO, Na2O, K2O, P2O5 };
inline constexpr int kMajorCount = 11;
using MajorArray = std::array<double, kMajorCount>;

constexpr int Index(Major m) { return static_cast<int>(m); }

// The oxide formula of a major ("SiO2", "Fe2O3").
std::string_view MajorName(Major m);
// The element code of a major's cation as a data file's header gives it ("Si", "K.").
std::string_view MajorElementCode(Major m);
// Cations and oxygens of a major's formula (Al2O3: 2 and 3).
int MajorCations(Major m);
int MajorOxygens(Major m);
// Formula weight of a major from the atomic weights of Verma et al. (2003).
double MajorFormulaWeight(Major m);

// FeO per unit of Fe2O3 by mass (2 FeO / Fe2O3, from the same atomic weights): a total
// given as Fe2O3 counts as FeO with this factor, and the iron adjustments split total
// iron with it.
inline constexpr double kFeOPerFe2O3 = 0.899815;

// The factor that brings values of this sum to 100; NaN when the sum is not above 0,
// which leaves nothing to recalculate.
inline double FactorTo100(double sum) { return sum > 0.0 ? 100.0 / sum : NAN; }

// The majors scaled to a sum of 100 (unchanged when their sum is not above 0).
MajorArray RecalculatedTo100(const MajorArray& wt);

}  // namespace geo
