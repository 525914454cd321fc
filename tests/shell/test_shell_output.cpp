// SAVE, Save New, the output options dialog, the conversions and the mineral
// calculations as the shell runs them.
#include "shell_fixture.h"

namespace geo::test {
namespace {

constexpr const char* kXYDrawn =
    "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\nclick btnDraw\n";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(ShellSave, OneDiagramPageWithLabelAndLegendFiles) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "click btnSav\nexpect btnSav hidden\nexpect btnSavNew hidden\n"),
            kScriptOk)
      << run.err;
  const std::string head = run.dir.Read("_korvel.ps").substr(0, 20);
  for (const char* name : {"PS/01SiMg.ps", "PS/lab_01SiMg.ps", "PS/leg_01SiMg.ps"}) {
    SCOPED_TRACE(name);
    const std::string page = run.dir.Read(name);
    EXPECT_EQ(page.substr(0, 20), head);
    EXPECT_TRUE(EndsWith(page, "showpage\r\n"));
  }
  EXPECT_FALSE(run.S().ps.pageOpen);
  EXPECT_EQ(run.S().shell.psFileCounter, 1);
}

TEST(ShellSave, SixDiagramPageAndItsEndings) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run(std::string(kXYDrawn) +
                    "menu \"&OutputSelections\"\nexpect window TOutputForm caption \"OutputSelector\"\n"
                    "menu \"&Test\"\n"),
            kScriptCannotRun);  // no menu while the dialog is open
  ASSERT_EQ(run.Run("expect cbPsFrame checked\nexpect cbPsLabels hidden\n"
                    "choose rgpDiagramSize \"1 to 6 Diagrams 75 x 75 mm\"\ntype edX \"_data.txt\"\nclick btnOK\n"
                    "expect btnSav caption \"SAVE 1/6\"\nclick btnDraw\nexpect btnSav visible\nclick btnSav\n"
                    "click btnDraw\nexpect btnSav caption \"SAVE 2/6\"\nexpect btnSavNew visible\nclick btnSav\n"
                    "click btnDraw\nexpect btnSav caption \"SAVE 3/6\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.psDiagramsPerPage, 6);
  EXPECT_EQ(run.S().shell.psTitleX, "_data");  // cut at its "." by DRAW
  EXPECT_TRUE(run.S().ps.pageOpen);
  // Only the page named after its first diagram: no label or legend files on a 6-page.
  EXPECT_FALSE(run.dir.Exists("PS/lab_01SiMg.ps"));
  // The page on disk is complete after every save, "showpage" and all, while it stays
  // open for more diagrams.
  const std::string page = run.dir.Read("PS/01SiMg.ps");
  EXPECT_EQ(Count(page, "%%%%BEGIN PLOT "), 2);
  EXPECT_EQ(Count(page, "showpage"), 1);
  EXPECT_TRUE(EndsWith(page, "showpage\r\n"));
  // Another diagram kind ends the page, which stays as it was written.
  ASSERT_EQ(run.Run("menu \"&Histogram\"\n"), kScriptOk) << run.err;
  EXPECT_FALSE(run.S().ps.pageOpen);
  EXPECT_EQ(run.dir.Read("PS/01SiMg.ps"), page);
  EXPECT_EQ(run.S().shell.psDiagramsOnPage, 0);
}

TEST(ShellSave, AutomaticLegendPageLeavesTheAutomaticValuesAsTheCodes) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nmenu \"Automatic\"\n"
                    "click ListBoxField 2\nclick ListBoxX 1\nclick ListBoxY 3\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  const PlotState& plot = run.S().plot;
  ASSERT_FALSE(plot.autoValues.empty());
  EXPECT_NE(plot.codeValues, plot.autoValues);
  ASSERT_EQ(run.Run("click btnSav\n"), kScriptOk) << run.err;
  EXPECT_TRUE(run.dir.Exists("PS/leg_01SiMg.ps"));
  EXPECT_EQ(plot.codeValues, plot.autoValues);
  EXPECT_EQ(plot.codeLabels, plot.autoValues);
}

TEST(ShellSave, NoPointsWritesNothing) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  // Selecting a value no sample has: after a tick the X-Y point set is empty.
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "menu \"&Select Series\"\nclick ListBoxField 2\n"), kScriptOk);
  run.S().shell.pointCount = 0;
  ASSERT_EQ(run.Run("click btnDraw\nclick btnSav\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.S().shell.psFileCounter, 0);
  EXPECT_FALSE(run.dir.Exists("PS/01SiMg.ps"));
}

TEST(ShellConversions, EachCommandWritesItsFile) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"METAL.to.OXYDE\"\nmenu \"OXYDE.to.METAL\"\n"
                    "menu \"WEIGHT.to.ATOM\"\nmenu \"PERMUTE.ELEMENTS\"\n"),
            kScriptOk)
      << run.err;
  for (const char* name : {"DAT/OXY.txt", "DAT/PPM.txt", "DAT/ATM.txt", "DAT/PRM.txt"}) {
    SCOPED_TRACE(name);
    const std::string text = run.dir.Read(name);
    EXPECT_GT(Count(text, "\r\n"), 6);
  }
}

TEST(ShellMinerals, StructuralFormulasShowTheResultWindow) {
  ShellRun run;
  run.dir.AddFixture("shell_mineral.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"STRUCTURAL.FORMULAS\"\nexpect btnPaste hidden\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  const std::string caption = run.shell->Model()[WindowId::TEditForm].caption;
  EXPECT_EQ(caption, run.dir.folder() + "DAT/STC/ALL.TXT");
  EXPECT_GE(run.C(ControlId::Memo).items.size(), 3u);
  ASSERT_EQ(run.Run("close\nmenu \"&X-Y draw\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  // The caption stays until something sets it again.
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, caption);
}

}  // namespace
}  // namespace geo::test

namespace geo::test {
namespace {

TEST(ShellMinerals, ClayNormShowsItsResultFile) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"NORMATIVE.CLAY\"\n"), kScriptOk) << run.err;
  ASSERT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, run.dir.folder() + "DAT/ARGILE.TXT");
  EXPECT_EQ(run.C(ControlId::Memo).items.size() > 0, run.dir.Exists("DAT/ARGILE.TXT"));
  // The next input-mode command offers "Coller" again; nothing gives the window its
  // own caption back, so it keeps the path of the last result shown.
  ASSERT_EQ(run.Run("close\nmenu \"Single File\"\nexpect btnPaste visible\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Model()[WindowId::TEditForm].caption, run.dir.folder() + "DAT/ARGILE.TXT");
}

}  // namespace
}  // namespace geo::test
