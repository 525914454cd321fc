// The Classify menu in the shell: its items named after the templates, the diagram drawn
// with its fields, the result file, the classified copy (never overwritten silently),
// the controls left to the user, the pages of every style, and how the other diagram
// commands drop the template.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "render/draw_underlay.h"
#include "shell/commands.h"
#include "shell/controls.h"
#include "shell_fixture.h"

namespace geo {
namespace {

namespace fs = std::filesystem;
using test::ShellRun;
using test::TempProgramFolder;

// The order is part of the check: the menu test compares item k with entry k. The nine names fill
// items 0 to 8, so a user's own template lands on item 9. A tenth shipped template needs an entry
// here and moves the indices 9 and 10 used in TemplatesLeftOutAreNamedAndTheGoodOnesServe.
constexpr const char* kShippedNames[] = {
    "TAS (Le Bas et al. 1986)",
    "Alkaline-subalkaline (Irvine & Baragar 1971)",
    "K2O-SiO2 series (Peccerillo & Taylor 1976)",
    "AFM (Irvine & Baragar 1971)",
    "FeOt/MgO-SiO2 (Miyashiro 1974)",
    "Rb-(Y+Nb) (Pearce et al. 1984)",
    "Nb-Y (Pearce et al. 1984)",
    "Nb/Y-Zr/Ti (Pearce 1996)",
    "A/CNK-A/NK (Shand 1943)",
};

// The shipped templates in the program folder's classification folder.
void AddClassification(const TempProgramFolder& dir) {
  // An existing folder is no error here, but copy_file without options throws when the target file
  // exists, so this helper can run once per program folder.
  fs::create_directories(dir.path() / "classification");
  for (const auto& entry : fs::directory_iterator(fs::path(GEODRAW_RESOURCE_DIR) / "classification"))
    fs::copy_file(entry.path(), dir.path() / "classification" / entry.path().filename());
}

// The base class is built first, so its folder exists when the templates are copied in. A test can
// still add files of its own to classification before the first Run: the template messages appear
// in the output of that run.
struct ClassifyRun : ShellRun {
  ClassifyRun() { AddClassification(dir); }
};

// Splits at LF and drops one CR before it, so CRLF and LF files compare alike. The line end that
// closes the file adds no empty line: "a\r\nb\r\n" gives two entries.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// An empty cell between two tabs is kept, but a tab at the end of the line adds nothing:
// "A\t\t5\t" gives three cells. A header of seven names that ends in a tab therefore counts as
// seven.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

// Matches a whole drawn string, not a part of one: "andesite" is not found in "basaltic andesite".
bool HasText(const RecordingCanvas& canvas, const std::string& text) {
  const auto texts = canvas.Texts();
  return std::any_of(texts.begin(), texts.end(), [&](const RecordedText& t) { return t.text == text; });
}

// Counts line segments, not fields: one outline adds several. Tests can ask for a lower bound or
// for zero, not for a number of fields.
int GreyLines(const RecordingCanvas& canvas) {
  const auto lines = canvas.Lines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const RecordedLine& l) { return l.colour == kUnderlayGrey; }));
}

TEST(ShellClassify, TheMenuNamesTheTemplatesOnceADataSetWithElementsIsOpen) {
  ClassifyRun run;
  ASSERT_EQ(run.Run(""), 0) << run.err;
  EXPECT_FALSE(run.M(MenuId::mnClassify).visible);
  // The items carry their names and hints while the Classify menu above them is still hidden,
  // since no data set is open yet. Items past the shipped templates must be hidden, not merely
  // blank.
  for (int k = 0; k < kClassifyItemCount; ++k) {
    const MenuItem& item = run.M(ClassifyItem(k));
    if (k < static_cast<int>(std::size(kShippedNames))) {
      EXPECT_EQ(item.caption, kShippedNames[k]);
      EXPECT_TRUE(item.visible);
      EXPECT_FALSE(item.hint.empty());  // the citation
    } else {
      EXPECT_FALSE(item.visible) << k;
    }
  }
  // The same shell goes on: what a Run opened or chose is still there for the next one. Many tests
  // here build on this.
  ASSERT_EQ(run.Run("menu \"&Test\"\n"), 0) << run.err;
  EXPECT_TRUE(run.M(MenuId::mnClassify).visible);

  // A list file alone, without element columns in its data file, offers no Classify.
  ShellRun bare;
  AddClassification(bare.dir);
  bare.dir.AddFixture("shell_one_field.txt", "_xy.txt");
  ASSERT_EQ(bare.Run("menu \"Single File\"\nclick BitBtnOK\n"), 0) << bare.err;
  // Ties the menu to the element count instead of to a fixed answer, so the check holds whatever
  // columns the opened files provide.
  EXPECT_EQ(bare.S().shell.axisHeaders[0].elementCount > 0, bare.M(MenuId::mnClassify).visible);

  // Without templates beside the program the menu stays hidden.
  ShellRun none;
  // A plain ShellRun without AddClassification has no templates, so opening the same data set must
  // not bring the menu up.
  ASSERT_EQ(none.Run("menu \"&Test\"\n"), 0) << none.err;
  EXPECT_FALSE(none.M(MenuId::mnClassify).visible);
  EXPECT_FALSE(none.M(ClassifyItem(0)).visible);
}

