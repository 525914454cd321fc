// File > "Whole Data" in the shell: the setting and its line in the environment file, the
// data set read again; whole names in the lists, the join and the result files; missing
// values never drawn; cells below detection left out or drawn at their limit; a data set
// beyond the classic capacities opened, drawn, converted and classified; bad input told.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "render/projection.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

using C = ControlId;

// A download of four samples: a long name, a value below detection (Rb of the first), a
// missing MgO (the third), an isotope ratio, a FIELD of text with dots.
constexpr const char* kSuite =
    "_RIDGE SUITE\r\n"
    ".SAMPLE NAME\t.ROCK TYPE\tSIO2(WT%)\tMGO(WT%)\tRB(PPM)\t87Sr/86Sr\t\r\n"
    "GSC-D14-7 [1187]\tMORB\t50.62\t7.92\t<0.5\t0.702511\t\r\n"
    "GSC-D14-9 [1187]\tFERROBASALT\t50.08\t6.11\t2.1\t\t\r\n"
    "GAL-DR12-1\tTHOLEIITE b.d.\t48.71\t\t7.1\t0.702961\t\r\n"
    "GAL-DR12-2\tTHOLEIITE\t49.10\t0\t6.5\t0.702944\t\r\n"
    "\xA7\r\n";

constexpr const char* kOpen = "menu \"Single File\"\nclose\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    cells.push_back(line.substr(start, tab - start));
  cells.push_back(line.substr(start));
  return cells;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& i : items) out += (out.empty() ? "" : "|") + i;
  return out;
}

std::string XYScript(const std::string& x, const std::string& y) {
  return "menu \"&X-Y draw\"\nclick ListBoxX \"" + x + "\"\nclick ListBoxY \"" + y + "\"\nclick btnDraw\n";
}

// The setting is off at a first start and kept in _log.txt only while on, one line more;
// changing it reads the open data set again; a start with the line has it on.
TEST(WholeData, TheSettingIsKeptWhileOnAndReadsTheOpenDataSetAgain) {
  ShellRun classic;
  classic.dir.Write("_xy.txt", kSuite);
  ASSERT_EQ(classic.Run(std::string(kOpen) + "menu \"&Quit\"\n"), kScriptOk) << classic.err;
  EXPECT_FALSE(classic.M(MenuId::mnWholeData).checked);
  EXPECT_FALSE(classic.M(MenuId::mnShowCensored).visible);
  const std::string classicLog = classic.dir.Read("_log.txt");
  EXPECT_EQ(classicLog.find("DATA="), std::string::npos);

  ShellRun run;
  run.dir.Write("_xy.txt", kSuite);
  ASSERT_EQ(run.Run(kOpen), kScriptOk) << run.err;
  EXPECT_EQ(Joined(run.C(C::ListBoxField).items), "SAMPLE |ROCK TY");
  EXPECT_EQ(Joined(run.C(C::ListBoxX).items), "SiO2(WT|MgO(WT%|Rb(PPM)|87Sr/86|*.");
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n"), kScriptOk) << run.err;
  EXPECT_TRUE(run.M(MenuId::mnWholeData).checked);
  EXPECT_TRUE(run.M(MenuId::mnShowCensored).visible);
  EXPECT_EQ(Joined(run.C(C::ListBoxField).items), "SAMPLE NAME|ROCK TYPE");
  EXPECT_EQ(Joined(run.C(C::ListBoxX).items), "SIO2(WT%)|MGO(WT%)|RB(PPM)|87Sr/86Sr");
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), kScriptOk) << run.err;
  std::string log = run.dir.Read("_log.txt");
  const std::size_t at = log.find("DATA=WHOLE\r\n");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.erase(at, 12), classicLog);

  ShellRun again;
  again.dir.Write("_xy.txt", kSuite);
  again.dir.Write("_log.txt", run.dir.Read("_log.txt"));
  ASSERT_EQ(again.Run("menu \"&Reload\"\n"), kScriptOk) << again.err;
  EXPECT_TRUE(again.M(MenuId::mnWholeData).checked);
  EXPECT_EQ(again.C(C::ListBoxField).items[0], "SAMPLE NAME");
  // Turned off, the data set reads as it always did and the file is what a run that never
  // turned it on writes.
  ASSERT_EQ(again.Run("menu \"Whole Data\"\nmenu \"&Quit\"\n"), kScriptOk) << again.err;
  EXPECT_EQ(again.C(C::ListBoxField).items[0], "SAMPLE ");
  ShellRun never;
  never.dir.Write("_xy.txt", kSuite);
  never.dir.Write("_log.txt", classicLog);
  ASSERT_EQ(never.Run("menu \"&Reload\"\nmenu \"&Quit\"\n"), kScriptOk) << never.err;
  EXPECT_EQ(again.dir.Read("_log.txt"), never.dir.Read("_log.txt"));
}

