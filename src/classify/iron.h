#pragma once
// Which iron an analysis reports. Analyses give iron as FeO and Fe2O3, as one of them,
// or as a single total-iron column (Fe2O3t, FeOt, Fe2O3*). Every calculation that needs
// FeO and Fe2O3 takes them from here, so that the whole program reads iron one way.
#include <cmath>
#include <string_view>

namespace geo {

// The iron cells of one analysis, weight percent; NaN where the data set has no such
// column or the cell holds no number.
struct IronCells {
  double feo = NAN;
  double fe2o3 = NAN;
  double feoTotal = NAN;    // total iron as FeO
  double fe2o3Total = NAN;  // total iron as Fe2O3
};

struct IronOxides {
  bool present = false;  // some iron was reported
  double feo = 0;
  double fe2o3 = 0;
};

// FeO and Fe2O3 as reported when either is given (the other counts as 0); otherwise a
// total-iron column counts whole as Fe2O3 (or as FeO when it is given as FeO); otherwise
// no iron. A total-iron column is never added to a reported FeO or Fe2O3: it holds the
// same iron.
IronOxides ResolveIron(const IronCells& cells);

// Which iron a column name reports, letters a to z without regard to case: FeO, Fe2O3,
// or a total: the name of either followed by "t", "*" or "(" (FeOt, FEOT, Fe2O3t,
// Fe2O3*, Fe2O3tot cut to Fe2O3to).
enum class IronColumn { none, feo, fe2o3, feoTotal, fe2o3Total };
IronColumn IronColumnOf(std::string_view name);

// Formula masses with the program's atomic weights (Fe 55.85, O 16).
inline constexpr double kFeOMass = 55.85 + 16.0;
inline constexpr double kFe2O3Mass = 2 * 55.85 + 3 * 16.0;

// Total iron as FeO, and as Fe2O3: each oxide converted by the iron it holds.
inline double TotalIronAsFeO(const IronOxides& iron) { return iron.feo + iron.fe2o3 * 2 * kFeOMass / kFe2O3Mass; }
inline double TotalIronAsFe2O3(const IronOxides& iron) { return iron.fe2o3 + iron.feo * kFe2O3Mass / (2 * kFeOMass); }

}  // namespace geo