TEST(ShellClassify, TemplatesLeftOutAreNamedAndTheGoodOnesServe) {
  ClassifyRun run;
  // The edges from (40, 0) to (80, 20) and from (80, 0) to (40, 20) cross at (60, 10). The points
  // stand on the eleventh line of the file, which is the line the message must name.
  run.dir.Write("classification/50_bad.txt",
                "template Bad\nname Bad one\nsource me\nkind xy\nx SiO2\ny MgO\nxrange 40 80\nyrange 0 20\n"
                "field A\nname a\npoints 40 0; 80 20; 80 0; 40 20\n");
  // The outline is a sound triangle, so the name, already used by the shipped TAS template, is the
  // only reason to leave this one out.
  run.dir.Write("classification/60_again.txt",
                "template Again\nname TAS (Le Bas et al. 1986)\nsource me\nkind xy\nx SiO2\ny MgO\n"
                "xrange 40 80\nyrange 0 20\nfield A\nname a\npoints 40 0; 80 0; 80 20\n");
  // The two rectangles meet at MgO 5 and together fill the frame of 40 to 80 by 0 to 20, so a
  // sample inside the frame has to come out as lo or hi. The word after "template", not the name,
  // goes into the result file's name: CLASS_MgO.TXT.
  run.dir.Write("classification/70_mine.txt",
                "template MgO\nname MgO against SiO2 (my fields)\nsource My thesis (2025), Fig. 3.\nkind xy\n"
                "x SiO2\ny MgO\nxrange 40 80\nyrange 0 20\n"
                "field lo\nname low MgO\npoints 40 0; 80 0; 80 5; 40 5\n"
                "field hi\nname high MgO\npoints 40 5; 80 5; 80 20; 40 20\n");
  ASSERT_EQ(run.Run(""), 0) << run.err;
  EXPECT_NE(run.out.find("message: classification/50_bad.txt, line 11: field A: the outline crosses or touches "
                         "itself\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("message: classification/60_again.txt: the name \"TAS (Le Bas et al. 1986)\" is already "
                         "an item of the menu; left out\n"),
            std::string::npos)
      << run.out;
  // Item 9 follows the nine shipped ones directly and item 10 is hidden, so the two rejected files
  // took up no place in the menu.
  EXPECT_EQ(run.M(ClassifyItem(9)).caption, "MgO against SiO2 (my fields)");
  EXPECT_FALSE(run.M(ClassifyItem(10)).visible);

  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"MgO against SiO2 (my fields)\"\n"), 0) << run.err;
  const auto rows = FileLines(run.dir.Read("DAT/CLASS_MgO.TXT"));
  // Two head lines, 45 samples and the closing mark make 48 lines. The loop below runs from 2 to
  // 46 to skip both ends.
  ASSERT_EQ(rows.size(), 2u + 45u + 1u);
  for (std::size_t i = 2; i < 47; ++i) {
    const auto cells = Cells(rows[i]);
    ASSERT_GE(cells.size(), 7u);
    EXPECT_TRUE(cells[1] == "lo" || cells[1] == "hi") << rows[i];
  }
}

