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

// The total-iron columns a calculation asks for are named FeOT and Fe2O3T; a data set
// names them in many ways (FeOt, FEOT, FeO*, FeOtot, Fe2O3t, Fe2O3*, Fe2O3(T)). This gives
// the name a calculation asks for: FeOT or Fe2O3T for those, the name itself otherwise.
std::string CanonicalColumnName(std::string_view name);

class ColumnSource {
 public:
  virtual ~ColumnSource() = default;
  // The column of that name, or nothing. A name matches as written first, then without
  // regard to the case of a to z, then by its canonical name (FeOT for FeO*).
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
