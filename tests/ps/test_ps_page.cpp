// The page file: template copy, plot block head and tail, page layout and the saves.
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ps/lib_ps.h"
#include "ps/ps_test_support.h"
#include "support/write_failures.h"

namespace geo {
namespace {

namespace fs = std::filesystem;
using pstest::Lines;
using pstest::ReadFile;
using pstest::TempFolder;
using pstest::WriteFile;
using StrLines = std::vector<std::string>;

// Only whole lines count: "showpage" inside a longer line is not a match.
std::size_t CountOf(const StrLines& lines, const std::string& text) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

TEST(LayoutOfStyle, SizesAndPlacesOfTheFourStyles) {
  struct Case {
    // The scale is in tenths, and the size on paper follows from it: style 3 is 80 wide at scale
    // 12, so wmm = 80 * 12 / 10 = 96.
    int style, k, perPage, width, height, scale, t, x, y, wmm, hmm;
  };
  // In style 4, k picks one of six places, left to right and then down: odd k stands at x 5, even
  // k at x 95, and y drops by 90 for each row. Style 7 stands for a number outside 1 to 4 and gets
  // a layout with perPage 0.
  const Case cases[] = {
      {1, 1, 1, 100, 100, 12, 70, 10, 150, 120, 120}, {2, 1, 1, 70, 70, 10, 100, 10, 190, 70, 70},
      {3, 1, 1, 80, 60, 12, 80, 10, 198, 96, 72},     {4, 1, 6, 70, 70, 10, 100, 5, 200, 70, 70},
      {4, 2, 6, 70, 70, 10, 100, 95, 200, 70, 70},    {4, 3, 6, 70, 70, 10, 100, 5, 110, 70, 70},
      {4, 4, 6, 70, 70, 10, 100, 95, 110, 70, 70},    {4, 5, 6, 70, 70, 10, 100, 5, 20, 70, 70},
      {4, 6, 6, 70, 70, 10, 100, 95, 20, 70, 70},     {7, 1, 0, 100, 100, 12, 75, 10, 140, 120, 120},
  };
  for (const Case& c : cases) {
    const PsLayout l = LayoutOfStyle(static_cast<PageStyle>(c.style), static_cast<std::uint8_t>(c.k));
    SCOPED_TRACE("style " + std::to_string(c.style) + " k " + std::to_string(c.k));
    EXPECT_EQ(l.perPage, c.perPage);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.scale, c.scale);
    EXPECT_EQ(l.triangleFactor, c.t);
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.y, c.y);
    EXPECT_EQ(l.wmm, c.wmm);
    EXPECT_EQ(l.hmm, c.hmm);
  }
}

// The counter has two digits with a leading zero. An X-Y plot adds two axis codes and a triangle
// three; the other kinds add a fixed ending and ignore the codes.
TEST(PlotName, CounterDigitsAndKind) {
  const std::array<std::string, 3> codes{"Si", "Mg", "K_"};
  EXPECT_EQ(PlotName(7, DiagramKind::xy, codes), "07SiMg");
  EXPECT_EQ(PlotName(42, DiagramKind::triangle, codes), "42SiMgK_");
  EXPECT_EQ(PlotName(0, DiagramKind::profile, codes), "00PRO");
  EXPECT_EQ(PlotName(99, DiagramKind::histogram, codes), "99HIS");
  EXPECT_EQ(PlotName(10, DiagramKind::spider, codes), "10SPD");
}

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    templatePath = folder.str() + "template.ps";
    // Bare LF and CR LF line ends are mixed on purpose, and one line follows %END, so both the
    // rewriting of line ends and the stop can be seen.
    WriteFile(templatePath, "%!PS\nline two\r\n%END prolog\nnot copied\n");
  }
  TempFolder folder;
  std::string templatePath;
  PsWriter w;
};