// Names that meet on their first 7 characters are joined by their whole names: each
// sample takes its own row of the Y file, and the reports name them whole.
TEST(WholeData, NamesThatMeetOnSevenCharactersAreJoinedExactly) {
  const std::string x = ".NAME\tSiO2\t\r\nSAMPLE-01\t50\t\r\nSAMPLE-02\t60\t\r\n\xA7\r\n";
  const std::string y = ".NAME\tSiO2\tMgO\t\r\nSAMPLE-02\t61\t2\t\r\nSAMPLE-01\t51\t9\t\r\n\xA7\r\n";
  const std::string script = "menu \"Separate X Y Files\"\nclose\n";
  ShellRun classic;
  classic.dir.Write("_x.txt", x);
  classic.dir.Write("_y.txt", y);
  ASSERT_EQ(classic.Run(script), kScriptOk) << classic.err;
  EXPECT_NE(classic.out.find("share their first 7 characters"), std::string::npos) << classic.out;

  ShellRun run;
  run.dir.Write("_x.txt", x);
  run.dir.Write("_y.txt", y);
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n" + script), kScriptOk) << run.err;
  EXPECT_EQ(run.out.find("share their first 7 characters"), std::string::npos) << run.out;
  const Session& s = run.S();
  ASSERT_EQ(s.samples.count, 2u);
  EXPECT_EQ(s.samples.head->row.fields[1].view(), "SAMPLE-01");
  EXPECT_EQ(s.samples.head->secondValues[2], 9.0f);
  EXPECT_EQ(s.samples.tail->secondValues[2], 2.0f);
  const std::vector<std::string> mrg = Lines(run.dir.Read("DAT/MRG.TXT"));
  ASSERT_GE(mrg.size(), 3u);
  EXPECT_EQ(Cells(mrg[1])[0], "SAMPLE-02");  // in the order the Y file names them
  EXPECT_EQ(Cells(mrg[2])[0], "SAMPLE-01");
}

// A missing cell is never drawn, whatever ZeroOk says; ZeroOk decides about zero alone.
TEST(WholeData, AMissingValueIsNeverDrawnAndZeroOkDecidesAboutZero) {
  ShellRun classic;
  classic.dir.Write("_xy.txt", kSuite);
  ASSERT_EQ(classic.Run(std::string(kOpen) + XYScript("SiO2(WT", "MgO(WT%")), kScriptOk) << classic.err;
  EXPECT_EQ(classic.S().shell.pointCount, 4u);  // the missing MgO drawn at -1
  EXPECT_EQ(classic.S().plot.dataMin[1], -1.0f);

  ShellRun run;
  run.dir.Write("_xy.txt", kSuite);
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n" + std::string(kOpen) + XYScript("SIO2(WT%)", "MGO(WT%)")), kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 3u);
  EXPECT_EQ(run.S().plot.dataMin[1], 0.0f);
  ASSERT_EQ(run.Run("click cbZeroOk\n" + XYScript("SIO2(WT%)", "MGO(WT%)")), kScriptOk) << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 2u);
}

