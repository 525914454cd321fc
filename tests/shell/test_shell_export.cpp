// Exported figures and the identification of samples, run as scripts against a shell
// in its own program folder; the figure device is the test host's recorder.
#include <cmath>
#include <cstdlib>

#include "base/text_utils.h"
#include "import/encoding.h"
#include "render/projection.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

// Columns of shell_single.txt: SiO2 1, Al2O3 2, MgO 3, Fe2O3 4, K2O 5, Cr 6 (no
// values), Ba 7, La 8, Ce 9, Nd 10, Sm 11, Eu 12. FIELDS: SAMPLE, ROCK, SITE.
constexpr const char* kOpenSingle = "menu \"Single File\"\nclose\n";
constexpr const char* kDrawXY = "menu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\nclick btnDraw\n";

struct SingleRun : ShellRun {
  SingleRun() {
    dir.AddFixture("shell_single.txt", "_xy.txt");
    const int code = Run(kOpenSingle);
    EXPECT_EQ(code, kScriptOk) << err;
  }
  std::string Path(const std::string& name) const { return dir.folder() + name; }
  // Runs a script expected to fail at its last line; what it said on standard error.
  std::string Refused(const std::string& script) {
    err.clear();
    EXPECT_EQ(Run(script), kScriptCannotRun) << script;
    return err;
  }
  // Where the label of a point was written: the point itself is 3 pixels left of and
  // below the text's corner.
  PixelPoint LabelledPoint(const std::string& label) const {
    for (const RecordedText& t : host.diagram.Texts())
      if (t.text == label) return {t.x - 3, t.y + 3};
    ADD_FAILURE() << "no label " << label;
    return {-1000, -1000};
  }
  // The line `identify X Y` prints.
  std::string Identify(int x, int y) {
    out.clear();
    EXPECT_EQ(Run("identify " + std::to_string(x) + " " + std::to_string(y) + "\n"), kScriptOk) << err;
    const std::string prefix = "identify " + std::to_string(x) + " " + std::to_string(y) + ": ";
    EXPECT_EQ(out.rfind(prefix, 0), 0u) << out;
    return out.substr(prefix.size(), out.find('\n') - prefix.size());
  }
};

TEST(ShellExport, OfferedFromDrawUntilASettingChanges) {
  SingleRun run;
  ASSERT_EQ(run.Run("expect menu \"Export Diagram...\" disabled\nmenu \"&X-Y draw\"\nclick ListBoxX 1\n"
                    "click ListBoxY 3\nexpect menu \"Export Diagram...\" disabled\n"),
            kScriptOk)
      << run.err;
  EXPECT_NE(run.Refused("export-diagram \"" + run.Path("a.pdf") + "\"\n")
                .find("There is no diagram to export: draw one first (DRAW)"),
            std::string::npos);
  // DRAW offers it; saving a page keeps it offered.
  ASSERT_EQ(run.Run("click btnDraw\nexpect menu \"Export Diagram...\" enabled\nclick btnSav\n"
                    "expect menu \"Export Diagram...\" enabled\n"),
            kScriptOk)
      << run.err;
  ASSERT_EQ(run.Run("export-diagram \"" + run.Path("a.pdf") + "\" style=screen\n"), kScriptOk) << run.err;
  ASSERT_EQ(run.host.figures.size(), 1u);
  const FigureRequest& r = run.host.figures[0];
  EXPECT_EQ(r.path, run.Path("a.pdf"));
  EXPECT_EQ(r.format, FigureFormat::pdf);
  EXPECT_DOUBLE_EQ(r.widthMm, 85);
  EXPECT_EQ(r.dpi, 300);
  EXPECT_EQ(r.title, "_SHELL TEST SUITE");
  // The figure is painted by the window's own drawing: the same lines and texts, for a
  // window of the same size; this diagram has no legend.
  EXPECT_EQ(run.host.figureDiagram.Lines(), run.host.diagram.Lines());
  EXPECT_EQ(run.host.figureDiagram.Texts(), run.host.diagram.Texts());
  EXPECT_EQ(run.host.figureDiagramSize, std::make_pair(530, 530));
  EXPECT_FALSE(run.host.figureHasLegend);
  EXPECT_TRUE(run.dir.Exists("a.pdf.txt"));

  // A new Y column changes the points but not the window: no export until DRAW.
  ASSERT_EQ(run.Run("click ListBoxY 2\nexpect menu \"Export Diagram...\" disabled\n"), kScriptOk) << run.err;
  EXPECT_NE(run.Refused("export-diagram \"" + run.Path("b.pdf") + "\"\n")
                .find("The settings have changed since the diagram was drawn: press DRAW, then export it"),
            std::string::npos);
  EXPECT_FALSE(run.dir.Exists("b.pdf"));
  EXPECT_FALSE(run.dir.Exists("b.pdf.txt"));
  ASSERT_EQ(run.Run("click btnDraw\nexpect menu \"Export Diagram...\" enabled\n"
                    "export-diagram \"" + run.Path("b.svg") + "\" 180\n"
                    "export-diagram \"" + run.Path("b.PNG") + "\" 40.5 600\n"),
            kScriptOk)
      << run.err;
  ASSERT_EQ(run.host.figures.size(), 3u);
  EXPECT_EQ(run.host.figures[1].format, FigureFormat::svg);
  EXPECT_DOUBLE_EQ(run.host.figures[1].widthMm, 180);
  EXPECT_EQ(run.host.figures[2].format, FigureFormat::png);
  EXPECT_DOUBLE_EQ(run.host.figures[2].widthMm, 40.5);
  EXPECT_EQ(run.host.figures[2].dpi, 600);
  // The symbol chart is not a diagram that DRAW drew.
  ASSERT_EQ(run.Run("menu \"Show Symbols/Colors\"\nexpect menu \"Export Diagram...\" disabled\n"), kScriptOk)
      << run.err;
}

