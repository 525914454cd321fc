#pragma once
// The columns a calculation reads, found by name. A data set hands its element columns
// to the calculations this way, whatever it stores them as.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cells.h"

namespace geo::calc {

// A calculation asks for oxides and elements as the program writes them (SiO2, FeOT,
// Fe2O3T, La); a data set may name them in many ways (SIO2, SiO2(wt%), FeO*, FeOt,
// Fe2O3(T), La [ppm]). This gives the name the program writes for an oxide or an
// element, the name itself otherwise.
std::string CanonicalColumnName(std::string_view name);

class ColumnSource {
 public:
  virtual ~ColumnSource() = default;
  // The column of that name, or nothing. A name matches as written first, then without
  // regard to the case of a to z, then by its canonical name (FeOT for FeO*, SiO2 for SIO2(WT%)).
  virtual std::optional<CellColumn> Find(std::string_view name) const = 0;
  // The name of every column, in the data set's order.
  virtual std::vector<std::string> Names() const = 0;
  virtual std::size_t Rows() const = 0;
};

// Columns held as names and spans, for callers that have their cells at hand.
class NamedColumns : public ColumnSource {
 public:
  explicit NamedColumns(std::size_t rows) : rows_(rows) {}
  // The cells must outlive this object and hold Rows() cells.
  void Add(std::string name, CellColumn cells);

  std::optional<CellColumn> Find(std::string_view name) const override;
  std::vector<std::string> Names() const override { return names_; }
  std::size_t Rows() const override { return rows_; }

 private:
  std::size_t rows_;
  std::vector<std::string> names_;
  std::vector<CellColumn> columns_;
};

}  // namespace geo::calc
