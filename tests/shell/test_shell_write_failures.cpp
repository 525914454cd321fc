// What the commands do when a file cannot be written: a folder replaced by a file or by
// a link to nothing, a full disk (a small tmpfs, where the test may mount one), a write
// cut short. Nothing is reported as success, no good file is lost, no stale file is shown,
// and every PostScript page left behind prints.
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "shell_fixture.h"
#include "support/write_failures.h"

namespace geo::test {
namespace {

constexpr const char* kXYDrawn =
    "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\nclick btnDraw\n";
constexpr const char* kSixPerPage =
    "menu \"&OutputSelections\"\nchoose rgpDiagramSize \"1 to 6 Diagrams 75 x 75 mm\"\nclick btnOK\n";

// Every page of folder prints in Ghostscript.
void ExpectEveryPagePrints(const fs::path& folder) {
  if (!GhostscriptPresent()) return;
  for (const fs::path& page : FilesEndingIn(folder, ".ps")) EXPECT_EQ(GhostscriptProblem(page), "") << page;
}

// How a folder of the program can be made impossible to write into.
enum class Blocked { byFile, byBrokenLink };

void Block(const fs::path& folder, Blocked how) {
  fs::remove_all(folder);
  if (how == Blocked::byFile) {
    std::ofstream(folder) << "not a folder";
  } else {
    fs::create_symlink(folder.string() + ".gone", folder);
  }
}

// ------------------------------------------------------------------------------------
// PostScript pages

TEST(PageSaveFailure, AFolderInTheWayIsToldAtTheSaveThatFailed) {
  for (Blocked how : {Blocked::byFile, Blocked::byBrokenLink}) {
    SCOPED_TRACE(how == Blocked::byFile ? "a file" : "a broken link");
    ShellRun run;
    run.dir.AddFixture("shell_single.txt", "_xy.txt");
    ASSERT_EQ(run.Run(std::string(kXYDrawn) + "menu \"&X-Y draw\"\n" + kSixPerPage +
                      "click ListBoxX 1\nclick ListBoxY 3\nclick btnDraw\nclick btnSav\n"),
              kScriptOk)
        << run.err;
    // The folder goes away under the open page: the next save says so, the page saved
    // before stays complete where it was.
    fs::rename(run.dir.path() / "PS", run.dir.path() / "PS.before");
    Block(run.dir.path() / "PS", how);
    ASSERT_EQ(run.Run("click btnDraw\nclick btnSav\n"), kScriptOk) << run.err;
    const std::string reason = how == Blocked::byFile ? "a file stands in its place" : "it is a link to nothing";
    EXPECT_EQ(run.shell->LastMessage(), "Cannot save in the folder " + run.dir.folder() + "PS/: " + reason);
    EXPECT_FALSE(run.S().ps.pageOpen);
    EXPECT_EQ(run.S().shell.psDiagramsOnPage, 0);
    EXPECT_EQ(EntriesOf(run.dir.path() / "PS.before"), std::vector<std::string>{"01SiMg.ps"});
    ExpectEveryPagePrints(run.dir.path() / "PS.before");
    // A one-diagram page with its label and legend companions is told the same way.
    ASSERT_EQ(run.Run(std::string("menu \"&OutputSelections\"\nchoose rgpDiagramSize \"1 Diagram, 90 x 90 mm\"\n"
                                  "click btnOK\nclick btnDraw\nclick btnSav\nexpect message \"Cannot save in the folder ") +
                      run.dir.folder() + "PS/: " + reason + "\"\n"),
              kScriptOk)
        << run.out << run.err;
  }
}

TEST(PageSaveFailure, AFullDiskKeepsThePagesSavedBeforePrintable) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "menu \"&X-Y draw\"\n" + kSixPerPage), kScriptOk) << run.err;
  SmallDisk disk(run.dir.path() / "PS", 96 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  ASSERT_EQ(run.Run("click ListBoxX 1\nclick ListBoxY 3\nclick btnDraw\nclick btnSav\nclick btnDraw\nclick btnSav\n"),
            kScriptOk)
      << run.err;
  const std::string before = run.dir.Read("PS/01SiMg.ps");
  disk.Fill();
  ASSERT_EQ(run.Run("click btnDraw\nclick btnSav\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->LastMessage(), "Cannot write " + run.dir.folder() + "PS/01SiMg.ps: " + std::strerror(ENOSPC));
  EXPECT_EQ(run.dir.Read("PS/01SiMg.ps"), before);
  EXPECT_EQ(EntriesOf(run.dir.path() / "PS"), (std::vector<std::string>{".filler", "01SiMg.ps"}));
  ExpectEveryPagePrints(run.dir.path() / "PS");
  // A one-diagram page fails at its first companion and leaves nothing behind.
  ASSERT_EQ(run.Run("menu \"&OutputSelections\"\nchoose rgpDiagramSize \"1 Diagram, 90 x 90 mm\"\nclick btnOK\n"
                    "click btnDraw\nclick btnSav\n"),
            kScriptOk);
  EXPECT_EQ(run.shell->LastMessage(), "Cannot write " + run.dir.folder() + "PS/lab_04SiMg.ps: " + std::strerror(ENOSPC));
  EXPECT_EQ(EntriesOf(run.dir.path() / "PS"), (std::vector<std::string>{".filler", "01SiMg.ps"}));
  // Room again: the next save writes its three pages.
  disk.Free();
  ASSERT_EQ(run.Run("click btnDraw\nclick btnSav\n"), kScriptOk) << run.err;
  EXPECT_EQ(EntriesOf(run.dir.path() / "PS"),
            (std::vector<std::string>{"01SiMg.ps", "05SiMg.ps", "lab_05SiMg.ps", "leg_05SiMg.ps"}));
  ExpectEveryPagePrints(run.dir.path() / "PS");
}

// A page with room for more diagrams is complete on disk whenever the program ends, by
// Quit, by the main window's close box or at the end of a script.
TEST(PageSaveFailure, APageLeftOpenAtTheEndIsComplete) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "menu \"&X-Y draw\"\n" + kSixPerPage +
                    "click ListBoxX 1\nclick ListBoxY 3\nclick btnDraw\nclick btnSav\nclick btnDraw\nclick btnSav\n"),
            kScriptOk)
      << run.err;
  ASSERT_TRUE(run.S().ps.pageOpen);
  run.shell.reset();  // the run ends here
  const std::string page = run.dir.Read("PS/01SiMg.ps");
  ASSERT_GT(page.size(), 10u);
  EXPECT_EQ(page.substr(page.size() - 10), "showpage\r\n");
  ExpectEveryPagePrints(run.dir.path() / "PS");
}

