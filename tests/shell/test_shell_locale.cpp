// Numbers never depend on the user's locale: a session that reads data files, a pasted
// and an imported table, typed numbers, and writes result files, PostScript pages, figure
// notes and dumps gives the same bytes under a decimal-comma locale (de_DE.UTF-8) as
// under the C locale. The windows set the C library's locale from the environment at
// start-up, as Qt does; the test sets it so here.
#include <clocale>
#include <cstdlib>
#include <map>

#include "shell_fixture.h"

namespace geo::test {
namespace {

constexpr const char* kDecimalComma = "de_DE.UTF-8";

// Restores the C locale, whatever the test left.
struct LocaleGuard {
  ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

struct SessionRun {
  int code = -1;
  std::string out, err;
  std::map<std::string, std::string> files;  // by the path inside the program folder
};

// The bytes of every file under the folder, its own path written as <folder>.
std::map<std::string, std::string> Files(const TempProgramFolder& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(dir.path()).generic_string();
    std::string bytes = dir.Read(name);
    for (std::size_t p; (p = bytes.find(dir.folder())) != std::string::npos;) bytes.replace(p, dir.folder().size(), "<folder>/");
    files[name] = bytes;
  }
  return files;
}

SessionRun RunSession(const char* locale) {
  ShellRun run;
  run.dir.AddFixture("shell_cipw.txt", "_xy.txt");
  run.dir.AddFixture("import_decimal_comma.csv", "rocks.csv");
  run.host.clipboard = ".SAMPLE\t.ROCK\tSiO2\tMgO\tK2O\r\nP1\tBASALT\t49,5\t7,25\t0,5\r\nP2\tDACITE\t66.1\t1.5\t2.75\r\n";
  EXPECT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
  SessionRun r;
  r.code = run.Run(
      "menu \"Single File\"\nclick BitBtnOK\n"
      "menu \"CIPW Norm\"\nchoose rgpCipwIron \"Fixed Fe2O3/FeO ratio\"\ntype edCipwRatio \"0,35\"\nclick BitBtnOK\n"
      "close\n"
      "menu \"METAL.to.OXYDE\"\n"
      "menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"MgO\"\ntype edXHih \"80.5\"\ntype edYLow \"-0.25\"\n"
      "click btnDraw\nclick btnSav\n"
      "export-diagram \"" + run.dir.folder() + "fig.pdf\" 85.5\n"
      "dump \"" + run.dir.folder() + "dump.txt\"\n"
      "answer-file \"" + run.dir.folder() + "rocks.csv\"\nmenu \"Import Table...\"\nclick BitBtnOK\nclose\n"
      "menu \"&Histogram\"\nclick ListBoxX \"SiO2\"\nclick btnDraw\nclick btnSav\n"
      "menu \"Separate X Y Files\"\nclick btnPaste\nclick btnSavX\nclick btnSavY\nclick BitBtnOK\n"
      "menu \"&Triangle \"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"MgO\"\nclick ListBoxZ \"K2O\"\nclick btnDraw\n"
      "click btnSav\n"
      "menu \"&Test\"\nmenu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nclick btnDraw\nclick btnSav\n"
      "dump-all \"" + run.dir.folder() + "dump-all.txt\"\nmenu \"&Quit\"\n");
  std::setlocale(LC_ALL, "C");
  r.out = run.out;
  r.err = run.err;
  for (std::size_t p; (p = r.out.find(run.dir.folder())) != std::string::npos;)
    r.out.replace(p, run.dir.folder().size(), "<folder>/");
  r.files = Files(run.dir);
  return r;
}

TEST(Locale, ReadingAndWritingDoNotDependOnTheLocale) {
  LocaleGuard guard;
  if (std::setlocale(LC_ALL, kDecimalComma) == nullptr) {
    const std::string why = std::string("the locale ") + kDecimalComma +
                            " is not installed (scripts/test generates it: package locales, locale-gen)";
    if (std::getenv("CI") != nullptr) FAIL() << why;
    GTEST_SKIP() << why;
  }
  // The locale is in force: the C library writes and reads a decimal comma.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  std::setlocale(LC_ALL, "C");

  const SessionRun c = RunSession("C");
  ASSERT_EQ(c.code, kScriptOk) << c.err;
  for (const char* written : {"DAT/CIPW.TXT", "DAT/OXY.txt", "PS/01SiMg.ps", "PS/02HIS.ps", "fig.pdf.txt", "rocks.txt",
                              "_x.txt", "dump-all.txt", "_log.txt"})
    EXPECT_EQ(c.files.count(written), 1u) << written;
  const SessionRun comma = RunSession(kDecimalComma);
  ASSERT_EQ(comma.code, kScriptOk) << comma.err;
  EXPECT_EQ(comma.out, c.out);
  ASSERT_EQ(comma.files.size(), c.files.size());
  for (const auto& [name, bytes] : c.files) {
    SCOPED_TRACE(name);
    ASSERT_EQ(comma.files.count(name), 1u);
    EXPECT_EQ(comma.files.at(name), bytes);
  }
}

}  // namespace
}  // namespace geo::test
