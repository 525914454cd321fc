#include "classify/iron.h"

#include "base/text_utils.h"

namespace geo {

namespace {

bool Given(double v) { return !std::isnan(v); }

// The rest of a name after an iron oxide formula marks a total when it starts with one
// of these: t (FeOt, Fe2O3tot), * (FeO*) or ( (Fe2O3(t)).
bool MarksTotal(std::string_view rest) {
  return !rest.empty() && (rest[0] == 't' || rest[0] == 'T' || rest[0] == '*' || rest[0] == '(');
}

}  // namespace

IronOxides ResolveIron(const IronCells& cells) {
  IronOxides iron;
  if (Given(cells.feo) || Given(cells.fe2o3)) {
    iron.present = true;
    iron.feo = Given(cells.feo) ? cells.feo : 0;
    iron.fe2o3 = Given(cells.fe2o3) ? cells.fe2o3 : 0;
  } else if (Given(cells.fe2o3Total)) {
    iron.present = true;
    iron.fe2o3 = cells.fe2o3Total;
  } else if (Given(cells.feoTotal)) {
    iron.present = true;
    iron.feo = cells.feoTotal;
  }
  return iron;
}

IronColumn IronColumnOf(std::string_view name) {
  if (StartsWithIgnoreCaseAZ(name, "Fe2O3")) {
    const std::string_view rest = name.substr(5);
    if (rest.empty()) return IronColumn::fe2o3;
    return MarksTotal(rest) ? IronColumn::fe2o3Total : IronColumn::none;
  }
  if (StartsWithIgnoreCaseAZ(name, "FeO")) {
    const std::string_view rest = name.substr(3);
    if (rest.empty()) return IronColumn::feo;
    return MarksTotal(rest) ? IronColumn::feoTotal : IronColumn::none;
  }
  return IronColumn::none;
}

}  // namespace geo