// A cell below detection is left out of a diagram; with Show Below Detection it is drawn
// at its limit, hollow, with an arrow toward lower values, on the screen and on the page;
// identify shows it as written; a conversion writes it below its converted limit.
TEST(WholeData, BelowDetectionIsLeftOutOrDrawnAtItsLimit) {
  ShellRun run;
  run.dir.Write("_xy.txt", kSuite);
  const std::string xy = XYScript("SIO2(WT%)", "RB(PPM)");
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n" + std::string(kOpen) + xy), kScriptOk) << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 3u);
  EXPECT_TRUE(run.S().plot.pointCensored.empty());
  const std::size_t plainLines = run.host.diagram.Lines().size();

  ASSERT_EQ(run.Run("menu \"Show Below Detection\"\n" + xy), kScriptOk) << run.err;
  const Session& s = run.S();
  ASSERT_EQ(s.shell.pointCount, 4u);
  EXPECT_EQ(s.plot.pointXY[1][1], 0.5f);
  EXPECT_EQ(PointCensored(s.plot, 1), kCensoredY);
  // The arrow: three lines more than the diagram without the point.
  EXPECT_EQ(run.host.diagram.Lines().size(), plainLines + 3);
  const Pixel p = ProjectXY(s.plot, s.plot.pointXY[1][0], s.plot.pointXY[1][1]);
  ASSERT_EQ(run.Run("identify " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nclick btnSav\n"), kScriptOk)
      << run.err;
  EXPECT_NE(run.out.find("GSC-D14-7 [1187] (ROCK TYPE MORB): SIO2(WT%) = 50.62, RB(PPM) = <0.5"), std::string::npos)
      << run.out;
  const std::string page = run.dir.Read("PS/01SiRb.ps");
  EXPECT_NE(page.find("0 ml -250 ml rlineto"), std::string::npos);

  ASSERT_EQ(run.Run("menu \"METAL.to.OXYDE\"\n"), kScriptOk) << run.err;
  const std::vector<std::string> oxy = Lines(run.dir.Read("DAT/OXY.txt"));
  ASSERT_GE(oxy.size(), 5u);
  EXPECT_EQ(Cells(oxy[1]), (std::vector<std::string>{".SAMPLE NAME", ".ROCK TYPE", "SiO2", "MgO", "Rb2O", "87Sr/86Sr", ""}));
  EXPECT_EQ(Cells(oxy[2])[4], "<5.4679822e-05");  // 0.5 ppm Rb as wt % Rb2O
  EXPECT_EQ(Cells(oxy[3])[5], "");            // a missing ratio stays missing
  EXPECT_EQ(Cells(oxy[4])[3], "");            // and so does a missing MgO
  EXPECT_EQ(Cells(oxy[4])[1], "THOLEIITE b.d.");
}

// A data set beyond the classic capacities: 12 FIELDS and 150 element columns are opened,
// drawn, converted and classified, every FIELD and column in the result files.
TEST(WholeData, TwelveFieldsAndOneHundredFiftyColumns) {
  std::string text = "_WIDE\r\n";
  for (int f = 1; f <= 12; ++f) text += ".FIELD NUMBER " + std::to_string(f) + "\t";
  const char* majors[] = {"SiO2", "TiO2", "Al2O3", "Fe2O3", "MnO", "MgO", "CaO", "Na2O", "K2O", "P2O5"};
  for (const char* m : majors) text += std::string(m) + "\t";
  for (int k = 11; k <= 150; ++k) text += "X" + std::to_string(k) + "(PPM)\t";
  text += "\r\n";
  const double rock[] = {50, 1.5, 16, 10, 0.2, 7, 10, 3, 1, 0.3};
  for (int i = 1; i <= 30; ++i) {
    for (int f = 1; f <= 12; ++f) text += "sample " + std::to_string(i) + " text " + std::to_string(f) + "\t";
    for (int k = 0; k < 10; ++k) text += std::to_string(rock[k] + 0.1 * i) + "\t";
    for (int k = 11; k <= 150; ++k) text += std::to_string(k + i) + "\t";
    text += "\r\n";
  }
  text += "\xA7\r\n";

  ShellRun run;
  fs::create_directories(run.dir.path() / "classification");
  fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / "classification" / "01_tas.txt",
                run.dir.path() / "classification" / "01_tas.txt");
  run.dir.Write("_xy.txt", text);
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n" + std::string(kOpen) + XYScript("X140(PPM)", "X150(PPM)")), kScriptOk)
      << run.err;
  EXPECT_EQ(run.C(C::ListBoxField).items.size(), 12u);
  EXPECT_EQ(run.C(C::ListBoxX).items.size(), 150u);
  EXPECT_EQ(run.S().shell.pointCount, 30u);
  EXPECT_EQ(run.S().plot.pointXY[30][1], 180.0f);

  ASSERT_EQ(run.Run("menu \"PERMUTE.ELEMENTS\"\nmenu \"OXYDE.to.METAL\"\n"), kScriptOk) << run.err;
  const std::vector<std::string> ppm = Lines(run.dir.Read("DAT/PPM.txt"));
  ASSERT_EQ(ppm.size(), 33u);
  const std::vector<std::string> header = Cells(ppm[1]);
  ASSERT_EQ(header.size(), 12u + 150u + 1u);
  EXPECT_EQ(header[11], ".FIELD NUMBER 12");
  EXPECT_EQ(header[12], "Si");
  EXPECT_EQ(header[161], "X150(PPM)");
  EXPECT_EQ(Cells(ppm[31])[161], "180");

  ASSERT_EQ(run.Run("menu \"TAS (Le Bas et al. 1986)\"\n"), kScriptOk) << run.err;
  const std::vector<std::string> classes = Lines(run.dir.Read("DAT/CLASS_TAS.TXT"));
  ASSERT_EQ(classes.size(), 33u);
  EXPECT_EQ(Cells(classes[2])[0], "sample 1 text 1");
  EXPECT_EQ(Cells(classes[2])[1], "B-sub");
  const std::vector<std::string> copy = Lines(run.dir.Read("_xy_TAS.txt"));
  ASSERT_GE(copy.size(), 3u);
  const std::vector<std::string> copyHeader = Cells(copy[1]);
  ASSERT_EQ(copyHeader.size(), 13u + 150u + 1u);
  EXPECT_EQ(copyHeader[12], ".CLASS");
  EXPECT_EQ(copyHeader[162], "X150(PPM)");
}

// The CIPW norm of samples whose names meet on 7 characters names them one for one.
TEST(WholeData, TheCipwResultNamesEverySampleAsTheDataSetDoes) {
  const char* names[] = {"s_NMNH 111", "s_NMNH 112", "s_TR164-1", "s_TR164-2", "s_TR164-3"};
  std::string text = "_NAMES\r\n.SAMPLE NAME\tSiO2\tTiO2\tAl2O3\tFe2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tP2O5\t\r\n";
  for (const char* n : names) text += std::string(n) + "\t49\t1.5\t15\t2\t8\t0.2\t8\t11\t2.5\t0.5\t0.2\t\r\n";
  text += "\xA7\r\n";
  ShellRun run;
  run.dir.Write("_xy.txt", text);
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n" + std::string(kOpen) + "menu \"CIPW Norm\"\nclick BitBtnOK\nclose\n"),
            kScriptOk)
      << run.err;
  const std::vector<std::string> lines = Lines(run.dir.Read("DAT/CIPW.TXT"));
  ASSERT_EQ(lines.size(), 3u + std::size(names));
  EXPECT_EQ(Cells(lines[1])[0], ".SAMPLE NAME");
  for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(Cells(lines[2 + i])[0], names[i]);
}

