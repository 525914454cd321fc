// geodraw-script run as a user would: a program folder with the resources and a data
// set, a script, the exit code, the messages, the images and the dump it writes.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "support/write_failures.h"

namespace {

namespace fs = std::filesystem;

class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "geodraw-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    for (const char* name : {"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
      fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / name, path_ / name);
  }
  ~ProgramFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  void AddFixture(const std::string& fixture, const std::string& name) const {
    fs::copy_file(fs::path(GEODRAW_FIXTURE_DIR) / fixture, path_ / name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Standard output and error together.
using Result = geo::test::CommandRun;
using geo::test::RunCommand;

// Runs the driver in the program folder (also its current folder, so that relative
// image names land there) on a script of tests/tools/scripts, or on standard input.
Result RunDriver(const ProgramFolder& dir, const std::string& script, const std::string& input = "") {
  std::string command = "cd '" + dir.path().string() + "' && ";
  if (!input.empty()) {
    std::ofstream(dir.path() / "stdin.gds", std::ios::binary) << input;
    command += "'" GEODRAW_SCRIPT_EXE "' --folder . - < stdin.gds 2>&1";
  } else {
    command += "'" GEODRAW_SCRIPT_EXE "' --folder '" + dir.path().string() + "' '" GEODRAW_SCRIPT_DIR "/" +
               script + "' 2>&1";
  }
  return RunCommand(command);
}

// Pixels that are neither white nor black: symbols drawn in colour.
struct Ink {
  int dark = 0;
  int coloured = 0;
};

Ink Inspect(const fs::path& png, int width, int height) {
  QImage image(QString::fromStdString(png.string()));
  Ink ink;
  EXPECT_FALSE(image.isNull()) << png;
  if (image.isNull()) return ink;
  EXPECT_EQ(image.width(), width) << png;
  EXPECT_EQ(image.height(), height) << png;
  for (int y = 1; y + 1 < image.height(); ++y)
    for (int x = 1; x + 1 < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.lightness() < 128) ++ink.dark;
      if (c.saturation() > 100 && c.value() > 60) ++ink.coloured;
    }
  return ink;
}

TEST(GeodrawScript, ExampleDataSetXYWithColourCodes) {
  ProgramFolder dir;
  const Result r = RunDriver(dir, "example_xy.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("message: Drawing Tools for Geochemical Data"), std::string::npos) << r.out;
  const Ink diagram = Inspect(dir.path() / "xy.png", 530, 530);
  EXPECT_GT(diagram.dark, 500);
  EXPECT_GT(diagram.coloured, 100);
  EXPECT_GT(Inspect(dir.path() / "xy_legend.png", 100, 360).coloured, 20);

  const std::string dump = dir.Read("dump.txt");
  EXPECT_NE(dump.find("window:TMainForm\tcaption=_KOVAR VOLCANIC FIELD, WHOLE-ROCK ANALYSES\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("btnSav\tvisible=1\tcaption=SAVE 1/1\n"), std::string::npos);
  EXPECT_NE(dump.find("menu:&Profile\tvisible=0\tenabled=1\n"), std::string::npos);
  EXPECT_NE(dump.find("rgpComplex\tvisible=0\tselected=0\n"), std::string::npos);
  EXPECT_NE(dump.find("cbZeroOk\tvisible=1\tchecked=1\tcaption=ZeroOk\n"), std::string::npos);
  // Lines sorted by their first cell, byte by byte: upper case before lower case.
  std::istringstream lines(dump);
  std::string prev, line;
  while (std::getline(lines, line)) {
    const std::string first = line.substr(0, line.find('\t'));
    EXPECT_LT(prev, first);
    prev = first;
  }
  // A second run writes the same dump.
  ProgramFolder again;
  ASSERT_EQ(RunDriver(again, "example_xy.gds").code, 0);
  EXPECT_EQ(again.Read("dump.txt"), dump);
}

TEST(GeodrawScript, EveryDiagramKindFromOneDataFile) {
  ProgramFolder dir;
  dir.AddFixture("shell_single.txt", "_xy.txt");
  const Result r = RunDriver(dir, "single_kinds.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("???"), std::string::npos) << r.out;
  for (const char* png : {"xy.png", "triangle.png", "profile.png", "histogram.png", "spider.png"}) {
    SCOPED_TRACE(png);
    const Ink ink = Inspect(dir.path() / png, 530, 530);
    EXPECT_GT(ink.dark, 300);
  }
  EXPECT_GT(Inspect(dir.path() / "profile.png", 530, 530).coloured, 30);
  EXPECT_GT(Inspect(dir.path() / "spider.png", 530, 530).coloured, 30);
  EXPECT_GT(Inspect(dir.path() / "spider_legend.png", 100, 360).coloured, 10);
  EXPECT_GT(Inspect(dir.path() / "xy_legend.png", 100, 360).coloured, 20);
  EXPECT_GT(Inspect(dir.path() / "triangle.png", 530, 530).coloured, 30);
  EXPECT_GT(Inspect(dir.path() / "xy.png", 530, 530).coloured, 30);
}

TEST(GeodrawScript, ListModePastedThroughTheEditor) {
  ProgramFolder dir;
  const Result r = RunDriver(dir, "list_mode.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(dir.Read("_colsym.txt"), "_PASTED LIST\r\n.SAMPLE\t.CODE\t.ROCK\r\nA1\tRSF\tBASALT\r\nA2\tGCE\tDACITE\r\n"
                                      "A3\tLDF\tBASALT\r\n\xA7\r\n");
  EXPECT_GT(Inspect(dir.path() / "list_xy.png", 530, 530).dark, 300);
  EXPECT_NE(dir.Read("dump.txt").find("ChkListSelec\tvisible=1\titems=+BASALT.|DACITE.\n"), std::string::npos);
}

TEST(GeodrawScript, SeparateFilesWithALogarithmicAxis) {
  ProgramFolder dir;
  dir.AddFixture("shell_x.txt", "_x.txt");
  dir.AddFixture("shell_y.txt", "_y.txt");
  const Result r = RunDriver(dir, "separate_mode.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_GT(Inspect(dir.path() / "separate_xy.png", 530, 530).dark, 300);
}

TEST(GeodrawScript, ARefusedFileKeepsTheDataSetBefore) {
  ProgramFolder dir;
  const Result r = RunDriver(dir, "rejected_file.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("message: ??? Problem in Input File Format???"), std::string::npos) << r.out;
  // The refused file is on disk, but the diagram and the conversion are the good set's.
  EXPECT_EQ(dir.Read("_xy.txt").substr(0, 6), "_BAD\r\n");
  EXPECT_GT(Inspect(dir.path() / "kept_xy.png", 530, 530).dark, 100);
  const std::string oxy = dir.Read("DAT/OXY.txt");
  EXPECT_NE(oxy.find("SiO2\tMgO\t"), std::string::npos) << oxy;
  for (const char* row : {"\r\nA1\tBASALT\t50\t8\t", "\r\nA2\tDACITE\t60\t3\t", "\r\nA3\tBASALT\t52\t7\t"})
    EXPECT_NE(oxy.find(row), std::string::npos) << row << "\n" << oxy;
  EXPECT_EQ(oxy.find("B1"), std::string::npos) << oxy;
}

// Renders a PostScript page with Ghostscript into a PNG beside it.
bool RenderPage(const fs::path& page, const fs::path& png) {
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r40 -sOutputFile='" +
                              png.string() + "' '" + page.string() + "' > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(GeodrawScript, EveryDiagramKindSavedAsAPage) {
  if (std::system("gs --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
  ProgramFolder dir;
  dir.AddFixture("shell_single.txt", "_xy.txt");
  const Result r = RunDriver(dir, "save_kinds.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  const char* pages[] = {"01SiMg.ps", "lab_01SiMg.ps", "leg_01SiMg.ps", "02MgFeK_.ps", "03PRO.ps", "04HIS.ps",
                         "05SPD.ps"};
  for (const char* name : pages) {
    SCOPED_TRACE(name);
    const fs::path page = dir.path() / "PS" / name;
    ASSERT_TRUE(fs::exists(page));
    const std::string text = dir.Read("PS/" + std::string(name));
    EXPECT_EQ(text.compare(text.size() - 10, 10, "showpage\r\n"), 0);
    const fs::path png = dir.path() / (std::string(name) + ".png");
    ASSERT_TRUE(RenderPage(page, png));
    QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += image.pixelColor(x, y).lightness() < 200;
    EXPECT_GT(ink, 50);
  }
}

TEST(GeodrawScript, ExitCodes) {
  ProgramFolder dir;
  Result r = RunDriver(dir, "failing_expect.gds");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("line 3: expected the caption \"something else\", found \"KORVEL _colsym.sav / _xy.sav\""),
            std::string::npos)
      << r.out;
  r = RunDriver(dir, "cannot_run.gds");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("line 2: no button or check box \"NoSuchControl\"; buttons are btnRead, btnDraw, btnSav, "
                       "btnSavNew; check boxes are cbAtomX, "),
            std::string::npos)
      << r.out;
  r = RunDriver(dir, "quit.gds");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(dir.Read("_log.txt").substr(0, 9), "RES=530\r\n");
  // A hidden control, a bad escape and a bad quote cannot run.
  for (const char* script : {"click btnDraw\n", "paste \"\\q\"\n", "type FactX \"open\n", "menu &Test\"\n"}) {
    r = RunDriver(dir, "", script);
    EXPECT_EQ(r.code, 2) << script << r.out;
    EXPECT_NE(r.out.find("line 1: "), std::string::npos) << r.out;
  }
  r = RunDriver(dir, "", "# a comment\n\nmenu \"&Test\" # and another\nexpect menu \"&Test\" visible\n");
  EXPECT_EQ(r.code, 0) << r.out;
}

// An image that cannot be written whole (a full disk, a file size limit) leaves the image
// of that name as it was and no temporary beside it; the driver stops with exit code 2
// and says why. Under the sanitizer the driver's own leak check runs on this path too.
TEST(GeodrawScript, AnImageThatCannotBeWrittenKeepsTheImageBefore) {
  enum class Failure { fullDisk, sizeLimit };
  const std::string draw = "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"%Y\"\n"
                           "menu \"Automatic\"\nclick ListBoxField \"%F\"\nclick btnDraw\n";
  const auto script = [&](const char* y, const char* field, const std::string& saves) {
    std::string s = draw;
    s.replace(s.find("%Y"), 2, y);
    s.replace(s.find("%F"), 2, field);
    return s + saves;
  };
  for (const Failure how : {Failure::fullDisk, Failure::sizeLimit}) {
    SCOPED_TRACE(how == Failure::fullDisk ? "full disk" : "file size limit");
    ProgramFolder dir;
    const fs::path images = dir.path() / "images";
    std::unique_ptr<geo::test::SmallDisk> disk;
    if (how == Failure::fullDisk) {
      disk = std::make_unique<geo::test::SmallDisk>(images, 1024 * 1024);
      if (!disk->Mounted()) {
        std::cout << "skipped the full disk: " << disk->Reason() << "\n";
        continue;
      }
    } else {
      fs::create_directories(images);
    }
    Result r = RunDriver(dir, "", script("K2O", "ROCK", "save-diagram images/d.png\nsave-legend images/l.png\n"));
    ASSERT_EQ(r.code, 0) << r.out;
    std::map<std::string, std::string> before;
    for (const std::string& name : geo::test::EntriesOf(images)) before[name] = dir.Read("images/" + name);
    ASSERT_EQ(before.size(), 2u);

    // Another diagram and another legend, which would differ from those there. Under the
    // limit the script still fits, no image does (the legend is under a kilobyte).
    const std::string other = script("CaO", "SITE", "");
    for (const char* save : {"save-diagram images/d.png", "save-legend images/l.png"}) {
      SCOPED_TRACE(save);
      std::unique_ptr<geo::test::FileSizeLimit> limit;
      if (disk) disk->Fill();
      else limit = std::make_unique<geo::test::FileSizeLimit>(512);
      r = RunDriver(dir, "", other + save + "\n");
      limit.reset();
      if (disk) disk->Free();
      EXPECT_EQ(r.code, 2) << r.out;
      const std::string file = std::string(save).substr(std::string(save).find(' ') + 1);
      EXPECT_NE(r.out.find("line 8: Cannot write " + file + ": " +
                           (disk ? "No space left on device" : "File too large")),
                std::string::npos)
          << r.out;
      std::map<std::string, std::string> after;
      for (const std::string& name : geo::test::EntriesOf(images))
        if (name != ".filler") after[name] = dir.Read("images/" + name);
      EXPECT_EQ(after, before);
    }
    // Room again: the same script writes the other images.
    r = RunDriver(dir, "", other + "save-diagram images/d.png\nsave-legend images/l.png\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(dir.Read("images/d.png"), before["d.png"]);
    EXPECT_NE(dir.Read("images/l.png"), before["l.png"]);
  }
}

// The command line itself: --help and --version answer without a script, and a word
// that is neither an option nor a script is refused.
TEST(GeodrawScript, HelpVersionAndBadArguments) {
  auto run = [](const std::string& arguments) {
    return RunCommand("'" GEODRAW_SCRIPT_EXE "' " + arguments + " 2>&1");
  };
  Result r = run("--help");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("usage: geodraw-script [--folder DIR] [--progress] [--replace] SCRIPT\n", 0), 0u) << r.out;
  for (const char* part : {"\n  click NAME \"ITEM\"\n", "\n  answer-file \"PATH\"\n", "\n  --version ", "Exit codes:\n",
                           "\n  --progress ", "\"progress: Opening _xy.txt 40%\"", "  menu \"Record Session...\"\n",
                           "\"Stop Recording\"", "\n  --replace ", "\n  expect window CLASS active\n",
                           "(\"# A recording replays in a\nfresh copy of the program folder\")"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  r = run("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "geodraw-script " GEODRAW_VERSION "\n");
  for (const char* bad : {"", "--frobnicate", "--folder", "a.gds b.gds"}) {
    r = run(bad);
    EXPECT_EQ(r.code, 2) << bad << r.out;
    EXPECT_NE(r.out.find("usage: geodraw-script"), std::string::npos) << r.out;
  }
}

// Conversion > "CIPW Norm" driven from a script: the options dialog, the result window
// and DAT/CIPW.TXT; then the result opened again through File > Input Data and drawn.
// The scripts run with --folder . so that the result window's caption is known.
Result RunDriverHere(const ProgramFolder& dir, const std::string& script) {
  return RunCommand("cd '" + dir.path().string() + "' && '" GEODRAW_SCRIPT_EXE "' --folder . '" GEODRAW_SCRIPT_DIR
                    "/" + script + "' 2>&1");
}

TEST(GeodrawScript, CipwNormWrittenShownAndOpenedAgain) {
  ProgramFolder dir;
  dir.AddFixture("shell_cipw.txt", "_xy.txt");
  Result r = RunDriverHere(dir, "cipw_norm.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("message: The Fe2O3/FeO ratio must be a number of 0 or more.\n"
                       "message: CIPW norm of 5 samples: 4 computed, 1 without a norm.\n"
                       "no norm: no SiO2: 1 sample.\n"
                       "CaO short of apatite: the P2O5 left is not allocated: 1 sample.\n"
                       "The NOTE column of CIPW.TXT marks each of these samples.\n"),
            std::string::npos)
      << r.out;
  const std::string result = dir.Read("DAT/CIPW.TXT");
  std::vector<std::string> lines;
  std::istringstream in(result);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 8u) << result;
  for (const std::string& line : lines) EXPECT_EQ(line.back(), '\r');
  EXPECT_EQ(lines[0],
            "_CIPW norm of CIPW TEST SUITE: recalculated to 100 % without volatiles; iron Le Maitre (1976) "
            "plutonic, every sample; MnO with FeO\r");
  EXPECT_EQ(lines[1],
            ".SAMPLE\t.NOTE\tSiO2\tTiO2\tAl2O3\tFe2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tP2O5\tQ\tCnd\tOr\tAb\tAn\t"
            "Lc\tNph\tKp\tAeg\tNs\tKs\tWl\tLrn\tDiMg\tDiFe\tDi\tHyMg\tHyFe\tHy\tFo\tFa\tOl\tMt\tHm\tIl\tTn\t"
            "Pv\tRt\tAp\tDifInd\tSum\tDefSiO2\t\r");
  EXPECT_EQ(lines[2].rfind("B-1\t\t", 0), 0u) << lines[2];
  std::string missing = "X-4\tnoSiO2\t";
  for (int i = 0; i < 43; ++i) missing += "_\t";
  EXPECT_EQ(lines[5], missing + "\r");
  EXPECT_EQ(lines[6].rfind("P-5\tAp\t", 0), 0u) << lines[6];
  EXPECT_EQ(lines[7], "\xA7\r");

  std::filesystem::copy_file(dir.path() / "DAT" / "CIPW.TXT", dir.path() / "_xy.txt",
                             fs::copy_options::overwrite_existing);
  r = RunDriverHere(dir, "cipw_reopen.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("???"), std::string::npos) << r.out;
  EXPECT_GT(Inspect(dir.path() / "cipw_di.png", 530, 530).coloured, 30);
  EXPECT_GT(Inspect(dir.path() / "cipw_qabor.png", 530, 530).coloured, 30);
}

// File > "Import Table..." from a script: a GEOROC-shaped and an EarthChem-shaped
// download (the second dropped on the main window) imported with the proposed columns
// give the reviewed data files and header check reports byte for byte, the last one
// opened draws; an existing data file is kept; tables that cannot be imported are refused
// with a message each, and nothing of theirs is written.
TEST(GeodrawScript, DownloadsImportedWithTheDefaultsAndBadTablesRefused) {
  ProgramFolder dir;
  for (const char* name : {"import_georoc.csv", "import_earthchem.csv"}) dir.AddFixture(name, name);
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
  };
  write("empty.csv", "");
  write("binary.csv", std::string("SAMPLE,SIO2\r\nA,\0\x01\x02", 18));
  write("words.csv", "NAME,ROCK\r\nA,basalt\r\nB,n.d.\r\n");
  write("notzip.xlsx", "SAMPLE,SIO2\r\nA,50\r\n");
  const Result r = RunDriver(dir, "import_downloads.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto fixture = [](const std::string& name) {
    std::ifstream in(fs::path(GEODRAW_FIXTURE_DIR) / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  for (const std::string name : {"import_georoc", "import_earthchem"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dir.Read(name + ".txt"), fixture(name + "_expected.txt"));
    EXPECT_EQ(dir.Read(name + "_check.txt"), fixture(name + "_check_expected.txt"));
  }
  for (const char* message :
       {"message: empty.csv is empty\n",
        "message: binary.csv is a binary file, not a text table (it holds NUL bytes)\n",
        "message: words.csv holds no column of numbers: there is nothing to import\n",
        "message: notzip.xlsx is not a workbook: an .xlsx file is a zip archive, and this file is none\n",
        // The reason in the words of the system, which the driver's locale may translate.
        "message: Cannot read gone.csv: "})
    EXPECT_NE(r.out.find(message), std::string::npos) << message << r.out;
  for (const char* name : {"empty", "binary", "words", "notzip", "gone"}) {
    EXPECT_FALSE(fs::exists(dir.path() / (std::string(name) + ".txt"))) << name;
    EXPECT_FALSE(fs::exists(dir.path() / (std::string(name) + "_check.txt"))) << name;
  }
  EXPECT_GT(Inspect(dir.path() / "earthchem_xy.png", 530, 530).dark, 300);
}

// The whole-data import from a script, with the ticks of its choices: the files follow
// the defaults and the tick taken back.
TEST(GeodrawScript, WholeDataImportsWithTheirChoices) {
  ProgramFolder dir;
  dir.AddFixture("import_georoc.csv", "import_georoc.csv");
  dir.AddFixture("import_refkeys.csv", "refkeys.csv");
  dir.AddFixture("import_long.csv", "long.csv");
  const Result r = RunDriver(dir, "import_whole.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  // Every column of the download kept: 8 FIELDS and 27 columns of numbers.
  const std::string georoc = dir.Read("import_georoc.txt");
  const std::string header = georoc.substr(georoc.find("\r\n") + 2, georoc.find("\r\n", georoc.find("\r\n") + 2) - georoc.find("\r\n") - 2);
  EXPECT_EQ(std::count(header.begin(), header.end(), '\t'), 35) << header;
  EXPECT_EQ(header.rfind(".SAMPLE NAME\t.CITATION\t", 0), 0u) << header;
  const std::string refkeys = dir.Read("refkeys.txt");
  EXPECT_NE(refkeys.find("\r\n.SAMPLE NAME\t.REFS\t.CITATIONS\t.ROCK NAME\t.MATERIAL\tSiO2\t"), std::string::npos) << refkeys;
  EXPECT_NE(refkeys.find("\r\nDSD-2A\t[2105]\t[2105][2124]\tBASALT\tWR / GL\t"), std::string::npos) << refkeys;
  const auto rows = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n') - 3; };
  EXPECT_EQ(rows(dir.Read("long.txt")), 3);
  EXPECT_EQ(rows(dir.Read("long_rows.txt")), 7);
  EXPECT_NE(dir.Read("refkeys_check.txt").find("References of the download"), std::string::npos);
}

// Progress goes to standard error, and only when asked for: a batch log stays as it was.
TEST(GeodrawScript, ProgressOnlyWithTheOption) {
  ProgramFolder dir;
  std::ofstream(dir.path() / "open.gds", std::ios::binary) << "menu \"&Test\"\nmenu \"&X-Y draw\"\n";
  auto run = [&](const std::string& option) {
    const Result r = RunCommand("cd '" + dir.path().string() + "' && '" GEODRAW_SCRIPT_EXE "' " + option +
                                " --folder . open.gds 2> err.txt");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("progress"), std::string::npos) << r.out;
    return dir.Read("err.txt");
  };
  const std::string printed = run("--progress");
  for (const char* line : {"progress: Opening _colsym.sav 100%\n", "progress: Joining _xy.sav 100%\n"})
    EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
  EXPECT_LT(printed.find("progress: Opening _colsym.sav 100%"), printed.find("progress: Joining _xy.sav"));
  EXPECT_EQ(run("").find("progress"), std::string::npos);
}

// Replays of recorded sessions. The driver runs in `cwd` with the arguments given.
Result DriverIn(const fs::path& cwd, const std::string& arguments) {
  return RunCommand("cd '" + cwd.string() + "' && '" GEODRAW_SCRIPT_EXE "' " + arguments + " 2>&1");
}

// The number (from 1) of the line of `text` that reads `line` for the `nth` time, 0 when
// there is none.
std::size_t LineNumber(const std::string& text, const std::string& line, int nth = 1) {
  std::istringstream in(text);
  std::size_t n = 0;
  for (std::string l; std::getline(in, l);) {
    ++n;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l == line && --nth == 0) return n;
  }
  return 0;
}

// A session recorded where its data file did not exist yet, replayed where it does: the
// import's OK is refused, and the replay stops there, before the norm that would have run
// on the data set opened before. In a fresh copy of the folder it replays to the end,
// from any current folder.
TEST(GeodrawScriptReplay, StopsAtTheFirstStepRefusedWhereTheSessionWentOn) {
  const auto prepare = [](const ProgramFolder& dir) {
    dir.AddFixture("shell_cipw.txt", "_xy.txt");
    dir.AddFixture("import_georoc.csv", "ridge.csv");
  };
  ProgramFolder first, fresh;
  prepare(first);
  prepare(fresh);
  first.Write("record.gds",
              "menu \"Single File\"\nclick BitBtnOK\n"
              "answer-file \"session.gds\"\nmenu \"Record Session...\"\n"
              "answer-file \"ridge.csv\"\nmenu \"Import Table...\"\nclick BitBtnOK\nclose\n"
              "menu \"CIPW Norm\"\nclick BitBtnOK\nclose\nmenu \"Stop Recording\"\n");
  Result r = DriverIn(first.path(), "--folder . record.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string session = first.Read("session.gds");
  const std::string norm = first.Read("DAT/CIPW.TXT");
  ASSERT_EQ(norm.rfind("_CIPW norm of ridge.csv", 0), 0u) << norm.substr(0, 80);
  for (const char* line : {"# A recording replays in a fresh copy of the program folder as it was when the\r\n",
                           "\r\nanswer-file \"ridge.csv\"\r\nmenu \"Import Table...\"\r\nexpect window TImportForm active\r\n"
                           "click BitBtnOK\r\nexpect window TEditForm active\r\nclose\r\n"})
    EXPECT_NE(session.find(line), std::string::npos) << line << session;

  r = DriverIn(first.path(), "--folder . session.gds");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("message: ridge.txt exists in the program folder"), std::string::npos) << r.out;
  const std::string stop = "line " + std::to_string(LineNumber(session, "click BitBtnOK", 2)) +
                           ": the replay stops at click BitBtnOK: the recording went on in TEditForm, the "
                           "replay is in TImportForm: the step was refused or met another state than the one recorded\n";
  EXPECT_NE(r.out.find(stop), std::string::npos) << stop << r.out;
  EXPECT_EQ(first.Read("DAT/CIPW.TXT"), norm);  // no norm of the data set opened before

  r = DriverIn(first.path(), "--folder '" + fresh.path().string() + "' session.gds");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(fresh.Read("DAT/CIPW.TXT"), norm);
  EXPECT_EQ(fresh.Read("ridge.txt"), first.Read("ridge.txt"));

  // The same actions without the recording's heading and its notes of the windows run as
  // any script does: the refused OK goes on.
  std::string plain;
  std::istringstream recorded(session);
  for (std::string line; std::getline(recorded, line);)
    if (line[0] != '#' && line.rfind("expect window", 0) != 0) plain += line + "\n";
  first.Write("plain.gds", plain);
  r = DriverIn(first.path(), "--folder . plain.gds");
  EXPECT_EQ(r.code, 0) << r.out;
}

// Files of the program folder are recorded relative to it, so the replay in another copy
// writes its own; a file outside it keeps its whole name, and the replay replaces none
// there unless told with --replace.
TEST(GeodrawScriptReplay, WritesIntoItsOwnFolderAndReplacesNothingOutsideUnasked) {
  ProgramFolder first, again, third, outside;
  const std::string inside = (first.path() / "k2o.png").string();
  const std::string elsewhere = (outside.path() / "k2o.png").string();
  first.Write("record.gds", "answer-file \"session.gds\"\nmenu \"Record Session...\"\n"
                            "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\n"
                            "click btnDraw\n"
                            "answer-file \"" + inside + "\"\nmenu \"Export Diagram...\"\nclick BitBtnOK\n"
                            "answer-file \"" + elsewhere + "\"\nmenu \"Export Diagram...\"\nclick BitBtnOK\n"
                            "menu \"Stop Recording\"\n");
  Result r = DriverIn(first.path(), "--folder . record.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string session = first.Read("session.gds");
  EXPECT_NE(session.find("\r\nanswer-file \"k2o.png\"\r\n"), std::string::npos) << session;
  EXPECT_NE(session.find("\r\nanswer-file \"" + elsewhere + "\"\r\n"), std::string::npos) << session;
  first.Write("k2o.png", "the first folder's own figure");
  outside.Write("k2o.png", "a figure of the user's");

  r = DriverIn(first.path(), "--folder '" + again.path().string() + "' session.gds");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(": the replay stops at menu \"Export Diagram...\": the answer \"" + elsewhere +
                       "\" would replace a file outside the program folder"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("only with --replace\n"), std::string::npos) << r.out;
  EXPECT_EQ(outside.Read("k2o.png"), "a figure of the user's");
  EXPECT_EQ(first.Read("k2o.png"), "the first folder's own figure");
  EXPECT_EQ(again.Read("k2o.png").substr(0, 4), "\x89PNG");

  r = DriverIn(first.path(), "--replace --folder '" + third.path().string() + "' session.gds");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(outside.Read("k2o.png").substr(0, 4), "\x89PNG");
  EXPECT_EQ(third.Read("k2o.png").substr(0, 4), "\x89PNG");
}

// The recording holds what the user did: a row of the column chooser by its first cell,
// not its counts of this one table, so that the replay runs on another download of the
// same layout; and a click on the diagram that names a sample in the status line.
TEST(GeodrawScriptReplay, AChooserRowAndADiagramClickReplayOnAnotherDownload) {
  ProgramFolder first, other;
  first.AddFixture("import_georoc.csv", "ridge.csv");
  // The other download: the same columns, one LOI value fewer.
  std::string download = first.Read("ridge.csv");
  const std::size_t loi = download.find("\"0.35\",\"96\"");
  ASSERT_NE(loi, std::string::npos);
  other.Write("ridge.csv", download.replace(loi, 6, "\"\""));
  const std::string opening = "answer-file \"ridge.csv\"\nmenu \"Import Table...\"\nclick tblImportColumns \"LOI(WT%)\"\n"
                              "choose rgpColumnRole \"Skipped\"\nclick BitBtnOK\nclose\n"
                              "menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"MgO\"\nclick btnDraw\n";
  // A pixel of the diagram where a sample is drawn, looked for on a grid.
  std::string scan = opening;
  for (int y = 0; y < 530; y += 4)
    for (int x = 0; x < 530; x += 4) scan += "identify " + std::to_string(x) + " " + std::to_string(y) + "\n";
  ProgramFolder scanned;
  scanned.AddFixture("import_georoc.csv", "ridge.csv");
  scanned.Write("scan.gds", scan);
  Result r = DriverIn(scanned.path(), "--folder . scan.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  std::string hit;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("identify ", 0) == 0 && line.find(": none") == std::string::npos) {
      hit = line;
      break;
    }
  ASSERT_FALSE(hit.empty()) << "no sample found on the diagram";
  const std::string click = hit.substr(0, hit.find(':'));

  first.Write("record.gds", "answer-file \"session.gds\"\nmenu \"Record Session...\"\n" + opening + click +
                                "\nmenu \"Stop Recording\"\n");
  r = DriverIn(first.path(), "--folder . record.gds");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string session = first.Read("session.gds");
  EXPECT_NE(session.find("\r\nclick tblImportColumns \"LOI(WT%)\"\r\n"), std::string::npos) << session;
  EXPECT_NE(session.find("\r\n" + click + "\r\n"), std::string::npos) << session;
  EXPECT_EQ(first.Read("ridge.txt").find("LoI"), std::string::npos);

  r = DriverIn(first.path(), "--folder '" + other.path().string() + "' session.gds");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(other.Read("ridge.txt").find("LoI"), std::string::npos);
  EXPECT_NE(other.Read("ridge.txt").find("GAL-DR12-1"), std::string::npos);
  EXPECT_NE(r.out.find(hit + "\n"), std::string::npos) << hit << "\n" << r.out;
}

}  // namespace
