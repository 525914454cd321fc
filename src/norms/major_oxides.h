#pragma once
// The eleven major oxides of a whole-rock analysis as the norms and the classifications
// read them from a data set: where their columns are, what one sample holds (a missing
// cell counts as 0), how its iron is reported, and the recalculation to 100 % without
// volatiles.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/forme.h"

namespace geo {

// The majors in the order of the norm and of the result files.
enum class Major : std::uint8_t { SiO2, TiO2, Al2O3, Fe2O3, FeO, MnO, MgO, CaO, Na2O, K2O, P2O5 };
inline constexpr int kMajorCount = 11;
using MajorArray = std::array<double, kMajorCount>;

constexpr int Index(Major m) { return static_cast<int>(m); }

// The oxide formula of a major ("SiO2", "Fe2O3").
std::string_view MajorName(Major m);
// Formula weight of a major from the atomic weights of Verma et al. (2003).
double MajorFormulaWeight(Major m);

// FeO per unit of Fe2O3 by mass (2 FeO / Fe2O3): a total given as Fe2O3 counts as FeO
// with this factor, and the iron adjustments split total iron with it.
inline constexpr double kFeOPerFe2O3 = 0.899815;

// Where the majors of a data file are: element column numbers 1 to 60, 0 when absent.
// The oxides are found by their element codes and their oxide formulas (a column Ti in
// ppm is not TiO2); the iron columns share the code Fe and are found by their names.
struct MajorColumns {
  std::array<int, kMajorCount> column{};  // FeO and Fe2O3 as analysed
  int feoTotal = 0;                      // total iron as FeO: FeOT, FeOt, FeO*
  int fe2o3Total = 0;                    // total iron as Fe2O3: Fe2O3T, Fe2O3t, Fe2O3*
};

MajorColumns FindMajorColumns(const Forme& forme);

// The names of the majors the data file has no column for; iron counts as missing only
// when neither FeO, Fe2O3 nor a total is there ("FeO/Fe2O3").
std::vector<std::string> MissingMajorColumns(const MajorColumns& columns);

// The majors of one sample.
struct MajorOxides {
  // Weight percent; a missing cell (or column) counts as 0. FeO and Fe2O3 are as
  // analysed: a lone total counts as FeO; FeO (or Fe2O3) with a total gives the other
  // oxide as the difference.
  MajorArray wt{};
  // How many of FeO and Fe2O3 the analysis determines: 0 (no iron), 1 (one oxide or a
  // total alone) or 2 (both, or one of them with a total).
  int ironOxides = 0;
  // FeO (or Fe2O3) alone is above the total iron reported beside it: the other oxide
  // counts as 0.
  bool ironAboveTotal = false;
  // The column name of the first negative value read, empty when there is none. A cell
  // that holds -1 is a missing cell, not a negative value.
  std::string_view negative;

  // Total iron as FeO.
  double TotalIronAsFeO() const;
  // Sum of the eleven majors.
  double Sum() const;
};

MajorOxides ReadMajorOxides(const MajorColumns& columns, ValueSpan values);

// The majors scaled to a sum of 100 (unchanged when their sum is not above 0).
MajorArray RecalculatedTo100(const MajorArray& wt);

}  // namespace geo
