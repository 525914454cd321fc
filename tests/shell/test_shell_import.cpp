// File > "Import Table...", its column chooser and File > "Check Header..." as the shell
// runs them: a download through the chooser into a data set that every command uses,
// the chooser's ticks, order, names and unit factors, a workbook's sheets, the names the
// import refuses, bad input, a drop on the main window, and the header check of a data
// file already in the program's format.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "import/xlsx_test_support.h"
#include "shell/commands.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(fs::path(GEODRAW_FIXTURE_DIR) / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The files of the program folder, its working folders left out.
std::vector<std::string> Files(const TempProgramFolder& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The row of the chooser's table whose first cell reads `header` (without its tick).
std::string Row(ShellRun& run, std::string_view header) {
  for (const std::string& row : run.C(ControlId::tblImportColumns).items)
    if (std::string_view(row).substr(0, row.find('\t')) == header) return row;
  ADD_FAILURE() << "no row " << header;
  return {};
}

// The cells of a row of the chooser, or of a line of a data file.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t tab; (tab = row.find('\t', start)) != std::string::npos; start = tab + 1)
    cells.push_back(row.substr(start, tab - start));
  cells.push_back(row.substr(start));
  return cells;
}

std::vector<std::string> DataLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  return lines;
}

std::string AnswerAndImport(const TempProgramFolder& dir, const std::string& table) {
  return "answer-file \"" + dir.folder() + table + "\"\nmenu \"Import Table...\"\n";
}

// The same with the classic plan: Whole data unticked.
std::string AnswerAndImportClassic(const TempProgramFolder& dir, const std::string& table) {
  return AnswerAndImport(dir, table) + "tick cbWholeData\n";
}

