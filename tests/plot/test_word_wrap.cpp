// Words set in lines by a measure of the caller's: the break that the screen, the page and
// the figures share.
#include <gtest/gtest.h>

#include "plot/word_wrap.h"

namespace geo {
namespace {

TEST(WrapWords, AWordJoinsTheLineBeforeWhileTheJoinedLineFits) {
  struct Case {
    const char* text;
    std::size_t width;  // characters a line may hold
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Na2O + K2O (wt %)", 10, {"Na2O + K2O", "(wt %)"}},
      {"Na2O + K2O (wt %)", 17, {"Na2O + K2O (wt %)"}},
      // A word wider than a line stands alone; the next one begins a line again.
      {"a subalkaline b c", 3, {"a", "subalkaline", "b c"}},
      {"subalkaline", 3, {"subalkaline"}},
      // Runs of blanks count as one, at either end too; a TAB belongs to its word.
      {"  two   blanks ", 10, {"two blanks"}},
      {"a\tb c", 3, {"a\tb", "c"}},
      {"   ", 5, {}},
      {"", 5, {}},
  };
  for (const Case& c : cases) {
    const auto fits = [&](const std::string& line, std::string_view) { return line.size() <= c.width; };
    EXPECT_EQ(WrapWords(c.text, fits), c.lines) << c.text;
  }
}

TEST(WrapWords, TheMeasureSeesTheJoinedLineAndTheWordItWouldTake) {
  std::vector<std::pair<std::string, std::string>> asked;
  const std::vector<std::string> lines = WrapWords("tephrite / basanite", [&](const std::string& line, std::string_view word) {
    asked.emplace_back(line, std::string(word));
    return word == "/";
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"tephrite /", "basanite"}));
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"tephrite /", "/"},
                                                                     {"tephrite / basanite", "basanite"}}));
}

}  // namespace
}  // namespace geo
