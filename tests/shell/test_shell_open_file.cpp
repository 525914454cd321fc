// A file given to the program to open (geodraw FILE, a double click on a data file, a
// table dropped on the desktop icon): a data file opens as a single file from wherever
// it is, a table opens the column chooser; the open is recorded and replays. Help >
// About and the figure notes name the version.
#include <filesystem>

#include "base/version.h"
#include "shell/commands.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

// A data file of the program and a table, in a folder apart from the program folder.
struct Elsewhere {
  TempProgramFolder dir;
  std::string lavas = dir.folder() + "Lavas.SAV";
  std::string titled = dir.folder() + "suite.txt";
  std::string table = dir.folder() + "footer.csv";
  Elsewhere() {
    dir.AddFixture("shell_single.txt", "Lavas.SAV");
    dir.AddFixture("shell_single.txt", "suite.txt");
    dir.AddFixture("import_footer.csv", "footer.csv");
  }
};

TEST(OpenFile, ADataFileIsTheSavOrTheTxtWithATitleLine) {
  TempProgramFolder dir;
  dir.Write("a.sav", ".SAMPLE\tSiO2\r\n");  // a list file: no title, a .sav all the same
  dir.Write("b.TXT", "_TITLE\r\n.SAMPLE\tSiO2\r\n");
  dir.Write("c.txt", "\xEF\xBB\xBF_TITLE\r\n");
  dir.Write("d.txt", "SAMPLE\tSiO2\r\n");
  dir.Write("e.csv", "_TITLE\r\n");
  dir.Write("f.txt", "");
  struct Case {
    const char* name;
    bool data;
  };
  for (const Case& c : {Case{"a.sav", true}, Case{"b.TXT", true}, Case{"c.txt", true}, Case{"d.txt", false},
                        Case{"e.csv", false}, Case{"f.txt", false}, Case{"missing.txt", false},
                        Case{"missing.sav", true}})
    EXPECT_EQ(IsProgramDataFile(dir.folder() + c.name), c.data) << c.name;
}

// A data file from another folder opens as a single file under its whole name; Quit
// keeps it in the environment file (upper-cased, as every name there), and Reload at the
// next start finds it again.
TEST(OpenFile, ADataFileFromElsewhereOpensAsASingleFileAndReloads) {
  Elsewhere files;
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  ASSERT_TRUE(run.shell->OpenFile(files.lavas));
  EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, "KORVEL " + files.lavas);
  EXPECT_EQ(run.S().shell.inputMode, InputMode::single);
  EXPECT_EQ(run.C(ControlId::ListBoxField).items.size(), 3u);
  EXPECT_TRUE(run.M(MenuId::mnConversion).visible);  // a single file offers it
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), kScriptOk) << run.err;
  EXPECT_NE(run.dir.Read("_log.txt").find("X=" + files.lavas + "\r\n"), std::string::npos) << run.dir.Read("_log.txt");

  RecordingHost host;
  Shell again(run.dir.folder(), host);
  again.Start();
  ASSERT_TRUE(again.ChooseMenu(MenuId::mnReload));
  EXPECT_EQ(again.TakeMessages().size(), 1u);  // the credit only
  EXPECT_EQ(again.State().samples.count, run.S().samples.count);
  EXPECT_GT(again.State().samples.count, 0);
}

TEST(OpenFile, AFileOfTheProgramFolderKeepsItsShortName) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "lavas.txt");
  ASSERT_EQ(run.Run(""), kScriptOk);
  ASSERT_TRUE(run.shell->OpenFile(run.dir.folder() + "lavas.txt"));
  EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, "KORVEL lavas.txt");
}