// A save never writes over a page of an earlier run: it takes the next free number, and
// says so when none is left.
TEST(PageNumbers, ASecondRunTakesTheNextFreeNumbers) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  const std::string script = std::string(kXYDrawn) + "click btnSav\nmenu \"&Quit\"\n";
  ASSERT_EQ(run.Run(script), kScriptOk) << run.err;
  const std::string first = run.dir.Read("PS/01SiMg.ps");
  RecordingHost host;
  Shell second(run.dir.folder(), host);
  second.Start();
  std::ostringstream out, err;
  ASSERT_EQ(RunScript(second, host, script, out, err), kScriptOk) << err.str();
  EXPECT_EQ(run.dir.Read("PS/01SiMg.ps"), first);
  EXPECT_EQ(EntriesOf(run.dir.path() / "PS"),
            (std::vector<std::string>{"01SiMg.ps", "02SiMg.ps", "lab_01SiMg.ps", "lab_02SiMg.ps", "leg_01SiMg.ps",
                                      "leg_02SiMg.ps"}));
  EXPECT_EQ(second.State().shell.psFileCounter, 2);
}

TEST(PageNumbers, WhenTheNumbersRunOutTheSaveSaysSoAndWritesNothing) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  fs::create_directories(run.dir.path() / "PS");
  for (int n = 1; n <= 99; ++n)
    run.dir.Write("PS/" + std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)} + "old.ps",
                  "an earlier page");
  const std::vector<std::string> entries = EntriesOf(run.dir.path() / "PS");
  ASSERT_EQ(run.Run(std::string(kXYDrawn) + "click btnSav\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->LastMessage(),
            "Cannot save the diagram: the page numbers 01 to 99 are all taken in " + run.dir.folder() + "PS/");
  EXPECT_EQ(EntriesOf(run.dir.path() / "PS"), entries);
  EXPECT_EQ(run.S().shell.psDiagramsOnPage, 0);
}

// ------------------------------------------------------------------------------------
// Result files and the result window