// The GEOROC-shaped download with the proposed columns: the data file and the report are
// those of the import library's reviewed copies, the report is shown, and the data set
// opened from the file draws, normalises, converts and, once the chooser has made the
// material a MINERAL FIELD, runs the structural formulas, on the values of the source.
TEST(ShellImport, GeorocDownloadOpensAsADataSetThatEveryCommandUses) {
  ShellRun run;
  run.dir.AddFixture("import_georoc.csv", "import_georoc.csv");
  ASSERT_EQ(run.Run(AnswerAndImportClassic(run.dir, "import_georoc.csv")), kScriptOk) << run.err;
  ASSERT_EQ(run.shell->Modal(), ModalState::ColumnChooser);
  EXPECT_TRUE(run.shell->Model()[WindowId::TImportForm].visible);
  EXPECT_EQ(run.C(ControlId::lbImportTable).caption,
            "import_georoc.csv: comma-separated text, UTF-8. 5 samples, lines 2 to 6; the data end at line 8: "
            "\"Abbreviations:\" has text in its first cell only.");
  EXPECT_EQ(run.C(ControlId::edImportName).text, "import_georoc.txt");
  EXPECT_FALSE(run.C(ControlId::lbxImportSheets).visible);
  const Control& table = run.C(ControlId::tblImportColumns);
  ASSERT_EQ(table.items.size(), 35u);
  // Every column is proposed but the two latitudes, which would read as La.
  EXPECT_EQ(std::count(table.ticks.begin(), table.ticks.end(), true), 33);
  // FIELDS first, then the elements in their order, each with its role, name, factor,
  // count of numbers and the proposal's reason.
  EXPECT_EQ(table.items[0], "SAMPLE NAME\t8\tFIELD 1\tSAMPLE\t\t0\tFIELD: sample name");
  EXPECT_EQ(table.items[8], "SIO2(WT%)\t11\telement 1\tSiO2\t1\t5\telement: major oxide; wt%");
  EXPECT_EQ(Row(run, "S(PPM)"), "S(PPM)\t33\telement 25\tS.\t1\t4\telement: numeric column, 4 numbers; ppm");
  EXPECT_EQ(run.C(ControlId::lbImportCounts).caption,
            "8 of 10 FIELDS, 25 of 60 element columns ticked; 35 columns in the table");
  EXPECT_EQ(table.selected, 0);
  EXPECT_EQ(run.C(ControlId::edColumnName).text, "SAMPLE");

  ASSERT_EQ(run.Run("click BitBtnOK\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.dir.Read("import_georoc.txt"), ReadFixture("import_georoc_expected.txt"));
  const std::string report = run.dir.Read("import_georoc_check.txt");
  EXPECT_EQ(report, ReadFixture("import_georoc_check_expected.txt"));
  // The report in the result window, the data set open behind it.
  ASSERT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, "import_georoc_check.txt");
  EXPECT_EQ(run.C(ControlId::Memo).items, SplitMemoLines(report));
  for (ControlId hidden : {ControlId::btnPaste, ControlId::btnSavLXY, ControlId::btnSavLis, ControlId::btnSavDat,
                           ControlId::btnSavX, ControlId::btnSavY})
    EXPECT_FALSE(run.C(hidden).visible) << ControlName(hidden);
  EXPECT_FALSE(run.shell->Model()[WindowId::TImportForm].visible);
  EXPECT_EQ(run.S().importChooser.source, nullptr);
  EXPECT_EQ(run.S().shell.inputMode, InputMode::single);
  EXPECT_EQ(run.S().shell.xFileName, "import_georoc.txt");
  EXPECT_EQ(run.S().samples.count, 5u);
  EXPECT_EQ(run.out.find("\nmessage: "), std::string::npos) << run.out;  // none after the credit
  // Both passes reported their progress to the end.
  const auto& seen = run.host.progress.seen;
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<std::string, double>{"Reading import_georoc.csv", 1.0}),
            seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<std::string, double>{"Importing import_georoc.csv", 1.0}),
            seen.end());
  // Then the data file written is opened as the data set.
  EXPECT_EQ(seen.back(), (std::pair<std::string, double>{"Opening import_georoc.txt", 1.0}));

  ASSERT_EQ(run.Run("close\nexpect caption \"_import_georoc.csv\"\n"
                    "menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"MgO\"\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  ASSERT_EQ(run.S().shell.pointCount, 5);
  EXPECT_FLOAT_EQ(run.S().plot.pointXY[1][0], 48.71f);
  EXPECT_FLOAT_EQ(run.S().plot.pointXY[1][1], 7.35f);
  EXPECT_FLOAT_EQ(run.S().plot.pointXY[5][0], 50.08f);
  EXPECT_FLOAT_EQ(run.S().plot.pointXY[5][1], 6.11f);

  // La of the first sample over La of the primitive mantle: the column La, not the
  // latitudes that carry its code after it.
  ASSERT_EQ(run.Run("menu \"&Spiderman\"\nclick lisBoxSpd \"Primitive mantle (Sun & McDonough 1989)\"\n"
                    "click btnRead\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  bool la = false;
  for (std::uint32_t k = 1; k <= run.S().shell.pointCount && !la; ++k) {
    if (run.S().plot.pointXY[static_cast<std::size_t>(k)][0] != 8.0f) continue;  // La is the ninth element
    EXPECT_FLOAT_EQ(run.S().plot.pointXY[static_cast<std::size_t>(k)][1], 11.2f / 0.687f);
    la = true;
  }
  EXPECT_TRUE(la);

  ASSERT_EQ(run.Run("menu \"METAL.to.OXYDE\"\n"), kScriptOk) << run.err;
  const auto oxides = DataLines(run.dir.Read("DAT/OXY.txt"));
  ASSERT_EQ(oxides.size(), 8u);  // title, header, 5 samples, the end line
  EXPECT_EQ(Cells(oxides[2])[0], "GAL-DR1");
  EXPECT_EQ(Cells(oxides[2])[8], "48.7");  // SiO2 stays in wt%, three digits as every result
  EXPECT_EQ(run.out.find("\nmessage: "), std::string::npos) << run.out;  // none after the credit

  // The same download again, the material moved up to FIELD 2 and named MINERAL, the
  // latitudes unticked, under another name: the structural formulas are offered and run.
  EXPECT_FALSE(run.M(MenuId::mnStc).visible);
  ASSERT_EQ(run.Run(AnswerAndImportClassic(run.dir, "import_georoc.csv") +
                    "click tblImportColumns \"MATERIAL\"\n" + [] {
                      std::string up;
                      for (int i = 0; i < 6; ++i) up += "click btnColumnUp\n";
                      return up;
                    }() + "type edColumnName \"MINERAL\"\nexpect btnColumnUp enabled\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(Row(run, "MATERIAL"), "MATERIAL\t10\tFIELD 2\tMINERAL\t\t0\tFIELD: text column");
  ASSERT_EQ(run.Run("type edImportName \"galapagos_minerals.txt\"\nclick BitBtnOK\nclose\n"
                    "expect menu \"STRUCTURAL.FORMULAS\" visible\nmenu \"STRUCTURAL.FORMULAS\"\n"),
            kScriptOk)
      << run.err;
  const auto lines = DataLines(run.dir.Read("galapagos_minerals.txt"));
  EXPECT_EQ(Cells(lines[1])[1], ".MINERAL");
  EXPECT_EQ(Cells(lines[2])[1], "WHOLE ROCK");
  EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '\t'), 8 + 25);
  EXPECT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, run.dir.folder() + "DAT/STC/ALL.TXT");
  EXPECT_GE(run.C(ControlId::Memo).items.size(), 3u);
}


// A column of an unreadable unit waits for its factor; roles change by the radio group or
// the tick, names by their edit, order by Up and Down; the data file follows.
TEST(ShellImport, TheChooserTicksOrdersNamesAndScalesColumns) {
  ShellRun run;
  run.dir.AddFixture("import_units.csv", "units.csv");
  ASSERT_EQ(run.Run(AnswerAndImportClassic(run.dir, "units.csv")), kScriptOk) << run.err;
  EXPECT_EQ(Row(run, "NIO(mol%)"),
            "NIO(mol%)\t8\tskipped\tNiO\t?\t2\tskipped: unit mol% cannot be read with certainty as wt% or ppm: not guessed");
  ASSERT_EQ(run.Run("tick tblImportColumns \"NIO(mol%)\"\n"
                    "expect message \"The unit of NIO(mol%) cannot be read with certainty: type its unit factor first.\"\n"
                    "expect edColumnFactor enabled\ntype edColumnFactor \"0,5\"\ntick tblImportColumns \"NIO(mol%)\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(Cells(Row(run, "NIO(mol%)"))[2], "element 8");
  EXPECT_EQ(Cells(Row(run, "NIO(mol%)"))[4], "0.5");

  // AGE becomes a FIELD under a name of ours; MgO moves above TiO2; Rb is left out.
  ASSERT_EQ(run.Run("click tblImportColumns \"AGE(MA)\"\nchoose rgpColumnRole \"FIELD\"\nexpect edColumnFactor disabled\n"
                    "type edColumnName \"AGE_MA\"\nclick tblImportColumns \"MGO(WT%)\"\nclick btnColumnUp\n"
                    "tick tblImportColumns \"Rb_ppm\"\nexpect rgpColumnRole items \"FIELD|Element|Skipped\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(Row(run, "AGE(MA)"), "AGE(MA)\t10\tFIELD 2\tAGE_MA\t\t2\tskipped: numeric column whose name would read as the element Ag: not proposed");
  EXPECT_EQ(run.C(ControlId::rgpColumnRole).selected, 2);  // Rb, chosen by its tick, is skipped
  EXPECT_EQ(run.C(ControlId::lbImportCounts).caption,
            "2 of 10 FIELDS, 7 of 60 element columns ticked; 10 columns in the table");

  // Nothing ticked is refused, and nothing is written.
  ASSERT_EQ(run.Run("click btnColumnsNone\nclick BitBtnOK\nexpect message \"Choose at least one element column.\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::ColumnChooser);
  EXPECT_FALSE(run.dir.Exists("units.txt"));
  const Control& none = run.C(ControlId::tblImportColumns);
  EXPECT_EQ(std::count(none.ticks.begin(), none.ticks.end(), true), 0);
  // Select All ticks every column with values, in file order, the numeric ones as
  // elements; the names and factors given stay.
  ASSERT_EQ(run.Run("click btnColumnsAll\nclick tblImportColumns \"AGE(MA)\"\nchoose rgpColumnRole \"FIELD\"\n"
                    "click BitBtnOK\n"),
            kScriptOk)
      << run.err;
  const auto lines = DataLines(run.dir.Read("units.txt"));
  EXPECT_EQ(lines[1], ".SAMPLE\t.AGE_MA\tSiO2\tMgO\tTiO2\tRb\tK.\tAg\tNiO\tCo2\t");
  EXPECT_EQ(lines[2], "U-1\t1.2\t50.12\t7.5\t0.98\t12.5\t8300\t0.045\t0.01\t0.15\t");
  // 0.03 x 0.5 keeps the one significant digit of its source.
  EXPECT_EQ(lines[3], "U-2\t0.8\t51.40\t6.9\t1.15\t<0.5\t12000\tbdl\t0.01\tn.d.\t");
}

// The caps of the program's format: ticks beyond 60 element columns are refused, and
// Select All says how many columns it had to leave.
TEST(ShellImport, SixtyElementColumnsAtMost) {
  ShellRun run;
  run.dir.AddFixture("import_wide.csv", "wide.csv");
  ASSERT_EQ(run.Run(AnswerAndImportClassic(run.dir, "wide.csv")), kScriptOk) << run.err;
  ASSERT_EQ(run.S().importChooser.elements.size(), 60u);
  const std::string skipped = run.C(ControlId::tblImportColumns).items.back();
  const std::string header = skipped.substr(0, skipped.find('\t'));
  ASSERT_EQ(run.Run("tick tblImportColumns \"" + header + "\"\nclick btnColumnsAll\n"), kScriptOk) << run.err;
  EXPECT_NE(run.out.find("message: At most 60 element columns: untick one before you tick " + header + ".\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("message: At most 10 FIELDS and 60 element columns: "), std::string::npos) << run.out;
  EXPECT_EQ(run.S().importChooser.elements.size(), 60u);
}

// The data file goes into the program folder under a name of the user's: never over
// an existing file unless the user ticks the replacement, never over the program's own
// files or the table itself, never into another folder.
TEST(ShellImport, NamesTheImportTakesAndRefuses) {
  ShellRun run;
  run.dir.AddFixture("import_decimal_comma.csv", "rocks.txt");  // a text table beside the program
  run.dir.Write("other.txt", "keep me");
  run.dir.Write("notes_check.txt", "my notes");  // no data file notes.txt, but its report's name
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "rocks.txt")), kScriptOk) << run.err;
  EXPECT_EQ(run.C(ControlId::edImportName).text, "rocks_imported.txt");
  EXPECT_FALSE(run.C(ControlId::cbImportReplace).visible);
  const struct {
    const char* name;
    const char* message;
  } refused[] = {
      {"", "Type the name of the data file."},
      {"sub/rocks.txt", "The data file is written into the program folder: type a name without a folder."},
      {"_spiders.txt", "_spiders.txt is a file of the program itself: choose another name."},
      {"rocks.txt", "rocks.txt is the table being imported: choose another name."},
      {"DAT", "DAT is a folder: choose another name."},
      // The environment file keeps the name of the data file on a line of its own.
      {"two\nlines.txt", "The name of the data file holds a line break: type it on one line."},
      {"two\rlines.txt", "The name of the data file holds a line break: type it on one line."},
      {"other.txt", "other.txt exists in the program folder: tick \"Replace the existing file\" to replace it, "
                    "or type another name."},
      {"notes.txt", "notes_check.txt exists in the program folder: tick \"Replace the existing file\" to replace "
                    "it, or type another name."},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(run.Run("type edImportName " + QuoteScriptText(r.name) + "\nclick BitBtnOK\n"), kScriptOk) << run.err;
    EXPECT_EQ(run.shell->LastMessage(), r.message);
    EXPECT_EQ(run.shell->Modal(), ModalState::ColumnChooser);
  }
  EXPECT_EQ(run.dir.Read("other.txt"), "keep me");
  EXPECT_EQ(run.dir.Read("notes_check.txt"), "my notes");
  EXPECT_FALSE(run.dir.Exists("notes.txt"));
  EXPECT_FALSE(run.dir.Exists("other_check.txt"));
  // The replacement is agreed for the name shown only: another name unticks it.
  ASSERT_EQ(run.Run("expect cbImportReplace visible\nclick cbImportReplace\ntype edImportName \"new.txt\"\n"
                    "expect cbImportReplace hidden\ntype edImportName \"other.txt\"\nexpect cbImportReplace unchecked\n"
                    "click cbImportReplace\nclick BitBtnOK\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.dir.Read("other.txt").substr(0, 12), "_rocks.txt\r\n");
  EXPECT_TRUE(run.dir.Exists("other_check.txt"));
  EXPECT_EQ(run.S().shell.xFileName, "other.txt");
  EXPECT_EQ(run.dir.Read("rocks.txt"), ReadFixture("import_decimal_comma.csv"));
}

// A workbook of two sheets: the chooser offers both and reads the one clicked; a first
// sheet that holds no table is passed over, with a word.
TEST(ShellImport, TheSheetOfAWorkbookIsChosenInTheChooser) {
  ShellRun run;
  run.dir.Write("rocks.xlsx", testing_support::SimpleWorkbook(
                                  {{"Majors", {{"SAMPLE", "SIO2", "MGO"}, {"R-1", "50.5", "7.1"}, {"R-2", "61.2", "2.4"}}},
                                   {"Traces", {{"NAME", "ROCK", "RB", "SR", "ZR"}, {"T-1", "BASALT", "12", "310", "95"}}}}));
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "rocks.xlsx") + "expect lbxImportSheets items \"Majors|Traces\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_TRUE(run.C(ControlId::lbxImportSheets).visible);
  EXPECT_EQ(run.C(ControlId::lbxImportSheets).selected, 0);
  EXPECT_EQ(run.C(ControlId::tblImportColumns).items.size(), 3u);
  EXPECT_EQ(run.C(ControlId::lbImportTable).caption, "rocks.xlsx: sheet \"Majors\" of a workbook. 2 samples, rows 2 to 3.");
  ASSERT_EQ(run.Run("click lbxImportSheets \"Traces\"\nclick BitBtnOK\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.dir.Read("rocks.txt"), "_rocks.xlsx\r\n.NAME\t.ROCK\tRb\tSr\tZr\t\r\nT-1\tBASALT\t12\t310\t95\t\r\n\xA7\r\n");
  EXPECT_EQ(run.S().samples.count, 1u);

  ShellRun cover;
  cover.dir.Write("book.xlsx", testing_support::SimpleWorkbook(
                                   {{"About", {{"Data of the 2019 campaign"}}},
                                    {"Data", {{"SAMPLE", "SIO2"}, {"C-1", "48.0"}}}}));
  ASSERT_EQ(cover.Run(AnswerAndImport(cover.dir, "book.xlsx")), kScriptOk) << cover.err;
  EXPECT_EQ(cover.shell->LastMessage(),
            "Sheet About: book.xlsx holds no data below its header. The chooser shows the sheet Data.");
  EXPECT_EQ(cover.C(ControlId::lbxImportSheets).selected, 1);
  ASSERT_EQ(cover.Run("click lbxImportSheets \"About\"\n"), kScriptOk) << cover.err;
  EXPECT_EQ(cover.shell->LastMessage(), "Sheet About: book.xlsx holds no data below its header");
  EXPECT_EQ(cover.C(ControlId::lbxImportSheets).selected, 1);
  EXPECT_EQ(cover.C(ControlId::tblImportColumns).items.size(), 2u);
}

// Bad input: one clear message, no chooser, nothing written.
TEST(ShellImport, BadInputGivesAMessageAndWritesNothing) {
  enum class Kind { file, folder, pipe, device };
  std::string lateNul = "SAMPLE,SIO2\r\n";
  while (lateNul.size() < (100 << 10)) lateNul += "A,50\r\n";
  lateNul += std::string("B,\0\r\n", 5);
  const struct {
    const char* name;
    std::string bytes;  // "" for what is no file
    const char* message;
    Kind kind = Kind::file;
  } cases[] = {
      {"empty.csv", "", "empty.csv is empty"},
      {"binary.csv", std::string("SAMPLE,SIO2\r\nA,\0\x01\x02", 18), "binary.csv is a binary file, not a text table (it holds NUL bytes)"},
      {"words.csv", "NAME,ROCK\r\nA,basalt\r\nB,n.d.\r\n", "words.csv holds no column of numbers: there is nothing to import"},
      {"notzip.xlsx", "SAMPLE,SIO2\r\nA,50\r\n",
       "notzip.xlsx is not a workbook: an .xlsx file is a zip archive, and this file is none"},
      {"header.csv", "SAMPLE,SIO2\r\n", "header.csv holds no data below its header"},
      {"folder.csv", "", "it is a folder", Kind::folder},
      {"late.csv", lateNul, "late.csv is a binary file, not a text table (it holds NUL bytes, the first on line 17067)"},
      {"pipe.csv", "", "pipe.csv: it is a pipe, not a regular file", Kind::pipe},
      {"pipe.xlsx", "", "pipe.xlsx: it is a pipe, not a regular file", Kind::pipe},
      {"zero.csv", "", "zero.csv: it is a device, not a regular file", Kind::device},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRun run;
    switch (c.kind) {
      case Kind::file: run.dir.Write(c.name, c.bytes); break;
      case Kind::folder: fs::create_directory(run.dir.path() / c.name); break;
      case Kind::pipe: ASSERT_EQ(::mkfifo((run.dir.path() / c.name).c_str(), 0600), 0); break;
      case Kind::device: fs::create_symlink("/dev/zero", run.dir.path() / c.name); break;
    }
    const auto before = Files(run.dir);
    ASSERT_EQ(run.Run(AnswerAndImport(run.dir, c.name)), kScriptOk) << run.err;
    EXPECT_NE(run.shell->LastMessage().find(c.message), std::string::npos) << run.shell->LastMessage();
    EXPECT_EQ(run.shell->Modal(), ModalState::None);
    EXPECT_EQ(Files(run.dir), before);
  }
  ShellRun missing;
  ASSERT_EQ(missing.Run(AnswerAndImport(missing.dir, "gone.csv")), kScriptOk) << missing.err;
  EXPECT_EQ(missing.shell->LastMessage(), "Cannot read " + missing.dir.folder() + "gone.csv: " + std::strerror(ENOENT));
}

// A table dropped on the main window opens the chooser as the menu does; Cancel and the
// close box write nothing; a cancelled file dialog does nothing at all.
TEST(ShellImport, DropCancelAndNoFile) {
  ShellRun run;
  run.dir.AddFixture("import_footer.csv", "footer.CSV");
  ASSERT_EQ(run.Run("menu \"Import Table...\"\n"), kScriptOk) << run.err;
  EXPECT_NE(run.out.find("file dialog \"Import Table\": cancelled"), std::string::npos);
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_FALSE(run.shell->DropFile(run.dir.folder() + "picture.png"));
  ASSERT_EQ(run.Run("drop \"" + run.dir.folder() + "footer.CSV\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::ColumnChooser);
  EXPECT_FALSE(run.shell->DropFile(run.dir.folder() + "footer.CSV"));  // the chooser is open
  EXPECT_FALSE(run.shell->ChooseMenu(MenuId::mnImportTable));
  ASSERT_EQ(run.Run("click BitBtnCancel\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_EQ(run.S().importChooser.source, nullptr);
  ASSERT_EQ(run.Run("drop \"" + run.dir.folder() + "footer.CSV\"\nclose\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_FALSE(run.dir.Exists("footer.txt"));
  EXPECT_FALSE(run.dir.Exists("footer_check.txt"));
  // A pipe dropped is never opened to see whether it is a data file of the program.
  ASSERT_EQ(::mkfifo((run.dir.path() / "pipe.txt").c_str(), 0600), 0);
  ASSERT_EQ(run.Run("drop \"" + run.dir.folder() + "pipe.txt\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->LastMessage(), "Cannot read " + run.dir.folder() + "pipe.txt: it is a pipe, not a regular file");
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
}

// File > "Check Header..." on a data file of the program: the report beside it and in
// the result window; a binary file is refused.
TEST(ShellCheckHeader, ReportOfADataFileBesideItAndShown) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "rocks.txt");
  run.dir.Write("image.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0", 11));
  ASSERT_EQ(run.Run("answer-file \"" + run.dir.folder() + "rocks.txt\"\nmenu \"Check Header...\"\n"), kScriptOk)
      << run.err;
  ASSERT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, "rocks_check.txt");
  const std::string report = run.dir.Read("rocks_check.txt");
  EXPECT_EQ(report.substr(0, 28), "Header check of rocks.txt\t\r\n");
  EXPECT_EQ(run.C(ControlId::Memo).items, SplitMemoLines(report));
  EXPECT_FALSE(run.C(ControlId::btnSavLXY).visible);
  ASSERT_EQ(run.Run("close\nanswer-file \"" + run.dir.folder() + "image.txt\"\nmenu \"Check Header...\"\n"), kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->LastMessage(), "image.txt is a binary file, not a data file.");
  EXPECT_FALSE(run.dir.Exists("image_check.txt"));
  ASSERT_EQ(run.Run("menu \"Check Header...\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);

  // Neither a pipe nor a device is read, as the data file or as an earlier report.
  ASSERT_EQ(::mkfifo((run.dir.path() / "pipe.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", run.dir.path() / "zero.txt");
  for (const auto& [name, reason] : {std::pair{"pipe.txt", "a pipe"}, std::pair{"zero.txt", "a device"}}) {
    ASSERT_EQ(run.Run("answer-file \"" + run.dir.folder() + name + "\"\nmenu \"Check Header...\"\n"), kScriptOk)
        << run.err;
    EXPECT_EQ(run.shell->LastMessage(), "Cannot read " + std::string(name) + ": it is " + reason + ", not a regular file.");
    EXPECT_EQ(run.shell->Modal(), ModalState::None);
  }
  fs::remove(run.dir.path() / "rocks_check.txt");
  ASSERT_EQ(::mkfifo((run.dir.path() / "rocks_check.txt").c_str(), 0600), 0);
  ASSERT_EQ(run.Run("answer-file \"" + run.dir.folder() + "rocks.txt\"\nmenu \"Check Header...\"\n"), kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->LastMessage(), "rocks_check.txt exists and was kept: the report is shown, not written.");
  EXPECT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  EXPECT_TRUE(fs::is_fifo(run.dir.path() / "rocks_check.txt"));
}

// A second Check Header of a file that changed asks before it replaces the report:
// cancelled, the old report stays and the new one is shown; answered, it goes there.
TEST(ShellCheckHeader, AnEarlierReportIsReplacedOnlyWhenTheUserSaysSo) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "rocks.txt");
  const std::string check = "answer-file \"" + run.dir.folder() + "rocks.txt\"\nmenu \"Check Header...\"\n";
  ASSERT_EQ(run.Run(check + "close\n"), kScriptOk) << run.err;
  const std::string first = run.dir.Read("rocks_check.txt");
  ASSERT_EQ(run.Run(check + "close\n"), kScriptOk) << run.err;  // the same report: nothing asked
  EXPECT_EQ(run.out.find("Save the header check report"), std::string::npos) << run.out;

  run.dir.Write("rocks.txt", run.dir.Read("rocks.txt").insert(run.dir.Read("rocks.txt").find('\n') + 1, "_note\r\n"));
  ASSERT_EQ(run.Run(check), kScriptOk) << run.err;
  EXPECT_NE(run.out.find("file dialog \"Save the header check report (rocks_check.txt exists)\": cancelled"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.shell->LastMessage(), "rocks_check.txt exists and was kept: the report is shown, not written.");
  EXPECT_EQ(run.dir.Read("rocks_check.txt"), first);
  EXPECT_EQ(run.shell->Modal(), ModalState::ResultWindow);  // the new report, shown
  ASSERT_EQ(run.Run("close\n" + check.substr(0, check.find('\n') + 1) + "answer-file \"" + run.dir.folder() +
                    "rocks_check2.txt\"\nmenu \"Check Header...\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.dir.Read("rocks_check.txt"), first);
  EXPECT_NE(run.dir.Read("rocks_check2.txt"), first);
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, "rocks_check2.txt");
}

// The chooser starts with the whole-data plan: every column, names whole, GEOROC's keys
// off (REFS after the sample name) and rows merged where the table calls for it; each
// tick can be taken back, Whole data to the classic plan.
TEST(ShellImport, WholeDataIsTheFirstChoice) {
  ShellRun run;
  run.dir.AddFixture("import_refkeys.csv", "refkeys.csv");
  run.dir.AddFixture("import_long.csv", "long.csv");
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "refkeys.csv") +
                    "expect cbWholeData checked\nexpect cbKeysOff checked\nexpect cbMergeRows hidden\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.C(ControlId::lbImportCounts).caption, "4 FIELDS, 5 columns of numbers ticked; 9 columns in the table");
  EXPECT_EQ(Row(run, "AGE(MA)"), "AGE(MA)\t5\telement 5\tAGE(MA)\t1\t1\telement: column of numbers: AGE names no "
                                 "element, oxide or isotope: a plain column, never an element; reference keys taken off "
                                 "the numbers");
  ASSERT_EQ(run.Run("click BitBtnOK\nclose\n"), kScriptOk) << run.err;
  auto lines = DataLines(run.dir.Read("refkeys.txt"));
  EXPECT_EQ(lines[1], ".SAMPLE NAME\t.REFS\t.CITATIONS\t.ROCK NAME\t.MATERIAL\tSiO2\tMgO\tCO1\tNi\tAGE(MA)\t");
  EXPECT_EQ(lines[2], "DSD-2A\t[2105]\t[2105][2124]\tBASALT\tWR / GL\t49.1\t7.2\t0.02\t120\t720000000\t");
  EXPECT_EQ(run.S().shell.xFileName, "refkeys.txt");

  // The keys kept: the cells as they are.
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "refkeys.csv") + "tick cbKeysOff\ntype edImportName \"kept.txt\"\n"
                    "click BitBtnOK\nclose\n"),
            kScriptOk)
      << run.err;
  lines = DataLines(run.dir.Read("kept.txt"));
  EXPECT_EQ(Cells(lines[2])[0], "s_DSD-2A [2105]");

  // A long table: merged at first, one row a sample; unticked, one row a row.
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "long.csv") + "expect cbMergeRows checked\nclick BitBtnOK\nclose\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(DataLines(run.dir.Read("long.txt")).size(), 6u);
  EXPECT_NE(run.dir.Read("long_check.txt").find("Merged rows\t7 rows of 3 samples"), std::string::npos);
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "long.csv") + "tick cbMergeRows\ntype edImportName \"rows.txt\"\n"
                    "click BitBtnOK\nclose\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(DataLines(run.dir.Read("rows.txt")).size(), 10u);

  // A table whose only numbers carry reference keys still has numbers to import.
  run.dir.Write("keyed.csv", "SAMPLE,AGE\r\nA,\"720000000 [20128]\"\r\nB,\"15 [2105]\"\r\n");
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "keyed.csv") + "expect cbKeysOff checked\nclick BitBtnOK\nclose\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(DataLines(run.dir.Read("keyed.txt"))[2], "A\t720000000\t");

  // Whole data unticked: the classic plan, its counts and 7-character names.
  ASSERT_EQ(run.Run(AnswerAndImport(run.dir, "long.csv") + "tick cbWholeData\nexpect cbMergeRows hidden\n"), kScriptOk)
      << run.err;
  EXPECT_EQ(run.C(ControlId::lbImportCounts).caption,
            "5 of 10 FIELDS, 3 of 60 element columns ticked; 9 columns in the table");  // SR87_SR86 reads as Sr
  EXPECT_EQ(run.C(ControlId::tblImportColumns).items[0], "SAMPLE ID\t1\tFIELD 1\tSAMPLE\t\t0\tFIELD: sample name");
  ASSERT_EQ(run.Run("tick cbWholeData\nexpect cbMergeRows checked\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.C(ControlId::tblImportColumns).items[0], "SAMPLE ID\t1\tFIELD 1\tSAMPLE ID\t\t0\tFIELD: sample name");
}

}  // namespace
}  // namespace geo::test
