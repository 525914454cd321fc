/*
 * Checks how the settings of a run are kept between runs in `_log.txt` of a program folder, and
 * when the two page templates count as present. Each test gets a folder of its own from the
 * fixture, puts a log there by hand or through WriteEnvironment, and compares what ReadEnvironment
 * makes of it. The input mode has no key in the file: it follows from which of the names after
 * LIS, X and Y are equal, so the tests of reading and writing must agree on that rule. Names come
 * back in capitals, so a round trip does not return the text that was written.
 */
#include "shell/environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/io.h"
#include "support/write_failures.h"

namespace geo {
namespace {

namespace fs = std::filesystem;

class EnvironmentTest : public ::testing::Test {
 protected:
  // The process number and the test's name make the folder unique, so tests running at the same
  // time do not meet. Whatever an earlier process of the same number left there is removed first.
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("geo_env_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The slash at the end matters: the tests append names to this text directly, as in Folder() +
  // "DAT".
  std::string Folder() const { return folder_.string() + "/"; }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are there for the next read. An existing file is replaced.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    // A file that is missing gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Settings start afresh at each call, so cases run in a loop share the folder but no values.
  EnvironmentSettings Read(const std::string& log) {
    WriteFile("_log.txt", log);
    EnvironmentSettings s;
    ReadEnvironment(Folder(), s);
    return s;
  }

  fs::path folder_;
};

TEST_F(EnvironmentTest, NoFileGivesListModeDefaultsAndCreatesFolders) {
  EnvironmentSettings s;
  // Reading also makes the working folders, even when there is no log to read.
  ReadEnvironment(Folder(), s);
  EXPECT_EQ(s.inputMode, InputMode::list);
  EXPECT_EQ(s.listFileName, "_colsym.sav");
  EXPECT_EQ(s.xFileName, "_xy.sav");
  EXPECT_EQ(s.yFileName, "");
  EXPECT_EQ(s.plotWidth, 530);
  EXPECT_EQ(s.plotHeight, 530);
  EXPECT_TRUE(fs::is_directory(Folder() + "DAT"));
  EXPECT_TRUE(fs::is_directory(Folder() + "PS"));
  EXPECT_TRUE(fs::is_directory(Folder() + "DAT/STC"));
  EXPECT_EQ(StcFolder(Folder()), Folder() + "DAT/STC/");
  EXPECT_EQ(PsFolder(Folder()), Folder() + "PS/");
}

TEST_F(EnvironmentTest, DiagramSize) {
  // Sizes from 400 to 800 count, both ends included; 399 and 801 are ignored and leave 530. The
  // value must be a whole number with nothing around it but a sign: "+600" is taken, while " 600",
  // "600.0" and a number too long for an int are not.
  const std::pair<const char*, int> cases[] = {
      {"res=640\r\n", 640}, {"RES=399\r\n", 530}, {"RES=801\r\n", 530},
      {"RES=800\r\n", 800}, {"RES=400\r\n", 400}, {"RES=+600\r\n", 600},
      {"RES=6OO\r\n", 530}, {"RES=\r\n", 530},    {"RES= 600\r\n", 530},
      {"RES=600.0\r\n", 530}, {"RES=-600\r\n", 530}, {"RES=99999999999999999999600\r\n", 530},
      {"RES=600\r\nRES=700\r\n", 700},  // a later line overrides
      {"RES=600\r\nRES=7\r\n", 600},    // an ignored value leaves the earlier one
  };
  for (const auto& [log, size] : cases) {
    const EnvironmentSettings s = Read(log);
    EXPECT_EQ(s.plotWidth, size) << log;
    EXPECT_EQ(s.plotHeight, size) << log;
  }
}

TEST_F(EnvironmentTest, InputModeFromTheThreeNames) {
  struct Case {
    const char* log;
    InputMode mode;
    const char* list;
    const char* x;
    const char* y;
  };
  // X equal to Y with another LIS means list; LIS equal to X with another Y means separateXY; all
  // three equal means single. Three different names, or an empty or missing one, fall back to list
  // with the default names. In "LIS=X=ABC" one line serves two keys: the list becomes "X=ABC" and
  // X becomes "ABC", which equals Y.
  const Case cases[] = {
      {"LIS=_colsym.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\n", InputMode::list, "_COLSYM.TXT", "_XY.TXT", ""},
      {"LIS=_x.txt\r\nX=_x.txt\r\nY=_y.txt\r\n", InputMode::separateXY, "_colsym.sav", "_X.TXT", "_Y.TXT"},
      {"LIS=_xy.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\n", InputMode::single, "_colsym.sav", "_XY.TXT", ""},
      {"LIS=A\r\nX=B\r\nY=C\r\n", InputMode::list, "_colsym.sav", "_xy.sav", ""},
      {"RES=600\r\nX=_xy.txt\r\n", InputMode::list, "_colsym.sav", "_xy.sav", ""},
      {"LIS=\r\nX=A\r\nY=A\r\n", InputMode::list, "_colsym.sav", "_xy.sav", ""},
      // Each test works on what the previous one left.
      {"LIS=X=ABC\r\nY=ABC\r\n", InputMode::list, "X=ABC", "ABC", ""},
      // Letter case folds a-z only.
      {"lis=\xe9.txt\r\nx=\xe9.txt\r\ny=\xe9.txt\r\n", InputMode::single, "_colsym.sav", "\xe9.TXT", ""},
      // An empty line is skipped; LF alone ends a line too.
      {"LIS=A\n\nX=A\nY=A\n", InputMode::single, "_colsym.sav", "A", ""},
  };
  for (const Case& c : cases) {
    const EnvironmentSettings s = Read(c.log);
    EXPECT_EQ(s.inputMode, c.mode) << c.log;
    EXPECT_EQ(s.listFileName, c.list) << c.log;
    EXPECT_EQ(s.xFileName, c.x) << c.log;
    EXPECT_EQ(s.yFileName, c.y) << c.log;
  }
}

TEST_F(EnvironmentTest, CommentAndEndLinesStopTheReading) {
  // The first line already ends the reading. Otherwise the three equal names after it would give
  // single mode.
  EnvironmentSettings s = Read("#RES=640\r\nLIS=A\r\nX=A\r\nY=A\r\n");
  EXPECT_EQ(s.plotWidth, 530);
  EXPECT_EQ(s.inputMode, InputMode::list);
  // What stood before the End line holds, so 640 stays, while the names after it are not seen.
  s = Read("RES=640\r\nEnd of it\r\nLIS=A\r\nX=A\r\nY=A\r\n");
  EXPECT_EQ(s.plotWidth, 640);
  EXPECT_EQ(s.xFileName, "_xy.sav");
  s = Read("LIS=A\r\nX=A\r\nY=A");  // no line end at the very end
  EXPECT_EQ(s.inputMode, InputMode::single);
  EXPECT_EQ(s.xFileName, "A");
}

TEST_F(EnvironmentTest, WriteThenReadBackEveryMode) {
  EnvironmentSettings single;
  single.inputMode = InputMode::single;
  single.xFileName = "_xy.txt";
  WriteEnvironment(Folder(), single);
  const std::string comments =
      "#environment parameters and last files used\r\n"
      "#do not insert blank characters !!\r\n";
  // Single mode is written as the same name three times, in the letter case it was given.
  EXPECT_EQ(ReadFile("_log.txt"), "RES=530\r\nLIS=_xy.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\n" + comments);
  EnvironmentSettings back;
  ReadEnvironment(Folder(), back);
  EXPECT_EQ(back.inputMode, InputMode::single);
  EXPECT_EQ(back.xFileName, "_XY.TXT");

  // In list mode Y repeats X, and LIS differs from both.
  EnvironmentSettings list;
  list.plotWidth = list.plotHeight = 640;
  list.inputMode = InputMode::list;
  list.listFileName = "_colsym.txt";
  list.xFileName = "_xy.txt";
  WriteEnvironment(Folder(), list);
  EXPECT_EQ(ReadFile("_log.txt"), "RES=640\r\nLIS=_colsym.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\n" + comments);
  // A fresh object keeps values of the previous round trip from passing for values just read.
  back = EnvironmentSettings{};
  ReadEnvironment(Folder(), back);
  EXPECT_EQ(back.plotWidth, 640);
  EXPECT_EQ(back.inputMode, InputMode::list);
  EXPECT_EQ(back.listFileName, "_COLSYM.TXT");

  EnvironmentSettings separate;
  separate.inputMode = InputMode::separateXY;
  separate.xFileName = "_x.txt";
  separate.yFileName = "_y.txt";
  WriteEnvironment(Folder(), separate);
  // With separate files LIS repeats X, which is how the reader tells this mode from list.
  EXPECT_EQ(ReadFile("_log.txt"), "RES=530\r\nLIS=_x.txt\r\nX=_x.txt\r\nY=_y.txt\r\n" + comments);
  back = EnvironmentSettings{};
  ReadEnvironment(Folder(), back);
  EXPECT_EQ(back.inputMode, InputMode::separateXY);
  EXPECT_EQ(back.yFileName, "_Y.TXT");
}

TEST_F(EnvironmentTest, WriteFailureRaisesIoError) {
  EnvironmentSettings s;
  // Writing does not create the folder it is given.
  EXPECT_THROW(WriteEnvironment(Folder() + "missing/", s), IoError);
}

// A write cut short (the disk full) keeps the file of the run before, whole.
TEST_F(EnvironmentTest, AWriteCutShortKeepsTheFileBefore) {
  EnvironmentSettings s;
  s.inputMode = InputMode::single;
  s.xFileName = "_xy.txt";
  WriteEnvironment(Folder(), s);
  const std::string before = ReadFile("_log.txt");
  s.xFileName = "_another_data_file_with_a_long_name.txt";
  {
    // The new text passes 40 bytes within its second line: 9 for RES=530 with its line end, then
    // 45 for LIS with the long name. The block ends the limit before the file is compared.
    test::FileSizeLimit full(40);
    EXPECT_THROW(WriteEnvironment(Folder(), s), IoError);
  }
  EXPECT_EQ(ReadFile("_log.txt"), before);
  // No partial or temporary file may stay behind. ReadEnvironment is not called in this test,
  // since it would add the DAT and PS folders to the entries.
  EXPECT_EQ(test::EntriesOf(folder_), std::vector<std::string>{"_log.txt"});
}

// "Draw every sample" is kept as a line of its own only when it is on, so the file of a
// run that never turned it on is as it always was.
TEST_F(EnvironmentTest, DrawEverySampleIsKeptOnlyWhenOn) {
  EnvironmentSettings s;
  s.inputMode = InputMode::single;
  s.xFileName = "_xy.txt";
  s.drawEverySample = true;
  WriteEnvironment(Folder(), s);
  EXPECT_EQ(ReadFile("_log.txt"),
            "RES=530\r\nLIS=_xy.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\nSAMPLES=ALL\r\n"
            "#environment parameters and last files used\r\n#do not insert blank characters !!\r\n");
  EnvironmentSettings back;
  ReadEnvironment(Folder(), back);
  EXPECT_TRUE(back.drawEverySample);
  EXPECT_EQ(back.inputMode, InputMode::single);
  EXPECT_EQ(back.xFileName, "_XY.TXT");
  // Any other text of the key, or none, leaves it off.
  for (const char* log : {"RES=530\r\nSAMPLES=800\r\n", "RES=530\r\n", "samples=all\r\n"}) {
    // Switched on before each read, so that off afterwards shows the reader resets it when the key
    // is missing or has another value.
    back.drawEverySample = true;
    WriteFile("_log.txt", log);
    ReadEnvironment(Folder(), back);
    // The std::string makes this a comparison of text; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(back.drawEverySample, std::string(log) == "samples=all\r\n") << log;
  }
}

// The density of the diagrams likewise: a line only while it is on.
TEST_F(EnvironmentTest, DensityIsKeptOnlyWhenOn) {
  const struct {
    DensityMode mode;
    const char* line;
  } cases[] = {{DensityMode::off, ""}, {DensityMode::under, "DENSITY=ON\r\n"}, {DensityMode::only, "DENSITY=ONLY\r\n"}};
  for (const auto& c : cases) {
    EnvironmentSettings s;
    s.density = c.mode;
    // With both options on, the expected text also fixes their order: SAMPLES before DENSITY. The
    // names are empty because settings that were never read hold none; the defaults come from
    // ReadEnvironment.
    s.drawEverySample = true;
    WriteEnvironment(Folder(), s);
    EXPECT_EQ(ReadFile("_log.txt"), std::string("RES=530\r\nLIS=\r\nX=\r\nY=\r\nSAMPLES=ALL\r\n") + c.line +
                                        "#environment parameters and last files used\r\n#do not insert blank characters !!\r\n");
    EnvironmentSettings back;
    // Starting from under shows that a log without a DENSITY line sets the mode back to off.
    back.density = DensityMode::under;
    ReadEnvironment(Folder(), back);
    EXPECT_EQ(back.density, c.mode) << c.line;
  }
  EnvironmentSettings back;
  WriteFile("_log.txt", "RES=530\r\nDENSITY=MAYBE\r\n");
  ReadEnvironment(Folder(), back);
  EXPECT_EQ(back.density, DensityMode::off);
}

TEST_F(EnvironmentTest, PageTemplatesMustBothBePresent) {
  // A template that is merely missing makes the result false but adds nothing here; only a name
  // holding something other than a regular file is reported.
  std::vector<std::string> refused;
  EXPECT_FALSE(PageTemplatesPresent(Folder(), refused));
  WriteFile("_korvel.ps", "%!PS");
  EXPECT_FALSE(PageTemplatesPresent(Folder(), refused));
  WriteFile("_korvelgrey.ps", "%!PS");
  EXPECT_TRUE(PageTemplatesPresent(Folder(), refused));
  EXPECT_TRUE(refused.empty());
  fs::remove(folder_ / "_korvel.ps");
  EXPECT_FALSE(PageTemplatesPresent(Folder(), refused));
  EXPECT_TRUE(refused.empty());
  // A pipe in the place of a template is not opened (it would hold the start-up) and is
  // named; so is a device.
  ASSERT_EQ(::mkfifo((folder_ / "_korvel.ps").c_str(), 0600), 0);
  fs::remove(folder_ / "_korvelgrey.ps");
  // The link is followed to tell what it leads to, so the message speaks of a device. Reading
  // /dev/zero would never reach an end.
  fs::create_symlink("/dev/zero", folder_ / "_korvelgrey.ps");
  EXPECT_FALSE(PageTemplatesPresent(Folder(), refused));
  EXPECT_EQ(refused, (std::vector<std::string>{"_korvel.ps is not read: it is a pipe, not a regular file",
                                               "_korvelgrey.ps is not read: it is a device, not a regular file"}));
}

}  // namespace
}  // namespace geo
