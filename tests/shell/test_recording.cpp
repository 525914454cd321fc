// Recording a session: the script lines of each kind of action, the file written while
// the user works (answers and pastes before their action, typing into the memo as one
// line, the actions before the recording first, Quit last), failures to write it, and a
// replay that reaches the same state.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "shell/commands.h"
#include "shell/recording.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

// The lines of a recorded file without its comments, each checked to end in CR LF.
std::vector<std::string> ActionLines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at " << at;
    if (end == std::string::npos) break;
    std::string line = file.substr(at, end - at);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    if (line.empty() || line[0] != '#') lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

TEST(RecordedText, EveryByteReadsBackAsItWasAndTheLineIsPlainText) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  for (const std::string& text : {every, std::string(".SAMPLE\tSiO2\r\nKV-01\t49,5\t\r\n\xA7\r\n"),
                                   std::string("a \"quoted\" \\ # not a comment"), std::string()}) {
    const std::string line = "paste " + QuoteScriptText(text);
    for (char c : line) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << static_cast<int>(static_cast<unsigned char>(c));
    std::vector<ScriptToken> tokens;
    ASSERT_FALSE(TokenizeScriptLine(line, tokens).has_value()) << line;
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_TRUE(tokens[1].quoted);
    EXPECT_EQ(tokens[1].text, text);
  }
}

TEST(RecordedText, EachKindOfActionAsTheDriverReadsIt) {
  ControlModel m = ControlModel::Defined();
  m[ControlId::ListBoxX].items = {"SiO2", "__", "K2O", "__"};
  // The chooser's rows: the column's name in the table, then what this table's counts
  // make of it.
  m[ControlId::tblImportColumns].items = {"SIO2(WT%)\tSiO2\telement 1\t1\t12", "LOI\tLoI\telement 2\t1\t9",
                                          "LOI\tLOI2\tskipped\t1\t3", "NOTE", "NOTE\tNOTE2\tFIELD 2\t\t4"};
  struct Case {
    ScriptAction action;
    const char* line;
    bool merges;
  };
  const Case cases[] = {
      {MenuAction(m, MenuId::mnTriangle), "menu \"&Triangle \"", false},
      {ClickAction(m, ControlId::btnDraw), "click btnDraw", false},
      {ClickAction(m, ControlId::cbZeroOk), "click cbZeroOk", false},
      {ClickItemAction(m, ControlId::ListBoxX, 3), "click ListBoxX \"K2O\"", false},
      // A text found twice would find the first: the item goes by number.
      {ClickItemAction(m, ControlId::ListBoxX, 4), "click ListBoxX 4", false},
      {RadioAction(m, ControlId::rgpComplex, 1), "choose rgpComplex \"PLUS\"", false},
      {TypeAction(m, ControlId::edXHih, "7\t5"), "type edXHih \"7\\t5\"", false},
      {TypeAction(m, ControlId::Memo, "a\nb\xE9"), "type Memo \"a\\nb\\xE9\"", true},
      {UpDownAction(m, ControlId::updoEd2, -1), "click updoEd2 -1", false},
      {UpDownAction(m, ControlId::updoBrbY, 1), "click updoBrbY 1", false},
      {CloseAction(), "close", false},
      {TickAction(m, ControlId::tblImportColumns, 4), "tick tblImportColumns 4", false},
      {DropAction("/data/GALAPAGOS RIDGE.csv"), "drop \"/data/GALAPAGOS RIDGE.csv\"", false},
      // A row by its first cell, without the counts that another download changes; by
      // number where two rows share it, or where it reads as another row's whole text.
      {ClickItemAction(m, ControlId::tblImportColumns, 1), "click tblImportColumns \"SIO2(WT%)\"", false},
      {TickAction(m, ControlId::tblImportColumns, 1), "tick tblImportColumns \"SIO2(WT%)\"", false},
      {ClickItemAction(m, ControlId::tblImportColumns, 3), "click tblImportColumns 3", false},
      {ClickItemAction(m, ControlId::tblImportColumns, 5), "click tblImportColumns 5", false},
      {IdentifyAction(212, 87), "identify 212 87", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.action.line, c.line);
    EXPECT_EQ(!c.action.mergeKey.empty(), c.merges) << c.line;
  }
  EXPECT_EQ(ActiveWindowLine(WindowId::TImportForm), "expect window TImportForm active");
}