// A table opens the column chooser, as a drop does; a file of neither kind is refused,
// and one that cannot be read leaves the data set open as it was.
TEST(OpenFile, ATableOpensTheChooserAndOtherFilesChangeNothing) {
  Elsewhere files;
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\n"), kScriptOk);
  const std::string caption = run.shell->Model()[WindowId::TMainForm].caption;
  files.dir.Write("notes.pdf", "%PDF");
  EXPECT_FALSE(run.shell->OpenFile(files.dir.folder() + "notes.pdf"));
  run.shell->TakeMessages();
  ASSERT_TRUE(run.shell->OpenFile(files.dir.folder() + "gone.sav"));
  EXPECT_EQ(run.shell->TakeMessages(), std::vector<std::string>{"??? File Currently Open ???"});
  EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, caption);
  EXPECT_EQ(run.S().shell.inputMode, InputMode::list);

  ASSERT_TRUE(run.shell->OpenFile(files.table));
  EXPECT_EQ(run.shell->Modal(), ModalState::ColumnChooser);
  EXPECT_FALSE(run.shell->OpenFile(files.lavas));  // not while a modal window is open
}

// A data file whose name holds a line break is refused: the environment file keeps the
// name on a line of its own.
TEST(OpenFile, ADataFileNamedAcrossLinesIsRefused) {
  TempProgramFolder elsewhere;
  elsewhere.AddFixture("shell_single.txt", "two\nlines.sav");
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\n"), kScriptOk);
  const std::string caption = run.shell->Model()[WindowId::TMainForm].caption;
  run.shell->TakeMessages();
  ASSERT_TRUE(run.shell->OpenFile(elsewhere.folder() + "two\nlines.sav"));
  EXPECT_EQ(run.shell->TakeMessages(),
            std::vector<std::string>{"Cannot open " + elsewhere.folder() +
                                     "two\nlines.sav: the name of a data file cannot hold a line break."});
  EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, caption);
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.dir.Read("_log.txt").find("LINES"), std::string::npos) << run.dir.Read("_log.txt");
}

// In a script, open does as the command line; a recording names it, and its replay in
// a fresh program folder opens the same file.
TEST(OpenFile, TheOpenIsRecordedAndReplays) {
  Elsewhere files;
  ShellRun run;
  const std::string session = run.dir.folder() + "session.gds";
  ASSERT_EQ(run.Run("open \"" + files.titled + "\"\nanswer-file \"" + session +
                    "\"\nmenu \"Record Session...\"\nmenu \"&Quit\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_NE(run.dir.Read("session.gds").find("open \"" + files.titled + "\"\r\n"), std::string::npos)
      << run.dir.Read("session.gds");
  ShellRun replay;
  ASSERT_EQ(replay.Run(replay.dir.Read("../" + run.dir.path().filename().string() + "/session.gds")), kScriptOk)
      << replay.err;
  EXPECT_EQ(replay.shell->Model()[WindowId::TMainForm].caption, "KORVEL " + files.titled);
  ShellRun refused;
  EXPECT_EQ(refused.Run("open \"" + files.dir.folder() + "none.pdf\"\n"), kScriptCannotRun);
  EXPECT_NE(refused.err.find("line 1: the main window cannot open"), std::string::npos) << refused.err;
}

// Help > About names the version and the folder the program works in; the figure notes
// name the version they were written by.
TEST(OpenFile, AboutAndTheFigureNotesNameTheVersion) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&About\"\n"), kScriptOk) << run.err;
  const std::string about = run.shell->LastMessage();
  EXPECT_EQ(about.rfind("Drawing Tools for Geochemical Data, version " + std::string(ProgramVersion()) + "\n", 0), 0u)
      << about;
  EXPECT_NE(about.find("Program folder: " + run.dir.folder() + "\n"), std::string::npos) << about;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 2\nclick btnDraw\n"
                    "export-diagram \"" + run.dir.folder() + "fig.pdf\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.dir.Read("fig.pdf.txt").rfind("Figure notes of Drawing Tools for Geochemical Data\r\nProgram: geodraw " +
                                                   std::string(ProgramVersion()) + "\r\n",
                                               0),
            0u);
}

}  // namespace
}  // namespace geo::test
