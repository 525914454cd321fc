#pragma once
// What the import benchmarks share: numbers written as a download writes them, and the
// least any reader of a comma-separated table must do, to set the import against.
#include <string>

namespace geo::bench {

// v with `digits` decimals, locale-free ("12.345").
std::string FixedNumber(double v, int digits);

// The bare loop over a comma-separated table whose quotes hold no comma: the file read in
// 1 MB pieces, split at commas and line ends, every cell from column firstValue on (0 is
// the first) converted with std::from_chars; nothing kept, nothing written.
struct BareSplit {
  bool opened = false;
  double sum = 0;   // of the values read, that the work is not optimised away
  long cells = 0;   // value cells met, numbers or not
};
BareSplit BareSplitConvert(const std::string& path, int firstValue);

}  // namespace geo::bench