// Paths inside the program folder are recorded relative to it, however the file dialog
// names the folder; others from the root.
TEST(RecordedText, PathsInsideTheProgramFolderAreRelativeToIt) {
  TempProgramFolder dir;
  TempProgramFolder link;
  fs::remove(link.path());
  fs::create_directory_symlink(dir.path(), link.path());
  const std::string folder = dir.folder();
  const std::string cwd = fs::current_path().string();
  struct Case {
    std::string path, folder, recorded;
  };
  const Case cases[] = {
      {folder + "k2o.png", folder, "k2o.png"},
      {folder + "DAT/../PS/01SiK_.ps", folder, "PS/01SiK_.ps"},
      {link.folder() + "fig.pdf", folder, "fig.pdf"},  // the folder through a link
      {folder + "fig.pdf", link.folder(), "fig.pdf"},
      {"/figures/k2o.png", folder, "/figures/k2o.png"},
      {folder + "../k2o.png", folder, dir.path().parent_path().string() + "/k2o.png"},
      {dir.path().string() + "-2/k2o.png", folder, dir.path().string() + "-2/k2o.png"},  // a folder of a longer name
      {"k2o.png", "./", "k2o.png"},                       // from the current folder
      {"k2o.png", folder, cwd + "/k2o.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " in " + c.folder);
    EXPECT_EQ(RecordedPath(c.path, c.folder), c.recorded);
    EXPECT_EQ(InsideFolder(c.path, c.folder), c.recorded[0] != '/');
  }
  fs::remove(link.path());
}

// A recording is known by its heading; a script that only begins as a recording of the
// versions before did, or holds the line elsewhere, runs as any script.
TEST(RecordedText, ARecordingIsKnownByItsHeading) {
  TempProgramFolder dir;
  SessionRecording recording;
  ASSERT_EQ(recording.Start(dir.folder() + "session.gds", dir.folder()), std::nullopt);
  ASSERT_EQ(recording.Stop(), std::nullopt);
  const std::string heading = dir.Read("session.gds");
  const std::string older = "# A session of Drawing Tools for Geochemical Data, one action a line. Replay it on the\r\n"
                            "# same data with: geodraw-script --folder /data/ /data/session.gds\r\nmenu \"&Test\"\r\n";
  const std::string later = "menu \"&Test\"\r\n" + heading;
  struct Case {
    const std::string* script;
    bool recording;
  };
  for (const Case& c : {Case{&heading, true}, Case{&older, false}, Case{&later, false}}) {
    EXPECT_EQ(IsSessionRecording(*c.script), c.recording) << *c.script;
    std::string lf = *c.script;  // a recording edited into LF line ends is one still
    for (std::size_t p; (p = lf.find('\r')) != std::string::npos;) lf.erase(p, 1);
    EXPECT_EQ(IsSessionRecording(lf), c.recording) << lf;
  }
  EXPECT_FALSE(IsSessionRecording(""));
}

// The replay of a recording replaces no file outside the program folder unasked; the
// scripts the same host runs after it are ordinary ones again.
TEST(Recording, AReplayReplacesNoFileOutsideTheFolderUnasked) {
  TempProgramFolder outside;
  outside.Write("mine.gds", "my own script");
  SessionRecording recording;
  ASSERT_EQ(recording.Start(outside.folder() + "heading.gds", outside.folder()), std::nullopt);
  ASSERT_EQ(recording.Stop(), std::nullopt);
  const std::string answer = "answer-file \"" + outside.folder() + "mine.gds\"\nmenu \"Record Session...\"\n";
  ShellRun run;
  EXPECT_EQ(run.Run(outside.Read("heading.gds") + answer), kScriptCannotRun);
  EXPECT_NE(run.err.find("the replay stops at menu \"Record Session...\": the answer \"" + outside.folder() +
                         "mine.gds\" would replace a file outside the program folder"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("file dialog \"Record Session\": cancelled\n"), std::string::npos) << run.out;
  EXPECT_EQ(outside.Read("mine.gds"), "my own script");
  EXPECT_FALSE(run.S().recording.Active());
  run.host.AllowReplacing(true);
  EXPECT_EQ(run.Run(outside.Read("heading.gds") + answer + "menu \"Stop Recording\"\n"), kScriptOk) << run.err;
  run.host.AllowReplacing(false);
  outside.Write("mine.gds", "my own script");
  EXPECT_EQ(run.Run(answer), kScriptOk) << run.err;
  EXPECT_TRUE(run.S().recording.Active());
}

// A file that could not be completed is told when the next recording begins, and that
// one does not begin.
TEST(Recording, StartingAgainKeepsWhatEndingTheFileBeforeSaid) {
  TempProgramFolder dir;
  SessionRecording recording;
  ASSERT_EQ(recording.Start(dir.folder() + "first.gds", dir.folder()), std::nullopt);
  // The file's descriptor closed behind the recording's back: ending the file fails.
  int descriptor = -1;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) == dir.path() / "first.gds") descriptor = std::stoi(entry.path().filename());
  }
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(close(descriptor), 0);
  const std::optional<std::string> error = recording.Start(dir.folder() + "second.gds", dir.folder());
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "Cannot write " + dir.folder() + "first.gds: " + std::strerror(EBADF) +
                        "; the recording has stopped");
  EXPECT_FALSE(recording.Active());
  EXPECT_FALSE(dir.Exists("second.gds"));
}

