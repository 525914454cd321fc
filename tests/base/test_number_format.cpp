#include "base/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/reference_formats.h"

namespace geo {
namespace {

#ifdef GEODRAW_SANITIZED
constexpr long kRandomFloats = 100000;
constexpr long kRandomDoubles = 20000;
#else
constexpr long kRandomFloats = 10000000;
constexpr long kRandomDoubles = 1000000;
#endif

struct Format {
  const char* name;
  char* (*write)(char*, double);
  std::string (*reference)(double);
};
const Format kFormats[] = {
    {"FormatGeneral3", WriteGeneral3, reference::ReferenceGeneral3},
    {"FormatGeneral5", WriteGeneral5, reference::ReferenceGeneral5},
    {"FormatFixed", WriteFixed, reference::ReferenceFixed},
};

// Every format of x and of -x against the digit-by-digit reference; the first mismatches
// are kept to be shown.
class Comparison {
 public:
  void Check(double x) {
    CheckOne(x);
    CheckOne(-x);
  }
  long Mismatches() const { return mismatches_; }
  const std::string& Examples() const { return examples_; }

 private:
  void CheckOne(double x) {
    for (const Format& f : kFormats) {
      // Exactly the room the formats promise, so that the sanitizer build sees an overrun.
      char text[kNumberTextCapacity];
      const std::string fast(text, f.write(text, x));
      const std::string slow = f.reference(x);
      if (fast == slow) continue;
      if (++mismatches_ <= 10) {
        char value[64];
        std::snprintf(value, sizeof value, "%.17g (%a)", x, x);
        examples_ += std::string(f.name) + " of " + value + ": " + fast + " instead of " + slow + "\n";
      }
    }
  }
  long mismatches_ = 0;
  std::string examples_;
};

TEST(NumberFormat, MatchesTheReferenceOnRandomFloats) {
  // Random bit patterns: every exponent of a float, the subnormals and NaNs included, as
  // often as any other.
  std::mt19937_64 random(20240611);
  Comparison c;
  for (long i = 0; i < kRandomFloats; ++i)
    c.Check(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random()))));
  EXPECT_EQ(c.Mismatches(), 0) << c.Examples();
}

TEST(NumberFormat, MatchesTheReferenceOnRandomDoubles) {
  // Results computed in double (norms, ratios, sums of cations) reach the formats too:
  // magnitudes from 10^-24 to 10^24 around the values of geochemistry, then any double.
  std::mt19937_64 random(7);
  Comparison c;
  for (long i = 0; i < kRandomDoubles; ++i) {
    std::uint64_t bits = random();
    if (i % 4 != 0) {
      const auto exponent = static_cast<std::uint64_t>(1023 - 80 + static_cast<int>(random() % 161));
      bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | (exponent << 52);
    }
    c.Check(std::bit_cast<double>(bits));
  }
  EXPECT_EQ(c.Mismatches(), 0) << c.Examples();
}

// The value of `text` as the nearest double and as the nearest float, each with its two
// neighbours.
void AddWithNeighbours(std::vector<double>& values, const std::string& text) {
  const double d = std::strtod(text.c_str(), nullptr);
  const float f = std::strtof(text.c_str(), nullptr);
  const double inf = std::numeric_limits<double>::infinity();
  const float inff = std::numeric_limits<float>::infinity();
  for (double x : {d, std::nextafter(d, 0.0), std::nextafter(d, inf), static_cast<double>(f),
                   static_cast<double>(std::nextafter(f, 0.0f)), static_cast<double>(std::nextafter(f, inff))})
    values.push_back(x);
}