TEST(ResultFileFailure, StructuralFormulasIntoAFolderThatCannotBeWrittenAreTold) {
  struct Case {
    const char* what;
    const char* folder;  // made impossible to write into
    Blocked how;
    const char* menu;
    const char* file;
    int reason;  // the error, told in the words of the system's strerror
  };
  const Case cases[] = {
      {"DAT a file", "DAT", Blocked::byFile, "STRUCTURAL.FORMULAS", "DAT/STC/ALL.txt", ENOTDIR},
      {"DAT a broken link", "DAT", Blocked::byBrokenLink, "STRUCTURAL.FORMULAS", "DAT/STC/ALL.txt", ENOENT},
      {"STC a file", "DAT/STC", Blocked::byFile, "STRUCTURAL.FORMULAS", "DAT/STC/ALL.txt", ENOTDIR},
      {"STC a broken link", "DAT/STC", Blocked::byBrokenLink, "STRUCTURAL.FORMULAS", "DAT/STC/ALL.txt", ENOENT},
      {"clay norm, DAT a file", "DAT", Blocked::byFile, "NORMATIVE.CLAY", "DAT/TRACE_CLAY.TXT", ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run;
    run.dir.AddFixture("shell_mineral.txt", "_xy.txt");
    ASSERT_EQ(run.Run("menu \"Single File\"\nclose\n"), kScriptOk) << run.err;
    Block(run.dir.path() / c.folder, c.how);
    ASSERT_EQ(run.Run(std::string("menu \"") + c.menu + "\"\n"), kScriptOk) << run.err;
    EXPECT_EQ(run.shell->LastMessage(), "Cannot create " + run.dir.folder() + c.file + ": " + std::strerror(c.reason));
    EXPECT_EQ(run.shell->Modal(), ModalState::None);  // no window showing an older file
  }
}

// The window shows the file just written, not an older one whose name differs only in
// letter case, and not an older one when the new one could not be written.
TEST(ResultFileFailure, TheResultWindowNeverShowsAStaleFile) {
  ShellRun run;
  run.dir.AddFixture("shell_mineral.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\n"), kScriptOk) << run.err;
  run.dir.Write("DAT/STC/ALL.TXT", "_STALE\r\nan older result\r\n");
  ASSERT_EQ(run.Run("menu \"STRUCTURAL.FORMULAS\"\n"), kScriptOk) << run.err;
  ASSERT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  const std::vector<std::string> shown = run.C(ControlId::Memo).items;
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "_ALL");
  EXPECT_EQ(run.dir.Read("DAT/STC/ALL.TXT"), "_STALE\r\nan older result\r\n");
  ASSERT_EQ(run.Run("close\n"), kScriptOk);

  // The disk fills while the results are written: the run says so and shows nothing; the
  // results of the run before stay whole.
  const std::string before = run.dir.Read("DAT/STC/ALL.txt");
  {
    FileSizeLimit full(16);
    ASSERT_EQ(run.Run("menu \"STRUCTURAL.FORMULAS\"\n"), kScriptOk) << run.err;
  }
  EXPECT_EQ(run.shell->LastMessage(), "Cannot write " + run.dir.folder() + "DAT/STC/ALL.txt: " + std::strerror(EFBIG));
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_EQ(run.dir.Read("DAT/STC/ALL.txt"), before);
}

