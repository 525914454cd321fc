// Samples beyond the 800th: the Diagram window's status line says how many were left
// out, and "Draw every sample" of the output options draws them all, on the screen and on
// the pages, kept in the environment file only when on.
#include "shell_fixture.h"

namespace geo::test {
namespace {

// A data set of n samples: SiO2 from 40 up, MgO and CaO from 1 up.
std::string ManySamples(int n) {
  std::string text = "_MANY\r\n.SAMPLE\t.ROCK\tSiO2\tMgO\tCaO\r\n";
  for (int i = 1; i <= n; ++i) {
    const std::string v = std::to_string(i);
    text += "S" + v + "\tBASALT\t" + std::to_string(40 + i % 30) + "\t" + std::to_string(1 + i % 10) + "\t" +
            std::to_string(1 + i % 7) + "\r\n";
  }
  return text + "\xA7\r\n";
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Labels of samples ("S1" to "S99999") the diagram drew.
int SampleLabelsDrawn(const RecordingCanvas& canvas) {
  int n = 0;
  for (const RecordedText& t : canvas.Texts())
    if (t.text.size() >= 2 && t.text[0] == 'S' && t.text.find_first_not_of("0123456789", 1) == std::string::npos) ++n;
  return n;
}

constexpr const char* kXYDrawn =
    "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 2\nclick btnDraw\n";

TEST(PointLimit, TheStatusLineTellsWhatIsLeftOutAndEverySampleDrawsThemAll) {
  ShellRun run;
  run.dir.Write("_xy.txt", ManySamples(900));
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "expect lbDiagramStatus caption \"800 of 900 samples drawn\"\n"),
            kScriptOk)
      << run.out << run.err;
  EXPECT_EQ(SampleLabelsDrawn(run.host.diagram), 800);

  // The option is off at first; turned on, the diagram in hand is filled again.
  ASSERT_EQ(run.Run("menu \"&OutputSelections\"\nexpect cbPsAllSamples unchecked\n"
                    "expect cbPsAllSamples caption \"Draw every sample\"\nclick cbPsAllSamples\nclick btnOK\n"),
            kScriptOk)
      << run.out << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 900u);
  ASSERT_EQ(run.Run("click btnDraw\nexpect lbDiagramStatus caption \"\"\nclick btnSav\n"), kScriptOk)
      << run.out << run.err;
  EXPECT_EQ(SampleLabelsDrawn(run.host.diagram), 900);
  // Every sample on the page and its label companion.
  EXPECT_EQ(Count(run.dir.Read("PS/01SiMg.ps"), " _SF %S"), 900);
  EXPECT_EQ(Count(run.dir.Read("PS/lab_01SiMg.ps"), "show\r\n"), 900);

  // Profiles count points, one a sample and element.
  ASSERT_EQ(run.Run("menu \"&OutputSelections\"\nclick cbPsAllSamples\nclick btnOK\n"
                    "menu \"&Profile\"\nclick ChkListProfil 2\nclick ChkListProfil 3\nclick ListBoxX 1\n"
                    "click btnRead\nclick btnDraw\nexpect lbDiagramStatus caption \"800 of 1800 points drawn\"\n"),
            kScriptOk)
      << run.out << run.err;

  // Kept in the environment file only while on.
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.dir.Read("_log.txt").find("SAMPLES"), std::string::npos);
}

TEST(PointLimit, TheSettingComesBackFromTheEnvironmentFile) {
  ShellRun run;
  run.dir.Write("_xy.txt", ManySamples(1000));
  run.dir.Write("_log.txt", "RES=530\r\nLIS=_xy.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\nSAMPLES=ALL\r\n");
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "expect lbDiagramStatus caption \"\"\n"), kScriptOk)
      << run.out << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 1000u);
  ASSERT_EQ(run.Run("menu \"&OutputSelections\"\nexpect cbPsAllSamples checked\nclick btnOK\nmenu \"&Quit\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_NE(run.dir.Read("_log.txt").find("\r\nSAMPLES=ALL\r\n"), std::string::npos);
}

// Fewer than 800 samples leave the status line empty; the test chart too.
TEST(PointLimit, NothingLeftOutSaysNothing) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "expect lbDiagramStatus caption \"\"\nmenu \"Show Symbols/Colors\"\n"
                                            "expect lbDiagramStatus caption \"\"\n"),
            kScriptOk)
      << run.out << run.err;
}

}  // namespace
}  // namespace geo::test
