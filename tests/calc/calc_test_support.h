#pragma once
// Columns of cells written as an analyst writes them, for the tests of the calculations:
// "" is missing, "<0.5" below detection with its limit, "bdl" below detection with none.
#include <charconv>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc/columns.h"

namespace geo::calc::test {

inline Cell ParseCell(const std::string& text) {
  if (text.empty()) return Cell::Missing();
  if (text == "bdl") return Cell::Below(NAN);
  const bool below = text[0] == '<';
  double v = 0;
  std::from_chars(text.data() + (below ? 1 : 0), text.data() + text.size(), v);
  return below ? Cell::Below(v) : Cell::Of(v);
}

// A data set of named columns, one row a sample.
struct Table {
  std::vector<std::vector<Cell>> cells;  // by column
  NamedColumns columns;

  Table(std::initializer_list<std::string> names, std::initializer_list<std::vector<std::string>> rows)
      : cells(names.size()), columns(rows.size()) {
    for (const auto& row : rows)
      for (std::size_t c = 0; c < names.size(); ++c) cells[c].push_back(ParseCell(c < row.size() ? row[c] : ""));
    std::size_t c = 0;
    for (const std::string& name : names) {
      columns.Add(name, cells[c]);
      ++c;
    }
  }
};

}  // namespace geo::calc::test
