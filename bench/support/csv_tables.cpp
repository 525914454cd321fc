/*
 * Formats numbers with std::to_chars and sums the cells of a comma-separated file with
 * std::from_chars, carrying an unfinished line over to the next piece.
 */
#include "support/csv_tables.h"

#include <charconv>
#include <cstdio>

namespace geo::bench {

std::string FixedNumber(double v, int digits) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  return std::string(buf, r.ptr);
}

BareSplit BareSplitConvert(const std::string& path, int firstValue) {
  BareSplit out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  out.opened = true;
  std::string buf(1 << 20, '\0');
  std::string carry;
  for (;;) {
    const std::size_t got = std::fread(buf.data(), 1, buf.size(), f);
    if (got == 0) break;
    carry.append(buf.data(), got);
    std::size_t start = 0;
    for (std::size_t nl; (nl = carry.find('\n', start)) != std::string::npos; start = nl + 1) {
      int column = 0;
      std::size_t s = start;
      // With firstValue 1 the line "a,1.5,,x" adds 1.5 to sum but 3 to cells, as the empty cell
      // and x count too.
      while (s <= nl) {
        std::size_t e = s;
        while (e < nl && carry[e] != ',' && carry[e] != '\r') ++e;
        if (column >= firstValue) {
          double v = 0;
          if (std::from_chars(carry.data() + s, carry.data() + e, v).ec == std::errc()) out.sum += v;
          ++out.cells;
        }
        ++column;
        s = e + 1;
        // The CR ends the line; going on would count an empty cell between it and the LF.
        if (e < nl && carry[e] == '\r') break;
      }
    }
    carry.erase(0, start);
  }
  std::fclose(f);
  return out;
}

}  // namespace geo::bench
