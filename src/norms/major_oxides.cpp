#include "norms/major_oxides.h"

#include <algorithm>

#include "chem/elements.h"
#include "base/text_utils.h"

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

bool IsIron(int m) { return m == Index(Major::FeO) || m == Index(Major::Fe2O3); }

// One cell: a missing cell reads 0; a negative value is remembered by its column name.
double Cell(ValueSpan values, int column, std::string_view name, MajorOxides& out) {
  if (column <= 0) return 0.0;
  const float v = values[static_cast<std::size_t>(column)];
  if (v == kMissing) return 0.0;
  if (v < 0.0f) {
    if (out.negative.empty()) out.negative = name;
    return 0.0;
  }
  return static_cast<double>(v);
}

}  // namespace

std::string_view MajorName(Major m) { return kFormulas[static_cast<std::size_t>(m)].name; }

double MajorFormulaWeight(Major m) {
  const MajorFormula& f = kFormulas[static_cast<std::size_t>(m)];
  return f.cations * f.cationWeight + f.oxygens * kOxygen;
}

MajorColumns FindMajorColumns(const Forme& forme) {
  MajorColumns c;
  const int n = static_cast<int>(forme.elementCount);
  for (int k = 1; k <= n; ++k) {
    const std::string_view name = forme.elementNames[static_cast<std::size_t>(k)].view();
    // The iron columns all carry the code Fe: only their names tell them apart.
    auto take = [k](int& slot) {
      if (slot == 0) slot = k;
    };
    if (EqualsIgnoreCaseAZ(name, "FeO")) {
      take(c.column[Index(Major::FeO)]);
      continue;
    }
    if (EqualsIgnoreCaseAZ(name, "Fe2O3")) {
      take(c.column[Index(Major::Fe2O3)]);
      continue;
    }
    if (EqualsIgnoreCaseAZ(name, "FeOT") || EqualsIgnoreCaseAZ(name, "FeO*")) {
      take(c.feoTotal);
      continue;
    }
    if (EqualsIgnoreCaseAZ(name, "Fe2O3T") || EqualsIgnoreCaseAZ(name, "Fe2O3*")) {
      take(c.fe2o3Total);
      continue;
    }
    const std::size_t at = 2 * static_cast<std::size_t>(k - 1);
    if (forme.codes.size() < at + 2) continue;
    const std::string_view code = std::string_view(forme.codes).substr(at, 2);
    const ElementFormula formula = ParseElementName(name);
    for (int m = 0; m < kMajorCount; ++m) {
      const MajorFormula& f = kFormulas[static_cast<std::size_t>(m)];
      if (IsIron(m) || !EqualsIgnoreCaseAZ(code, f.code)) continue;
      // The same element given as itself (Ti in ppm) or as another oxide is not the major.
      if (formula.cations != f.cations || formula.oxygens != f.oxygens) continue;
      take(c.column[static_cast<std::size_t>(m)]);
    }
  }
  return c;
}

std::vector<std::string> MissingMajorColumns(const MajorColumns& columns) {
  std::vector<std::string> missing;
  for (int m = 0; m < kMajorCount; ++m) {
    if (IsIron(m)) {
      if (m == Index(Major::FeO) && columns.column[Index(Major::FeO)] == 0 &&
          columns.column[Index(Major::Fe2O3)] == 0 && columns.feoTotal == 0 &&
          columns.fe2o3Total == 0)
        missing.emplace_back("FeO/Fe2O3");
      continue;
    }
    if (columns.column[static_cast<std::size_t>(m)] == 0)
      missing.emplace_back(kFormulas[static_cast<std::size_t>(m)].name);
  }
  return missing;
}

MajorOxides ReadMajorOxides(const MajorColumns& columns, ValueSpan values) {
  MajorOxides out;
  for (int m = 0; m < kMajorCount; ++m)
    out.wt[static_cast<std::size_t>(m)] =
        Cell(values, columns.column[static_cast<std::size_t>(m)],
             kFormulas[static_cast<std::size_t>(m)].name, out);
  const double feoTotal = Cell(values, columns.feoTotal, "FeOT", out);
  const double fe2o3Total = Cell(values, columns.fe2o3Total, "Fe2O3T", out);

  double& feo = out.wt[Index(Major::FeO)];
  double& fe2o3 = out.wt[Index(Major::Fe2O3)];
  // A total given as FeO is taken before one given as Fe2O3.
  const double total = feoTotal > 0.0 ? feoTotal : fe2o3Total * kFeOPerFe2O3;
  if (feo > 0.0 && fe2o3 > 0.0) {
    out.ironOxides = 2;
  } else if (feo > 0.0) {
    out.ironOxides = total > 0.0 ? 2 : 1;
    if (total > 0.0) {
      fe2o3 = (total - feo) / kFeOPerFe2O3;
      if (fe2o3 < 0.0) {
        out.ironAboveTotal = true;
        fe2o3 = 0.0;
      }
    }
  } else if (fe2o3 > 0.0) {
    out.ironOxides = total > 0.0 ? 2 : 1;
    if (total > 0.0) {
      feo = total - fe2o3 * kFeOPerFe2O3;
      if (feo < 0.0) {
        out.ironAboveTotal = true;
        feo = 0.0;
      }
    }
  } else if (total > 0.0) {
    out.ironOxides = 1;
    feo = total;
  }
  return out;
}

double MajorOxides::TotalIronAsFeO() const {
  return wt[Index(Major::FeO)] + wt[Index(Major::Fe2O3)] * kFeOPerFe2O3;
}

double MajorOxides::Sum() const {
  double s = 0.0;
  for (double v : wt) s += v;
  return s;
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