// Pr and Tm, which the classic table lacks, take their places in a chondrite-normalised
// diagram of the rare earths.
TEST(WholeData, PrAndTmInAChondriteNormalisedPattern) {
  const char* ree[] = {"LA", "CE", "PR", "ND", "SM", "EU", "GD", "TB", "DY", "HO", "ER", "TM", "YB", "LU"};
  std::string text = "_REE\r\n.SAMPLE\t.ROCK\t";
  for (const char* e : ree) text += std::string(e) + "(PPM)\t";
  text += "\r\nA\tBASALT\t";
  for (std::size_t k = 0; k < std::size(ree); ++k) text += std::to_string(10 + k) + "\t";
  text += "\r\n\xA7\r\n";
  ShellRun run;
  run.dir.Write("_xy.txt", text);
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n" + std::string(kOpen) +
                    "menu \"&Spiderman\"\nclick lisBoxSpd \"Chondrite CI, REE (O'Neill 2016)\"\nclick btnRead\n"
                    "click btnDraw\n"),
            kScriptOk)
      << run.err;
  const Session& s = run.S();
  const Forme& norm = s.spider.normHeader;
  std::vector<std::string> drawn;
  for (std::uint32_t k = 1; k <= s.shell.pointCount; ++k) {
    const auto b = static_cast<std::size_t>(s.plot.pointXY[k][0]) + 1;
    drawn.push_back(norm.elementNames[b].str());
    if (norm.elementNames[b] == "Pr") {
      EXPECT_FLOAT_EQ(s.plot.pointXY[k][1], 12.0f / s.spider.normValues[b]);
    }
    if (norm.elementNames[b] == "Tm") {
      EXPECT_FLOAT_EQ(s.plot.pointXY[k][1], 21.0f / s.spider.normValues[b]);
    }
  }
  EXPECT_EQ(drawn.size(), std::size(ree));
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Pr"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Tm"), drawn.end());
}

