/*
 * Checks the text helpers: lists of fixed-width slots, padding and trimming, number formats for
 * narrow columns, a logarithm and folder creation. Slot lists are plain strings cut every few
 * characters, so padding and upper-casing decide whether a key is found. The format tables fix
 * exact output text, including where digits are rounded and where they are merely cut.
 */
#include "base/text_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace geo {
namespace {

// Positions count from 1, and 0 means not found. In "SIK.AL" with width 2 the slots are "SI", "K."
// and "AL"; the key "k" is padded to "K." and found as slot 2.
TEST(Slots, FindSlotIgnoresCaseAndPadsTheKey) {
  struct Case {
    int width;
    const char* key;
    const char* list;
    int expected;
  };
  const Case cases[] = {
      {2, "k", "SIK.AL", 2},
      {2, "al", "SIK.AL", 3},
      {2, "Fe", "SIK.AL", 0},
      {7, "basalt", "BASALT.GRANITE", 1},
      {7, "granite", "BASALT.GRANITE", 2},
      {2, "Si", "", 0},
      {2, "K ", "SIK.AL", 2},         // a blank second character counts as "."
      {7, "basalt", "GRANITEBASALT", 0},  // a last slot shorter than the width never matches
      {2, "Sr", "sisr", 2},
      {7, "\xe9tude", "\xc9TUDE..", 0},  // no case folding above 0x7F
      {7, "\xe9tude", "\xe9TUDE..", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSlot(c.width, c.key, c.list), c.expected) << c.key << " in " << c.list;
  }
}

TEST(Slots, AddSlotAppendsUpperCasedPaddedValueOnce) {
  std::string list;
  AddSlot(7, "basalt", list);
  AddSlot(7, "Basalt", list);
  AddSlot(7, "granodiorite", list);
  EXPECT_EQ(list, "BASALT.GRANODI");
  // The assignment runs inside the call and yields the list itself, so the slot is added to a
  // fresh "SI".
  AddSlot(2, "k", list = "SI");
  EXPECT_EQ(list, "SIK.");
}

// The list holds at most 34 * 7 = 238 characters. S0 to S33 fill it, and the later additions are
// dropped without changing it.
TEST(Slots, AddSlotStopsAt34SevenWideSlots) {
  std::string list;
  for (int i = 0; i < 40; ++i) AddSlot(7, "S" + std::to_string(i), list);
  EXPECT_EQ(list.size(), 34u * 7);
  EXPECT_EQ(FindSlot(7, "S33", list), 34);
  EXPECT_EQ(FindSlot(7, "S34", list), 0);
}

// Both functions cut from the right when the text is too long, so PadLeft too keeps the first 7
// characters.
TEST(Padding, PadLeftAndPadRightFillThenCut) {
  EXPECT_EQ(PadLeft('_', "12", 7), "_____12");
  EXPECT_EQ(PadLeft('_', "123456789", 7), "1234567");
  EXPECT_EQ(PadRight('.', "Si", 7), "Si.....");
  EXPECT_EQ(PadRight('.', "granodiorite", 7), "granodi");
  EXPECT_EQ(PadRight('.', "", 2), "..");
}

TEST(Trimming, TrimRightKeepsOneCharacterTrimLeftLeavesUnderscore) {
  std::string s = ".";
  TrimRightChars(".", s);
  EXPECT_EQ(s, ".");
  s = "Y...";
  TrimRightChars(".", s);
  EXPECT_EQ(s, "Y");
  s = "000";
  TrimLeftChars("0_", s);
  EXPECT_EQ(s, "_");
  s = "_0_12";
  TrimLeftChars("0_", s);
  EXPECT_EQ(s, "12");
}

// Trailing dots go first, then leading zeros and underscores. "0......" becomes "0" and then "_",
// so a label never ends up empty; marks inside, as in "A0_.B", stay.
TEST(Trimming, CleanLabel) {
  const std::pair<const char*, const char*> cases[] = {
      {"_____12", "12"}, {"basalt.", "basalt"}, {"0......", "_"},
      {"", "_"},         {"A0_.B..", "A0_.B"},  {"_0_0_0_", "_"},
  };
  for (const auto& [in, out] : cases) {
    Text7 t(in);
    CleanLabel(t);
    EXPECT_EQ(t.view(), out) << in;
  }
}

struct FormatCase {
  double x;
  const char* text;
};

// Keeps three significant digits and drops trailing zeros. The exponent form is chosen after
// rounding: 999.6 rounds to 1000 and so prints as "1E3".
TEST(Formats, FormatGeneral3) {
  const FormatCase cases[] = {
      {0, "0"},
      {52.34, "52.3"},
      {1234, "1.23E3"},
      {999.6, "1E3"},
      {0.000123, "0.000123"},
      {0.0000123, "1.23E-5"},
      {2, "2"},
      {-2.5, "-2.5"},
      {12.25, "12.3"},   // exact half in binary: away from zero
      {-12.25, "-12.3"},
      {100.5, "101"},
      {0.05, "0.05"},
      {123.4, "123"},
      {1e-300, "1E-300"},
      {1.5e300, "1.5E300"},
      // Single floats print from the value stored, not from the text they were read from.
      {static_cast<double>(52.35f), "52.3"},
      {static_cast<double>(0.1235f), "0.123"},
      {static_cast<double>(0.1f), "0.1"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatGeneral3(c.x), c.text) << c.x;
}

// Rounds to five significant digits, then cuts the text to 7 characters. 123456 becomes 1.2346E5,
// which is 8 characters, so the mantissa loses its last digit and gives "1.234E5". Positive
// fractions drop the leading zero, negative ones keep it.
TEST(Formats, FormatGeneral5) {
  const FormatCase cases[] = {
      {1.5e10, "1.5E10"},
      {100000, "1E5"},
      {12345.6, "12346"},
      {0.00005, "5E-5"},
      {-0.25, "-0.25"},
      {0.5, ".5"},
      {0.0012345, ".001234"},   // cut, not rounded
      {-0.0012345, "-0.0012"},
      {-0.19608, "-0.1960"},
      {0, "0"},
      {-1234.5, "-1234.5"},
      {123456, "1.234E5"},       // long exponent forms keep their exponent
      {0.000012346, "1.23E-5"},
      {-0.000012346, "-1.2E-5"},
      {1.0002e15, "1E15"},
      {-1.5e-300, "-1E-300"},
      {static_cast<double>(52.35f), "52.35"},
      {0.99999, ".99999"},
      {0.999996, "1"},
  };
  for (const FormatCase& c : cases) {
    const std::string t = FormatGeneral5(c.x);
    EXPECT_EQ(t, c.text) << c.x;
    EXPECT_LE(t.size(), 7u);
  }
}

// Decimals shrink as the value grows: 1.125 keeps two, 12.34 one, and 123.7 is cut to "123". Large
// values are cut to whole thousands, and magnitudes above 32000000 give "0.".
TEST(Formats, FormatFixed) {
  const FormatCase cases[] = {
      {0, "0."},
      {0.0005, ".0005"},
      {0.5, ".5"},
      {-0.5, "-0.5"},
      {0.99996, "1."},
      {1.5, "1.5"},
      {2, "2."},
      {12.34, "12.3"},
      {99.99, "100."},
      {123.7, "123"},
      {123456, "123E3"},
      {40000000, "0."},
      {99999.9, "99999"},
      {32000000, "32000E3"},
      {32000001, "0."},
      {0.00005, "0."},
      {-0.0005, "-0.0005"},
      {1.125, "1.13"},    // exact half: away from zero
      {-1.125, "-1.13"},
      {0.0625, ".063"},
      {-123456, "-123E3"},
      {-31999999, "-31999E"},  // cut to 7 characters
      {NAN, "0."},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatFixed(c.x), c.text) << c.x;
}

TEST(Formats, NonFiniteValuesDoNotFail) {
  EXPECT_EQ(FormatGeneral3(INFINITY), "INF");
  EXPECT_EQ(FormatGeneral5(-INFINITY), "-INF");
  EXPECT_EQ(FormatGeneral3(NAN), "NAN");
  EXPECT_EQ(FormatFixed(INFINITY), "0.");
}

TEST(Formats, OnlyExactHalvesRoundAwayFromZero) {
  // The neighbours of an exact half go the way their own digits say.
  EXPECT_EQ(FormatGeneral3(std::nextafter(12.25, 0.0)), "12.2");
  // One double below 12.25 must give 12.2 and one above 12.3, so a rounding that nudges values by
  // a small tolerance would fail here.
  EXPECT_EQ(FormatGeneral3(std::nextafter(12.25, 20.0)), "12.3");
  EXPECT_EQ(FormatGeneral5(std::nextafter(1.00005, 0.0)), "1");  // 1.00005 itself is below
  EXPECT_EQ(FormatFixed(std::nextafter(1.125, 0.0)), "1.12");
  EXPECT_EQ(FormatFixed(std::nextafter(-1.125, 0.0)), "-1.12");
  // The smallest positive double, where scaling by powers of ten could easily underflow to zero.
  EXPECT_EQ(FormatGeneral3(std::ldexp(1.0, -1074)), "4.94E-324");
}

TEST(Numbers, Log10IsNaturalLogarithmRatio) {
  // The expected value is computed as the same ratio instead of 3, because the division may miss 3
  // by a last bit.
  EXPECT_DOUBLE_EQ(Log10(1000), std::log(1000.0) / std::log(10.0));
  EXPECT_NEAR(Log10(100), 2, 1e-15);
  EXPECT_TRUE(std::isnan(Log10(-1)));
}

TEST(Folders, EnsureFolderCreatesParents) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path base = fs::temp_directory_path() / ("geo_text_utils_" + std::to_string(::getpid()));
  fs::remove_all(base);
  const std::string deep = (base / "A" / "B" / "C").string() + "/";
  EXPECT_TRUE(EnsureFolder(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  // A folder that already exists counts as success.
  EXPECT_TRUE(EnsureFolder(deep));
  // A file in the way cannot become a folder.
  { std::FILE* f = std::fopen((base / "file").c_str(), "wb"); std::fclose(f); }
  // The failure must come back as false, not as an exception.
  EXPECT_FALSE(EnsureFolder((base / "file" / "sub").string()));
  fs::remove_all(base);
}

}  // namespace
}  // namespace geo
