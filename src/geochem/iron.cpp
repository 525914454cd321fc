#include "geochem/iron.h"

#include "base/text_utils.h"

namespace geo {

namespace {

// The rest of a name after an iron oxide formula marks a total when it starts with one
// of these: t (FeOt, Fe2O3tot), * (FeO*) or ( (Fe2O3(t)).
bool MarksTotal(std::string_view rest) {
  return !rest.empty() && (rest[0] == 't' || rest[0] == 'T' || rest[0] == '*' || rest[0] == '(');
}

bool Given(double v) { return !std::isnan(v) && v >= 0.0; }

// A cell reports an oxide when it holds more than 0.
double Reported(double v) { return v > 0.0 ? v : 0.0; }

}  // namespace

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

IronOxides ResolveIron(const IronCells& cells, const IronConversion& conversion) {
  IronOxides iron;
  iron.present = Given(cells.feo) || Given(cells.fe2o3) || Given(cells.feoTotal) || Given(cells.fe2o3Total);
  double& feo = iron.feo;
  double& fe2o3 = iron.fe2o3;
  feo = Reported(cells.feo);
  fe2o3 = Reported(cells.fe2o3);
  const double feoTotal = Reported(cells.feoTotal);
  const double total = feoTotal > 0.0 ? feoTotal : conversion.AsFeO(Reported(cells.fe2o3Total));
  if (feo > 0.0 && fe2o3 > 0.0) {
    iron.ironOxides = 2;
  } else if (feo > 0.0) {
    iron.ironOxides = total > 0.0 ? 2 : 1;
    if (total > 0.0) {
      fe2o3 = conversion.AsFe2O3(total - feo);
      if (fe2o3 < 0.0) {
        iron.aboveTotal = true;
        fe2o3 = 0.0;
      }
    }
  } else if (fe2o3 > 0.0) {
    iron.ironOxides = total > 0.0 ? 2 : 1;
    if (total > 0.0) {
      feo = total - conversion.AsFeO(fe2o3);
      if (feo < 0.0) {
        iron.aboveTotal = true;
        feo = 0.0;
      }
    }
  } else if (total > 0.0) {
    iron.ironOxides = 1;
    feo = total;
  }
  return iron;
}

}  // namespace geo