std::vector<double> EdgeCases() {
  std::vector<double> v;
  // Powers of ten, where the number of digits before the point or the exponent changes.
  for (int k = -325; k <= 309; ++k) AddWithNeighbours(v, "1e" + std::to_string(k));
  // Halves at each digit: a number of 1 to 7 digits ending in 5 lies between two texts of
  // each format at some power of ten; those ending in 95 round up into one more digit
  // (999.5 to 1E3, 9.995 to 10, 0.9995 to 1.), the rest to a neighbour.
  const char* const halves[] = {"5",     "15",     "25",     "95",     "125",     "995",     "1005",    "1235",
                                "9995",  "10005",  "12345",  "99995",  "100005",  "123455",  "999995",  "9999995"};
  for (int k = -50; k <= 40; ++k)
    for (const char* h : halves) AddWithNeighbours(v, std::string(h) + "e" + std::to_string(k));
  // Halves exact in binary (12.25, 1.125, 0.0625, 33/32): the only true ties.
  for (int shift = 1; shift <= 24; ++shift)
    for (int odd = 1; odd < 1024; odd += 2) v.push_back(std::ldexp(odd, -shift));
  // The magnitudes at which FormatFixed changes its number of decimals or its form.
  for (const char* t : {"0.0001", "0.001", "1", "10", "100", "1e5", "3.2e7", "31999999.5", "99999.5"})
    AddWithNeighbours(v, t);
  // Subnormals, the smallest normals and the largest values.
  for (int i = 1; i <= 64; ++i) {
    v.push_back(static_cast<double>(std::numeric_limits<float>::denorm_min() * static_cast<float>(i)));
    v.push_back(std::numeric_limits<double>::denorm_min() * i);
  }
  for (const char* t : {"1.17549435e-38", "2.2250738585072014e-308", "3.40282347e38", "1.7976931348623157e308"})
    AddWithNeighbours(v, t);
  for (double x : {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::signaling_NaN()})
    v.push_back(x);
  return v;
}

TEST(NumberFormat, MatchesTheReferenceOnEdgeCases) {
  Comparison c;
  for (double x : EdgeCases()) c.Check(x);
  EXPECT_EQ(c.Mismatches(), 0) << c.Examples();
}

TEST(NumberFormat, ShowsTheExtremesAsTheProgramAlwaysHas) {
  struct Case {
    double x;
    const char* general3;
    const char* general5;
    const char* fixed;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {-0.0, "0", "0", "0."},
      {inf, "INF", "INF", "0."},
      {-inf, "-INF", "-INF", "0."},
      {nan, "NAN", "NAN", "0."},
      {-nan, "NAN", "NAN", "0."},
      {static_cast<double>(std::numeric_limits<float>::denorm_min()), "1.4E-45", "1.4E-45", "0."},
      {static_cast<double>(std::numeric_limits<float>::max()), "3.4E38", "3.4E38", "0."},
      {static_cast<double>(-std::numeric_limits<float>::max()), "-3.4E38", "-3.4E38", "0."},
      {std::numeric_limits<double>::denorm_min(), "4.94E-324", "4E-324", "0."},
      {-std::numeric_limits<double>::max(), "-1.8E308", "-1E308", "0."},
      {1.225e16, "1.23E16", "1.22E16", "0."},  // exact halves: away from zero, not to even
      {12344.5, "1.23E4", "12345", "12344"},
      {static_cast<double>(99.95f), "99.9", "99.95", "99.9"},  // stored as 99.949997
      {99.95, "100", "99.95", "100."},
      {0.0625, "0.0625", ".0625", ".063"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGeneral3(c.x), c.general3) << c.x;
    EXPECT_EQ(FormatGeneral5(c.x), c.general5) << c.x;
    EXPECT_EQ(FormatFixed(c.x), c.fixed) << c.x;
  }
}

TEST(NumberFormat, AppendingAddsTheTextAfterWhatTheLineHolds) {
  struct Case {
    void (*append)(std::string&, double);
    std::string (*format)(double);
  };
  const Case cases[] = {{AppendGeneral3, FormatGeneral3}, {AppendGeneral5, FormatGeneral5}, {AppendFixed, FormatFixed}};
  for (const Case& c : cases) {
    std::string line = "S000001\tbasalt\t";
    std::string expected = line;
    for (double x : {52.35, -0.000123456, 1.5e10, 0.0}) {
      c.append(line, x);
      line += '\t';
      expected += c.format(x) + '\t';
    }
    EXPECT_EQ(line, expected);
  }
}

}  // namespace
}  // namespace geo
