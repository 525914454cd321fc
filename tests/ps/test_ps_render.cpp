// Every kind of page the writer makes is read by Ghostscript: it must render without an
// error to an image that is not blank, in colour with the colour template and in grey
// levels only with the grey one. Set GEODRAW_PS_RENDER_DIR to keep the pages and their
// PNG images for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plot/codes.h"
#include "ps/lib_ps.h"
#include "ps/ps_test_support.h"

namespace geo {
namespace {

namespace fs = std::filesystem;
using pstest::ReadFile;
using pstest::TempFolder;

// Runs gs through the shell with its output thrown away; a zero exit status means the command was
// found and ran.
bool GhostscriptPresent() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// Single quotes keep blanks and other shell characters of a path literal. The text itself must
// hold no single quote, which would end the quoting early.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A decoded page image. It stays at size zero with no pixels when the file is not a binary PPM.
struct Raster {
  int width = 0;
  int height = 0;
  // Three bytes a pixel, row after row from the top, with no padding between rows.
  std::string pixels;  // RGB
};

// A binary PPM as Ghostscript's ppmraw device writes it.
Raster ReadPpm(const fs::path& p) {
  Raster r;
  const std::string data = ReadFile(p);
  // Without the P6 mark the raster stays empty: Render's width check then fails and the ink counts
  // are zero.
  if (data.rfind("P6", 0) != 0) return r;
  std::size_t pos = 2;
  // Width, height and maximum value, in the order of the header. The last is read only to get past
  // it: InkOf takes each channel as one byte from 0 to 255.
  int values[3] = {0, 0, 0};
  for (int& v : values) {
    // A comment is skipped up to its newline, which the next round takes as a blank, so several
    // comment lines in a row are passed too.
    for (;;) {  // blanks and "#" comment lines before each number
      while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
      if (pos >= data.size() || data[pos] != '#') break;
      while (pos < data.size() && data[pos] != '\n') ++pos;
    }
    while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos])))
      v = v * 10 + (data[pos++] - '0');
  }
  // Exactly one byte is skipped here. Skipping every blank would also eat leading pixel bytes that
  // happen to have the value of a blank, and shift all channels.
  ++pos;  // the single blank after the maximum value
  r.width = values[0];
  r.height = values[1];
  r.pixels = data.substr(pos);
  return r;
}

struct Ink {
  // Pale tints count as well: one channel at 254 is enough.
  long dark = 0;      // pixels that are not white
  long coloured = 0;  // pixels whose red, green and blue clearly differ
};

// Counts over the whole page, so the result tells how much was drawn but not where.
Ink InkOf(const Raster& r) {
  Ink ink;
  // Testing i + 2 stops before an incomplete last pixel, and an empty raster gives no round at
  // all.
  for (std::size_t i = 0; i + 2 < r.pixels.size(); i += 3) {
    const auto R = static_cast<unsigned char>(r.pixels[i]);
    const auto G = static_cast<unsigned char>(r.pixels[i + 1]);
    const auto B = static_cast<unsigned char>(r.pixels[i + 2]);
    if (R != 255 || G != 255 || B != 255) ++ink.dark;
    // A grey level may come out one step apart between the channels.
    if (std::max({R, G, B}) - std::min({R, G, B}) > 8) ++ink.coloured;
  }
  return ink;
}

// Renders page to PNG (the check asked of every page) and to PPM (to look at its ink).
Ink Render(const std::string& page, const std::string& stem) {
  // Both runs write to the same log. The shell's > empties it first, so the messages read below
  // belong to the current device only.
  const std::string log = stem + ".log";
  for (const char* device : {"png16m", "ppmraw"}) {
    const std::string out = stem + (std::string(device) == "png16m" ? ".png" : ".ppm");
    // -dBATCH makes gs leave after the last page and -dNOPAUSE keeps it from waiting for a key;
    // without them std::system would not return. Error output is joined to the log so that the
    // checks can show it.
    const std::string cmd = std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=") + device +
                            " -r" + (std::string(device) == "png16m" ? "100" : "40") +
                            " -sOutputFile=" + Quote(out) + " " + Quote(page) + " > " + Quote(log) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string messages = ReadFile(log);
    EXPECT_EQ(rc, 0) << page << "\n" << messages;
    // The text is searched besides the exit status, so an error that gs reports but survives still
    // fails the page.
    EXPECT_EQ(messages.find("Error"), std::string::npos) << page << "\n" << messages;
    // fs::file_size throws on a missing file, so absence is turned into size 0 and reported as an
    // ordinary failure.
    EXPECT_GT(fs::exists(out) ? fs::file_size(out) : 0u, 0u) << out;
  }
  const Raster raster = ReadPpm(stem + ".ppm");
  // At 40 dots an inch 300 pixels are 7.5 inches, so a page must be wider than that. A PPM that
  // could not be read has width 0 and fails here.
  EXPECT_GT(raster.width, 300) << page;
  return InkOf(raster);
}

