// The script reader and runner (its help, its reports of lines that cannot run, items
// by text, file dialog answers, names looked up by window), the dump format and the
// number readers of the edits.
#include "shell/commands.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

struct TokenCase {
  const char* line;
  std::vector<std::string> tokens;  // empty with an error expected when error is set
  bool error = false;
};

TEST(ScriptReader, Tokens) {
  const TokenCase cases[] = {
      {"menu \"&Triangle \"", {"menu", "&Triangle "}},
      {"  click   ListBoxX 2  # the second element", {"click", "ListBoxX", "2"}},
      {"# only a comment", {}},
      {"", {}},
      {"type Memo \"a\\tb\\nc\\\\d\\\"e\\xA7\\x41\"", {"type", "Memo", "a\tb\nc\\d\"e\xA7" "A"}},
      {"paste \"#not a comment\"", {"paste", "#not a comment"}},
      {"paste \"\"", {"paste", ""}},
      {"paste \"open", {}, true},
      {"paste \"\\q\"", {}, true},
      {"paste \"\\x4\"", {}, true},
      {"paste \"\\xZZ\"", {}, true},
      {"paste \"a\"b", {}, true},
      {"paste a\"b\"", {}, true},
      {"paste \"ends with \\", {}, true},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptToken> tokens;
    const auto error = TokenizeScriptLine(c.line, tokens);
    EXPECT_EQ(error.has_value(), c.error);
    if (c.error) continue;
    std::vector<std::string> texts;
    for (const ScriptToken& t : tokens) texts.push_back(t.text);
    EXPECT_EQ(texts, c.tokens);
  }
}