TEST_F(PageTest, BeginPlotCopiesTheTemplateUpToEndAndWritesTheHead) {
  const std::string out = folder.str() + "PS/";
  // The PS folder does not exist yet; BeginPlot makes it.
  ASSERT_TRUE(BeginPlot(w, out, templatePath, "07SiMg", 10, 190, "BASALT.DACITE."));
  EXPECT_TRUE(w.pageOpen);
  EXPECT_EQ(w.plotName, "07SiMg");
  EndPlot(w);
  EndPage(w);
  EXPECT_FALSE(w.pageOpen);
  const std::string text = ReadFile(out + "07SiMg.ps");
  // The whole file is compared, so the order of the parts is fixed too: template, head, plot block
  // and, from EndPage, "showpage". All line ends come out as CR LF.
  EXPECT_EQ(text,
            "%!PS\r\nline two\r\n%END prolog\r\n"
            "%%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%%\r\n"
            "%%%%Sample File= _\r\n%%%%X-Data File= _\r\n%%%%Y-Data File= _\r\n"
            "%%%%Selection  = BASALT.DACITE.\r\n%%%%BEGIN PLOT 07SiMg\r\ngsave\r\n"
            "10 mm 190 mm translate %absolute coordinates of plot (mm)\r\n"
            "grestore\r\n%%%%END PLOT 07SiMg\r\n"
            "%%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%%\r\nshowpage\r\n");
}

TEST_F(PageTest, OpenPageIsContinuedUnderItsFirstName) {
  // The folder is given without a closing slash here, and the page still lands inside it.
  const std::string out = folder.str() + "PS";
  ASSERT_TRUE(BeginPlot(w, out, templatePath, "01SiMg", 5, 200, ""));
  EndPlot(w);
  // A page is open, so the call adds a block to it and does not copy the template again. The new
  // name shows up in the block only, not as a file.
  ASSERT_TRUE(BeginPlot(w, out, templatePath, "02SiCa", 95, 200, ""));
  EndPlot(w);
  EndPage(w);
  EXPECT_FALSE(fs::exists(out + "/02SiCa.ps"));
  const StrLines lines = Lines(ReadFile(out + "/01SiMg.ps"));
  EXPECT_EQ(CountOf(lines, "%!PS"), 1u);
  EXPECT_EQ(CountOf(lines, "%%%%BEGIN PLOT 02SiCa"), 1u);
  EXPECT_EQ(lines.back(), "showpage");
}