TEST(ShellClassify, TasOfTheExampleDataSet) {
  ClassifyRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"TAS (Le Bas et al. 1986)\"\n"), 0) << run.err;
  const Session& s = run.S();
  ASSERT_NE(ChosenTemplate(s), nullptr);
  EXPECT_EQ(s.shell.diagramKind, DiagramKind::xy);
  EXPECT_EQ(s.shell.pointCount, 45);
  EXPECT_EQ(s.shell.axisTitle[0], "SiO2 wt%");
  EXPECT_EQ(s.shell.axisTitle[1], "Na2O+K2O wt%");

  // The range edits start at the template's frame; the axis controls are the template's.
  EXPECT_EQ(run.C(ControlId::edXHih).text, "80");
  EXPECT_EQ(run.C(ControlId::edXLow).text, "35");
  EXPECT_EQ(run.C(ControlId::edYHih).text, "16");
  EXPECT_EQ(run.C(ControlId::edYLow).text, "0");
  for (ControlId id : {ControlId::ListBoxX, ControlId::ListBoxY, ControlId::cbComplex, ControlId::cbLogX})
    EXPECT_FALSE(run.C(id).visible) << ControlName(id);
  for (ControlId id : {ControlId::btnDraw, ControlId::btnSav, ControlId::ListBoxField, ControlId::cbMuet})
    EXPECT_TRUE(run.C(id).visible) << ControlName(id);

  // Drawn: the fields in grey, then the points; the legend names the diagram and its fields.
  EXPECT_GT(GreyLines(run.host.diagram), 40);
  EXPECT_TRUE(HasText(run.host.diagram, "andesite"));
  EXPECT_TRUE(HasText(run.host.legend, "Pc"));
  EXPECT_TRUE(HasText(run.host.legend, "foidite"));

  // A point names its sample as on any diagram: the label is written 3 pixels right of
  // and above the point.
  const auto& texts = run.host.diagram.Texts();
  // The point's own position is worked back from its label. Pixel rows count downwards, so a label
  // at (103, 97) belongs to a point at (100, 100): 3 is taken from x and added to y.
  const auto label = std::find_if(texts.begin(), texts.end(), [](const RecordedText& t) { return t.text == "KV-01"; });
  ASSERT_NE(label, texts.end());
  // The output is emptied because the check below wants the identify line at position 0, with
  // nothing from the earlier run before it.
  run.out.clear();
  const std::string at = std::to_string(label->x - 3) + " " + std::to_string(label->y + 3);
  ASSERT_EQ(run.Run("identify " + at + "\n"), 0) << run.err;
  EXPECT_EQ(run.out.rfind("identify " + at + ": KV-01 (", 0), 0u) << run.out;

  // The summary: the classes found, in the template's order.
  const std::string summary = s.lastMessage;
  // rfind with position 0 tests for a prefix, here and in the other checks of this form. The class
  // counts 10, 8, 10, 9 and 8 add up to the 45 samples of the first line.
  EXPECT_EQ(summary.rfind("TAS (Le Bas et al. 1986): 45 samples\nB-sub subalkali basalt: 10\nO1 basaltic andesite: 8\n"
                          "O2 andesite: 10\nO3 dacite: 9\nR rhyolite: 8\n",
                          0),
            0u)
      << summary;
  EXPECT_NE(summary.find("\nwritten: DAT/CLASS_TAS.TXT, _xy_TAS.txt"), std::string::npos) << summary;

  // The result file names every sample, with its runner-up and margin.
  const auto rows = FileLines(run.dir.Read("DAT/CLASS_TAS.TXT"));
  ASSERT_EQ(rows.size(), 2u + 45u + 1u);
  EXPECT_EQ(rows[1], ".SAMPLE\t.CLASS\t.NEXT\t.NOTE\tXplot\tYplot\tMARGIN\t");
  EXPECT_EQ(rows.back(), "\xA7");
  for (std::size_t i = 2; i < 47; ++i) {
    // Seven cells match the seven names of the header. The assertion also guards the indexing
    // below, up to cells[6].
    const auto cells = Cells(rows[i]);
    ASSERT_EQ(cells.size(), 7u) << rows[i];
    EXPECT_EQ(cells[0].rfind("KV-", 0), 0u);
    EXPECT_NE(cells[1], "_");
    EXPECT_NE(cells[2], "_");
    EXPECT_EQ(cells[3], "_");
    EXPECT_GE(std::stod("0" + cells[6]), 0.0) << rows[i];
  }
  // The classified copy: the list's FIELDS, CLASS, and every column of the data file.
  const auto copy = FileLines(run.dir.Read("_xy_TAS.txt"));
  ASSERT_EQ(copy.size(), 2u + 45u + 1u);
  EXPECT_EQ(copy[1].rfind(".SAMPLE\t.CODE\t.ROCK\t.SYMBOL\t.SITE\t.CLASS\tSiO2\t", 0), 0u) << copy[1];
  EXPECT_EQ(Cells(copy[2])[5], Cells(rows[2])[1]);
}

