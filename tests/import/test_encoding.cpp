// UTF-8 checked and converted to Windows-1252, with the replaced characters counted.
#include "import/encoding.h"

#include <gtest/gtest.h>

namespace geo {
namespace {

TEST(Encoding, Utf8CheckRefusesMalformedText) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"R\xC3\xA9union", true},
      {"\xE2\x88\x92", true},          // U+2212
      {"\xF0\x9F\x99\x82", true},      // a character beyond the basic plane
      {"R\xE9union", false},           // a Windows-1252 byte
      {"\xC0\xAF", false},             // an overlong form
      {"\xED\xA0\x80", false},         // a surrogate
      {"\xE2\x88", false},             // unfinished at the end
      {"\xF4\x90\x80\x80", false},     // above U+10FFFF
  };
  for (const Case& c : cases) {
    Utf8Check check;
    check.Feed(c.bytes);
    EXPECT_EQ(check.Valid(), c.valid) << c.bytes;
  }
  Utf8Check split;  // a character split between two pieces
  split.Feed("ab\xC3");
  split.Feed("\xA9");
  EXPECT_TRUE(split.Valid());
}

TEST(Encoding, CharactersWithoutAWindows1252FormGetTheirClosestOne) {
  ReplacementLog log;
  std::string out;
  Utf8ToWindows1252("\xE2\x88\x92" "0.5 SiO\xE2\x82\x82 \xE2\x82\xAC \xC5\x91 \xCE\xB4" "18O \xCE\xBC" "m \xE2\x89\xA4 \xE2\x80\x8B|\xE4\xB8\xAD \xE2\x88\x92",
                    out, &log);
  EXPECT_EQ(out, "-0.5 SiO2 \x80 o d18O \xB5m <= |? -");
  ASSERT_EQ(log.size(), 8u);  // the euro sign has a Windows-1252 byte, the rest not
  EXPECT_EQ(log[0x2212].count, 2u);
  EXPECT_EQ(log[0x2212].with, "-");
  EXPECT_EQ(log[0x200B].with, "");
  EXPECT_EQ(log[0x4E2D].with, "?");
  EXPECT_EQ(CodePointName(0x2212), "U+2212");
  for (char32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x2212u, 0x1F642u}) {
    std::string back;
    Utf8ToWindows1252(Utf8Of(cp), back, nullptr);
    EXPECT_EQ(back.size(), 1u);
  }
}

// A file name typed in the program's text goes to the file system as UTF-8, and comes
// back as it was typed.
TEST(Encoding, Windows1252TextAsUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("R\xE9union \x80\x81.txt"), "R\xC3\xA9union \xE2\x82\xAC\xEF\xBF\xBD.txt");
  std::string all;
  for (int b = 0x20; b <= 0xFF; ++b)
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all += static_cast<char>(b);
  std::string back;
  Utf8ToWindows1252(Windows1252ToUtf8(all), back, nullptr);
  EXPECT_EQ(back, all);
}

}  // namespace
}  // namespace geo