TEST_F(PageTest, TemplateWithoutEndLineIsCopiedWhole) {
  // The last template line has no line end; it still has to come out as a line of its own, or the
  // plot head would run on from it.
  WriteFile(templatePath, "%!PS\n/mm {2.83 mul} def\nno end line");
  ASSERT_TRUE(BeginPlot(w, folder.str(), templatePath, "p", 0, 0, ""));
  EndPage(w);
  const StrLines lines = Lines(ReadFile(folder.str() + "p.ps"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "no end line");
  EXPECT_EQ(lines[3], "%%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%% %%%%");
}

// A folder that cannot be made is told, with the folder and why: a file in the way (of
// the folder itself or of a folder above it), a link to nothing.
TEST_F(PageTest, FolderThatCannotBeMadeIsAnError) {
  WriteFile(folder.str() + "file", "x");
  // The target "gone" is not created, so the link points to nothing.
  fs::create_symlink(folder.str() + "gone", folder.str() + "link");
  const std::pair<std::string, std::string> cases[] = {
      {"file/", "a file stands in its place"},
      {"file/PS/", std::strerror(ENOTDIR)},
      {"link/", "it is a link to nothing"},
  };
  for (const auto& [dir, reason] : cases) {
    SCOPED_TRACE(dir);
    // The error is caught by hand because its text is checked, not only its type.
    try {
      BeginPlot(w, folder.str() + dir, templatePath, "p", 0, 0, "");
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot save in the folder " + folder.str() + dir + ": " + reason);
    }
    // A page left open after the error would make the next BeginPlot continue it instead of
    // starting a file.
    EXPECT_FALSE(w.pageOpen);
  }
}

TEST_F(PageTest, MissingTemplateIsAnInputOutputError) {
  EXPECT_THROW(BeginPlot(w, folder.str(), folder.str() + "none.ps", "p", 0, 0, ""), IoError);
  EXPECT_FALSE(w.pageOpen);
  // The missing template has to be noticed before a page file is left behind.
  EXPECT_FALSE(fs::exists(folder.str() + "p.ps"));
}

// Code may end a page without asking whether one is open, as the failed save test below does for
// style 2, where the page is already closed.
TEST_F(PageTest, EndPageWithoutPageDoesNothing) {
  EndPage(w);
  EXPECT_FALSE(w.pageOpen);
}

// A program folder holding the two shipped templates, and an X-Y diagram of 3 points.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The templates are copied into the test's own folder, so that a test may delete one without
    // touching the resources.
    for (const char* name : {"_korvel.ps", "_korvelgrey.ps"})
      fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / name, folder.path() / name);
    options.psFolder = folder.str() + "PS/";
    diagram.programFolder = folder.str();
    diagram.diagramKind = DiagramKind::xy;
    diagram.pointCount = 3;
    diagram.barbX = 10;
    diagram.barbY = 10;
    diagram.axisTitle = {"SiO2", "MgO", ""};
    diagram.axisCode = {"Si", "Mg", ""};
    plot.axisMin = {40, 0};
    plot.axisMax = {80, 10};
    // Points count from 1. Point 1 lies at (50, 2) with colour 2 and symbol 1, point 2 at (60, 4)
    // with symbol 5, and point 3 at (70, 6) with symbol 9.
    for (int k = 1; k <= 3; ++k) {
      const auto e = static_cast<std::size_t>(k);
      const auto f = static_cast<float>(k);
      plot.pointXY[e] = {40.0f + 10 * f, 2.0f * f};
      plot.pointColour[e] = static_cast<std::uint8_t>(k + 1);
      plot.pointSymbol[e] = static_cast<std::uint8_t>(4 * k - 3);
      plot.pointLabel[e] = "s" + std::to_string(k);
    }
    plot.selectionValues = "BASALT.";
  }

  // What the shell's SAVE does before the save itself.
  void Save() {
    // The counter stops at 99 because a page name has room for two digits. Starting from 0, the
    // first save is number 01.
    options.psFileCounter = static_cast<std::uint8_t>(std::min(options.psFileCounter + 1, 99));
    // The place is counted before the save, so SaveDiagram has to set it back to 0 when the page
    // is full or the save fails.
    options.psDiagramsOnPage = static_cast<std::uint8_t>(options.psDiagramsOnPage + 1);
    SaveDiagram(w, options, plot, diagram);
  }

  // A missing file reads as an empty text, so a test that needs the page has to check for that or
  // for its lines.
  std::string Page(const std::string& name) { return ReadFile(options.psFolder + name + ".ps"); }

  TempFolder folder;
  PsWriter w;
  PsOptions options;
  PsDiagram diagram;
  PlotState plot;
};

