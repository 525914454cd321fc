#pragma once
// The three number formats that fix how values look on the screen, in PostScript and in
// result files. A result file of a million samples writes tens of millions of numbers,
// so each format also writes into the caller's memory: a line reused from row to row then
// allocates nothing per number.
//
// Values are stored as single floats and print from the value actually stored: 52.35
// read from a file is the float 52.349998..., which shows as 52.3. So the digits come
// from the exact binary value, and halves are rounded away from zero on that exact value
// (12.25 is exact in binary and shows as 12.3). Every text is locale-free.
#include <cstddef>
#include <string>

namespace geo {

// Room for the longest text of any of the formats ("-1.23E-308"), with some to spare.
inline constexpr std::size_t kNumberTextCapacity = 16;

// General format with 3 significant digits, no length limit (result files, captions):
// fixed notation for 0.0001 <= |x| < 1000 after rounding, "1.23E4" otherwise; "0" for
// zero, "NAN", "INF" and "-INF" for what is no number.
std::string FormatGeneral3(double x);
// General format with 5 significant digits, at most 7 characters (screen, PostScript):
// ".5" for 0.5; a fraction or exponent form that is too long is cut, not rounded.
std::string FormatGeneral5(double x);
// Fixed decimals chosen by magnitude, at most 7 characters (structural formulas).
std::string FormatFixed(double x);

// The same texts written at out, which has room for kNumberTextCapacity characters; each
// returns the end of the text (no terminating zero).
char* WriteGeneral3(char* out, double x);
char* WriteGeneral5(char* out, double x);
char* WriteFixed(char* out, double x);

// The same texts appended to s.
void AppendGeneral3(std::string& s, double x);
void AppendGeneral5(std::string& s, double x);
void AppendFixed(std::string& s, double x);

}  // namespace geo
