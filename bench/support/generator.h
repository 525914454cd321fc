#pragma once
// Data sets in the program's file format for the benchmarks: a title line, a header of
// 3 FIELDS (.NAME, .TYPE, .LOC) and element columns (majors in weight percent, then
// trace elements in ppm), one row per sample with a few missing cells (n.d., empty,
// <0.1), and the final line holding the byte 0xA7.
#include <cstdint>
#include <string>
#include <vector>

namespace geo::bench {

struct DataSetOptions {
  long samples = 1000;
  int elements = 40;            // element columns, at most ElementColumnNames().size()
  std::uint32_t seed = 1;
  double missingRate = 0.02;    // share of value cells that are not numbers
  bool shuffled = false;        // rows in a random order of the sample names
  std::vector<std::string> columns;  // element column names; empty: the first `elements`
  // Sample names: empty gives SampleName (unique in 7 characters); a prefix gives the
  // prefix and the sample number in 6 digits (SAMPLE-000001), names that all meet on
  // their first 7 characters when the prefix has 7.
  std::string namePrefix;
};

// The element column names the generator knows, majors first.
const std::vector<std::string>& ElementColumnNames();

// Sample name of sample i (0-based): "S" and 6 digits, unique below 10^6 samples and
// then in base 36, always 7 characters.
std::string SampleName(long i);

// The whole file as text, CR LF line ends.
std::string MakeDataSetText(const DataSetOptions& options);

// Writes MakeDataSetText to path; throws std::runtime_error when it cannot.
void WriteDataSet(const std::string& path, const DataSetOptions& options);

// A fresh temporary folder for the files of one benchmark, removed with its files when
// the program ends.
std::string MakeTempFolder(const std::string& tag);

// The data file of `samples` samples with `elements` element columns in a temporary
// folder of its own for `tag`: written at the first call for that size, then kept for the
// whole run.
const std::string& DataSetFile(const std::string& tag, long samples, int elements);

}  // namespace geo::bench