TEST(ScriptReader, LinesEndAtAnyLineEnd) {
  EXPECT_EQ(SplitScriptLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitScriptLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitMemoLines("x\r\n\r\ny\r"), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_TRUE(SplitMemoLines("").empty());
}

TEST(ScriptDump, FormatAndEscapes) {
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  run.S()[ControlId::edXHih].text = "a\tb\r\nc";
  run.S()[ControlId::ListBoxField].items = {"ONE", "TWO"};
  run.S()[ControlId::ChkListSelec].items = {"A", "B"};
  run.S()[ControlId::ChkListSelec].ticks = {false, true};
  const std::string dump = DumpMainWindow(*run.shell);
  EXPECT_NE(dump.find("edXHih\tvisible=0\ttext=a\\tb\\r\\nc\thint=Range\n"), std::string::npos);
  EXPECT_NE(dump.find("ListBoxField\tvisible=0\titems=ONE|TWO\n"), std::string::npos);
  EXPECT_NE(dump.find("ChkListSelec\tvisible=0\titems=A|+B\n"), std::string::npos);
  EXPECT_NE(dump.find("cbLogX\tvisible=0\tchecked=0\tcaption=LogX\n"), std::string::npos);
  EXPECT_NE(dump.find("btnRead\tvisible=0\tcaption=&READ\n"), std::string::npos);
  EXPECT_NE(dump.find("lbList\tvisible=0\tcaption=FIELDS\n"), std::string::npos);
  EXPECT_NE(dump.find("rgpNumDen\tvisible=0\tselected=0\n"), std::string::npos);
  EXPECT_NE(dump.find("updoEd2\tvisible=0\n"), std::string::npos);
  EXPECT_NE(dump.find("menu:&File\tvisible=1\tenabled=1\n"), std::string::npos);
  EXPECT_NE(dump.find("menu:NORMATIVE.PHOSPHATE\tvisible=0\tenabled=0\n"), std::string::npos);
  EXPECT_NE(dump.find("window:TMainForm\tcaption=\n"), std::string::npos);
  // The controls of the other windows are not part of it.
  EXPECT_EQ(dump.find("Memo\t"), std::string::npos);
  EXPECT_EQ(dump.find("btnOK"), std::string::npos);
  // One line per main window control, per menu item of the base set and for the window.
  std::size_t main = 0;
  for (const Control& c : run.shell->Model().controls)
    main += c.window == WindowId::TMainForm && static_cast<std::size_t>(c.id) < kBaseControlCount;
  EXPECT_EQ(static_cast<std::size_t>(std::count(dump.begin(), dump.end(), '\n')), main + kBaseMenuCount + 1);
}

struct NumberCase {
  const char* text;
  float value;  // the number read, or the previous value 7 when it cannot be read
};

TEST(EditNumbers, FloatFromEditGrammar) {
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  const NumberCase cases[] = {
      {"2,5", 2.5f}, {".5", 0.5f}, {"-.5", -0.5f}, {"+3", 3.0f}, {"5.", 5.0f}, {"1e1", 10.0f},
      {"1E-2", 0.01f}, {"", 0.0f}, {"e2", 0.0f}, {"abc", 7.0f}, {" 5", 7.0f}, {"5 ", 7.0f}, {"1e", 7.0f},
      {"--5", 7.0f}, {"1,5,2", 7.0f}, {"0x10", 7.0f}, {"1e400", 7.0f}, {"nan", 7.0f}, {"inf", 7.0f},
      {"200", 7.0f},  // outside the range
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    run.S()[ControlId::edXHih].text = c.text;
    EXPECT_FLOAT_EQ(FloatFromEdit(run.S(), ControlId::edXHih, 'X', 7.0f, -100.0f, 100.0f), c.value);
  }
  EXPECT_EQ(run.C(ControlId::edXHih).hint, "X in -100..100");
  // A previous value outside the range comes back within it.
  run.S()[ControlId::edXHih].text = "x";
  EXPECT_FLOAT_EQ(FloatFromEdit(run.S(), ControlId::edXHih, 'X', 500.0f, -100.0f, 100.0f), 100.0f);
  EXPECT_FLOAT_EQ(FloatFromEdit(run.S(), ControlId::edXHih, 'X', -500.0f, -100.0f, 100.0f), -100.0f);
}

TEST(EditNumbers, IntFromEditGrammar) {
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  const NumberCase cases[] = {
      {"3", 3}, {"+3", 3}, {"-0", 0}, {"", 0}, {"3.0", 4}, {"2,5", 4}, {"1e1", 4}, {"99999999999999999999", 4},
      {"12", 4}, {" 3", 4},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    run.S()[ControlId::edXLow].text = c.text;
    EXPECT_EQ(IntFromEdit(run.S(), ControlId::edXLow, 'X', 4, 0, 10), static_cast<int>(c.value));
  }
  EXPECT_EQ(run.C(ControlId::edXLow).hint, "X in 0..10");
}

// Every action of the help is one the runner knows: alone on a line, each is refused for
// its missing words (close for want of a modal window), never as an unknown action.
TEST(ScriptLanguage, TheHelpNamesEveryActionTheRunnerKnows) {
  const std::string help = ScriptLanguageHelp();
  ShellRun run;
  for (const std::string& verb : ScriptActionNames()) {
    SCOPED_TRACE(verb);
    EXPECT_NE(help.find("\n  " + verb), std::string::npos);
    run.err.clear();
    EXPECT_EQ(run.Run(verb + "\n"), kScriptCannotRun);
    EXPECT_EQ(run.err.find("unknown action"), std::string::npos) << run.err;
  }
  run.err.clear();
  EXPECT_EQ(run.Run("frobnicate\n"), kScriptCannotRun);
  EXPECT_EQ(run.err,
            "line 1: unknown action \"frobnicate\"; actions are menu, click, tick, choose, type, paste, close, drop, "
            "open, answer-file, save-diagram, save-legend, dump, dump-all, dump-window, expect, export-diagram, "
            "export-plate, zoom, density, model-curve, identify\n");
  for (const char* codes : {"\n  0  every line ran\n", "\n  1  an expect", "\n  2  a line could not run"})
    EXPECT_NE(help.find(codes), std::string::npos) << codes;
}

struct ErrorCase {
  std::string script;
  const char* report;  // what the run writes to err
  bool start = false;  // the report only starts so
};

// A line that cannot run names its number, what was wrong and what was expected there:
// the names of the right kind in the window that takes events, the items of a list or
// radio group, the states and properties, or the name meant when only the case differs.
TEST(ScriptErrors, NameTheLineAndWhatWasExpected) {
  const std::string xy = "menu \"&Test\"\nmenu \"&X-Y draw\"\n";
  const std::string editor = "menu \"Single File\"\n";
  const ErrorCase cases[] = {
      {"click ListBoxQ 3\n",
       "line 1: no list, check-list or up-down \"ListBoxQ\"; lists are ListBoxField, ListBoxSelec, ListBoxX, "
       "ListBoxY, ListBoxZ, lisBoxSpd; check-lists are ChkListSelec, ChkListProfil; up-downs are updoEd2, "
       "updoEd4, updoBrbX, updoBrbY\n"},
      {"click ListBoxQ \"SiO2\"\n",
       "line 1: no list or check-list \"ListBoxQ\"; lists are ListBoxField, ListBoxSelec, ListBoxX, ListBoxY, "
       "ListBoxZ, lisBoxSpd; check-lists are ChkListSelec, ChkListProfil\n"},
      {"click listboxx 1\n", "line 1: no list, check-list or up-down \"listboxx\"; did you mean ListBoxX?\n"},
      {"menu \"Single File\"\nclick btnPast\n",
       "line 2: no button or check box \"btnPast\"; buttons are btnPaste, btnSavLXY, btnSavLis, btnSavDat, "
       "btnSavX, btnSavY, BitBtnOK\n"},
      {"menu \"Single File\"\nclick ListBoxX 1\n",
       "line 2: ListBoxX belongs to TMainForm, but the modal window TEditForm \"Import Files\" is open\n"},
      {"menu \"Single File\"\nclick ListBoxZ 1\n", "line 2: ListBoxZ belongs to TMainForm, but the modal window", true},
      {"menu \"Single File\"\nmenu \"&Test\"\n",
       "line 2: the modal window TEditForm \"Import Files\" is open; close it first (close, or its OK)\n"},
      {"click BitBtnOK\n", "line 1: BitBtnOK belongs to TEditForm, which is not open\n"},
      {"click btnDraw\n", "line 1: btnDraw is hidden\n"},
      {"click ListBoxX 1\n", "line 1: ListBoxX is hidden\n"},
      {"click \"btnDraw\"\n", "line 1: a control name is not quoted: write btnDraw\n"},
      {"menu \"Tset\"\n",
       "line 1: no menu item \"Tset\"; the items offered now are \"Single File\", \"List / Data Files\", "
       "\"Separate X Y Files\", \"&Reload\", \"&Test\", \"Show Symbols/Colors\", \"&Quit\", \"Import Table...\", "
       "\"Check Header...\", \"Record Session...\", \"&About\", \"Whole Data\"\n"},
      {"menu \"triangle\"\n", "line 1: no menu item \"triangle\"; did you mean \"&Triangle \"?\n"},
      {"menu \"&X-Y draw\"\n", "line 1: menu item \"&X-Y draw\" is hidden\n"},
      {"menu \"&Test\"\nmenu \"&OutputSelections\"\n",
       "line 2: menu item \"&OutputSelections\" is not offered now: its menu \"&Selections\" is hidden\n"},
      {"menu \"&Test\" now\n", "line 1: expected menu \"CAPTION\"\n"},
      {"click\n", "line 1: expected click NAME, click NAME N or click NAME \"ITEM\"\n"},
      {"click ListBoxX\n",
       "line 1: ListBoxX is a list, not a button or check box; expected click ListBoxX N or click ListBoxX "
       "\"ITEM\"\n"},
      {"click updoBrbX 2\n", "line 1: expected 1 or -1 for the arrow of updoBrbX, found 2\n"},
      {"click ListBoxX first\n", "line 1: expected an item number or a quoted item text, found first\n"},
      {xy + "click ListBoxX 43\n", "line 3: ListBoxX has no item 43; it has 42 items\n"},
      {xy + "click ListBoxField \"ROCKS\"\n",
       "line 3: ListBoxField has no item \"ROCKS\"; its items are \"SAMPLE\", \"CODE\", \"ROCK\", \"SYMBOL\", "
       "\"SITE\"\n"},
      {xy + "click cbComplex\nchoose rgpComplex \"Plus\"\n",
       "line 4: rgpComplex has no item \"Plus\"; its items are \"Reset\", \"PLUS\", \"MINUS\"\n"},
      {"choose cbComplex \"PLUS\"\n", "line 1: cbComplex is a check box, not a radio group\n"},
      {"choose rgpSize \"PLUS\"\n", "line 1: no radio group \"rgpSize\"; radio groups are rgpNumDen, rgpComplex\n"},
      {"type ListBoxX \"a\"\n", "line 1: ListBoxX is a list, not an edit or memo\n"},
      {"expect window TMain caption \"\"\n",
       "line 1: no window \"TMain\"; windows are TMainForm, TOutputForm, TImageForm, TSymColForm, TEditForm, "
       "TCipwForm, TImportForm, TExportForm, TModelForm, TFigureForm, TPlateForm\n"},
      {"expect btnDraw shown\n", "line 1: unknown state \"shown\"; states are visible, hidden, checked, unchecked\n"},
      {"expect btnDraw checked\n", "line 1: btnDraw is a button, not a check box\n"},
      {"expect cbZeroOK checked\n", "line 1: no check box \"cbZeroOK\"; did you mean cbZeroOk?\n"},
      {"expect btnDraw colour \"x\"\n",
       "line 1: unknown property \"colour\"; properties are caption, text, hint, items\n"},
      {"expect menu \"&File\" shown\n",
       "line 1: unknown menu state \"shown\"; states are visible, hidden, enabled, disabled\n"},
      {"expect menu \"File\" visible\n", "line 1: no menu item \"File\"; did you mean \"&File\"?\n"},
      {"expect menu \"Fichier\" visible\n", "line 1: no menu item \"Fichier\"; menu items are \"&File\", \"Input Data\", ",
       true},
      {"expect Foo visible\n", "line 1: no control \"Foo\"; the controls of TMainForm are ListBoxField, lbList, ",
       true},
      {editor + "expect Foo visible\n",
       "line 2: no control \"Foo\"; the controls of TEditForm are Memo, btnPaste, btnSavLXY, btnSavLis, "
       "btnSavDat, btnSavX, btnSavY, BitBtnOK; other subjects are caption, message, window and menu\n"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.script);
    ShellRun run;
    EXPECT_EQ(run.Run(c.script), kScriptCannotRun);
    if (c.start)
      EXPECT_EQ(run.err.rfind(c.report, 0), 0u) << run.err;
    else
      EXPECT_EQ(run.err, c.report);
  }
}

// dump writes the base set of the main window as it always did; dump-all adds the menu
// items of the newer commands, and nothing else differs between the two.
TEST(ScriptDump, DumpLeavesTheNewerMenuItemsOutAndDumpAllHasThem) {
  ShellRun run;
  const std::string folder = run.dir.folder();
  ASSERT_EQ(run.Run("menu \"&Test\"\ndump \"" + folder + "base.txt\"\ndump-all \"" + folder + "all.txt\"\n"), kScriptOk)
      << run.err;
  const std::string base = run.dir.Read("base.txt"), all = run.dir.Read("all.txt");
  EXPECT_EQ(base.find("Import Table"), std::string::npos);
  EXPECT_EQ(base.find("Check Header"), std::string::npos);
  std::string rest = all;
  for (const char* line : {"menu:Check Header...\tvisible=1\tenabled=1\n", "menu:Import Table...\tvisible=1\tenabled=1\n",
                           "menu:CIPW Norm\tvisible=1\tenabled=1\n", "menu:Export Diagram...\tvisible=1\tenabled=0\n",
                           "menu:Record Session...\tvisible=1\tenabled=1\n", "menu:Stop Recording\tvisible=0\tenabled=1\n",
                           "menu:&Classify\tvisible=0\tenabled=1\n", "menu:&Help\tvisible=1\tenabled=1\n",
                           "menu:&About\tvisible=1\tenabled=1\n", "menu:&View\tvisible=1\tenabled=1\n",
                           "menu:Figure Window\tvisible=1\tenabled=1\n", "menu:Export Plate...\tvisible=1\tenabled=1\n",
                           "cbDensity\tvisible=0\tchecked=0\tcaption=Density\n",
                           "cbDensityOnly\tvisible=0\tchecked=0\tcaption=Only\n",
                           "menu:Model Curve...\tvisible=1\tenabled=1\n", "menu:Whole Data\tvisible=1\tenabled=1\tchecked=0\n",
                           "menu:Show Below Detection\tvisible=0\tenabled=1\tchecked=0\n"}) {
    const std::size_t at = rest.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    rest.erase(at, std::string(line).size());
  }
  EXPECT_EQ(rest, base);
}

// The column chooser from a script: dump-window writes its controls, a row of the table
// is chosen by click and ticked by tick (by number or by its first cell), expect reads
// one item; what cannot run says why.
TEST(ScriptChooser, DumpWindowTickAndTheItemsOfATable) {
  ShellRun run;
  run.dir.AddFixture("import_footer.csv", "footer.csv");
  const std::string folder = run.dir.folder();
  ASSERT_EQ(run.Run("answer-file \"" + folder + "footer.csv\"\nmenu \"Import Table...\"\ntick cbWholeData\n"
                    "expect tblImportColumns item 3 \"+SIO2(WT%)\\t3\\telement 1\\tSiO2\\t1\\t2\\telement: major oxide; wt%\"\n"
                    "click tblImportColumns \"RB(PPM)\"\ntick tblImportColumns 4\n"
                    "expect tblImportColumns item 4 \"RB(PPM)\\t4\\tskipped\\tRb\\t1\\t2\\telement: trace element, in the "
                    "multi-element order; ppm\"\nexpect btnColumnUp disabled\n"
                    "dump-window TImportForm \"" + folder + "chooser.txt\"\n"),
            kScriptOk)
      << run.err;
  const std::string dump = run.dir.Read("chooser.txt");
  for (const char* line :
       {"BitBtnOK\tvisible=1\tenabled=1\tcaption=OK\n", "btnColumnUp\tvisible=1\tenabled=0\tcaption=Up\n",
        "lbxImportSheets\tvisible=0\tenabled=1\titems=\n",
        "tblImportColumns\tvisible=1\tenabled=1\tselected=3\titems=+SAMPLE NAME\\t1\\tFIELD 1\\tSAMPLE\\t\\t0\\tFIELD: "
        "sample name|+ROCK NAME\\t2\\tFIELD 2\\tROCK\\t\\t0\\tFIELD: text column|+SIO2(WT%)\\t3\\telement 1\\tSiO2\\t1\\t2"
        "\\telement: major oxide; wt%|RB(PPM)\\t4\\tskipped\\tRb\\t1\\t2\\telement: trace element, in the multi-element "
        "order; ppm\n",
        "edColumnName\tvisible=1\tenabled=1\ttext=Rb\thint=The name of the column in the data file\n",
        "window:TImportForm\tvisible=1\tcaption=Import Table\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
  // Lines sorted by their first cell, one a control of the window and one for it.
  std::size_t controls = 0;
  for (const Control& c : run.shell->Model().controls) controls += c.window == WindowId::TImportForm;
  EXPECT_EQ(static_cast<std::size_t>(std::count(dump.begin(), dump.end(), '\n')), controls + 1);

  const ErrorCase cases[] = {
      {"tick tblImportColumns 9\n", "line 1: tblImportColumns has no row 9; it has 4 rows\n"},
      {"tick tblImportColumns \"MGO\"\n", "line 1: tblImportColumns has no row \"MGO\"; its items are ", true},
      {"tick BitBtnOK 1\n", "line 1: BitBtnOK is a button, not a table\n"},
      {"tick tblImportColumns\n", "line 1: expected tick TABLE N or tick NAME\n"},
      {"click tblImportColumns \"MGO\"\n", "line 1: tblImportColumns has no item \"MGO\"; its items are ", true},
      {"dump-window TMainForm x.txt\n", "line 1: no window \"TMainForm\"; windows are ", true},
      {"menu \"&Test\"\n", "line 1: the modal window TImportForm \"Import Table\" is open; close it first", true},
      {"drop \"x.csv\"\n", "line 1: the modal window TImportForm \"Import Table\" is open; close it first", true},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.script);
    run.err.clear();
    EXPECT_EQ(run.Run(c.script), kScriptCannotRun);
    if (c.start)
      EXPECT_EQ(run.err.rfind(c.report, 0), 0u) << run.err;
    else
      EXPECT_EQ(run.err, c.report);
  }
  run.err.clear();
  EXPECT_EQ(run.Run("expect tblImportColumns item 1 \"SAMPLE NAME\"\n"), kScriptExpectFailed);
  EXPECT_EQ(run.err.rfind("line 1: expected tblImportColumns item 1 \"SAMPLE NAME\", found \"+SAMPLE NAME\\t1\\t", 0), 0u)
      << run.err;
  ASSERT_EQ(run.Run("close\n"), kScriptOk);
  run.err.clear();
  EXPECT_EQ(run.Run("drop \"" + folder + "notes.doc\"\n"), kScriptCannotRun);
  EXPECT_EQ(run.err, "line 1: the main window takes no drop of \"" + folder +
                         "notes.doc\"; it takes tables named .csv, .tsv, .txt or .xlsx\n");
}

// Replaying on new data: an item named by its text is the item of that number, whatever
// place the column has in this data set.
TEST(ScriptItems, AnItemByItsTextIsTheItemOfThatNumber) {
  ShellRun byText, byNumber;
  ASSERT_EQ(byText.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\n"
                       "menu \"&Select Series\"\nclick ListBoxField \"ROCK\"\nclick ChkListSelec \"DACITE.\"\n"),
            kScriptOk)
      << byText.err;
  ASSERT_EQ(byNumber.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 9\n"
                         "menu \"&Select Series\"\nclick ListBoxField 3\n"),
            kScriptOk)
      << byNumber.err;
  const Control& selec = byNumber.C(ControlId::ChkListSelec);
  const auto dacite = std::find(selec.items.begin(), selec.items.end(), "DACITE.");
  ASSERT_NE(dacite, selec.items.end());
  ASSERT_EQ(byNumber.Run("click ChkListSelec " + std::to_string(dacite - selec.items.begin() + 1) + "\n"), kScriptOk);
  EXPECT_EQ(byText.S().shell.axisTitle[1], "K2O");
  EXPECT_EQ(DumpMainWindow(*byText.shell), DumpMainWindow(*byNumber.shell));
}