TEST_F(SaveTest, StyleTwoXYWritesLabelLegendAndPlotFiles) {
  options.psTitleX = "_data.txt";
  Save();
  EXPECT_FALSE(w.pageOpen);
  // Style 2 has one place, so this save fills the page: it is closed and the count starts again.
  EXPECT_EQ(options.psDiagramsOnPage, 0);
  EXPECT_EQ(options.psDiagramsPerPage, 1);
  // The file extension is cut from the title, and the rest is put behind the axis title, which
  // gives "SiO2_data" below.
  EXPECT_EQ(options.psTitleX, "_data");
  EXPECT_EQ(options.psFileName, folder.str() + "_korvel.ps");
  const std::string prolog = ReadFile(folder.path() / "_korvel.ps");
  // The expected prolog runs through the end of the %END line: the inner find gives the CR LF
  // before that line, + 2 steps past it, and the last + 2 takes in its own CR LF.
  const std::string copied = prolog.substr(0, prolog.find("\r\n", prolog.find("\r\n%END")+ 2) + 2);
  for (const char* name : {"lab_01SiMg", "leg_01SiMg", "01SiMg"}) {
    const std::string text = Page(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.substr(0, copied.size()), copied) << name;
    // "showpage" and its CR LF are the last 10 characters.
    EXPECT_EQ(text.substr(text.size() - 10), "showpage\r\n") << name;
    EXPECT_EQ(text.find("Symbols and colours of the page template"), std::string::npos);  // chart not copied
  }
  const StrLines main = Lines(Page("01SiMg"));
  EXPECT_EQ(CountOf(main, "10 mm 190 mm translate %absolute coordinates of plot (mm)"), 1u);
  EXPECT_EQ(CountOf(main, "35 mm -6 mm moveto (SiO2_data) show"), 1u);
  EXPECT_EQ(CountOf(main, "%%%%END PLOT 01SiMg"), 1u);
  EXPECT_EQ(CountOf(main, "newpath 0 mm 0 mm moveto 0 mm 90 mm rlineto 90 mm 0 mm rlineto 0 mm -90 mm rlineto "
                          "closepath stroke"),
            1u);
  // Point 1 has x (50 - 40) / (80 - 40) = 0.25 of 70 mm, or 17.5 mm, written as 1750 hundredths; y
  // is 2 / 10 of 70 mm, or 1400 hundredths.
  const StrLines labels = Lines(Page("lab_01SiMg"));
  EXPECT_EQ(CountOf(labels, "1750 ml 1400 ml __P 1750 ml 1400 ml moveto (s1)show"), 1u);
  EXPECT_EQ(CountOf(labels, "%%%%END PLOT lab_01SiMg"), 0u);  // companions get no plot end
}

TEST_F(SaveTest, StyleFourFillsOnePageWithSixPlots) {
  options.psDiagramStyle = PageStyle::sixSmall;
  options.psDiagramsPerPage = 6;
  // The six places in the order of the saves: two in a row, three rows from the top down.
  const int xs[] = {5, 95, 5, 95, 5, 95};
  const int ys[] = {200, 200, 110, 110, 20, 20};
  for (int i = 0; i < 6; ++i) {
    Save();
    if (i < 5) {
      EXPECT_TRUE(w.pageOpen);
      EXPECT_EQ(options.psDiagramsOnPage, i + 1);
    }
  }
  // The sixth save fills the last place, closes the page and sets the count back without a call of
  // EndPage.
  EXPECT_FALSE(w.pageOpen);
  EXPECT_EQ(options.psDiagramsOnPage, 0);
  const StrLines lines = Lines(Page("01SiMg"));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(CountOf(lines, std::to_string(xs[i]) + " mm " + std::to_string(ys[i]) +
                                 " mm translate %absolute coordinates of plot (mm)"),
              1u)
        << i;
  EXPECT_EQ(CountOf(lines, "showpage"), 1u);
  EXPECT_EQ(lines.back(), "showpage");
  // The block carries the number of its own save, while the file keeps the name of the first one.
  EXPECT_EQ(CountOf(lines, "%%%%BEGIN PLOT 06SiMg"), 1u);
  // The six-plot style writes no label page beside the plot page, unlike style 2.
  EXPECT_FALSE(fs::exists(options.psFolder + "lab_01SiMg.ps"));
  EXPECT_FALSE(fs::exists(options.psFolder + "02SiMg.ps"));
}

