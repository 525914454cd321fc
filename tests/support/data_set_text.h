#pragma once
// A data set read from the text of a data file by the program's reader, for the tests of
// the calculations that work on one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/forme.h"
#include "base/io.h"
#include "data/reader.h"

namespace geo::test {

// Lines joined with CR LF or given with "\n" read the same.
struct DataSet {
  Forme forme;
  SampleList samples;
};

inline void LoadText(const std::string& text, DataSet& ds) {
  LineReader reader;
  reader.OpenText(text);
  ASSERT_TRUE(ReadHeader(reader, ds.forme, false));
  std::uint32_t counter = 0;
  for (;;) {
    SampleRow row;
    bool end = false;
    ReadRow(reader, ds.forme, row, counter, end, true);
    if (end) break;
    ds.samples.Append(row);
  }
}

}  // namespace geo::test
