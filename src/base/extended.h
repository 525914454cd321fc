#pragma once
// Extended precision. Where the program's arithmetic is "extended" (the atom record's
// factors and the conversions, expression sums and ratios, triangle percentages, the
// automatic axis ranges, the join report's ratios) it works in long double and stores
// only the result as a single float. The digits of result files, captions and range
// edits were fixed with the x87 80-bit format, whose significand has 64 bits: a double
// (64-bit long double of some compilers) or a 128-bit quad rounds some of those results
// to a neighbouring float, and the files would differ in their last digit.
#include <limits>

namespace geo {

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::radix == 2,
              "the extended arithmetic needs the 80-bit long double with a 64-bit significand (x87)");

}  // namespace geo
