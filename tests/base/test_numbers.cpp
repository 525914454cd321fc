/*
 * Runs tables of texts through the whole-number and decimal parsers, checking both the returned
 * flag and the output argument, since a caller sees a refusal only through the flag.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace geo {
namespace {

TEST(ParseWholeNumber, SignDigitsAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    long long value;
  };
  const Case cases[] = {
      {"0", true, 0},       {"42", true, 42},      {"+7", true, 7},     {"-15", true, -15},
      {"007", true, 7},     {"", false, 0},        {"+", false, 0},     {"-", false, 0},
      {"+-5", false, 0},    {"--5", false, 0},     {" 5", false, 0},    {"5 ", false, 0},
      {"5.0", false, 0},    {"5,0", false, 0},     {"1e3", false, 0},   {"0x10", false, 0},
      {"9223372036854775807", true, 9223372036854775807LL},
      {"99999999999999999999", false, 0},  // beyond a long long: no number at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from a number that no case expects, so a parser that wrote 0 before refusing would be
    // caught.
    long long v = -999;
    EXPECT_EQ(ParseWholeNumber(c.text, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : -999);  // a refused text leaves the value alone
  }
}

// Digits are needed on one side of the point only, so ".5" and "5." pass but "." fails. An
// exponent needs digits too, and "1e400" is refused because it exceeds the range of a double.
TEST(ParseDecimalNumber, FractionsExponentsAndRefusals) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"12.25", true, 12.25}, {"-0.5", true, -0.5}, {"+3", true, 3},    {".5", true, 0.5},
      {"-.5", true, -0.5},    {"5.", true, 5},      {"1e3", true, 1000}, {"2.5E-2", true, 0.025},
      {"0.1", true, 0.1},     {"", false, 0},       {".", false, 0},    {"-", false, 0},
      {"e5", false, 0},       {"1e", false, 0},     {"1e+", false, 0},  {"3,5", false, 0},
      {" 1", false, 0},       {"1 ", false, 0},     {"inf", false, 0},  {"nan", false, 0},
      {"1e400", false, 0},    {"0x1p3", false, 0},  {"1.2.3", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -999;
    EXPECT_EQ(ParseDecimalNumber(c.text, v), c.ok);
    // Compares without tolerance: "0.1" must give the same double as the literal 0.1.
    EXPECT_EQ(v, c.ok ? c.value : -999);
  }
}

}  // namespace
}  // namespace geo
