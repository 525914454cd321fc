#include "geochem/oxides.h"

#include <cstddef>

namespace geo {

namespace {

struct MajorFormula {
  std::string_view name;
  std::string_view code;  // element code as the header gives it
  double cationWeight;    // atomic weight of the cation
  std::uint8_t cations;
  std::uint8_t oxygens;
};

// Atomic weights as SINCLAS uses them (Verma, Torres-Alvarado & Sotelo-Rodriguez 2003,
// Computers & Geosciences 29, 1213-1222); every formula weight of the norm follows from
// these, so that a norm keeps the mass of the oxides it allocates.
constexpr double kOxygen = 15.9994;
constexpr std::array<MajorFormula, kMajorCount> kFormulas = {{
    {"SiO2", "Si", 28.0855, 1, 2},
    {"TiO2", "Ti", 47.867, 1, 2},
    {"Al2O3", "Al", 26.98154, 2, 3},
    {"Fe2O3", "Fe", 55.845, 2, 3},
    {"FeO", "Fe", 55.845, 1, 1},
    {"MnO", "Mn", 54.93804, 1, 1},
    {"MgO", "Mg", 24.305, 1, 1},
    {"CaO", "Ca", 40.078, 1, 1},
    {"Na2O", "Na", 22.98977, 2, 1},
    {"K2O", "K.", 39.0983, 2, 1},
    {"P2O5", "P.", 30.97376, 2, 5},
}};

const MajorFormula& Formula(Major m) { return kFormulas[static_cast<std::size_t>(m)]; }

}  // namespace

std::string_view MajorName(Major m) { return Formula(m).name; }
std::string_view MajorElementCode(Major m) { return Formula(m).code; }
int MajorCations(Major m) { return Formula(m).cations; }
int MajorOxygens(Major m) { return Formula(m).oxygens; }

double MajorFormulaWeight(Major m) {
  const MajorFormula& f = Formula(m);
  return f.cations * f.cationWeight + f.oxygens * kOxygen;
}

MajorArray RecalculatedTo100(const MajorArray& wt) {
  double sum = 0.0;
  for (double v : wt) sum += v;
  if (!(sum > 0.0)) return wt;
  MajorArray out;
  for (std::size_t m = 0; m < wt.size(); ++m) out[m] = wt[m] * 100.0 / sum;
  return out;
}

}  // namespace geo
