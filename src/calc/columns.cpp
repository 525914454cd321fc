/*
 * Finds a data set's column by name, loosening the comparison step by step: the exact name, then
 * without regard to case, then the canonical name.
 */
#include "calc/columns.h"

#include "base/text_utils.h"
#include "chem/column_reading.h"

namespace geo::calc {

std::string CanonicalColumnName(std::string_view name) {
  const ColumnReading r = ReadColumnName(name);
  if (r.kind == ColumnKind::oxide || r.kind == ColumnKind::element) return r.name;
  return std::string(name);
}

void NamedColumns::Add(std::string name, CellColumn cells) {
  names_.push_back(std::move(name));
  columns_.push_back(cells);
}

std::optional<CellColumn> NamedColumns::Find(std::string_view name) const {
  // Each pass covers all columns before the next begins, so with La and LA held, asking for LA
  // gives LA even when La comes first.
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return columns_[i];
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (EqualsIgnoreCaseAZ(names_[i], name)) return columns_[i];
  const std::string wanted = CanonicalColumnName(name);
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (CanonicalColumnName(names_[i]) == wanted) return columns_[i];
  return std::nullopt;
}

}  // namespace geo::calc
