/*
 * Looks up one named block of normalising values in the spider file and turns its columns into
 * element symbols with numbers. ReadNormalisation steps through the blocks in order, and
 * ElementOfColumn uses the general column name reader to reduce element and oxide names to a
 * symbol. Value then searches the resulting list.
 */
#include "calc/normalisation.h"

#include <cstdint>

#include "base/text_utils.h"
#include "chem/column_reading.h"
#include "data/reader.h"

namespace geo::calc {

std::optional<double> Normalisation::Value(std::string_view element) const {
  for (const auto& [e, v] : values)
    if (EqualsIgnoreCaseAZ(e, element)) return v;
  return std::nullopt;
}

std::optional<Normalisation> ReadNormalisation(LineReader& file, std::string_view name) {
  // The blocks as the spider diagram lists them: a name line, a header line and a row,
  // up to the end of the data.
  std::string line;
  while (file.ReadLine(line)) {
    if (EndsData(line)) return std::nullopt;
    Forme header;
    ReadHeader(file, header, false);
    SampleRow row = BlankRow();
    std::uint32_t counter = 0;
    bool end = false;
    // Header and row are read even for a block that is not wanted, so that the next ReadLine lands
    // on a name line.
    ReadRow(file, header, row, counter, end, true);
    if (line != name) continue;
    Normalisation n;
    n.name = line;
    // The block was found but has no usable row: the result carries the name and no values, unlike
    // the nullopt for an unknown name.
    if (end) return n;
    const int count = header.elementCount;
    // Element columns count from 1, and the second bound keeps k inside the arrays.
    for (int k = 1; k <= count && k <= kMaxElements; ++k) {
      const auto ki = static_cast<std::size_t>(k);
      // The header pads one-letter names with "." ("K.").
      std::string_view column = header.elementNames[ki].view();
      while (!column.empty() && column.back() == '.') column.remove_suffix(1);
      const std::string element = ElementOfColumn(column);
      // The negated test also drops NaN.
      if (element.empty() || !(row.values[ki] > 0)) continue;
      n.values.emplace_back(element, static_cast<double>(row.values[ki]));
    }
    return n;
  }
  return std::nullopt;
}

std::optional<Normalisation> ReadNormalisation(const std::string& spidersFileName, std::string_view name) {
  LineReader file;
  if (!file.Open(spidersFileName)) return std::nullopt;
  return ReadNormalisation(file, name);
}

std::string ElementOfColumn(std::string_view name) {
  const ColumnReading r = ReadColumnName(name);
  // Volatiles, isotope ratios and plain columns give an empty string, while an isotope with a
  // concentration unit counts as its element: MO95(PPM) gives Mo.
  if ((r.kind != ColumnKind::oxide && r.kind != ColumnKind::element) || r.element == nullptr) return {};
  return std::string(r.element->symbol);
}

}  // namespace geo::calc