TEST_F(SaveTest, EndingAPageEarlyStartsANewFileOnTheNextSave) {
  options.psDiagramStyle = PageStyle::sixSmall;
  Save();
  Save();
  EndPage(w);  // another diagram kind chosen
  // EndPage knows only the writer. The count is kept in the options and must be set back with it,
  // or the next plot would go to the third place of a new page.
  options.psDiagramsOnPage = 0;
  Save();
  EXPECT_TRUE(w.pageOpen);
  EndPage(w);
  EXPECT_EQ(CountOf(Lines(Page("01SiMg")), "showpage"), 1u);
  // The counter runs on over the two diagrams of the first page, so the new page is 03, and its
  // plot stands at the first place.
  EXPECT_EQ(CountOf(Lines(Page("03SiMg")), "5 mm 200 mm translate %absolute coordinates of plot (mm)"), 1u);
}

TEST_F(SaveTest, GreyScaleCopiesTheGreyTemplate) {
  options.psGreyScale = true;
  options.psDiagramStyle = PageStyle::large;
  diagram.diagramKind = DiagramKind::triangle;
  diagram.axisCode = {"Na", "K.", "Ca"};
  Save();
  EXPECT_EQ(options.psFileName, folder.str() + "_korvelgrey.ps");
  const std::string text = Page("01NaK.Ca");
  EXPECT_NE(text.find("/_colR { 0.42 setgray } bind def"), std::string::npos);
  // This is scale 12 of style 1 in tenths, written as 1.2.
  EXPECT_NE(text.find("\r\n1.2 1.2 scale\r\n"), std::string::npos);
  // The triangle of style 1 is 70 x 120 hundredths of a millimetre wide; its labels too.
  EXPECT_NE(text.find("newpath 0 ml 0 ml moveto 8400 ml 0 ml lineto"), std::string::npos);
  // Each label of the companion page sits on its symbol of the plot page.
  EXPECT_NE(text.find("\r\n4284 ml 145 ml _SF %s1\r\n"), std::string::npos);
  // Point 1 is (50, 2) in percent, and the side is 8400 hundredths. The upper corner lies above
  // the middle, so x is 50 + 2 / 2 = 51 percent, or 4284; y is 2 percent of the height 8400 *
  // 0.866, or 145.
  const std::string labels = Page("lab_01NaK.Ca");
  EXPECT_NE(labels.find("\r\n4284 ml 145 ml __P 4284 ml 145 ml moveto (s1)show\r\n"), std::string::npos);
}

TEST_F(SaveTest, SpiderPlotHasCommentElementNamesLinesAndSampleNames) {
  diagram.diagramKind = DiagramKind::spider;
  diagram.spiderNormName = "Chondrite";
  diagram.normHeader.elementCount = 3;
  diagram.normHeader.elementNames[1] = "La";
  diagram.normHeader.elementNames[2] = "Ce";
  diagram.normHeader.elementNames[3] = "Nd";
  // Index 0 is a filler: the normalisers, like the element names, count from 1.
  diagram.normValues = {0, 0.237f, 0.613f, 0.457f};
  diagram.spiderFlags.fill(true);
  diagram.legendCount = 1;
  diagram.seriesNames[1] = "bas";
  plot.logScale[1] = true;
  plot.logMax[1] = 1000;
  plot.modules[1] = 3;
  plot.axisMin[0] = 0;
  // Three elements stand at x 0, 1 and 2.
  plot.axisMax[0] = 2;
  Save();
  const StrLines lines = Lines(Page("01SPD"));
  // The comment on the plot joins the name of the normalisation and the selected values.
  EXPECT_EQ(CountOf(lines, "5 mm 85 mm moveto (Spd=Chondrite/BASALT.) show"), 1u);
  EXPECT_EQ(CountOf(lines, "%%%%elements names spd 01SPD"), 1u);
  EXPECT_EQ(CountOf(lines, "%%%%SPIDERS 01SPD"), 1u);
  EXPECT_EQ(CountOf(lines, "%%%%SYMBOLS 01SPD"), 1u);
  EXPECT_EQ(CountOf(lines, "95 mm 85 mm translate"), 1u);
  EXPECT_FALSE(fs::exists(options.psFolder + "lab_01SPD.ps"));

  // With both options set, neither the symbols nor the sample names are written. The first page
  // was full, so this save starts 02SPD.
  options.psNoSymbols = true;
  diagram.autoSymbols = true;
  Save();
  const StrLines second = Lines(Page("02SPD"));
  EXPECT_EQ(CountOf(second, "%%%%SYMBOLS 02SPD"), 0u);
  EXPECT_EQ(CountOf(second, "%%%%SAMPLE NAMES 02SPD"), 0u);
}