// A test fills diagram and plot with one of the ...Diagram methods, adjusts options, calls Save
// and then RenderAll. The fill methods set only what their kind needs and leave the rest as it
// was, so a test that draws several kinds must reset plot between them.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!GhostscriptPresent()) GTEST_SKIP() << "Ghostscript (gs) is not installed: pages are not rendered";
    // Both files are copied because a test chooses grey only after SetUp has run.
    for (const char* name : {"_korvel.ps", "_korvelgrey.ps"})
      fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / name, folder.path() / name);
    // Pages get a folder of their own below the temporary one. RenderAll writes images and logs
    // outside it, so its walk over the pages does not meet them. The closing slash is needed
    // because file names are appended directly.
    options.psFolder = folder.str() + "PS/";
    diagram.programFolder = folder.str();
    diagram.barbX = 10;
    diagram.barbY = 10;
  }

  // Both counters go up before the writer is called, so the first page is number 1 and its files
  // carry 01. The number on the page tells the writer when a shared page is full.
  void Save() {
    options.psFileCounter = static_cast<std::uint8_t>(options.psFileCounter + 1);
    options.psDiagramsOnPage = static_cast<std::uint8_t>(options.psDiagramsOnPage + 1);
    SaveDiagram(w, options, plot, diagram);
  }

  // Renders every page written so far; colour pages must show colour, grey ones none.
  // A legend page of a diagram without FIELD legends is empty by design.
  void RenderAll(bool grey, bool emptyLegend = false) {
    const char* keep = std::getenv("GEODRAW_PS_RENDER_DIR");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(options.psFolder)) {
      if (entry.path().extension() != ".ps") continue;
      ++pages;
      std::string stem = (folder.path() / entry.path().stem()).string();
      // An empty variable counts as unset; the images then go to the temporary folder.
      if (keep && *keep) {
        fs::create_directories(keep);
        // Different tests write pages of the same name, such as 01SiMg, so the test's name goes in
        // front to keep them apart in the shared folder.
        const std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        stem = (fs::path(keep) / (tag + "_" + entry.path().stem().string())).string();
        // Overwriting lets a second run use the same folder; copy_file would otherwise fail on an
        // existing page.
        fs::copy_file(entry.path(), stem + ".ps", fs::copy_options::overwrite_existing);
      }
      const Ink ink = Render(entry.path().string(), stem);
      const bool legend = entry.path().stem().string().rfind("leg_", 0) == 0;
      // Here blankness is required, not just tolerated: a single inked pixel fails.
      if (legend && emptyLegend) {
        EXPECT_EQ(ink.dark, 0) << entry.path();
        continue;
      }
      // A legend holds far less ink than a diagram, hence the lower limit. Both are pixel counts
      // at the 40 dots an inch of the PPM.
      EXPECT_GT(ink.dark, legend ? 40 : 200) << entry.path() << " is blank";
      // Label pages must be free of colour in grey mode like the others, but in colour mode they
      // are not asked to show any.
      if (grey) {
        EXPECT_EQ(ink.coloured, 0) << entry.path() << " has colour";
      } else if (entry.path().stem().string().rfind("lab_", 0) != 0) {
        EXPECT_GT(ink.coloured, 20) << entry.path() << " has no colour";
      }
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(pages, 0);
  }

  // Points are stored from element 1 on; element 0 is left alone.
  void XYPoints(int count) {
    diagram.pointCount = static_cast<std::uint16_t>(count);
    for (int k = 1; k <= count; ++k) {
      const auto e = static_cast<std::size_t>(k);
      const double t = k / static_cast<double>(count);
      // A falling band with some scatter: of 40 points the first lies at (45.75, 9.3) and the last
      // at (75, 1.4). The scatter of 0.6 keeps Y between 0.4 and 9.6, inside the 0 to 10 frame and
      // above zero, so the points also suit logarithmic axes.
      plot.pointXY[e] = {static_cast<float>(45 + 30 * t), static_cast<float>(9 - 8 * t + std::sin(k) * 0.6)};
      // Colours run 1 to 8 and start again: point 9 has colour 1.
      plot.pointColour[e] = static_cast<std::uint8_t>((k - 1) % 8 + 1);
      // Symbols run 1 to 34, so the 40 points of XYDiagram draw each of them at least once.
      plot.pointSymbol[e] = static_cast<std::uint8_t>((k - 1) % 34 + 1);
      // The literal is split because c is a hexadecimal digit: in one piece the escape would read
      // on into "ch".
      plot.pointLabel[e] = std::string("\xE9" "ch") + std::to_string(k);  // Windows-1252 e acute
    }
  }

  void XYDiagram() {
    diagram.diagramKind = DiagramKind::xy;
    diagram.axisTitle = {"SiO2", "MgO (wt%)", ""};
    diagram.axisCode = {"Si", "Mg", ""};
    plot.axisMin = {45, 0};
    plot.axisMax = {75, 10};
    XYPoints(40);
    // These texts are lists of seven-character fields filled up with dots. A value and its label
    // share a position: the second field of codeValues, LCE, goes with dacite.
    plot.selectionValues = "BASALT.DACITE.";
    plot.codeValues = "RSF....LCE....GDP....";
    plot.codeLabels = "basalt.dacite.r\xE9sum\xE9.";
    diagram.csFromOneField = true;
  }

  void TriangleDiagram() {
    diagram.diagramKind = DiagramKind::triangle;
    diagram.axisTitle = {"Na2O+K2O", "FeOt", "MgO"};
    diagram.axisCode = {"Na", "Fe", "Mg"};
    diagram.pointCount = 30;
    for (int k = 1; k <= 30; ++k) {
      const auto e = static_cast<std::size_t>(k);
      // X climbs from 6.5 to 50 while Y falls from 58.8 to 24. Their sum stays between 65.3 and
      // 74, so the third share is positive and each point lies inside the triangle.
      plot.pointXY[e] = {static_cast<float>(5 + k * 1.5), static_cast<float>(60 - k * 1.2)};
      plot.pointColour[e] = static_cast<std::uint8_t>(k % 3 + 2);
      plot.pointSymbol[e] = static_cast<std::uint8_t>(k % 3 == 0 ? 5 : (k % 3 == 1 ? 13 : 2));
      plot.pointLabel[e] = "t" + std::to_string(k);
    }
  }

  void ProfileDiagram() {
    diagram.diagramKind = DiagramKind::profile;
    diagram.axisTitle = {"Distance (m)", "", ""};
    diagram.profileHeader.elementCount = 5;
    const char* names[] = {"", "SiO2", "MgO", "CaO", "Na2O", "K2O"};
    for (int i = 1; i <= 5; ++i) diagram.profileHeader.elementNames[static_cast<std::size_t>(i)] = names[i];
    // Only elements 2 and 5 are switched on, the same two that get points below.
    diagram.profileFlags[2] = diagram.profileFlags[5] = true;
    plot.axisMin = {0, 0};
    plot.axisMax = {100, 10};
    int k = 0;
    for (int element : {2, 5}) {
      for (int s = 0; s < 12; ++s) {
        const auto e = static_cast<std::size_t>(++k);
        // Each curve swings 1.5 about its element number, so the two stay within 0.5 to 3.5 and
        // 3.5 to 6.5.
        plot.pointXY[e] = {static_cast<float>(s * 9), static_cast<float>(element + std::sin(s) * 1.5)};
        plot.pointColour[e] = static_cast<std::uint8_t>(element);
        plot.pointSymbol[e] = static_cast<std::uint8_t>(element);
      }
    }
    diagram.pointCount = static_cast<std::uint16_t>(k);
    diagram.barbX = 10;
    diagram.barbY = 10;
  }

  void HistogramDiagram() {
    diagram.diagramKind = DiagramKind::histogram;
    diagram.axisTitle = {"SiO2", "", ""};
    diagram.legendCount = 2;
    diagram.seriesNames[1] = "BASALT.";
    diagram.seriesNames[2] = "DACITE.";
    plot.axisMin = {45, 0};
    plot.axisMax = {75, 100};
    int k = 0;
    for (int s = 1; s <= 2; ++s) {
      for (int c = 1; c <= 30; c += 3) {
        // Columns are 1 to 5 points high: for series 1, c = 4 gives 1 + 4 % 5 = 5. The two series
        // add up to 60 points.
        const int stack = 1 + (c * s) % 5;
        for (int j = 1; j <= stack; ++j) {
          const auto e = static_cast<std::size_t>(++k);
          // The second series is moved half a step right and 10 up: c = 1 puts series 1 at X = 46
          // and series 2 at 46.5.
          plot.pointXY[e] = {static_cast<float>(45 + 30 * (c + (s == 2 ? 0.5 : 0)) / 30.0),
                             static_cast<float>(3 * j + 10 * (s - 1))};
          plot.pointColour[e] = static_cast<std::uint8_t>(s);
          plot.pointSymbol[e] = 1;
        }
      }
    }
    diagram.pointCount = static_cast<std::uint16_t>(k);
    diagram.barbX = 15;
  }

  void SpiderDiagram() {
    diagram.diagramKind = DiagramKind::spider;
    diagram.spiderNormName = "Chondrite CI (Sun & McDonough 1989)";
    // The empty first entry here and the zero in norm line the lists up with element numbers that
    // start at 1.
    const char* names[] = {"", "Rb", "Ba", "Th", "Nb", "La", "Ce", "Sr", "Nd", "Sm", "Zr", "Eu", "Yb"};
    const float norm[] = {0, 2.3f, 2.41f, 0.029f, 0.246f, 0.237f, 0.612f, 7.26f, 0.467f, 0.153f, 3.87f, 0.058f, 0.17f};
    diagram.normHeader.elementCount = 12;
    for (int i = 1; i <= 12; ++i) {
      const auto e = static_cast<std::size_t>(i);
      diagram.normHeader.elementNames[e] = names[i];
      diagram.normValues[e] = norm[i];
      diagram.spiderFlags[e] = true;
    }
    plot.logScale = {false, true};
    plot.logMax = {1, 1000};
    plot.modules = {2, 3};
    // Twelve elements stand at 0 to 11, which is why a point of element b gets X = b - 1.
    plot.axisMin[0] = 0;
    plot.axisMax[0] = 11;
    int k = 0;
    diagram.legendCount = 3;
    for (int q = 1; q <= 3; ++q) {
      diagram.seriesNames[static_cast<std::size_t>(q)] = "_00" + std::to_string(q) + "sa";
      for (int b = 1; b <= 12; ++b) {
        const auto e = static_cast<std::size_t>(++k);
        // Values run from about 15 to 188, positive as the logarithmic Y axis needs and below its
        // top of 1000.
        plot.pointXY[e] = {static_cast<float>(b - 1), static_cast<float>(300.0 / (b + q) * (1 + 0.3 * std::sin(b)))};
        plot.pointColour[e] = static_cast<std::uint8_t>(q);
        plot.pointSymbol[e] = SpiderSymbol(q);
      }
    }
    diagram.pointCount = static_cast<std::uint16_t>(k);
  }

  TempFolder folder;
  // Writer and options live through all saves of a test, so an open page and the counters carry
  // over from one Save to the next.
  PsWriter w;
  PsOptions options;
  PsDiagram diagram;
  PlotState plot;
};