TEST(ShellClassify, SelectionSymbolsAndRangesWorkAsOnAnyDiagram) {
  ClassifyRun run;
  // A selection made before stays; colour and symbol codes apply at once.
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nmenu \"&Select Series\"\nclick ListBoxField \"ROCK\"\n"
                    "click ChkListSelec \"BASALT.\"\nmenu \"TAS (Le Bas et al. 1986)\"\n"),
            0)
      << run.err;
  // The 10 points are the BASALT. samples picked under X-Y draw. Choosing a template must not
  // widen the selection back to all 45, nor may the change of colours and symbols below.
  EXPECT_EQ(run.S().shell.pointCount, 10);
  ASSERT_EQ(run.Run("menu \"C&olor+Symbol\"\nclick ListBoxField \"CODE\"\n"), 0) << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 10);
  // Points are counted from 1 in pointColour, so the loop runs from 1 to 10 rather than from 0 to
  // 9.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(run.S().plot.pointColour[static_cast<std::size_t>(k)], 1);  // B: black

  // A zoom by the range edits: the fields are cut at the new frame.
  ASSERT_EQ(run.Run("type edXLow \"45\"\ntype edXHih \"60\"\ntype edYHih \"8\"\nclick btnDraw\n"), 0) << run.err;
  // Exact comparison is sound here, because 45 and 8 have exact float values.
  EXPECT_EQ(run.S().plot.axisMin[0], 45.0f);
  EXPECT_EQ(run.S().plot.axisMax[1], 8.0f);
  const PlotState& plot = run.S().plot;
  // Checking both ends is enough: the frame is a rectangle, so a straight segment with its ends
  // inside lies wholly inside.
  for (const RecordedLine& l : run.host.diagram.Lines()) {
    if (l.colour != kUnderlayGrey) continue;
    for (int x : {l.x1, l.x2}) EXPECT_TRUE(x >= plot.frameLeft && x <= plot.frameRight) << x;
    for (int y : {l.y1, l.y2}) EXPECT_TRUE(y >= plot.frameTop && y <= plot.frameBottom) << y;
  }
}

// Pearce's frames are not whole decades: the range edits show the template's top and
// the decades that reach down to its foot.
TEST(ShellClassify, LogarithmicFramesKeepTheTopAndWholeDecades) {
  ClassifyRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"Rb-(Y+Nb) (Pearce et al. 1984)\"\n"), 0) << run.err;
  // With a logarithmic axis the low edit holds a number of decades, not a value: the foot is the
  // top divided by ten to that power. 2000 with 3 decades reaches 2. For Y, log10(2000/1) is about
  // 3.3 and is rounded up to 4, so the axis goes down to 0.2.
  EXPECT_TRUE(run.C(ControlId::cbLogX).checked);
  EXPECT_EQ(run.C(ControlId::edXHih).text, "2000");
  EXPECT_EQ(run.C(ControlId::edXLow).text, "3");  // 2 to 2000
  EXPECT_EQ(run.C(ControlId::edYHih).text, "2000");
  EXPECT_EQ(run.C(ControlId::edYLow).text, "4");  // 1 to 2000 needs 3.3: 0.2 to 2000
  EXPECT_EQ(run.S().plot.modules[1], 4);
  EXPECT_EQ(run.S().shell.pointCount, 45);
}