TEST_F(SaveTest, ProfileAndHistogramSections) {
  diagram.diagramKind = DiagramKind::profile;
  diagram.profileHeader.elementCount = 2;
  diagram.profileHeader.elementNames[2] = "MgO";
  // Only position 2 is both named and ticked.
  diagram.profileFlags[2] = true;
  Save();
  const StrLines profile = Lines(Page("01PRO"));
  EXPECT_EQ(CountOf(profile, "_colR 95 mm 79 mm _SE"), 1u);
  EXPECT_EQ(CountOf(profile, "-4 mm 74 mm moveto () show"), 1u);
  // A profile puts its lines in the same section as a spider plot, under the same heading.
  EXPECT_EQ(CountOf(profile, "%%%%SPIDERS 01PRO"), 1u);

  // The same diagram is used again with another kind; what the profile left in it must not disturb
  // the histogram.
  diagram.diagramKind = DiagramKind::histogram;
  diagram.legendCount = 1;
  diagram.seriesNames[1] = "ALL";
  Save();
  const StrLines histogram = Lines(Page("02HIS"));
  // The y title stands where the profile had an empty one.
  EXPECT_EQ(CountOf(histogram, "-4 mm 74 mm moveto (Nr.Cases) show"), 1u);
  EXPECT_EQ(CountOf(histogram, "95 mm 10 mm translate"), 1u);
  EXPECT_EQ(CountOf(histogram, "8 mm 4 mm moveto (ALL) show"), 1u);
}

// A save whose folder cannot be made says so, writes nothing and leaves no page open, so
// the next save starts a page of its own at the first place instead of a later, empty one.
TEST_F(SaveTest, FailedSaveDoesNotCountAPlaceOnAPage) {
  // A plain file takes the name that the failing folder path needs as a folder.
  WriteFile(folder.path() / "file", "x");
  const std::string good = options.psFolder;
  // Style 2 closes its page at every save; style 4 keeps one open, so an error there also meets a
  // page with a diagram on it.
  for (int style : {2, 4}) {
    SCOPED_TRACE("style " + std::to_string(style));
    options.psDiagramStyle = static_cast<PageStyle>(style);
    options.psDiagramsOnPage = 0;
    options.psFolder = good;
    if (style == 4) Save();  // a page with one diagram, then the folder fails
    options.psFolder = folder.str() + "file/PS/";
    EXPECT_THROW(Save(), IoError);
    // Save adds 1 to the count before it fails, so a second failure would show a count that piles
    // up.
    EXPECT_THROW(Save(), IoError);
    EXPECT_EQ(options.psDiagramsOnPage, 0);
    EXPECT_FALSE(w.pageOpen);
    options.psFolder = good;
    Save();
    // Failed saves use up their numbers, so the name is worked out from the counter as the last
    // save left it.
    const std::string name = PlotName(options.psFileCounter, DiagramKind::xy, diagram.axisCode);
    const StrLines lines = Lines(Page(name));
    const std::string place = style == 4 ? "5 mm 200 mm" : "10 mm 190 mm";
    EXPECT_EQ(CountOf(lines, place + " translate %absolute coordinates of plot (mm)"), 1u);
    // One diagram fills the page of style 2 but leaves five places free in style 4.
    EXPECT_EQ(w.pageOpen, style == 4);
    EndPage(w);
  }
}

