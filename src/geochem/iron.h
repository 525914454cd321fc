#pragma once
// The one reading of iron. Analyses give iron as FeO and Fe2O3, as one of them, with or
// without a total beside it, or as a total alone (Fe2O3t, FeOt, Fe2O3*). Every
// calculation that needs FeO, Fe2O3 or total iron (the norms, the classifications) takes
// them from here, so that the whole program reads an analysis's iron one way.
#include <cmath>
#include <string_view>

#include "geochem/oxides.h"

namespace geo {

// Which iron a column name reports, letters a to z without regard to case: FeO, Fe2O3,
// or a total: the name of either followed by "t", "*" or "(" (FeOt, FEOT, FeO*,
// Fe2O3t, Fe2O3(t), Fe2O3tot cut to Fe2O3to).
enum class IronColumn { none, feo, fe2o3, feoTotal, fe2o3Total };
IronColumn IronColumnOf(std::string_view name);

// The iron cells of one analysis, weight percent; NaN where the data set has no such
// column or the cell holds no number.
struct IronCells {
  double feo = NAN;
  double fe2o3 = NAN;
  double feoTotal = NAN;    // total iron as FeO
  double fe2o3Total = NAN;  // total iron as Fe2O3
};

struct IronOxides {
  bool present = false;  // some iron cell holds a number, 0 included
  double feo = 0;
  double fe2o3 = 0;
  // How many of FeO and Fe2O3 the analysis determines: 0 (no iron), 1 (one oxide, or a
  // total alone) or 2 (both, or one of them with a total).
  int ironOxides = 0;
  // FeO (or Fe2O3) alone is above the total iron reported beside it: the other oxide
  // counts as 0.
  bool aboveTotal = false;
};

// How FeO and Fe2O3 convert into each other by the iron they hold. Each calculation
// converts with the atomic weights its own formula masses come from, so that its total
// iron and its moles of iron agree: the norms with FeO per Fe2O3 of Verma et al. (2003)
// (kFeOPerFe2O3), the templates' expressions with the formula masses of the program's
// element table (kElementTableIron).
class IronConversion {
 public:
  // FeO per unit of Fe2O3 by mass.
  static constexpr IronConversion Factor(double feoPerFe2O3) { return {feoPerFe2O3, 0, 0}; }
  // 2 FeO / Fe2O3 from the formula masses of FeO and Fe2O3.
  static constexpr IronConversion Masses(double feoMass, double fe2o3Mass) { return {0, feoMass, fe2o3Mass}; }

  // The FeO that holds the iron of this Fe2O3, and the reverse.
  double AsFeO(double fe2o3) const { return factor_ > 0 ? fe2o3 * factor_ : fe2o3 * 2 * feoMass_ / fe2o3Mass_; }
  double AsFe2O3(double feo) const { return factor_ > 0 ? feo / factor_ : feo * fe2o3Mass_ / (2 * feoMass_); }

 private:
  constexpr IronConversion(double factor, double feoMass, double fe2o3Mass)
      : factor_(factor), feoMass_(feoMass), fe2o3Mass_(fe2o3Mass) {}
  double factor_;
  double feoMass_;
  double fe2o3Mass_;
};

// The norms' conversion: kFeOPerFe2O3 (geochem/oxides.h).
inline constexpr IronConversion kNormIron = IronConversion::Factor(kFeOPerFe2O3);
// The templates' conversion, with Fe 55.85 and O 16 of the element table (chem/elements).
inline constexpr IronConversion kElementTableIron = IronConversion::Masses(55.85 + 16.0, 2 * 55.85 + 3 * 16.0);

// The rule: a value of 0 reports no oxide. FeO and Fe2O3 both reported are taken as
// they are, and a total beside them is not used: it holds the same iron. One of them
// with a total gives the other as the difference (0 when the one given is above the
// total). A total alone counts as FeO, a total as Fe2O3 converted, until an adjustment
// splits it; a total as FeO is taken before one as Fe2O3.
IronOxides ResolveIron(const IronCells& cells, const IronConversion& conversion);

// Total iron as FeO (FeO + 0.8998 Fe2O3), and as Fe2O3.
inline double TotalIronAsFeO(double feo, double fe2o3, const IronConversion& conversion) {
  return feo + conversion.AsFeO(fe2o3);
}
inline double TotalIronAsFeO(const IronOxides& iron, const IronConversion& conversion) {
  return TotalIronAsFeO(iron.feo, iron.fe2o3, conversion);
}
inline double TotalIronAsFe2O3(const IronOxides& iron, const IronConversion& conversion) {
  return iron.fe2o3 + conversion.AsFe2O3(iron.feo);
}

}  // namespace geo