TEST(ShellClassify, AnyOtherDiagramCommandDropsTheTemplate) {
  // The same X-Y diagram saved after a classification and in a fresh run: the same page.
  ClassifyRun run;
  // Both runs share these steps, so the classification made before them in the first run is the
  // only difference when the page is saved.
  const std::string xy =
      "menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\nclick btnDraw\nclick btnSav\n";
  // The AFM diagram is drawn but not saved, so the X-Y diagram is still the first saved page and
  // gets number 01, as in the fresh run.
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"AFM (Irvine & Baragar 1971)\"\n" + xy), 0) << run.err;
  EXPECT_EQ(ChosenTemplate(run.S()), nullptr);
  EXPECT_EQ(GreyLines(run.host.diagram), 0);
  EXPECT_TRUE(run.C(ControlId::ListBoxX).visible);
  // The template is chosen anew in each round because the command of the round before dropped it;
  // the assertion keeps the later null check from passing for nothing. The space at the end of
  // "&Triangle " belongs to the menu's caption.
  for (const char* other : {"&Triangle ", "&Histogram", "&Spiderman"}) {
    ASSERT_EQ(run.Run("menu \"TAS (Le Bas et al. 1986)\"\n"), 0) << run.err;
    ASSERT_NE(ChosenTemplate(run.S()), nullptr);
    ASSERT_EQ(run.Run("menu \"" + std::string(other) + "\"\n"), 0) << run.err;
    EXPECT_EQ(ChosenTemplate(run.S()), nullptr) << other;
  }
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), 0) << run.err;
  ShellRun fresh;
  ASSERT_EQ(fresh.Run("menu \"&Test\"\n" + xy + "menu \"&Quit\"\n"), 0) << fresh.err;
  for (const char* page : {"PS/01SiK_.ps", "PS/lab_01SiK_.ps", "PS/leg_01SiK_.ps"}) {
    // Two empty pages would also compare equal, so the fresh one is first shown to hold something.
    EXPECT_FALSE(fresh.dir.Read(page).empty()) << page;
    EXPECT_EQ(run.dir.Read(page), fresh.dir.Read(page)) << page;
  }
}

TEST(ShellClassify, PagesOfEveryStyleCarryTheFields) {
  ClassifyRun run;
  // The number in a page name counts saved diagrams across style changes: TAS is 01, AFM 02,
  // Nb/Y-Zr/Ti 03 and the second AFM 04. In the small style the last two share one page, which is
  // named after the first of them.
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"TAS (Le Bas et al. 1986)\"\nclick btnSav\n"
                    "menu \"AFM (Irvine & Baragar 1971)\"\nclick btnSav\n"
                    "menu \"&OutputSelections\"\nchoose rgpDiagramSize \"1 to 6 Diagrams 75 x 75 mm\"\n"
                    "click cbPsGreyScale\nclick btnOK\n"
                    "menu \"Nb/Y-Zr/Ti (Pearce 1996)\"\nclick btnSav\nmenu \"AFM (Irvine & Baragar 1971)\"\n"
                    "click cbTrgDown\nclick btnDraw\nclick btnSav\nmenu \"&Quit\"\n"),
            0)
      << run.err;
  const std::string tas = run.dir.Read("PS/01TAS.ps");
  EXPECT_NE(tas.find("%%%%FIELDS 01TAS\r\n"), std::string::npos);
  // PostScript paints later marks over earlier ones, so the fields must come before the symbols or
  // they would cover the points.
  EXPECT_LT(tas.find("%%%%FIELDS 01TAS"), tas.find("%%%%SYMBOLS 01TAS"));
  EXPECT_NE(run.dir.Read("PS/leg_01TAS.ps").find("(picrobasalt) show"), std::string::npos);
  EXPECT_NE(run.dir.Read("PS/02AFM.ps").find("%%%%FIELDS 02AFM"), std::string::npos);
  // Two small diagrams on one grey page, no companion pages.
  const std::string six = run.dir.Read("PS/03NbY-ZrTi.ps");
  EXPECT_NE(six.find("%%%%FIELDS 03NbY-ZrTi"), std::string::npos);
  EXPECT_NE(six.find("%%%%FIELDS 04AFM"), std::string::npos);
  EXPECT_FALSE(run.dir.Exists("PS/lab_03NbY-ZrTi.ps"));
  EXPECT_NE(six.find("geodraw page (grey scale)"), std::string::npos);
}

