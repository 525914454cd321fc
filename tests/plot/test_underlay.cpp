// The lines a field's name is broken into on a diagram.
#include <gtest/gtest.h>

#include "plot/underlay.h"

namespace geo {
namespace {

TEST(NameLines, BreakAtBlanksKeepingLinesWithinTheLongestWord) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  // In "arc of the granites" the limit is the 8 letters of "granites": "arc of" takes 6, and
  // adding "the" would make 10. A lone slash stays with the word before it, although "tephrite /"
  // is then 10 long.
  const Case cases[] = {
      {"basalt", {"basalt"}},
      {"basaltic andesite", {"basaltic", "andesite"}},
      {"tephrite / basanite", {"tephrite /", "basanite"}},
      {"volcanic arc granites", {"volcanic", "arc", "granites"}},
      {"arc of the granites", {"arc of", "the", "granites"}},
      {"andesite, basaltic andesite", {"andesite,", "basaltic", "andesite"}},
      {"  two   blanks ", {"two", "blanks"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NameLines(c.name), c.lines) << c.name;
}

}  // namespace
}  // namespace geo
