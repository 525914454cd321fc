#pragma once
// Helpers of the norm tests: the reference tables of ../shared/data read in place, and
// data sets made from text through the program's own reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/io.h"
#include "base/forme.h"
#include "data/reader.h"
#include "support/data_set_text.h"
#include "support/shared_data.h"
#include "norms/major_oxides.h"

namespace geo::test {

inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

// A TAB-separated table with one header line; lines beginning with "#" are comments.
struct Table {
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;

  double Number(std::size_t row, const std::string& column) const {
    return std::stod(rows.at(row).at(column));
  }
};

inline Table ReadTable(const std::string& path) {
  Table t;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells = SplitTabs(line);
    if (t.header.empty()) {
      t.header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < t.header.size() && i < cells.size(); ++i) row[t.header[i]] = cells[i];
    t.rows.push_back(std::move(row));
  }
  return t;
}

// A FIELD cell as the reader stores it: padded with "." to 7 characters.
inline std::string PadTo7(const std::string& s) {
  std::string r = s.substr(0, 7);
  r.append(7 - r.size(), '.');
  return r;
}

// The majors in the order of Major from a list of 11 numbers.
inline MajorArray Majors(std::initializer_list<double> wt) {
  MajorArray a{};
  std::size_t i = 0;
  for (double v : wt) a.at(i++) = v;
  return a;
}

// A sample holding the majors as given, FeO and Fe2O3 both reported.
inline MajorOxides AsReported(const MajorArray& wt, int ironOxides = 2) {
  MajorOxides s;
  s.wt = wt;
  s.ironOxides = ironOxides;
  return s;
}

}  // namespace geo::test