TEST(ShellClassify, TheClassifiedCopyIsNeverOverwrittenSilently) {
  ClassifyRun run;
  const std::string tas = "menu \"TAS (Le Bas et al. 1986)\"\n";
  ASSERT_EQ(run.Run("menu \"&Test\"\n" + tas), 0) << run.err;
  const std::string copy = run.dir.Read("_xy_TAS.txt");
  ASSERT_FALSE(copy.empty());
  // The same copy again: nothing to ask.
  ASSERT_EQ(run.Run(tas), 0) << run.err;
  EXPECT_NE(run.S().lastMessage.find("_xy_TAS.txt (unchanged)"), std::string::npos) << run.S().lastMessage;
  EXPECT_EQ(run.out.find("file dialog"), std::string::npos);

  // Another file of that name: kept unless the user names where the copy goes.
  run.dir.Write("_xy_TAS.txt", "mine\r\n");
  ASSERT_EQ(run.Run(tas), 0) << run.err;
  EXPECT_NE(run.out.find("file dialog \"Save the classified copy (_xy_TAS.txt exists)\": cancelled\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.dir.Read("_xy_TAS.txt"), "mine\r\n");
  EXPECT_NE(run.S().lastMessage.find("no classified copy: _xy_TAS.txt exists and was kept"), std::string::npos);
  const std::string other = (run.dir.path() / "tas_copy.txt").string();
  ASSERT_EQ(run.Run("answer-file \"" + other + "\"\n" + tas), 0) << run.err;
  EXPECT_EQ(run.dir.Read("tas_copy.txt"), copy);
  EXPECT_EQ(run.dir.Read("_xy_TAS.txt"), "mine\r\n");

  // A pipe of that name is not read (it would hold the program) and is kept as well.
  fs::remove(run.dir.path() / "_xy_TAS.txt");
  ASSERT_EQ(::mkfifo((run.dir.path() / "_xy_TAS.txt").c_str(), 0600), 0);
  ASSERT_EQ(run.Run(tas), 0) << run.err;
  EXPECT_NE(run.S().lastMessage.find("no classified copy: _xy_TAS.txt exists and was kept"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(run.dir.path() / "_xy_TAS.txt"));
}

// A classified copy opened and classified again: one more CLASS, no empty column.
TEST(ShellClassify, ACopyOfACopyGainsNoEmptyColumn) {
  ClassifyRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"TAS (Le Bas et al. 1986)\"\n"), 0) << run.err;
  // The copy takes the name that "Single File" opens. This also frees _xy_TAS.txt, so the second
  // classification can write its copy without asking.
  fs::rename(run.dir.path() / "_xy_TAS.txt", run.dir.path() / "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclick BitBtnOK\nmenu \"TAS (Le Bas et al. 1986)\"\n"), 0) << run.err;
  const auto first = FileLines(run.dir.Read("_xy.txt"));
  const auto second = FileLines(run.dir.Read("_xy_TAS.txt"));
  ASSERT_GT(second.size(), 2u);
  // The one extra column is the new CLASS. Lines end in a tab, and if reading took that for a
  // column with no name, the second copy would have grown by two.
  EXPECT_EQ(Cells(second[1]).size(), Cells(first[1]).size() + 1);
  EXPECT_EQ(second[1].find("*"), std::string::npos) << second[1];
}

TEST(ShellClassify, AResultFileThatCannotBeWrittenIsNamedAndTheRestGoesOn) {
  ClassifyRun run;
  // The shell is started while DAT can still be a folder; the folder is replaced only afterwards.
  ASSERT_EQ(run.Run(""), 0);
  fs::remove_all(run.dir.path() / "DAT");
  // A plain file named DAT makes it impossible to create anything below it, whatever rights the
  // user running the test has.
  run.dir.Write("DAT", "a file where the folder should be");
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"TAS (Le Bas et al. 1986)\"\n"), 0) << run.err;
  // The text is checked only up to the colon, since the reason that follows may differ between
  // systems.
  EXPECT_NE(run.out.find("message: Cannot create " + run.dir.folder() + "DAT/CLASS_TAS.TXT: "), std::string::npos)
      << run.out;
  EXPECT_EQ(run.S().shell.pointCount, 45);
  EXPECT_TRUE(run.dir.Exists("_xy_TAS.txt"));
  EXPECT_NE(run.S().lastMessage.find("written: _xy_TAS.txt"), std::string::npos) << run.S().lastMessage;
}