// File dialogs answer from the queue that answer-file fills, oldest first; one with no
// answer queued is cancelled, and the run says so on its output.
TEST(ScriptFileDialogs, QueuedAnswersInTheirOrderThenCancelled) {
  ShellRun run;
  ASSERT_EQ(run.Run("answer-file \"/data/north flank.txt\"\nanswer-file \"page.ps\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.host.QueuedFileAnswers(), 2u);
  const FileDialogRequest open{FileDialogKind::Open, "Open a data file", {{"Data files", {"*.txt", "*.sav"}}}, ""};
  const FileDialogRequest save{FileDialogKind::Save, "Save the page", {{"PostScript", {"*.ps"}}}, "01SiMg.ps"};
  // As a command asks: through the session's front end.
  FrontEnd& frontEnd = run.S().frontEnd;
  EXPECT_EQ(frontEnd.AskFileName(open), "/data/north flank.txt");
  EXPECT_EQ(frontEnd.AskFileName(save), "page.ps");
  EXPECT_EQ(frontEnd.AskFileName(open), std::nullopt);
  ASSERT_EQ(run.Run(""), kScriptOk);
  EXPECT_NE(run.out.find("file dialog \"Open a data file\": /data/north flank.txt\n"
                         "file dialog \"Save the page\": page.ps\n"
                         "file dialog \"Open a data file\": cancelled\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.Run("answer-file\n"), kScriptCannotRun);
  EXPECT_EQ(run.err, "line 1: expected answer-file \"PATH\"\n");
}

// Several modal windows will each have an OK named BitBtnOK: a name means the control of
// the window that takes events before those of the others.
TEST(ControlNames, ANameMeansTheActiveWindowsControlFirst) {
  ControlModel m = ControlModel::Defined();
  m[ControlId::btnOK].name = "BitBtnOK";  // the output options' OK under the shared name
  EXPECT_EQ(FindControl(m, "BitBtnOK", WindowId::TOutputForm), ControlId::btnOK);
  EXPECT_EQ(FindControl(m, "BitBtnOK", WindowId::TEditForm), ControlId::BitBtnOK);
  EXPECT_EQ(FindControl(m, "BitBtnOK", WindowId::TMainForm), ControlId::BitBtnOK);  // the first defined
  EXPECT_EQ(FindControl(m, "ListBoxX", WindowId::TEditForm), ControlId::ListBoxX);  // then other windows
  EXPECT_EQ(FindControl(m, "bitbtnok", WindowId::TEditForm), std::nullopt);         // names are exact
  // Each control is found by its name from its own window, and a name that no other
  // control has from any window: only the OK and cancel buttons of the modal windows
  // share theirs.
  const ControlModel defined = ControlModel::Defined();
  for (const Control& c : defined.controls) {
    EXPECT_EQ(FindControl(defined, c.name, c.window), c.id) << c.name;
    const auto uses = std::count_if(defined.controls.begin(), defined.controls.end(),
                                    [&c](const Control& o) { return std::string_view(o.name) == c.name; });
    if (uses > 1) {
      EXPECT_TRUE(std::string_view(c.name) == "BitBtnOK" || std::string_view(c.name) == "BitBtnCancel") << c.name;
      continue;
    }
    for (const WindowModel& w : defined.windows) EXPECT_EQ(FindControl(defined, c.name, w.id), c.id) << c.name;
  }
  // The import editor and the column chooser share the names of their OK and cancel.
  EXPECT_EQ(FindControl(defined, "BitBtnOK", WindowId::TImportForm), ControlId::BitBtnImportOK);
  EXPECT_EQ(FindControl(defined, "BitBtnOK", WindowId::TEditForm), ControlId::BitBtnOK);
}

TEST(ControlNames, TheDriverPressesTheOKOfTheOpenModalWindow) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\n"), kScriptOk) << run.err;
  run.S().model[ControlId::btnOK].name = "BitBtnOK";
  EXPECT_EQ(run.shell->FindControl("BitBtnOK"), ControlId::BitBtnOK);
  ASSERT_EQ(run.Run("menu \"&OutputSelections\"\nchoose rgpDiagramSize \"1 to 6 Diagrams 75 x 75 mm\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.shell->ActiveWindow(), WindowId::TOutputForm);
  EXPECT_EQ(run.shell->FindControl("BitBtnOK"), ControlId::btnOK);
  ASSERT_EQ(run.Run("click BitBtnOK\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_EQ(run.S().shell.psDiagramsPerPage, 6);  // read back as the options' OK does
  ASSERT_EQ(run.Run("menu \"List / Data Files\"\nclick BitBtnOK\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.shell->Modal(), ModalState::None);
  EXPECT_EQ(run.C(ControlId::btnOK).window, WindowId::TOutputForm);
}

}  // namespace
}  // namespace geo::test