// A template gone since start-up is an input/output error; it too leaves no page open and
// no place counted.
TEST_F(SaveTest, MissingTemplateIsReportedAndCountsNoPlace) {
  const fs::path templ = folder.path() / "_korvel.ps";
  const std::string text = ReadFile(templ);
  fs::remove(templ);
  EXPECT_THROW(Save(), IoError);
  EXPECT_EQ(options.psDiagramsOnPage, 0);
  EXPECT_FALSE(w.pageOpen);
  // With the template back, the same writer and options must work again without any reset by the
  // caller.
  WriteFile(templ, text);
  Save();
  EXPECT_FALSE(w.pageOpen);
  // The number is 02 because the failed save has used 01.
  const StrLines lines = Lines(Page("02SiMg"));
  EXPECT_EQ(CountOf(lines, "10 mm 190 mm translate %absolute coordinates of plot (mm)"), 1u);
  EXPECT_EQ(lines.back(), "showpage");
}

// A page with room for more diagrams is on disk, complete, after every save: each save
// writes it again whole, with "showpage" after the blocks so far.
TEST_F(SaveTest, APageIsCompleteOnDiskAfterEverySave) {
  options.psDiagramStyle = PageStyle::sixSmall;
  std::string previous;
  for (int i = 1; i <= 6; ++i) {
    Save();
    const std::string text = Page("01SiMg");
    const StrLines lines = Lines(text);
    EXPECT_EQ(CountOf(lines, "showpage"), 1u) << i;
    EXPECT_EQ(lines.back(), "showpage") << i;
    EXPECT_EQ(static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                             [](const std::string& l) { return l.rfind("%%%%BEGIN PLOT", 0) == 0; })),
              i);
    // The new block goes where "showpage" stood; nothing before it changes.
    if (i > 1) {
      // The last 10 characters, "showpage" with its CR LF, are left out of the comparison, as the
      // new block takes their place.
      EXPECT_EQ(text.substr(0, previous.size() - 10), previous.substr(0, previous.size() - 10));
    }
    previous = text;
  }
  EXPECT_FALSE(w.pageOpen);
  // The folder holds the one page file only: no temporary, no label or legend page and no file
  // named after a later diagram.
  EXPECT_EQ(test::EntriesOf(options.psFolder), std::vector<std::string>{"01SiMg.ps"});
}

// A save whose page cannot be written (the disk full half-way) is an error; the page
// file keeps the diagrams saved before it, complete, and no temporary is left.
TEST_F(SaveTest, AWriteCutShortKeepsThePageOfTheSavesBefore) {
  options.psDiagramStyle = PageStyle::sixSmall;
  Save();
  Save();
  const std::string before = Page("01SiMg");
  {
    // The limit makes the write of the third, longer page fail part of the way through. The braces
    // end it before the folder is checked and the next save runs.
    test::FileSizeLimit full(4096);
    EXPECT_THROW(Save(), IoError);
  }
  // The failed save gives the open page up. Its file stays on disk with two diagrams, but no later
  // save adds to it.
  EXPECT_FALSE(w.pageOpen);
  EXPECT_EQ(options.psDiagramsOnPage, 0);
  EXPECT_EQ(Page("01SiMg"), before);
  EXPECT_EQ(test::EntriesOf(options.psFolder), std::vector<std::string>{"01SiMg.ps"});
  // The check by Ghostscript is an extra for machines that have it; the comparison of the text
  // above holds without it.
  if (test::GhostscriptPresent()) {
    EXPECT_EQ(test::GhostscriptProblem(options.psFolder + "01SiMg.ps"), "");
  }
  // The next save starts a page of its own.
  Save();
  // The failed third save has used its number, so the new page is 04, with its plot at the first
  // place.
  EXPECT_EQ(CountOf(Lines(Page("04SiMg")), "5 mm 200 mm translate %absolute coordinates of plot (mm)"), 1u);
}