TEST_F(RenderTest, XYLinearWithLabelAndLegendPages) {
  XYDiagram();
  Save();
  // The name is made of the counter, 01 after one Save, and the axis codes Si and Mg.
  ASSERT_TRUE(fs::exists(options.psFolder + "lab_01SiMg.ps"));
  ASSERT_TRUE(fs::exists(options.psFolder + "leg_01SiMg.ps"));
  RenderAll(false);
}

TEST_F(RenderTest, XYLogarithmicOpenFrameGrey) {
  XYDiagram();
  options.psGreyScale = true;
  options.psWithFrame = false;
  options.psDiagramStyle = PageStyle::large;
  plot.logScale = {true, true};
  // With one decade below 100 and two below 10 the axes span 10 to 100 and 0.1 to 10, which still
  // holds all the points.
  plot.logMax = {100, 10};
  plot.modules = {1, 2};
  // Symbol and colour now come from two fields, each with its own list of seven-character values
  // and labels.
  diagram.csFromOneField = false;
  plot.symbolField = 3;
  plot.colourField = 4;
  plot.symbolValues = "SF.....CE.....AE.....";
  plot.symbolLabels = "one....two....three..";
  plot.colourValues = "R......L......";
  plot.colourLabels = "red....blue...";
  Save();
  RenderAll(true);
}