// A click on the diagram that names a sample in the status line is part of the session;
// one between the points changes nothing and is not.
TEST(Recording, ClicksOnTheDiagramThatShowASample) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\n"
                    "click btnDraw\n"),
            kScriptOk)
      << run.err;
  std::optional<std::pair<int, int>> hit;
  for (int y = 0; y < run.S().shell.plotHeight && !hit; ++y)
    for (int x = 0; x < run.S().shell.plotWidth && !hit; ++x)
      if (run.shell->Identify(x, y)) hit = std::pair(x, y);
  ASSERT_TRUE(hit);
  const std::size_t before = run.S().recording.History().size();
  EXPECT_FALSE(run.shell->ClickDiagram(0, 0));
  EXPECT_EQ(run.S().recording.History().size(), before);
  ASSERT_TRUE(run.shell->ClickDiagram(hit->first, hit->second));
  const std::string status = run.C(ControlId::lbDiagramStatus).caption;
  EXPECT_FALSE(status.empty());
  EXPECT_EQ(run.S().recording.History().back(),
            "identify " + std::to_string(hit->first) + " " + std::to_string(hit->second));

  ShellRun replay;
  std::string script;
  for (const std::string& line : run.S().recording.History()) script += line + "\n";
  ASSERT_EQ(replay.Run(script), kScriptOk) << replay.err;
  EXPECT_EQ(replay.C(ControlId::lbDiagramStatus).caption, status);
}

// The result window shows a report: its memo takes no typing, and none is recorded; the
// import editor's memo takes it again.
TEST(Recording, TheReportWindowTakesNoTyping) {
  ShellRun run;
  run.dir.AddFixture("import_footer.csv", "footer.csv");
  ASSERT_EQ(run.Run("answer-file \"" + run.dir.folder() + "footer.csv\"\nmenu \"Import Table...\"\nclick BitBtnOK\n"),
            kScriptOk)
      << run.err;
  ASSERT_EQ(run.shell->Modal(), ModalState::ResultWindow);
  const std::vector<std::string> report = run.C(ControlId::Memo).items;
  const std::vector<std::string> recorded = run.S().recording.History();
  EXPECT_TRUE(run.C(ControlId::Memo).readOnly);
  EXPECT_FALSE(run.shell->ChangeText(ControlId::Memo, "typed over"));
  EXPECT_EQ(run.C(ControlId::Memo).items, report);
  EXPECT_EQ(run.S().recording.History(), recorded);
  EXPECT_EQ(run.Run("type Memo \"typed over\"\n"), kScriptCannotRun);
  EXPECT_NE(run.err.find("line 1: Memo shows its text and takes no typing\n"), std::string::npos) << run.err;

  ASSERT_EQ(run.Run("close\nmenu \"Single File\"\ntype Memo \"typed\"\n"), kScriptOk) << run.err;
  EXPECT_FALSE(run.C(ControlId::Memo).readOnly);
  EXPECT_EQ(run.S().recording.History().back(), "type Memo \"typed\"");
}