// Input no table of analyses should hold is read whole and told: a text of a million
// characters, a hundred thousand columns.
TEST(WholeData, HugeTextsAndHeadersAreReadWholeAndTold) {
  const std::string longName(1000000, 'n');
  ShellRun run;
  run.dir.Write("_xy.txt", ".NAME\t.ROCK\tSiO2\tMgO\t\r\n" + longName + "\tBASALT\t50\t7\t\r\nB\tDACITE\t65\t1\t\r\n\xA7\r\n");
  ASSERT_EQ(run.Run("menu \"Whole Data\"\n" + std::string(kOpen)), kScriptOk) << run.err;
  ASSERT_EQ(run.S().samples.count, 2u);
  EXPECT_EQ(run.S().samples.head->row.fields[1].size(), longName.size());
  EXPECT_NE(run.out.find("_xy.txt: sample 1 holds a text of 1000000 characters in FIELD NAME: it is kept whole"),
            std::string::npos)
      << run.out.substr(0, 400);

  std::string wide = ".NAME";
  std::string row = "A";
  for (int k = 1; k <= 100000; ++k) {
    wide += "\tE" + std::to_string(k);
    row += "\t" + std::to_string(k);
  }
  ShellRun many;
  many.dir.Write("_xy.txt", wide + "\r\n" + row + "\r\n\xA7\r\n");
  ASSERT_EQ(many.Run("menu \"Whole Data\"\n" + std::string(kOpen)), kScriptOk) << many.err;
  EXPECT_EQ(many.S().shell.axisHeaders[0].elementCount, 100000);
  EXPECT_EQ(many.S().samples.head->row.values[100000], 100000.0f);
  EXPECT_NE(many.out.find("_xy.txt: The header has 100000 element columns: every one is read."), std::string::npos);
}

}  // namespace
}  // namespace geo::test
