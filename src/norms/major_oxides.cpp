#include "norms/major_oxides.h"

#include <algorithm>

#include "chem/column_reading.h"
#include "chem/elements.h"
#include "base/text_utils.h"

namespace geo {

namespace {

bool IsIron(int m) { return m == Index(Major::FeO) || m == Index(Major::Fe2O3); }

// One cell: a missing cell reads 0; a negative value is remembered by its column name.
double Cell(ValueSpan values, int column, std::string_view name, MajorOxides& out) {
  if (column <= 0) return 0.0;
  const float v = values[static_cast<std::size_t>(column)];
  if (v == kMissing) return 0.0;
  // The whole-data reading's missing cells and cells below detection are no numbers:
  // they count as 0, and a cell below detection is told.
  if (IsNoValue(v)) {
    if (IsCensored(v) && out.belowDetection.empty()) out.belowDetection = name;
    return 0.0;
  }
  if (v < 0.0f) {
    if (out.negative.empty()) out.negative = name;
    return 0.0;
  }
  return static_cast<double>(v);
}

}  // namespace

MajorColumns FindMajorColumns(const Forme& forme) {
  MajorColumns c;
  const int n = static_cast<int>(forme.elementCount);
  for (int k = 1; k <= n; ++k) {
    std::string_view name = forme.elementNames[static_cast<std::size_t>(k)].view();
    // The whole-data reading reads a name for what it holds: "SIO2(WT%)" is SiO2,
    // "FE2O3(T)" total iron as Fe2O3; a column that holds no oxide is no major.
    std::string read;
    if (forme.whole) {
      const ColumnReading r = ReadColumnName(name);
      if (r.kind != ColumnKind::oxide) continue;
      read = r.name;
      name = read;
    }
    // The iron columns all carry the code Fe: only their names tell them apart.
    auto take = [k](int& slot) {
      if (slot == 0) slot = k;
    };
    switch (IronColumnOf(name)) {
      case IronColumn::feo: take(c.column[Index(Major::FeO)]); continue;
      case IronColumn::fe2o3: take(c.column[Index(Major::Fe2O3)]); continue;
      case IronColumn::feoTotal: take(c.feoTotal); continue;
      case IronColumn::fe2o3Total: take(c.fe2o3Total); continue;
      case IronColumn::none: break;
    }
    const std::size_t at = 2 * static_cast<std::size_t>(k - 1);
    if (forme.codes.size() < at + 2) continue;
    const std::string_view code = std::string_view(forme.codes).substr(at, 2);
    const ElementFormula formula = ParseElementName(name);
    for (int m = 0; m < kMajorCount; ++m) {
      const Major major = static_cast<Major>(m);
      if (IsIron(m) || !EqualsIgnoreCaseAZ(code, MajorElementCode(major))) continue;
      // The same element given as itself (Ti in ppm) or as another oxide is not the major.
      if (formula.cations != MajorCations(major) || formula.oxygens != MajorOxygens(major)) continue;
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
      missing.emplace_back(MajorName(static_cast<Major>(m)));
  }
  return missing;
}

MajorOxides ReadMajorOxides(const MajorColumns& columns, ValueSpan values) {
  MajorOxides out;
  for (int m = 0; m < kMajorCount; ++m)
    out.wt[static_cast<std::size_t>(m)] =
        Cell(values, columns.column[static_cast<std::size_t>(m)], MajorName(static_cast<Major>(m)), out);
  IronCells cells;
  cells.feo = out.wt[Index(Major::FeO)];
  cells.fe2o3 = out.wt[Index(Major::Fe2O3)];
  cells.feoTotal = Cell(values, columns.feoTotal, "FeOT", out);
  cells.fe2o3Total = Cell(values, columns.fe2o3Total, "Fe2O3T", out);
  const IronOxides iron = ResolveIron(cells, kNormIron);
  out.wt[Index(Major::FeO)] = iron.feo;
  out.wt[Index(Major::Fe2O3)] = iron.fe2o3;
  out.ironOxides = iron.ironOxides;
  out.ironAboveTotal = iron.aboveTotal;
  return out;
}

double MajorOxides::TotalIronAsFeO() const {
  return geo::TotalIronAsFeO(wt[Index(Major::FeO)], wt[Index(Major::Fe2O3)], kNormIron);
}

double MajorOxides::Sum() const {
  double s = 0.0;
  for (double v : wt) s += v;
  return s;
}

}  // namespace geo
