// Progress of long work as the driver prints it: a line each tenth of a work's way and at
// its end, and the works of the commands (opening, joining, a conversion, a mineral
// calculation, a PostScript save) reaching the front end under their names.
#include <algorithm>
#include <map>

#include "shell_fixture.h"

namespace geo::test {
namespace {

TEST(PrintedProgress, ALineEachTenthAndAtTheEndOfEachWork) {
  struct Case {
    std::vector<std::pair<const char*, double>> reports;
    const char* printed;
  };
  const Case cases[] = {
      {{{"Opening a", 0.01}, {"Opening a", 0.05}, {"Opening a", 0.1}, {"Opening a", 0.15}, {"Opening a", 0.2},
        {"Opening a", 1.0}},
       "progress: Opening a 10%\nprogress: Opening a 20%\nprogress: Opening a 100%\n"},
      // 0.3 computed as 0.29999... has passed three tenths all the same, and one computed
      // as 0.30000...04 before 0.3 is the same work going on, not a new one.
      {{{"w", 0.7 - 0.4}, {"w", 0.3}}, "progress: w 30%\n"},
      {{{"w", 0.1 + 0.2}, {"w", 0.3}}, "progress: w 30%\n"},
      // A work of three steps; then another work, and the first begun again.
      {{{"a", 1.0 / 3}, {"a", 2.0 / 3}, {"a", 1.0}, {"b", 0.5}, {"a", 0.5}},
       "progress: a 33%\nprogress: a 66%\nprogress: a 100%\nprogress: b 50%\nprogress: a 50%\n"},
      {{{"w", 0.0}, {"w", 0.05}}, ""},
      {{{"w", 1.5}}, "progress: w 100%\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    PrintedProgress printed(out);
    for (const auto& [work, fraction] : c.reports) printed.Report(work, fraction);
    EXPECT_EQ(out.str(), c.printed);
  }
}

// The percentages printed for each work, in their order.
std::map<std::string, std::vector<int>> Works(const std::string& printed) {
  std::map<std::string, std::vector<int>> works;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.rfind("progress: ", 0), 0u) << line;
    const std::size_t blank = line.rfind(' ');
    works[line.substr(10, blank - 10)].push_back(std::stoi(line.substr(blank + 1)));
  }
  return works;
}

TEST(WorkProgress, EachLongCommandReportsUnderItsNameUpToItsEnd) {
  ShellRun run;
  std::ostringstream printed;
  run.host.PrintProgressTo(&printed);
  std::filesystem::copy_file(run.dir.path() / "_xy.sav", run.dir.path() / "_xy.txt");
  ASSERT_EQ(run.Run("menu \"&Test\"\n"
                    "menu \"&X-Y draw\"\n"
                    "click ListBoxX \"SiO2\"\n"
                    "click ListBoxY \"K2O\"\n"
                    "click btnDraw\n"
                    "click btnSav\n"
                    "menu \"Single File\"\n"
                    "click BitBtnOK\n"
                    "menu \"METAL.to.OXYDE\"\n"
                    "menu \"NORMATIVE.CLAY\"\n"
                    "close\n"),
            kScriptOk)
      << run.err;
  const auto works = Works(printed.str());
  for (const char* work : {"Opening _colsym.sav", "Joining _xy.sav", "Saving PostScript", "Opening _xy.txt",
                           "Converting to OXY.txt", "Normative clay minerals"}) {
    SCOPED_TRACE(work);
    ASSERT_EQ(works.count(work), 1u) << printed.str();
    const std::vector<int>& percents = works.at(work);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << printed.str();
    EXPECT_EQ(percents.back(), 100);
  }
  EXPECT_EQ(works.size(), 6u) << printed.str();
}

}  // namespace
}  // namespace geo::test