TEST(ShellExport, TheMenuAsksForTheFileThenTheWidthAndResolution) {
  SingleRun run;
  ASSERT_EQ(run.Run(std::string(kDrawXY) + "menu \"&Colors\"\nclick ListBoxField 2\nclick btnDraw\n"), kScriptOk)
      << run.err;
  ASSERT_EQ(run.Run("answer-file \"" + run.Path("fig.png") +
                    "\"\nmenu \"Export Diagram...\"\n"
                    "expect window TExportForm caption \"Export Diagram\"\nexpect lbExportFile caption \"fig.png\"\n"
                    "expect edExportWidth text \"85\"\nexpect edExportDpi text \"300\"\nexpect edExportDpi visible\n"
                    "type edExportWidth \"180\"\ntype edExportDpi \"600\"\nchoose rgpExportStyle \"As on screen\"\n"
                    "click BitBtnOK\n"
                    "expect menu \"Export Diagram...\" enabled\n"),
            kScriptOk)
      << run.err;
  EXPECT_NE(run.out.find("file dialog \"Export Diagram\": " + run.Path("fig.png")), std::string::npos) << run.out;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  ASSERT_EQ(run.host.figures.size(), 1u);
  EXPECT_DOUBLE_EQ(run.host.figures[0].widthMm, 180);
  EXPECT_EQ(run.host.figures[0].dpi, 600);
  EXPECT_EQ(run.C(ControlId::lbDiagramStatus).caption,
            "Figure written: " + run.Path("fig.png") + ", its notes: fig.png.txt");
  // The legend of the colours comes with the diagram, as the legend window shows it.
  ASSERT_TRUE(run.host.figureHasLegend);
  EXPECT_EQ(run.host.figureLegend.Texts(), run.host.legend.Texts());
  EXPECT_FALSE(run.host.figureLegend.Texts().empty());

  // A PDF has no resolution to ask for; a width that is not one keeps the window open.
  ASSERT_EQ(run.Run("answer-file \"" + run.Path("fig.pdf") +
                    "\"\nmenu \"Export Diagram...\"\nexpect edExportDpi hidden\nexpect edExportWidth text \"180\"\n"
                    "expect edExportDpi text \"600\"\n"
                    "type edExportWidth \"wide\"\nclick BitBtnOK\n"
                    "expect message \"The width is a number of millimetres from 10 to 1000 (85 for one journal "
                    "column, 180 for two)\"\n"
                    "type edExportWidth \"9\"\nclick BitBtnOK\nexpect edExportWidth visible\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::ExportOptions);
  // Cancel writes nothing, and so does the close box.
  ASSERT_EQ(run.Run("click BitBtnCancel\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  ASSERT_EQ(run.Run("answer-file \"" + run.Path("fig.svg") + "\"\nmenu \"Export Diagram...\"\nclose\n"), kScriptOk)
      << run.err;
  EXPECT_EQ(run.host.figures.size(), 1u);
  EXPECT_FALSE(run.dir.Exists("fig.pdf"));
  EXPECT_FALSE(run.dir.Exists("fig.svg"));
  // A bad resolution of a PNG is said too.
  ASSERT_EQ(run.Run("answer-file \"" + run.Path("big.png") +
                    "\"\nmenu \"Export Diagram...\"\ntype edExportDpi \"9999\"\nclick BitBtnOK\n"
                    "expect message \"The resolution is a whole number of dots per inch from 30 to 2400\"\n"
                    "click BitBtnCancel\n"
                    // A dialog cancelled, or a name of another kind, opens no options.
                    "menu \"Export Diagram...\"\nanswer-file \"" +
                    run.Path("fig.jpg") +
                    "\"\nmenu \"Export Diagram...\"\n"
                    "expect message \"Cannot export " +
                    run.Path("fig.jpg") + ": the file name must end in .pdf, .svg, .png, .tif or .eps\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_EQ(run.host.figures.size(), 1u);
}

TEST(ShellExport, FailuresLeaveNoFileBehind) {
  SingleRun run;
  ASSERT_EQ(run.Run(kDrawXY), kScriptOk) << run.err;
  struct Case {
    std::string script;
    std::string said;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"export-diagram \"" + run.Path("fig.jpg") + "\"\n", "the file name must end in .pdf, .svg, .png, .tif or .eps", {"fig.jpg", "fig.jpg.txt"}},
      {"export-diagram \"" + run.Path("fig") + "\"\n", "the file name must end in .pdf, .svg, .png, .tif or .eps", {"fig", "fig.txt"}},
      {"export-diagram \"" + run.Path("none/fig.pdf") + "\"\n", "Cannot create " + run.Path("none/fig.pdf.txt"), {"none"}},
      {"export-diagram \"" + run.Path("fig.pdf") + "\" 5\n", "The width of a figure is from 10 to 1000 mm", {"fig.pdf", "fig.pdf.txt"}},
      {"export-diagram \"" + run.Path("fig.png") + "\" 85 20\n", "The resolution of a PNG figure is from 30 to 2400 dpi", {"fig.png", "fig.png.txt"}},
      {"export-diagram \"" + run.Path("fig.png") + "\" wide\n", "the width \"wide\" is not a number of millimetres", {"fig.png"}},
      // The notes would replace a file of the user's of the same name.
      {"export-diagram \"" + run.Path("mine.pdf") + "\"\n",
       run.Path("mine.pdf.txt") + " is there and holds something else than the notes of a figure", {"mine.pdf"}},
  };
  run.dir.Write("mine.pdf.txt", "my own notes\r\n");
  const std::string data = run.dir.Read("_xy.txt");
  for (const Case& c : cases) {
    EXPECT_NE(run.Refused(c.script).find(c.said), std::string::npos) << c.script << run.err;
    for (const std::string& name : c.absent) EXPECT_FALSE(run.dir.Exists(name)) << c.script << name;
  }
  EXPECT_EQ(run.dir.Read("_xy.txt"), data);
  EXPECT_EQ(run.dir.Read("mine.pdf.txt"), "my own notes\r\n");
  EXPECT_TRUE(run.host.figures.empty());  // none of them got as far as drawing

  // The device fails: its reason is said, and the notes go with the figure.
  run.host.figureError = "Cannot write " + run.Path("fig.pdf") + ": No space left on device";
  EXPECT_NE(run.Refused("export-diagram \"" + run.Path("fig.pdf") + "\"\n").find("No space left on device"),
            std::string::npos);
  EXPECT_FALSE(run.dir.Exists("fig.pdf.txt"));
  // Through the menu the same reasons are messages.
  ASSERT_EQ(run.Run("answer-file \"" + run.Path("fig.pdf") + "\"\nmenu \"Export Diagram...\"\nclick BitBtnOK\n"
                    "expect message \"Cannot write " + run.Path("fig.pdf") + ": No space left on device\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_FALSE(run.dir.Exists("fig.pdf.txt"));
  // A figure of the same name in another format keeps notes of its own; the same figure
  // exported again has its notes replaced.
  run.host.figureError.reset();
  ASSERT_EQ(run.Run("export-diagram \"" + run.Path("fig.pdf") + "\"\nexport-diagram \"" + run.Path("fig.svg") + "\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_NE(run.dir.Read("fig.pdf.txt").find("Figure: " + run.Path("fig.pdf") + "\r\n"), std::string::npos);
  EXPECT_NE(run.dir.Read("fig.svg.txt").find("Figure: " + run.Path("fig.svg") + "\r\n"), std::string::npos);
  ASSERT_EQ(run.Run("export-diagram \"" + run.Path("fig.pdf") + "\" 180\n"), kScriptOk) << run.err;
  EXPECT_NE(run.dir.Read("fig.pdf.txt").find("Format: PDF, 180 mm wide\r\n"), std::string::npos);
  // While a modal window is open there is no export.
  EXPECT_NE(run.Refused("menu \"&OutputSelections\"\nexport-diagram \"" + run.Path("fig.pdf") + "\"\n")
                .find("the modal window TOutputForm"),
            std::string::npos);
}

TEST(ShellExport, NotesNameTheDataAndTheSettingsDrawn) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 6\n"
                    "menu \"C&olor+Symbol\"\nclick ListBoxField 2\nclick cbLogY\nclick btnDraw\n"
                    "export-diagram \"" + run.dir.folder() + "xy.png\" 180 600\n"),
            kScriptOk)
      << run.err;
  const std::string notes = run.dir.Read("xy.png.txt");
  const std::string folder = run.dir.folder();
  for (const std::string& line :
       {std::string("Figure notes of Drawing Tools for Geochemical Data\r\n"), "Figure: " + folder + "xy.png\r\n",
        std::string("Format: PNG, 180 mm wide at 600 dpi\r\n"), std::string("Diagram: X-Y\r\n"),
        "List file: " + folder + "_colsym.sav\r\n", "Data file: " + folder + "_xy.sav\r\n",
        std::string("Samples in the data: 45\r\n"), std::string("X: SiO2\r\n"), std::string("Y: MgO\r\n"),
        std::string("Y axis: logarithmic, "), std::string("Selection: every sample\r\n"),
        std::string("Marks: colour and symbol codes of CODE\r\n"), std::string("Labels: SAMPLE\r\n"),
        std::string("Normalisation: none\r\n"), std::string("Points drawn: ")})
    EXPECT_NE(notes.find(line), std::string::npos) << line << "\n" << notes;
  // Every line ends in CR LF.
  for (std::size_t i = notes.find('\n'); i != std::string::npos; i = notes.find('\n', i + 1))
    EXPECT_EQ(notes[i - 1], '\r');

  SingleRun single;
  ASSERT_EQ(single.Run("menu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nclick btnDraw\n"
                       "menu \"&Select Series\"\nexport-diagram \"" + single.Path("spider.pdf") + "\"\n"),
            kScriptCannotRun);  // a new selection mode is a change
  ASSERT_EQ(single.Run("menu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nclick btnDraw\n"
                       "export-diagram \"" + single.Path("spider.pdf") + "\"\n"),
            kScriptOk)
      << single.err;
  const std::string spider = single.dir.Read("spider.pdf.txt");
  for (const char* line : {"Data file: ", "Diagram: spider\r\n", "Elements: La Ce Nd Sm Eu\r\n",
                           "Normalisation: Chondrite CI, REE (Sun & McDonough 1989) (CI-SM89)\r\n",
                           "Samples drawn: S1, S2, S3, S4, S5, S6\r\n", "Points drawn: 30\r\n"})
    EXPECT_NE(spider.find(line), std::string::npos) << line << "\n" << spider;
}

// The notes are UTF-8 throughout: the texts of the data set (Windows-1252 in the program)
// are converted, a path is kept as the file system gives it when it is UTF-8 and read as
// Windows-1252 when it is not.
TEST(ShellExport, NotesAreUtf8Throughout) {
  ShellRun run;
  run.dir.Write("_xy.txt",
                "_R\xE9union lavas\r\n.SAMPLE\t.ROCK\tSiO2\tLa\tCe\tNd\t\r\n"
                "M\xF6-1\tBASALT\t48.5\t8.1\t19.5\t13.2\t\r\nM\xF6-2\tBASALT\t50\t9.4\t22.1\t14.8\t\r\n\xA7\r\n");
  const struct {
    std::string folder;  // as the file system names it
    std::string shown;   // as the notes give it
  } folders[] = {{"Z\xC3\xBCrich", "Z\xC3\xBCrich"}, {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"}};
  for (const auto& f : folders) {
    fs::create_directories(run.dir.path() / f.folder);
    const std::string figure = run.dir.folder() + f.folder + "/spider.svg";
    ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\n"
                      "click btnDraw\nexport-diagram \"" + figure + "\"\n"),
              kScriptOk)
        << run.err;
    const std::string notes = run.dir.Read(f.folder + "/spider.svg.txt");
    for (const std::string& line :
         {"Figure: " + run.dir.folder() + f.shown + "/spider.svg\r\n", std::string("Title of the data: _R\xC3\xA9union lavas\r\n"),
          std::string("Samples drawn: M\xC3\xB6-1, M\xC3\xB6-2\r\n"), "Data file: " + run.dir.folder() + "_xy.txt\r\n"})
      EXPECT_NE(notes.find(line), std::string::npos) << line << "\n" << notes;
    Utf8Check utf8;
    utf8.Feed(notes);
    EXPECT_TRUE(utf8.Valid()) << notes;
  }
}

// Each sample's point, found by the pixel its label was written beside, gives the sample
// with its FIELDS and values; the status line keeps the last one clicked.
TEST(ShellIdentify, XYPointsAreTheirSamples) {
  SingleRun run;
  ASSERT_EQ(run.Run(kDrawXY), kScriptOk) << run.err;
  struct Expected {
    const char* label;
    const char* line;
  };
  const Expected samples[] = {
      {"S1", "S1 (ROCK BASALT, SITE NORTH): SiO2 = 48.5, MgO = 8.1"},
      {"S3", "S3 (ROCK ANDESIT, SITE NORTH): SiO2 = 57.3, MgO = 3.9"},
      {"S6", "S6 (ROCK RHYOLIT, SITE SOUTH): SiO2 = 73.1, MgO = 0.3"},
  };
  for (const Expected& e : samples) {
    const PixelPoint p = run.LabelledPoint(e.label);
    EXPECT_EQ(run.Identify(p.x, p.y), e.line);
    EXPECT_EQ(run.Identify(p.x + 3, p.y - 2), e.line);  // near it is enough
    EXPECT_EQ(run.C(ControlId::lbDiagramStatus).caption, e.line);
  }
  // Between points and outside the frame: none, and the status line stays.
  const PixelPoint s1 = run.LabelledPoint("S1"), s2 = run.LabelledPoint("S2");
  EXPECT_EQ(run.Identify(5, 5), "none");
  EXPECT_EQ(run.Identify((s1.x + run.LabelledPoint("S3").x) / 2, 300), "none");
  EXPECT_EQ(run.C(ControlId::lbDiagramStatus).caption, samples[2].line);
  EXPECT_EQ(run.Identify(s2.x, s2.y), "S2 (ROCK BASALT, SITE SOUTH): SiO2 = 49.8, MgO = 7.2");

  // What is found is what the window shows, whatever changes in the settings meanwhile.
  ASSERT_EQ(run.Run("click ListBoxY 2\nmenu \"&Triangle \"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.Identify(s2.x, s2.y), "S2 (ROCK BASALT, SITE SOUTH): SiO2 = 49.8, MgO = 7.2");
  // A label FIELD chosen before DRAW names the sample.
  ASSERT_EQ(run.Run(std::string(kDrawXY) + "menu \"&Label\"\nclick ListBoxField 2\nclick btnDraw\n"), kScriptOk)
      << run.err;
  const PixelPoint rhyolite = run.LabelledPoint("RHYOLIT");
  EXPECT_EQ(run.Identify(rhyolite.x, rhyolite.y), "RHYOLIT (SAMPLE S6, SITE SOUTH): SiO2 = 73.1, MgO = 0.3");
  // Once the samples are opened again, the old image names none of them.
  ASSERT_EQ(run.Run("menu \"&Reload\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.Identify(rhyolite.x, rhyolite.y), "none");
}

TEST(ShellIdentify, TrianglePointsGiveTheirThreeComponents) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&Triangle \"\nclick ListBoxX 1\nclick ListBoxY 3\nclick ListBoxZ 5\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  const PixelPoint p = run.LabelledPoint("S5");
  const std::string line = run.Identify(p.x, p.y);
  const std::string head = "S5 (ROCK DACITE, SITE NORTH): SiO2 = ";
  ASSERT_EQ(line.rfind(head, 0), 0u) << line;
  // SiO2 65.2, MgO 1.6, K2O 2.5 as shares of their sum, in percent.
  const double sum = 65.2 + 1.6 + 2.5;
  const std::string expected = head + FormatGeneral5(100 * 65.2 / sum) + " %, MgO = " +
                               FormatGeneral5(100 * 1.6 / sum) + " %, K2O = " + FormatGeneral5(100 * 2.5 / sum) + " %";
  EXPECT_EQ(line, expected);
  EXPECT_EQ(run.Identify(p.x - 40, p.y - 40), "none");
}

TEST(ShellIdentify, SpiderPointsGiveTheElementAndItsNormalisedValue) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nclick btnDraw\n"), kScriptOk) << run.err;
  const Session& s = run.S();
  ASSERT_EQ(s.shell.pointCount, 30);
  // Six samples of five elements (La Ce Nd Sm Eu) in the order read: point 17 is S4's Ce.
  const auto& xy = s.plot.pointXY[17];
  const Pixel p = ProjectXY(s.plot, xy[0], xy[1]);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(run.Identify(p.x, p.y),
            "S4 (ROCK ANDESIT, SITE SOUTH): Ce normalised = " + FormatGeneral5(38.4 / s.spider.normValues[2]));
  EXPECT_EQ(run.Identify(p.x, 5), "none");
}

TEST(ShellIdentify, ProfileAndHistogramPoints) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&Profile\"\nclick ChkListProfil 5\nclick ListBoxX 1\nclick btnRead\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  // Profile points carry no label; the sixth (S6, the highest SiO2) is placed as drawn.
  const Session& s = run.S();
  ASSERT_EQ(s.shell.pointCount, 6);
  Pixel p = ProjectXY(s.plot, s.plot.pointXY[6][0], s.plot.pointXY[6][1]);
  EXPECT_EQ(run.Identify(p.x, p.y), "S6 (ROCK RHYOLIT, SITE SOUTH): SiO2 = 73.1, K2O = 4.3");
  // A histogram point gives the sample's own value, not its class.
  ASSERT_EQ(run.Run("menu \"&Histogram\"\nclick ListBoxX 1\nclick btnDraw\n"), kScriptOk) << run.err;
  p = ProjectXY(s.plot, s.plot.pointXY[3][0], s.plot.pointXY[3][1]);
  EXPECT_EQ(run.Identify(p.x, p.y), "S3 (ROCK ANDESIT, SITE NORTH): SiO2 = 57.3");
}

TEST(ShellIdentify, NothingBeforeDrawOrOnTheSymbolChart) {
  SingleRun run;
  EXPECT_EQ(run.Identify(265, 265), "none");
  ASSERT_EQ(run.Run("menu \"Show Symbols/Colors\"\n"), kScriptOk) << run.err;
  const Session& s = run.S();
  const Pixel p = ProjectXY(s.plot, s.plot.pointXY[1][0], s.plot.pointXY[1][1]);
  EXPECT_EQ(run.Identify(p.x, p.y), "none");
  EXPECT_EQ(run.C(ControlId::lbDiagramStatus).caption, "");
  EXPECT_NE(run.Refused("identify 1\n").find("expected identify X Y"), std::string::npos);
}

}  // namespace
}  // namespace geo::test

namespace geo::test {
namespace {

// The texts of a group of the recorded scene.
std::vector<std::string> SceneTexts(const PubScene& scene, const std::string& group) {
  std::vector<std::string> out;
  for (const PubText& t : scene.texts) {
    if (t.group.find(group) == std::string::npos) continue;
    std::string s;
    for (const TextRun& r : t.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

TEST(ShellPublication, TitlesFromTheExpressionsEditedAndKeptForTheSession) {
  SingleRun run;
  ASSERT_EQ(run.Run(kDrawXY), kScriptOk) << run.err;
  // The dialog offers the titles the expressions make, and the publication style.
  ASSERT_EQ(run.Run("answer-file \"" + run.Path("fig.svg") +
                    "\"\nmenu \"Export Diagram...\"\nexpect rgpExportStyle items \"Publication|As on screen\"\n"
                    "expect edExportXTitle text \"SiO2 (wt %)\"\nexpect edExportYTitle text \"MgO (wt %)\"\n"
                    "expect edExportZTitle hidden\nexpect cbExportGrid hidden\nexpect cbExportLabels visible\n"
                    "type edExportYTitle \"MgO_{total} (wt %)\"\nchoose rgpExportLegend \"Below\"\nclick BitBtnOK\n"),
            kScriptOk)
      << run.err;
  ASSERT_TRUE(run.host.figureScene);
  EXPECT_EQ(SceneTexts(*run.host.figureScene, "y-axis/title"), std::vector<std::string>{"MgOtotal (wt %)"});
  EXPECT_NE(run.dir.Read("fig.svg.txt").find("Style: publication, legend below\r\nX title: SiO2 (wt %)\r\n"
                                             "Y title: MgO_{total} (wt %)\r\n"),
            std::string::npos);
  // The next figure of the same axis keeps the title and the legend's place; the style
  // as on screen hides what only the publication style has.
  ASSERT_EQ(run.Run("answer-file \"" + run.Path("again.svg") +
                    "\"\nmenu \"Export Diagram...\"\nexpect edExportYTitle text \"MgO_{total} (wt %)\"\n"
                    "choose rgpExportStyle \"As on screen\"\nexpect edExportYTitle hidden\n"
                    "expect rgpExportLegend hidden\nchoose rgpExportStyle \"Publication\"\n"
                    "type edExportYTitle \"MgO (wt %)\"\nclick BitBtnOK\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(SceneTexts(*run.host.figureScene, "y-axis/title"), std::vector<std::string>{"MgO (wt %)"});
  // The screen style's figure is the window's drawing, its notes as they always were.
  ASSERT_EQ(run.Run("export-diagram \"" + run.Path("screen.pdf") + "\" style=screen\n"), kScriptOk) << run.err;
  EXPECT_FALSE(run.host.figureScene);
  EXPECT_EQ(run.dir.Read("screen.pdf.txt").find("Style:"), std::string::npos);
}

TEST(ShellPublication, ThePlateWindowWritesThePlateChosen) {
  ShellRun run;
  fs::copy(fs::path(GEODRAW_RESOURCE_DIR) / "classification", run.dir.path() / "classification");
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nmenu \"Automatic\"\nclick ListBoxField \"ROCK\"\n"
                    "answer-file \"" + run.dir.folder() + "plate.pdf\"\nmenu \"Export Plate...\"\n"
                    "expect window TPlateForm caption \"Export Plate\"\nexpect lbPlateFile caption \"plate.pdf\"\n"
                    "expect ChkListPlateTemplates hidden\nexpect edPlateWidth text \"180\"\nexpect edPlateDpi hidden\n"
                    "choose rgpPlateKind \"Classification diagrams\"\nexpect ChkListPlateTemplates visible\n"
                    "click BitBtnOK\nexpect message \"Tick the classification diagrams of the plate\"\n"
                    "click ChkListPlateTemplates 1\nclick ChkListPlateTemplates 4\nclick BitBtnOK\n"),
            kScriptOk)
      << run.err;
  ASSERT_TRUE(run.host.figureScene);
  const PubScene& scene = *run.host.figureScene;
  ASSERT_EQ(scene.panels.size(), 2u);
  EXPECT_EQ(scene.panels[0].kind, PanelKind::xy);
  EXPECT_EQ(scene.panels[1].kind, PanelKind::triangle);
  EXPECT_EQ(SceneTexts(scene, "panel-letter"), (std::vector<std::string>{"(a)", "(b)"}));
  EXPECT_EQ(SceneTexts(scene, "legend/entry").size(), 5u);
  EXPECT_DOUBLE_EQ(run.host.figures.back().widthMm, 180);
  const std::string notes = run.dir.Read("plate.pdf.txt");
  EXPECT_NE(notes.find("Diagram: classification plate of TAS, AFM\r\n"), std::string::npos) << notes;
  // The spider plate takes a FIELD, and a normalisation drawn before it.
  ASSERT_EQ(run.Run("answer-file \"" + run.dir.folder() + "spider.pdf\"\nmenu \"Export Plate...\"\n"
                    "choose rgpPlateKind \"Spider diagram per group\"\nclick lbxPlateFields \"ROCK\"\nclick BitBtnOK\n"
                    "expect message \"Cannot export " + run.dir.folder() +
                    "spider.pdf: A spider plate takes the normalisation of the spider diagram: choose one (Spiderman) "
                    "first\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_FALSE(run.dir.Exists("spider.pdf"));
}

}  // namespace
}  // namespace geo::test

namespace geo::test {
namespace {

TEST(ShellPublication, AZoomIsRecordedAsTheScriptLineThatReplaysIt) {
  SingleRun run;
  ASSERT_EQ(run.Run(std::string(kDrawXY) + "zoom 50 1.5 70 6\nzoom reset\n"), kScriptOk) << run.err;
  const std::vector<std::string>& history = run.S().recording.History();
  const auto has = [&](const std::string& line) { return std::find(history.begin(), history.end(), line) != history.end(); };
  EXPECT_TRUE(has("zoom 50 1.5 70 6"));
  EXPECT_TRUE(has("zoom reset"));
  // Refused zooms are not recorded.
  run.err.clear();
  EXPECT_EQ(run.Run("zoom 70 1 50 1\n"), kScriptCannotRun);
  EXPECT_FALSE(has("zoom 70 1 50 1"));
}

}  // namespace
}  // namespace geo::test

namespace geo::test {
namespace {

std::size_t GroupCount(const PubScene& scene, const std::string& group) {
  std::size_t n = 0;
  for (const PubShape& s : scene.shapes) n += s.group.find(group) != std::string::npos;
  for (const PubLine& l : scene.lines) n += l.group.find(group) != std::string::npos;
  for (const PubText& t : scene.texts) n += t.group.find(group) != std::string::npos;
  return n;
}

TEST(ShellPublication, TheDensityAndModelCurvesOfTheDiagramAreInItsFigure) {
  ShellRun run;
  const std::string draw = "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"Sr\"\nclick ListBoxY \"Rb\"\n";
  ASSERT_EQ(run.Run(draw + "click btnDraw\nexport-diagram \"" + run.dir.folder() + "plain.svg\"\n"), kScriptOk)
      << run.err;
  ASSERT_TRUE(run.host.figureScene);
  EXPECT_EQ(GroupCount(*run.host.figureScene, "density/"), 0u);
  EXPECT_EQ(GroupCount(*run.host.figureScene, "model-curves/"), 0u);
  const std::size_t points = run.host.figureScene->points.size();
  ASSERT_EQ(run.Run("density on\nclick btnDraw\nmodel-curve rayleigh parent \"Sr=400 Rb=50\" d \"Sr=2 Rb=0.1\"\n"
                    "export-diagram \"" + run.dir.folder() + "layers.svg\"\n"),
            kScriptOk)
      << run.err;
  const PubScene& scene = *run.host.figureScene;
  EXPECT_GT(GroupCount(scene, "density/cells"), 100u);
  EXPECT_GT(GroupCount(scene, "density/contours"), 0u);
  EXPECT_GT(GroupCount(scene, "model-curves/lines"), 0u);
  EXPECT_GT(GroupCount(scene, "model-curves/labels"), 0u);
  EXPECT_EQ(scene.points.size(), points);
  EXPECT_TRUE(OverlappingTexts(scene).empty());
  EXPECT_TRUE(PartsOutside(scene).empty());
  // The density in place of the points: the figure leaves them out too.
  ASSERT_EQ(run.Run("density only\nclick btnDraw\nexport-diagram \"" + run.dir.folder() + "only.svg\"\n"), kScriptOk)
      << run.err;
  EXPECT_TRUE(run.host.figureScene->points.empty());
  EXPECT_GT(GroupCount(*run.host.figureScene, "density/cells"), 100u);
}

}  // namespace
}  // namespace geo::test