TEST_F(RenderTest, TriangleNormal) {
  TriangleDiagram();
  Save();
  RenderAll(false, true);
}

TEST_F(RenderTest, TriangleRotatedGrey) {
  TriangleDiagram();
  plot.trgDown = true;
  options.psGreyScale = true;
  options.psDiagramStyle = PageStyle::wide;
  Save();
  RenderAll(true, true);
}

TEST_F(RenderTest, TriangleZoomed) {
  TriangleDiagram();
  // Both ranges are 50 wide, so the cut-out keeps the triangle's shape. The first three points, at
  // X = 6.5, 8 and 9.5, fall outside it and the other 27 inside.
  plot.triXMin = 10;
  plot.triXMax = 60;
  plot.triYMin = 20;
  plot.triYMax = 70;
  options.psDiagramStyle = PageStyle::large;
  diagram.autoSymbols = true;
  // Seven characters a name again: ANDESIT and RHYOLIT fill their fields and so have no dot. These
  // names give the legend page content, so it is not expected to be empty.
  plot.autoValues = "BASALT.ANDESITDACITE.RHYOLIT";
  Save();
  RenderAll(false);
}

TEST_F(RenderTest, Profile) {
  ProfileDiagram();
  Save();
  RenderAll(false);
}

TEST_F(RenderTest, HistogramGrey) {
  HistogramDiagram();
  options.psGreyScale = true;
  Save();
  RenderAll(true);
}

