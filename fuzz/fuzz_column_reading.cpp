// Arbitrary bytes as a column name: the reading never fails, gives an element exactly
// to oxides and elements, a factor that is finite and not negative, and a name that reads
// again as the same kind of column.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chem/column_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const geo::ColumnReading r = geo::ReadColumnName(name);
  const bool chemical = r.kind == geo::ColumnKind::oxide || r.kind == geo::ColumnKind::element;
  if (chemical != (r.element != nullptr)) std::abort();
  if (!std::isfinite(r.toUsualUnit) || r.toUsualUnit < 0) std::abort();
  if (r.why.empty()) std::abort();
  if (r.kind != geo::ColumnKind::plain) {
    const geo::ColumnReading again = geo::ReadColumnName(r.name);
    if (again.kind != r.kind || again.element != r.element || again.totalIron != r.totalIron) std::abort();
  }
  return 0;
}
