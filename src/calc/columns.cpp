#include "calc/columns.h"

#include "base/text_utils.h"

namespace geo::calc {

std::string CanonicalColumnName(std::string_view name) {
  const std::string upper = UpperAZ(name);
  for (const std::string_view oxide : {"FE2O3", "FEO"}) {
    if (upper.size() <= oxide.size() || upper.compare(0, oxide.size(), oxide) != 0) continue;
    const std::string_view rest = std::string_view(upper).substr(oxide.size());
    if (rest == "T" || rest == "*" || rest == "TOT" || rest == "(T)" || rest == "TOTAL")
      return oxide == "FEO" ? "FeOT" : "Fe2O3T";
  }
  return std::string(name);
}

void NamedColumns::Add(std::string name, CellColumn cells) {
  names_.push_back(std::move(name));
  columns_.push_back(cells);
}

std::optional<CellColumn> NamedColumns::Find(std::string_view name) const {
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