// The session of the main window, with a modal window and its OK: the recording begun
// after the data set was opened starts with that opening, keeps no refused event, and
// replayed from a fresh start it ends in the same windows.
TEST(Recording, TheSessionSoFarThenEveryActionTakenAndTheReplayEndsTheSame) {
  ShellRun run;
  const std::string path = run.dir.folder() + "session.gds";
  ASSERT_EQ(run.Run("menu \"&Test\"\n"
                    "answer-file \"" + path + "\"\n"
                    "menu \"Record Session...\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_TRUE(run.S().recording.Active());
  EXPECT_FALSE(run.M(MenuId::mnRecordSession).visible);
  EXPECT_TRUE(run.M(MenuId::mnStopRecording).visible);
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\n"
                    "click ListBoxX \"SiO2\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_FALSE(run.shell->Click(ControlId::btnSav));  // not offered before DRAW
  EXPECT_FALSE(run.shell->ClickItem(ControlId::ListBoxY, 999));
  ASSERT_EQ(run.Run("click cbComplex\n"
                    "choose rgpComplex \"PLUS\"\n"
                    "type FactY \"2\"\n"
                    "click ListBoxY \"Na2O\"\n"
                    "click ListBoxY \"K2O\"\n"
                    "click updoBrbY 1\n"
                    "menu \"&OutputSelections\"\n"
                    "choose rgpDiagramSize \"1 Diagram, 160 x 160 mm\"\n"
                    "click btnOK\n"
                    "menu \"Stop Recording\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_FALSE(run.S().recording.Active());
  EXPECT_TRUE(run.M(MenuId::mnRecordSession).visible);
  EXPECT_FALSE(run.M(MenuId::mnStopRecording).visible);

  const std::vector<std::string> expected = {
      "menu \"&Test\"",
      "menu \"&X-Y draw\"",
      "click ListBoxX \"SiO2\"",
      "click cbComplex",
      "choose rgpComplex \"PLUS\"",
      "type FactY \"2\"",
      "click ListBoxY \"Na2O\"",
      "click ListBoxY \"K2O\"",
      "click updoBrbY 1",
      "menu \"&OutputSelections\"",
      "expect window TOutputForm active",  // the window a step leaves, when it changed
      "choose rgpDiagramSize \"1 Diagram, 160 x 160 mm\"",
      "click btnOK",  // its closing of the window is part of it, not a "close" of its own
      "expect window TMainForm active",
  };
  const std::string file = run.dir.Read("session.gds");
  EXPECT_EQ(file.rfind("# A session of Drawing Tools for Geochemical Data", 0), 0u) << file;
  EXPECT_EQ(ActionLines(file), expected);
  EXPECT_EQ(run.S().recording.History(), expected);

  ShellRun replay;
  ASSERT_EQ(replay.Run(file), kScriptOk) << replay.err;
  EXPECT_EQ(DumpMainWindow(*replay.shell, true), DumpMainWindow(*run.shell, true));
  EXPECT_EQ(replay.S().shell.psDiagramStyle, PageStyle::large);
}

// The import editor: the clipboard's text comes before the Coller that took it, typing
// into the memo is one line of its last text, a file dialog's answer comes before the
// action that asked it, and Quit is the last line of the file.
TEST(Recording, PastesAnswersTypingAndQuit) {
  ShellRun run;
  const std::string path = run.dir.folder() + "session.gds";
  // The title, header and first samples of the example data file, as a spreadsheet gives them.
  std::string table = run.dir.Read("_xy.sav");
  std::size_t cut = 0;
  for (int line = 0; line < 6; ++line) cut = table.find("\r\n", cut) + 2;
  table.resize(cut);
  ASSERT_EQ(run.Run("answer-file \"" + path + "\"\n"
                    "menu \"Record Session...\"\n"
                    "menu \"Single File\"\n"
                    "paste " + QuoteScriptText(table) + "\n"
                    "click btnPaste\n"
                    "type Memo \"a long first text\"\n"
                    "type Memo \"a longer second text\"\n"
                    "type Memo \"short\"\n"),
            kScriptOk)
      << run.err;
  // The file holds the last text alone, nothing of the longer ones before it.
  EXPECT_EQ(ActionLines(run.dir.Read("session.gds")),
            (std::vector<std::string>{"menu \"Single File\"", "expect window TEditForm active",
                                      "paste " + QuoteScriptText(table), "click btnPaste", "type Memo \"short\""}));
  ASSERT_EQ(run.Run("click btnPaste\n"
                    "click btnSavLXY\n"
                    "click BitBtnOK\n"),
            kScriptOk)
      << run.err;

  // A command that asks for a file: its answer is written before its own line.
  FileDialogRequest request;
  request.title = "Export";
  run.host.QueueFileAnswer("/figures/fig 1.pdf");
  SessionRecording& recording = run.S().recording;
  recording.EnterEvent();
  EXPECT_EQ(run.S().frontEnd.AskFileName(request), "/figures/fig 1.pdf");
  EXPECT_EQ(recording.LeaveEvent(MenuAction(run.shell->Model(), MenuId::mnXY)), std::nullopt);
  // One refused drops what it asked.
  run.host.QueueFileAnswer("/figures/dropped.pdf");
  recording.EnterEvent();
  run.S().frontEnd.AskFileName(request);
  recording.LeaveEvent(std::nullopt);

  ASSERT_EQ(run.Run("menu \"&Quit\"\n"), kScriptOk) << run.err;
  EXPECT_FALSE(recording.Active());
  const std::vector<std::string> expected = {
      "menu \"Single File\"",
      "expect window TEditForm active",
      "paste " + QuoteScriptText(table),
      "click btnPaste",
      "type Memo \"short\"",
      "paste " + QuoteScriptText(table),
      "click btnPaste",
      "click btnSavLXY",
      "click BitBtnOK",
      "expect window TMainForm active",
      "answer-file \"/figures/fig 1.pdf\"",
      "menu \"&X-Y draw\"",
      "menu \"&Quit\"",
  };
  EXPECT_EQ(ActionLines(run.dir.Read("session.gds")), expected);
}

// A table dropped on the main window and a column ticked in the chooser are recorded, the
// table by its name in the program folder and the column by its first cell, and the replay
// in another copy of the folder imports the same data file from its own table.
TEST(Recording, AnImportByDropAndTickReplaysToTheSameFile) {
  ShellRun run;
  run.dir.AddFixture("import_georoc.csv", "ridge.csv");
  ASSERT_EQ(run.Run("answer-file \"" + run.dir.folder() + "session.gds\"\n"
                    "menu \"Record Session...\"\n"
                    "drop \"" + run.dir.folder() + "ridge.csv\"\n"
                    "tick tblImportColumns \"UNIQUE_ID\"\n"
                    "click BitBtnOK\n"
                    "close\n"
                    "menu \"Stop Recording\"\n"),
            kScriptOk)
      << run.err;
  const std::vector<std::string> expected = {
      "drop \"ridge.csv\"",        "expect window TImportForm active",
      "tick tblImportColumns \"UNIQUE_ID\"", "click BitBtnOK",
      "expect window TEditForm active", "close",
      "expect window TMainForm active",
  };
  EXPECT_EQ(ActionLines(run.dir.Read("session.gds")), expected);
  const std::string imported = run.dir.Read("ridge.txt");
  EXPECT_EQ(imported.find("UnIQUE_"), std::string::npos);  // the column ticked off

  ShellRun again;
  again.dir.AddFixture("import_georoc.csv", "ridge.csv");
  ASSERT_EQ(again.Run(run.dir.Read("session.gds")), kScriptOk) << again.err;
  EXPECT_EQ(again.dir.Read("ridge.txt"), imported);
}

// The heading gives the command that replays the file, quoted so that a shell takes each
// path as one word, blanks and quotes included.
TEST(Recording, TheHeadingIsTheCommandThatReplaysTheFile) {
  TempProgramFolder dir;
  struct Case {
    std::string folder, name, command;
  };
  const Case cases[] = {
      {"/data/korvel/", "session.gds", "geodraw-script --folder /data/korvel/ " + dir.folder() + "session.gds"},
      {"/data/Kovar field/", "it's mine.gds",
       "geodraw-script --folder '/data/Kovar field/' '" + dir.folder() + "it'\\''s mine.gds'"},
  };
  for (const Case& c : cases) {
    SessionRecording recording;
    ASSERT_EQ(recording.Start(dir.folder() + c.name, c.folder), std::nullopt);
    ASSERT_EQ(recording.Stop(), std::nullopt);
    const std::string file = dir.Read(c.name);
    EXPECT_NE(file.find("\r\n# same data with: " + c.command + "\r\n"), std::string::npos) << file;
  }
}

TEST(Recording, AFileThatCannotBeWrittenSaysSoAndRecordsNothing) {
  ShellRun run;
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"/no-such-folder-of-geodraw/session.gds",
       "Cannot record into /no-such-folder-of-geodraw/session.gds: " + std::string(std::strerror(ENOENT))},
      {run.dir.path().string(), "Cannot record into " + run.dir.path().string() + ": " + std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(run.Run("answer-file " + QuoteScriptText(c.path) + "\nmenu \"Record Session...\"\n"), kScriptOk)
        << run.err;
    EXPECT_EQ(run.shell->LastMessage(), c.message);
    EXPECT_FALSE(run.S().recording.Active());
    EXPECT_TRUE(run.M(MenuId::mnRecordSession).visible);
    EXPECT_FALSE(run.M(MenuId::mnStopRecording).visible);
  }
  // The session goes on as before.
  EXPECT_EQ(run.Run("menu \"&Test\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, "KORVEL _colsym.sav / _xy.sav");
}

// A file that opens but takes nothing, as on a full disk: the recording stops at its
// first line, with a message.
TEST(Recording, AFullDiskStopsTheRecordingAtOnce) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full, the device of a full disk, is missing here";
  ShellRun run;
  ASSERT_EQ(run.Run("answer-file \"/dev/full\"\nmenu \"Record Session...\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->LastMessage(),
            "Cannot write /dev/full: " + std::string(std::strerror(ENOSPC)) + "; the recording has stopped");
  EXPECT_FALSE(run.S().recording.Active());
  EXPECT_TRUE(run.M(MenuId::mnRecordSession).visible);
  EXPECT_FALSE(run.M(MenuId::mnStopRecording).visible);
}

// The file stops growing (a full disk, a quota) in the middle of the session: the
// recording ends with a message, and what it held so far stays in the file.
TEST(Recording, AWriteFailureStopsTheRecordingWithAMessage) {
  ShellRun run;
  const std::string path = run.dir.folder() + "session.gds";
  ASSERT_EQ(run.Run("menu \"&Test\"\nanswer-file \"" + path + "\"\nmenu \"Record Session...\"\nmenu \"&X-Y draw\"\n"),
            kScriptOk)
      << run.err;
  const std::string before = run.dir.Read("session.gds");
  {
    // Files of this process may grow no further; a write beyond fails with EFBIG.
    struct FileSizeLimit {
      rlimit old{};
      void (*oldHandler)(int) = SIG_DFL;
      explicit FileSizeLimit(rlim_t size) {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = size;
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
      }
    } limit(before.size() + 4);
    EXPECT_TRUE(run.shell->ChangeText(ControlId::edXHih, "75"));
  }
  EXPECT_EQ(run.shell->LastMessage(), "Cannot write " + path + ": " + std::strerror(EFBIG) + "; the recording has stopped");
  EXPECT_FALSE(run.S().recording.Active());
  EXPECT_TRUE(run.M(MenuId::mnRecordSession).visible);
  EXPECT_FALSE(run.M(MenuId::mnStopRecording).visible);
  EXPECT_EQ(run.dir.Read("session.gds").substr(0, before.size()), before);
  // The session itself goes on, and a new recording can begin.
  EXPECT_EQ(run.S()[ControlId::edXHih].text, "75");
  ASSERT_EQ(run.Run("answer-file \"" + path + "\"\nmenu \"Record Session...\"\nmenu \"Stop Recording\"\n"), kScriptOk);
  const std::vector<std::string> expected = {"menu \"&Test\"", "menu \"&X-Y draw\"", "type edXHih \"75\""};
  EXPECT_EQ(ActionLines(run.dir.Read("session.gds")), expected);
}

}  // namespace
}  // namespace geo::test
