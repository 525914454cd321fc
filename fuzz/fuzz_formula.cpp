// Parses arbitrary bytes as a user's formula; a formula that parses is run over a small
// data set with values, missing cells and cells below detection.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "calc/formula.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace geo::calc;
  static const std::vector<Cell> a = {Cell::Of(50), Cell::Missing(), Cell::Below(0.5), Cell::Below(NAN), Cell::Of(-2)};
  static const std::vector<Cell> b = {Cell::Of(3), Cell::Below(0.1), Cell::Below(0.2), Cell::Of(0), Cell::Of(1e300)};
  static const NamedColumns columns = [] {
    NamedColumns c(a.size());
    c.Add("SiO2", a);
    c.Add("La", b);
    c.Add("MgO", b);
    c.Add("87Sr/86Sr", a);
    return c;
  }();
  static const Normalisation norm{"test", {{"La", 0.237}, {"Si", 1.0}}};
  FormulaError error;
  const std::optional<Formula> f =
      Formula::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (f) RunFormula("X", *f, columns, norm);
  return 0;
}