// Separate X and Y files: the majors split between them are read together, for the axes
// and for the norm that names basanites and alkali basalts, as from one file.
TEST(ShellClassify, SeparateFilesAreReadTogetherAndTheNormToo) {
  // SiO2 stands in this file and Na2O and K2O in the other, so even the two TAS axes need both.
  // The Y file lists sub before bsn, so joining by line instead of by sample name would mix up
  // their values.
  const char* x =
      "_X\r\n.SAMPLE\tSiO2\tTiO2\tAl2O3\tMgO\tCaO\t\r\n"
      "bsn\t42.19\t3.18\t12.8\t8.35\t10.9\t\r\n"
      "sub\t49.92\t1.55\t17.27\t5.87\t10.34\t\r\n"
      "alk\t46.5\t2.2\t15.2\t7.9\t10.1\t\r\n\xA7\r\n";
  const char* y =
      "_Y\r\n.SAMPLE\tFe2O3\tFeO\tMnO\tNa2O\tK2O\tP2O5\t\r\n"
      "sub\t3.31\t6.71\t0.17\t2.86\t1.71\t0.3\t\r\n"
      "bsn\t4.5\t9.0\t0.17\t2.8\t1.14\t0.62\t\r\n"
      "alk\t3\t8.4\t0.18\t3.3\t1.2\t0.5\t\r\n\xA7\r\n";
  // The same numbers joined by hand in the X file's order. sub (SiO2 49.92, alkalis 2.86 + 1.71 =
  // 4.57) and alk (46.5, 3.3 + 1.2 = 4.5) both plot in the basalt field, so only the norm can tell
  // B-sub from B-alk.
  std::string single = "_ONE\r\n.SAMPLE\tSiO2\tTiO2\tAl2O3\tMgO\tCaO\tFe2O3\tFeO\tMnO\tNa2O\tK2O\tP2O5\t\r\n";
  single += "bsn\t42.19\t3.18\t12.8\t8.35\t10.9\t4.5\t9.0\t0.17\t2.8\t1.14\t0.62\t\r\n";
  single += "sub\t49.92\t1.55\t17.27\t5.87\t10.34\t3.31\t6.71\t0.17\t2.86\t1.71\t0.3\t\r\n";
  single += "alk\t46.5\t2.2\t15.2\t7.9\t10.1\t3\t8.4\t0.18\t3.3\t1.2\t0.5\t\r\n\xA7\r\n";

  ClassifyRun separate;
  separate.dir.Write("_x.txt", x);
  separate.dir.Write("_y.txt", y);
  ASSERT_EQ(separate.Run("menu \"Separate X Y Files\"\nclick BitBtnOK\nmenu \"TAS (Le Bas et al. 1986)\"\n"), 0)
      << separate.err;
  ClassifyRun one;
  one.dir.Write("_xy.txt", single);
  ASSERT_EQ(one.Run("menu \"Single File\"\nclick BitBtnOK\nmenu \"TAS (Le Bas et al. 1986)\"\n"), 0) << one.err;

  const auto a = FileLines(separate.dir.Read("DAT/CLASS_TAS.TXT"));
  const auto b = FileLines(one.dir.Read("DAT/CLASS_TAS.TXT"));
  ASSERT_EQ(a.size(), 6u);
  // The first line is left out of the comparison; the header, the three samples and the closing
  // mark must be the same.
  EXPECT_EQ(std::vector<std::string>(a.begin() + 1, a.end()), std::vector<std::string>(b.begin() + 1, b.end()));
  EXPECT_EQ(Cells(a[2])[1], "U1-bsn");
  EXPECT_EQ(Cells(a[3])[1], "B-sub");
  EXPECT_EQ(Cells(a[4])[1], "B-alk");
  // The copy holds the X file's columns, then the Y file's.
  EXPECT_EQ(FileLines(separate.dir.Read("_x_TAS.txt"))[1],
            ".SAMPLE\t.CLASS\tSiO2\tTiO2\tAl2O3\tMgO\tCaO\tFe2O3\tFeO\tMnO\tNa2O\tK2O\tP2O5\t");
}

// Classifying and writing report how far they have got.
class ProgressHost final : public ScriptHost, public Progress {
 public:
  Canvas& DiagramCanvas(int, int) override { return diagram; }
  Canvas& LegendCanvas() override { return legend; }
  std::string ClipboardText() override { return {}; }
  void SetClipboard(const std::string&) override {}
  std::optional<std::string> SaveDiagramImage(const std::string&) override { return "no images here"; }
  std::optional<std::string> SaveLegendImage(const std::string&) override { return "no images here"; }
  Progress& WorkProgress() override { return *this; }
  void Report(std::string_view work, double fraction) override { reports.emplace_back(work, fraction); }

  RecordingCanvas diagram, legend;
  std::vector<std::pair<std::string, double>> reports;
};