TEST(FreePageNumber, NumbersTakenByThePagesOfTheFolder) {
  TempFolder folder;
  const std::string dir = folder.str();
  // A folder that does not exist yet has no pages, so the number asked for is free.
  EXPECT_EQ(FreePageNumber(dir + "missing/", 3), 3);
  for (const char* name : {"01SiMg.ps", "lab_02SiK.ps", "LEG_03PRO.PS", "05HIS.ps.tmp77_0", "06notes.txt",
                           "x07SPD.ps", "_korvel.ps", "08"})
    WriteFile(folder.path() / name, "x");
  // A folder with the name of a page takes its number too, and so does a name with the prefix or
  // the extension in capitals.
  fs::create_directory(folder.path() / "04dir.ps");
  struct Case {
    int from;
    int free;
  };
  // 01 to 04 are taken; a temporary, another extension, a name not starting with the
  // number or too short to hold one take none.
  for (const Case& c : {Case{0, 0}, Case{1, 5}, Case{4, 5}, Case{5, 5}, Case{6, 6}, Case{7, 7}, Case{99, 99}}) {
    const auto n = FreePageNumber(dir, static_cast<std::uint8_t>(c.from));
    ASSERT_TRUE(n.has_value()) << c.from;
    EXPECT_EQ(*n, c.free) << c.from;
  }
  WriteFile(folder.path() / "99SiMg.ps", "x");
  // The search does not turn back to lower numbers: 05 is still free, but from 99 on there is
  // nothing left.
  EXPECT_FALSE(FreePageNumber(dir, 99).has_value());
}

// A new page never writes over a page of an earlier run: it takes the next number that no
// page of the folder carries; when none is left the save says so and writes nothing.
TEST_F(SaveTest, ANewPageTakesTheNextFreeNumber) {
  fs::create_directories(options.psFolder);
  // A number counts as taken even if only a label or a legend page carries it, and whatever the
  // axis codes are.
  for (const char* name : {"01SiMg.ps", "lab_02SiK.ps", "leg_03SiCa.ps"})
    WriteFile(options.psFolder + name, "an earlier run");
  Save();
  // The counter itself moves on to the number found, from 1 to 4, so the next save goes on from
  // there.
  EXPECT_EQ(options.psFileCounter, 4);
  for (const char* name : {"01SiMg.ps", "lab_02SiK.ps", "leg_03SiCa.ps"})
    EXPECT_EQ(ReadFile(options.psFolder + name), "an earlier run") << name;
  for (const char* name : {"04SiMg", "lab_04SiMg", "leg_04SiMg"}) EXPECT_TRUE(fs::exists(options.psFolder + name + ".ps"));
  EXPECT_EQ(CountOf(Lines(Page("04SiMg")), "%%%%BEGIN PLOT 04SiMg"), 1u);

  // Histogram names are enough to fill the numbers 05 to 99, since the kind of diagram does not
  // matter for a free number.
  for (int n = 5; n <= 99; ++n) WriteFile(options.psFolder + PlotName(static_cast<std::uint8_t>(n), DiagramKind::histogram, {}) + ".ps", "x");
  const std::vector<std::string> entries = test::EntriesOf(options.psFolder);
  try {
    Save();
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    // The range in the message begins at 05, the number after the last page saved.
    EXPECT_EQ(std::string(e.what()), "Cannot save the diagram: the page numbers 05 to 99 are all taken in " + options.psFolder);
  }
  // The listing is the same as before the call, so no plot, label or legend page and no temporary
  // was left.
  EXPECT_EQ(test::EntriesOf(options.psFolder), entries);
  EXPECT_EQ(options.psDiagramsOnPage, 0);
  EXPECT_FALSE(w.pageOpen);
}

TEST_F(SaveTest, NoDiagramKindWritesNothing) {
  diagram.diagramKind = DiagramKind::none;
  Save();
  // Without a kind of diagram the save returns before even the folder is made.
  EXPECT_FALSE(fs::exists(options.psFolder));
  EXPECT_FALSE(w.pageOpen);
}

}  // namespace
}  // namespace geo