TEST(ResultFileFailure, AFullDiskKeepsTheResultsBeforeAndShowsNoWindow) {
  ShellRun run;
  run.dir.AddFixture("shell_mineral.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\n"), kScriptOk) << run.err;
  fs::remove_all(run.dir.path() / "DAT");
  SmallDisk disk(run.dir.path() / "DAT", 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  fs::create_directories(run.dir.path() / "DAT/STC");
  ASSERT_EQ(run.Run("menu \"STRUCTURAL.FORMULAS\"\nclose\nmenu \"METAL.to.OXYDE\"\nmenu \"NORMATIVE.CLAY\"\nclose\n"),
            kScriptOk)
      << run.err;
  const std::string all = run.dir.Read("DAT/STC/ALL.txt");
  const std::string oxy = run.dir.Read("DAT/OXY.txt");
  const std::string argile = run.dir.Read("DAT/ARGILE.TXT");
  const std::vector<std::string> results = EntriesOf(run.dir.path() / "DAT/STC");
  disk.Fill();
  struct Case {
    const char* menu;
    const char* file;
  };
  for (const Case& c : {Case{"STRUCTURAL.FORMULAS", "DAT/STC/ALL.txt"}, Case{"METAL.to.OXYDE", "DAT/OXY.txt"},
                        Case{"NORMATIVE.CLAY", "DAT/ARGILE.TXT"}}) {
    SCOPED_TRACE(c.menu);
    ASSERT_EQ(run.Run(std::string("menu \"") + c.menu + "\"\n"), kScriptOk) << run.err;
    EXPECT_EQ(run.shell->LastMessage(), "Cannot write " + run.dir.folder() + c.file + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(run.shell->Modal(), ModalState::None);
  }
  EXPECT_EQ(run.dir.Read("DAT/STC/ALL.txt"), all);
  EXPECT_EQ(run.dir.Read("DAT/OXY.txt"), oxy);
  EXPECT_EQ(run.dir.Read("DAT/ARGILE.TXT"), argile);
  EXPECT_EQ(EntriesOf(run.dir.path() / "DAT/STC"), results);  // no temporary left
}

// ------------------------------------------------------------------------------------
// The import editor and the environment file

// How a save of the editor is made to fail.
enum class EditorFailure { sizeLimit, fullDisk, folderAtTheName };

TEST(EditorSaveFailure, TheOldFileStaysAndIsNotOpenedAsTheNewTable) {
  for (EditorFailure how : {EditorFailure::sizeLimit, EditorFailure::fullDisk, EditorFailure::folderAtTheName}) {
    SCOPED_TRACE(static_cast<int>(how));
    ShellRun run(false);
    std::unique_ptr<SmallDisk> disk;
    if (how == EditorFailure::fullDisk) {
      disk = std::make_unique<SmallDisk>(run.dir.path(), 256 * 1024);
      if (!disk->Mounted()) {
        std::cout << "full disk case skipped: " << disk->Reason() << "\n";
        continue;
      }
    }
    AddAllResources(run.dir);
    if (how != EditorFailure::folderAtTheName) run.dir.AddFixture("shell_single.txt", "_xy.txt");
    ASSERT_EQ(run.Run("menu \"Single File\"\nclose\n"), kScriptOk) << run.err;
    const std::string caption = run.shell->Model()[WindowId::TMainForm].caption;
    const std::string good = run.dir.Read("_xy.txt");
    if (how == EditorFailure::folderAtTheName) fs::create_directory(run.dir.path() / "_xy.txt");
    std::string table = "_NEW TABLE\n.NAME\tSiO2\tMgO\n";
    for (int i = 0; i < 2000; ++i) table += "n" + std::to_string(i) + "\t50\t5\n";
    run.host.clipboard = table;
    ASSERT_EQ(run.Run("menu \"Single File\"\nclick btnPaste\n"), kScriptOk) << run.err;
    const std::vector<std::string> memo = run.C(ControlId::Memo).items;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (how == EditorFailure::sizeLimit) limit = std::make_unique<FileSizeLimit>(4096);
      if (disk) disk->Fill();
      ASSERT_EQ(run.Run("click btnSavLXY\n"), kScriptOk) << run.err;
    }
    const std::string file = run.dir.folder() + "_xy.txt";
    const std::string reason = how == EditorFailure::sizeLimit  ? "Cannot write " + file + ": " + std::strerror(EFBIG)
                               : how == EditorFailure::fullDisk ? "Cannot write " + file + ": " + std::strerror(ENOSPC)
                                                                : "Cannot create " + file + ": " + std::strerror(EISDIR);
    EXPECT_EQ(run.shell->LastMessage(), reason);
    EXPECT_EQ(run.C(ControlId::Memo).items, memo);  // no second end mark on the next try
    EXPECT_EQ(run.shell->Modal(), ModalState::ImportEditor);
    if (how != EditorFailure::folderAtTheName) {
      EXPECT_EQ(run.dir.Read("_xy.txt"), good);
    }
    // Closing the editor does not open the old file as if it held the table pasted.
    ASSERT_EQ(run.Run("close\n"), kScriptOk) << run.err;
    EXPECT_EQ(run.shell->LastMessage(), "The data files were not opened: _xy.txt could not be written.");
    EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, caption);
    // With room again, a save and the closing open the new table.
    if (disk) disk->Free();
    if (how == EditorFailure::folderAtTheName) fs::remove(run.dir.path() / "_xy.txt");
    ASSERT_EQ(run.Run("menu \"Single File\"\nclick btnSavLXY\nclose\n"), kScriptOk) << run.err;
    EXPECT_EQ(run.S().samples.count, 2000u);
    EXPECT_EQ(run.dir.Read("_xy.txt").substr(0, 12), "_NEW TABLE\r\n");
  }
}

TEST(EnvironmentFailure, QuitOnAFullDiskKeepsTheFileAndTheProgramOpen) {
  ShellRun run(false);
  SmallDisk disk(run.dir.path(), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  AddAllResources(run.dir);
  run.dir.Write("_log.txt", "RES=600\r\nLIS=_colsym.sav\r\nX=_xy.sav\r\nY=_xy.sav\r\n");
  ASSERT_EQ(run.Run("menu \"&Test\"\n"), kScriptOk) << run.err;
  disk.Fill();
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->LastMessage(), "Cannot write " + run.dir.folder() + "_log.txt: " + std::strerror(ENOSPC));
  EXPECT_FALSE(run.shell->QuitDone());
  EXPECT_EQ(run.dir.Read("_log.txt"), "RES=600\r\nLIS=_colsym.sav\r\nX=_xy.sav\r\nY=_xy.sav\r\n");
  disk.Free();
  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), kScriptOk) << run.err;
  EXPECT_TRUE(run.shell->QuitDone());
}

}  // namespace
}  // namespace geo::test