// Iron as a download gives it: a total in a column the import cut to Fe2O3to, alone (N-3)
// or beside a FeO (B-1). The norm and the diagrams read it by one rule: a total alone
// counts as FeO, a total beside FeO gives Fe2O3 as the difference. So the CIPW norm
// (iron as analysed, recalculated) and TAS place each sample at the same SiO2.
TEST(ShellIron, TheNormAndTheDiagramsReadADownloadsIronAlike) {
  ClassifyRun run;
  run.dir.AddFixture("shell_iron_totals.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"CIPW Norm\"\n"
                    "choose rgpCipwIron \"None: FeO and Fe2O3 as analysed\"\nclick BitBtnOK\nclose\n"
                    "menu \"TAS (Le Bas et al. 1986)\"\n"),
            0)
      << run.err;
  EXPECT_EQ(run.out.find("No column for"), std::string::npos) << run.out;
  const auto norm = FileLines(run.dir.Read("DAT/CIPW.TXT"));
  const auto tas = FileLines(run.dir.Read("DAT/CLASS_TAS.TXT"));
  ASSERT_EQ(norm.size(), 5u);
  ASSERT_EQ(tas.size(), 5u);
  struct Expected {
    const char* sample;
    const char* silica;  // of the analysis recalculated with its iron, 5 digits
    const char* fe2o3;
    const char* feo;
  };
  // N-3: 13.87 Fe2O3 of total iron are 12.4804 FeO, in a sum of 100.78.
  // B-1: 12.9 - 9.1 / 0.899815 = 2.7868 Fe2O3 beside the 9.1 FeO, in a sum of 100.02.
  const Expected expected[] = {{"N-3", "42.568", "0", "12.384"}, {"B-1", "48.492", "2.7863", "9.0985"}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].sample);
    const auto n = Cells(norm[2 + i]);
    ASSERT_GE(n.size(), 7u);
    EXPECT_EQ(n[0], expected[i].sample);
    EXPECT_EQ(n[2], expected[i].silica);
    EXPECT_EQ(n[5], expected[i].fe2o3);
    EXPECT_EQ(n[6], expected[i].feo);
    const auto t = Cells(tas[2 + i]);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[4], expected[i].silica);
  }
  EXPECT_EQ(Cells(tas[2])[1].substr(0, 2), "U1");
}

TEST(ShellClassify, ClassifyingAndWritingReportTheirProgress) {
  TempProgramFolder dir;
  // Without ShellRun the program folder has to be filled by hand, and before the shell starts.
  // Folder and host are declared ahead of the shell so that they outlive it.
  test::AddAllResources(dir);
  AddClassification(dir);
  ProgressHost host;
  Shell shell(dir.folder(), host);
  shell.Start();
  std::ostringstream out, err;
  ASSERT_EQ(RunScript(shell, host, "menu \"&Test\"\nmenu \"TAS (Le Bas et al. 1986)\"\n", out, err), 0) << err.str();
  for (const char* work : {"Classifying by TAS (Le Bas et al. 1986)", "Writing CLASS_TAS.TXT",
                           "Writing the classified copy"}) {
    std::vector<double> fractions;
    for (const auto& [w, f] : host.reports)
      if (w == work) fractions.push_back(f);
    // An empty list would count as sorted, and back() on it is undefined, so the test stops here
    // if a piece of work sent no report.
    ASSERT_FALSE(fractions.empty()) << work;
    // Equal neighbours are allowed: progress may stand still but not go back, and the last report
    // must be exactly 1.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end())) << work;
    EXPECT_EQ(fractions.back(), 1.0) << work;
  }
}

// A classification drawn after a spider does not keep the spider's caption: the diagram
// window takes its own again, the classification being named in the legend.
TEST(ShellClassify, TheDiagramWindowDropsTheCaptionOfASpiderBefore) {
  ClassifyRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nclick btnDraw\n"),
            0)
      << run.err;
  ASSERT_NE(run.shell->Model()[WindowId::TImageForm].caption, "Diagram");
  for (const char* item : {"TAS (Le Bas et al. 1986)", "AFM (Irvine & Baragar 1971)"}) {
    SCOPED_TRACE(item);
    ASSERT_EQ(run.Run("menu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nclick btnDraw\nmenu \"" +
                      std::string(item) + "\"\n"),
              0)
        << run.err;
    EXPECT_EQ(run.shell->Model()[WindowId::TImageForm].caption, "Diagram");
  }
}

}  // namespace
}  // namespace geo