TEST_F(RenderTest, Spider) {
  SpiderDiagram();
  Save();
  RenderAll(false);
}

TEST_F(RenderTest, SixDiagramPage) {
  options.psDiagramStyle = PageStyle::sixSmall;
  options.psDiagramsPerPage = 6;
  XYDiagram();
  Save();
  // Only plot is renewed between the kinds; diagram keeps what the next method does not set.
  plot = PlotState();
  TriangleDiagram();
  Save();
  plot = PlotState();
  ProfileDiagram();
  Save();
  plot = PlotState();
  HistogramDiagram();
  Save();
  plot = PlotState();
  SpiderDiagram();
  Save();
  plot = PlotState();
  XYDiagram();
  plot.trgDown = true;
  Save();
  // The sixth Save fills the page and must close it without a call to EndPage.
  EXPECT_FALSE(w.pageOpen);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(options.psFolder)) files += entry.path().extension() == ".ps";
  // All six diagrams share one file, and no separate label or legend page is written beside it.
  EXPECT_EQ(files, 1);
  RenderAll(false);
}

// The fields of a classification behind an X-Y diagram (its key on the legend page) on
// each style of one diagram a page, and behind an X-Y diagram and a triangle on a page of
// small ones; in colour and in grey.
TEST_F(RenderTest, ClassifiedDiagramsOnEveryStyle) {
  DiagramUnderlay u;
  // Coordinates are fractions of the frame; the last value of a line makes it dashed.
  u.lines = {{0.1, 0, 0.1, 1, false}, {0.1, 0.4, 1, 0.7, false}, {0, 0.2, 0.9, 0.9, true}};
  // The last two numbers are the room for the name, again as fractions. The second field is only
  // 0.02 wide, too narrow for foidite, so its code F has to stand in.
  u.labels = {{0.5, 0.2, "basaltic andesite", "O1", 0.5, 0.3}, {0.05, 0.5, "foidite", "F", 0.02, 0.5}};
  u.title = "TAS (Le Bas et al. 1986)";
  u.key = {{"O1", "basaltic andesite"}, {"F", "foidite"}, {"S2", "basaltic trachyandesite"}};
  const std::string root = options.psFolder;
  for (const bool grey : {false, true}) {
    for (const PageStyle style : {PageStyle::large, PageStyle::medium, PageStyle::wide, PageStyle::sixSmall}) {
      SCOPED_TRACE(testing::Message() << "grey " << grey << " style " << static_cast<int>(style));
      // Each round has its own folder, so the count and RenderAll below see only the pages of that
      // round.
      options.psFolder = root + (grey ? "grey" : "colour") + std::to_string(static_cast<int>(style)) + "/";
      options.psGreyScale = grey;
      options.psDiagramStyle = style;
      options.psDiagramsPerPage = style == PageStyle::sixSmall ? 6 : 1;
      // Save only ever raises this count, so a new page must start it at 0. The file counter runs
      // on, which keeps the names of the rounds different.
      options.psDiagramsOnPage = 0;
      plot = PlotState();
      // A fresh diagram also loses what SetUp had put in, hence the folder and barbule counts
      // again.
      diagram = PsDiagram();
      diagram.programFolder = folder.str();
      diagram.barbX = diagram.barbY = 10;
      XYDiagram();
      diagram.underlay = u;
      Save();
      if (style == PageStyle::sixSmall) {
        plot = PlotState();
        diagram.csFromOneField = false;
        TriangleDiagram();
        diagram.underlay = u;
        Save();
        // Two of six places are taken, so no Save has closed the page.
        EndPage(w);
      }
      int withFields = 0;
      for (const auto& entry : fs::directory_iterator(options.psFolder))
        withFields += ReadFile(entry.path()).find("%%%%FIELDS") != std::string::npos;
      // The key on a legend page starts with FIELD NAMES, which does not match the text searched
      // for. One file is right for the small page too, as both diagrams are in it.
      EXPECT_EQ(withFields, 1);
      RenderAll(grey);
    }
  }
}

}  // namespace
}  // namespace geo
