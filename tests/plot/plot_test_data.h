#pragma once
// Small data sets for the plot computation tests, built in memory.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/forme.h"
#include "base/io.h"
#include "chem/elements.h"
#include "data/reader.h"
#include "plot/expression.h"
#include "plot/points.h"

namespace geo::test {

// The Forme of a header line such as ".NAME\t.TYPE\tSiO2\tAl2O3".
inline Forme HeaderOf(const std::string& line) {
  LineReader reader;
  reader.OpenText(line + "\r\n");
  Forme forme;
  ReadHeader(reader, forme, false);
  return forme;
}

// A row with the given FIELDS (padded with "." to 7 as the reader stores them) and
// values 1 to n.
inline SampleRow Row(std::initializer_list<std::string> fields, std::initializer_list<float> values) {
  SampleRow row = BlankRow();
  std::size_t f = 1;
  for (const std::string& t : fields) {
    std::string padded = t.substr(0, 7);
    padded.resize(7, '.');
    row.fields[f++] = Text7(padded);
  }
  std::size_t k = 1;
  for (float v : values) row.values[k++] = v;
  return row;
}

// The three axes of one data set: the same header on X, Y and Z, blank expressions.
struct Axes {
  Forme header;
  AxisExpressions expressions{};
  AxisAtoms atoms{};
  InputMode inputMode = InputMode::single;
  bool zeroOk = true;

  explicit Axes(const std::string& headerLine) : header(HeaderOf(headerLine)) {
    for (int a = 0; a < 3; ++a) {
      expressions[static_cast<std::size_t>(a)] = BlankExpression();
      BuildAtomRecord(header, atoms[static_cast<std::size_t>(a)]);
    }
  }
  // Axis a reads the single column k.
  void Single(int a, std::uint8_t k) {
    Expression& e = expressions[static_cast<std::size_t>(a)];
    e = BlankExpression();
    e.numElements[1] = k;
  }
  AxisInputs Inputs() const { return AxisInputs{expressions, atoms, inputMode, zeroOk}; }
};

}  // namespace geo::test
