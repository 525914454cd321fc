// The one table between the windows' Unicode text and the program's Windows-1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "app/cp1252.h"

namespace geo {
namespace {

TEST(Cp1252, EveryByteComesBackUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString text = FromCp1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToCp1252(text), all);
}

TEST(Cp1252, CharactersOfTheTableAndOthers) {
  struct Case {
    const char* utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"SiO2\t52,3", "SiO2\t52,3"},
      {"€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž", "\x80 \x82 \x83 \x84 \x85 \x86 \x87 \x88 \x89 \x8a \x8b \x8c \x8e"},
      {"‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ", "\x91 \x92 \x93 \x94 \x95 \x96 \x97 \x98 \x99 \x9a \x9b \x9c \x9e \x9f"},
      {"§ £ é µ ÿ", "\xa7 \xa3 \xe9 \xb5 \xff"},
      // Characters Windows-1252 cannot hold: one "?" each, an emoji (two UTF-16 units)
      // included, so the cells of a pasted line stay where they were.
      {"Ω\tα-Fe\t→", "?\t?-Fe\t?"},
      {"x😀y", "x?y"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.utf8);
    EXPECT_EQ(ToCp1252(text), c.bytes) << c.utf8;
    if (c.bytes.find('?') == std::string::npos) {
      EXPECT_EQ(FromCp1252(c.bytes), text) << c.utf8;
    }
  }
}

}  // namespace
}  // namespace geo
