#pragma once
// The parameters of the Calculate menu that every petrologist computes, each adding one
// or more columns named as the menu item reads.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cells.h"
#include "calc/columns.h"
#include "calc/normalisation.h"

namespace geo::calc {

enum class Builtin {
  mgNumber,
  euAnomaly,
  ceAnomaly,
  laYbN,
  laSmN,
  gdYbN,
  sumRee,
  aCnk,
  aNk,
  agpaitic,
  k2oNa2o,
  rbSr,
  nbTa,
  zrHf,
  thU,
  nbLa,
  zirconWatsonHarrison,
  zirconBoehnke,
  apatiteHarrisonWatson,
};

struct BuiltinInfo {
  Builtin id;
  std::string_view caption;  // the menu item and the name a script gives
  std::string_view formula;  // what it computes, for the hint
  std::string_view source;   // its published source, empty for a plain ratio
  std::vector<std::string_view> columns;  // the columns it adds, in order
};

// Every built-in parameter in menu order.
std::span<const BuiltinInfo> Builtins();
// The parameter of that caption (a to z in any case), or nullptr.
const BuiltinInfo* FindBuiltin(std::string_view caption);

struct CalcOptions {
  // Fe3+/total Fe (atoms) of an analysis that gives its iron as a total only.
  double ferricRatio = 0.1;
  // The normalisation of the parameters on normalised values.
  Normalisation normalisation;
};

// What a calculation gives: its columns for every sample, the names of its inputs (for
// the NOTE texts of its results), and a message when it could not be done at all (a
// column the data set lacks), in which case columns is empty.
struct Calculation {
  std::vector<ResultColumn> columns;
  std::vector<std::string> inputNames;
  std::string message;
};

Calculation RunBuiltin(Builtin id, const ColumnSource& data, const CalcOptions& options);

}  // namespace geo::calc
