// Worked examples of the diagram, expression, selection and import editor commands,
// run as scripts against a shell in its own program folder.
#include <algorithm>

#include "shell_fixture.h"

namespace geo::test {
namespace {

// Columns of shell_single.txt: SiO2 1, Al2O3 2, MgO 3, Fe2O3 4, K2O 5, Cr 6 (no
// values), Ba 7, La 8, Ce 9, Nd 10, Sm 11, Eu 12. FIELDS: SAMPLE, ROCK, SITE.
constexpr const char* kOpenSingle = "menu \"Single File\"\nclose\n";

struct SingleRun : ShellRun {
  SingleRun() {
    dir.AddFixture("shell_single.txt", "_xy.txt");
    const int code = Run(kOpenSingle);
    EXPECT_EQ(code, kScriptOk) << err;
  }
  bool DrewText(const std::string& text) const {
    for (const CanvasCall& call : host.diagram.calls())
      if (call.op == CanvasOp::textOut && call.text == text) return true;
    return false;
  }
};

TEST(ShellElementLists, ColumnWithoutDataShowsUnderscores) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\n"), kScriptOk) << run.err;
  const Control& x = run.C(ControlId::ListBoxX);
  ASSERT_EQ(x.items.size(), 12u);
  EXPECT_EQ(x.items[0], "SiO2");
  EXPECT_EQ(x.items[5], "__");
  EXPECT_EQ(run.C(ControlId::ListBoxY).items[5], "__");
}

TEST(ShellElementLists, AtomModeListsElementCodes) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick cbAtomX\nexpect cbAtomX checked\n"), kScriptOk) << run.err;
  const Control& x = run.C(ControlId::ListBoxX);
  ASSERT_EQ(x.items.size(), 12u);
  EXPECT_EQ(x.items[0], "Si");
  EXPECT_EQ(x.items[4], "K.");
}

TEST(ShellXY, DrawAfterBothAxesAndSaveCaption) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nexpect btnDraw hidden\nclick ListBoxX 1\nexpect btnDraw hidden\n"
                    "click ListBoxY 3\nexpect btnDraw visible\nclick btnDraw\n"
                    "expect btnSav visible\nexpect btnSav caption \"SAVE 1/1\"\nexpect btnSavNew hidden\n"
                    "expect Cur_X text \"SiO2\"\nexpect Cur_Y text \"MgO\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 6);
  EXPECT_TRUE(run.S()[WindowId::TImageForm].visible);
  EXPECT_EQ(run.host.diagramWidth, 530);
  EXPECT_TRUE(run.DrewText("SiO2"));
  EXPECT_TRUE(run.DrewText("MgO"));
  // DRAW turns the automatic ranges off until the next element click.
  EXPECT_FALSE(run.S().shell.xRangeAuto);
  ASSERT_EQ(run.Run("click ListBoxX 2\nexpect btnSav hidden\n"), kScriptOk) << run.err;
  EXPECT_TRUE(run.S().shell.xRangeAuto);
}

TEST(ShellXY, SeparateFilesAddTheFileNamesToTheTitles) {
  ShellRun run;
  run.dir.AddFixture("shell_x.txt", "_x.txt");
  run.dir.AddFixture("shell_y.txt", "_y.txt");
  ASSERT_EQ(run.Run("menu \"Separate X Y Files\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\n"
                    "click ListBoxY 1\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  bool x = false, y = false;
  for (const CanvasCall& call : run.host.diagram.calls()) {
    if (call.op != CanvasOp::textOut) continue;
    x = x || call.text == "SiO2__x";
    y = y || call.text == "Ba__y";
  }
  EXPECT_TRUE(x);
  EXPECT_TRUE(y);
  EXPECT_EQ(run.S().shell.pointCount, 6);  // the Y values are joined by sample name
}

struct RangeCase {
  const char* high;
  const char* low;
  float axisMax;
  float axisMin;
};

TEST(ShellRangeEdits, LinearXAxisTexts) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\n"
                    "type edXHih \"80\"\ntype edXLow \"40\"\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  ASSERT_FLOAT_EQ(run.S().plot.axisMax[0], 80.0f);
  const RangeCase cases[] = {
      {"abc", "40", 80.0f, 40.0f},   // not a number: the previous value stays
      {"2,5", "1", 2.5f, 1.0f},      // a comma is a decimal point
      {".5", "0", 0.5f, 0.0f},       // a fraction alone
      {"3", "3", 4.0f, 3.0f},        // equal ends: one unit apart
      {"200000", "-1e9", 4.0f, 3.0f},  // out of range: the previous values
      // Ends 0.00001 apart as typed are closer than the limit, though the single floats
      // they are stored in differ by a hair less than 0.00001 written as a float.
      {"0.00001", "0", 1.0f, 0.0f},
      {"0,00002", "0", 0.00002f, 0.0f},
      {"", "", 0.0f, 0.0f},          // empty reads as 0; then equal ends
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.high);
    ASSERT_EQ(run.Run(std::string("type edXHih \"") + c.high + "\"\ntype edXLow \"" + c.low + "\"\nclick btnDraw\n"),
              kScriptOk)
        << run.err;
    EXPECT_FLOAT_EQ(run.S().plot.axisMin[0], c.axisMin);
    if (c.high[0] == '\0') EXPECT_FLOAT_EQ(run.S().plot.axisMax[0], 1.0f);
    else EXPECT_FLOAT_EQ(run.S().plot.axisMax[0], c.axisMax);
  }
  EXPECT_EQ(run.C(ControlId::edXHih).hint, "X in -1E5..1E5");
  EXPECT_EQ(run.C(ControlId::edBrbX).hint, "- in 1..50");
}

TEST(ShellRangeEdits, LogarithmicModulesKeepTheirRange) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\nclick cbLogX\n"
                    "expect updoEd2 visible\nexpect edBrbX hidden\n"
                    "type edXLow \"3\"\ntype edXHih \"1000\"\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().plot.modules[0], 3);
  EXPECT_FLOAT_EQ(run.S().plot.logMax[0], 1000.0f);
  ASSERT_EQ(run.Run("type edXLow \"7\"\nclick btnDraw\nexpect edXLow hint \"X in 1..5\"\n"
                    "expect edXHih hint \"X in 0.1..1E5\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().plot.modules[0], 3);
  // The lowest top the hint offers is taken as typed.
  ASSERT_EQ(run.Run("type edXHih \"0.1\"\nclick btnDraw\n"), kScriptOk) << run.err;
  EXPECT_FLOAT_EQ(run.S().plot.logMax[0], 0.1f);
  // The up-down counts from the edit's number, or from its own position when the text
  // is not a number in its range.
  ASSERT_EQ(run.Run("click updoEd2 1\nexpect edXLow text \"2\"\ntype edXLow \"3\"\n"
                    "click updoEd2 1\nexpect edXLow text \"4\"\nclick updoEd2 1\nclick updoEd2 1\n"
                    "expect edXLow text \"5\"\n"
                    // A leading "+" is part of a whole number, as the range edits read it.
                    "type edXLow \"+3\"\nclick updoEd2 -1\nexpect edXLow text \"2\"\n"),
            kScriptOk)
      << run.err;
}

TEST(ShellTriangle, ZoomKeepsEqualSides) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&Triangle \"\nclick ListBoxX 1\nclick ListBoxY 2\nexpect btnDraw hidden\n"
                    "click ListBoxZ 3\nexpect btnDraw visible\n"
                    "type edXLow \"20\"\ntype edXHih \"60\"\ntype edYLow \"10\"\nclick btnDraw\n"
                    "expect edYHih hidden\n"),
            kScriptOk)
      << run.err;
  const PlotState& p = run.S().plot;
  EXPECT_EQ(p.triXMin, 20);
  EXPECT_EQ(p.triXMax, 60);
  EXPECT_EQ(p.triYMin, 10);
  EXPECT_EQ(p.triYMax, 50);
  // A maximum below the minimum keeps the previous one.
  ASSERT_EQ(run.Run("type edXLow \"30\"\ntype edXHih \"10\"\nclick btnDraw\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.S().plot.triXMin, 30);
  EXPECT_EQ(run.S().plot.triXMax, 60);
}

TEST(ShellExpressions, ComplexExpressionByClicks) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick cbComplex\nclick ListBoxX 1\nchoose rgpComplex \"PLUS\"\n"
                    "type FactX \"2\"\nclick ListBoxX 2\nchoose rgpNumDen \"Denominat.\"\n"
                    "expect FactX hidden\nclick ListBoxX 3\n"
                    "expect Cur_X text \"SiO2+2 Al2O3\"\nexpect Den_X text \"MgO\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.axisTitle[0], "SiO2+2 Al2O3 / MgO");
  EXPECT_EQ(run.S().shell.axisCode[0], "Si");
  // Switching "Complexe" off keeps the first term with its coefficient.
  ASSERT_EQ(run.Run("click cbComplex\nexpect Cur_X text \"SiO2\"\nexpect Den_X hidden\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.S().axisExpressions[0].denCount, 0);
}

TEST(ShellExpressions, FactorSignsAndCodes) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\ntype FactX \"2\"\nclick ListBoxX 1\nexpect Cur_X text \"2 SiO2\"\n"
                    "type FactX \"x\"\nclick ListBoxX 5\nexpect Cur_X text \"K2O\"\nexpect FactX hint \"X in 0..1E4\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.axisCode[0], "K_");
  ASSERT_EQ(run.Run("click cbComplex\nclick ListBoxX 1\nchoose rgpComplex \"MINUS\"\nclick ListBoxX 2\n"
                    "type FactX \"3\"\nchoose rgpNumDen \"Denominat.\"\nchoose rgpComplex \"MINUS\"\nclick ListBoxX 3\n"),
            kScriptOk)
      << run.err;
  const Expression& e = run.S().axisExpressions[0];
  EXPECT_FLOAT_EQ(e.numFactors[2], -1.0f);
  EXPECT_FLOAT_EQ(e.denFactors[1], -1.0f);  // the factor does not apply below the bar
  EXPECT_EQ(run.S().shell.axisTitle[0], "SiO2-Al2O3 / -MgO");
}

TEST(ShellExpressions, HistogramLogTitleIsBuiltAtTheClick) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&Histogram\"\nclick ListBoxX 1\nexpect btnDraw visible\nclick cbLogHis\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.axisTitle[0], "SiO2");
  ASSERT_EQ(run.Run("click ListBoxX 1\nclick btnDraw\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.S().shell.axisTitle[0], "LOG SiO2");
  EXPECT_TRUE(run.DrewText("Nr.Cases"));
  EXPECT_FLOAT_EQ(run.S().plot.axisMax[1], 100.0f);
  EXPECT_EQ(run.S().shell.barbY, 10);
}

// A histogram in which no sample counts shows the range of the starting limits 30000 and
// -30000 in its edits, not the range of the element drawn before.
TEST(ShellExpressions, HistogramWithoutCountedSamplesShowsTheStartingLimits) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&Histogram\"\nclick ListBoxX 1\n"
                    "expect edXHih text \"74\"\nexpect edXLow text \"48\"\n"
                    "click cbLogHis\nclick ListBoxX 6\n"
                    "expect lbXmax caption \"-30000\"\nexpect lbXMin caption \"30000\"\n"
                    "expect edXHih text \"30000\"\nexpect edXLow text \"30000\"\n"
                    "expect edXHih hint \"X MAXI\"\nexpect edXLow hint \"=X MINI\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 0);
  EXPECT_EQ(run.S().plot.axisMin[0], 30000.0f);
  // DRAW draws no frame without points, and leaves the edits as they are.
  ASSERT_EQ(run.Run("click btnDraw\nexpect edXHih text \"30000\"\n"), kScriptOk) << run.err;
  EXPECT_FALSE(run.DrewText("Nr.Cases"));
}

TEST(ShellProfile, TickedElementsTitleAndRead) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&Profile\"\nclick btnRead\nexpect btnDraw hidden\n"
                    "click ChkListProfil 4\nclick ChkListProfil 3\nclick ListBoxX 1\nclick btnRead\n"
                    "expect btnDraw visible\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.axisTitle[1], "MgO Fe2O3 ");
  EXPECT_EQ(run.S().shell.pointCount, 12);
  EXPECT_TRUE(run.S()[WindowId::TSymColForm].visible);
  // The samples are ordered by SiO2, the profile's X axis.
  EXPECT_EQ(run.S().samples.head->row.fields[1].view().substr(0, 2), "S1");
}

TEST(ShellProfile, SeparateFilesTickTheYFileElements) {
  // The check-list shows the Y file's columns, which here outnumber the X file's: a tick
  // on the last one chooses it, by its own name.
  ShellRun run;
  run.dir.AddFixture("shell_x.txt", "_x.txt");
  run.dir.Write("_y.txt",
                "_Y\r\n.SAMPLE\t.ROCK\tBa\tLa\tCe\tNd\tSm\r\n"
                "S1\tBASALT\t120\t8.1\t19.5\t13.2\t3.6\r\nS2\tBASALT\t150\t9.4\t22.1\t14.8\t3.9\r\n\xA7\r\n");
  ASSERT_EQ(run.Run("menu \"Separate X Y Files\"\nclose\nmenu \"&Profile\"\n"
                    "expect ChkListProfil items \"Ba|La|Ce|Nd|Sm\"\nclick ChkListProfil 5\nclick ListBoxX 1\n"
                    "click btnRead\nexpect btnDraw visible\n"),
            kScriptOk)
      << run.err;
  EXPECT_TRUE(run.S().shell.profileChosen);
  EXPECT_TRUE(run.S().shell.profileFlags[5]);
  EXPECT_EQ(run.S().shell.axisTitle[1], "Sm ");
}

TEST(ShellSpider, BatchesThenReadDisappears) {
  SingleRun run;
  // The label choice is made before: the spider diagram does not offer "&Label".
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nmenu \"&Label\"\nmenu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nexpect btnRead hidden\n"
                    "expect btnDraw visible\nexpect lisBoxSpd hidden\nclick btnDraw\n"
                    "expect window TImageForm caption \"Chondrite CI, REE (Sun & McDonough 1989) CI-SM89\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.legendCount, 6);
  EXPECT_EQ(run.S().shell.pointCount, 30);
  // A label FIELD starts the batches again.
  ASSERT_EQ(run.Run("expect menu \"&Label\" hidden\nclick ListBoxField 2\nexpect btnRead visible\n"), kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().plot.labelField, 2);
  EXPECT_EQ(run.S().shell.spiderCursor, run.S().samples.head);
  // Ticking an entry leaves its element out.
  ASSERT_EQ(run.Run("click ChkListProfil 1\n"), kScriptOk) << run.err;
  const int la = 1;  // La is the first element of the chondrite normalisation
  EXPECT_FALSE(run.S().shell.spiderFlags[la]);
  EXPECT_TRUE(run.S().shell.spiderFlags[2]);
}

// The files the program reads beside itself are read only when they are regular files:
// a pipe would hold the program until something writes to it, a device would never end.
// Each is named once it is met, and the command goes on as without the file.
TEST(ShellFiles, PipesAndDevicesBesideTheProgramAreNamedNotRead) {
  const struct {
    const char* file;
    bool pipe;
    const char* script;
    const char* message;
  } cases[] = {
      {"_spiders.txt", true, "menu \"&Test\"\nmenu \"&Spiderman\"\n", "_spiders.txt is not read: it is a pipe, not a regular file"},
      {"_spiders.txt", false, "menu \"&Test\"\nmenu \"&Spiderman\"\n", "_spiders.txt is not read: it is a device, not a regular file"},
      {"_kd.txt", true, "menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"Sr\"\nclick ListBoxY \"Rb\"\n"
                        "click btnDraw\nmenu \"Model Curve...\"\n",
       "_kd.txt is not read: it is a pipe, not a regular file"},
      {"_korvel.ps", true, "", "_korvel.ps is not read: it is a pipe, not a regular file; the PostScript commands need it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.pipe ? " as a pipe" : " as a device"));
    ShellRun run;
    std::filesystem::remove(run.dir.path() / c.file);
    if (c.pipe) {
      ASSERT_EQ(::mkfifo((run.dir.path() / c.file).c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", run.dir.path() / c.file);
    }
    ASSERT_EQ(run.Run(c.script), kScriptOk) << run.err;
    EXPECT_NE(run.out.find(std::string("message: ") + c.message + "\n"), std::string::npos) << run.out;
  }
}

TEST(ShellSelections, SymbolsAndColoursFromTwoFields) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\n"
                    "menu \"S&ymbols\"\nexpect lbList caption \"Choose FIELD for SYMBOLS\"\nclick ListBoxField 2\n"
                    "expect ListBoxSelec visible\nexpect ListBoxSelec items \"BASALT.|ANDESIT|DACITE.|RHYOLIT\"\n"
                    "menu \"&Colors\"\nclick ListBoxField 3\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  const PlotState& p = run.S().plot;
  EXPECT_EQ(p.symbolField, 2);
  EXPECT_EQ(p.colourField, 3);
  EXPECT_EQ(p.symbolLabelField, 3);
  EXPECT_EQ(p.colourLabelField, 3);  // the last FIELD labels itself
  EXPECT_TRUE(run.S()[WindowId::TSymColForm].visible);
  EXPECT_GT(run.host.legendRequests, 0);
  // "Automatic" clears both.
  ASSERT_EQ(run.Run("menu \"Automatic\"\n"), kScriptOk);
  EXPECT_EQ(run.S().plot.symbolField, 0);
  EXPECT_EQ(run.S().plot.colourField, 0);
}

TEST(ShellSelections, SelectSeriesRestrictsAtOnceAndUntickKeepsIt) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 3\nmenu \"&Select Series\"\n"
                    "click ListBoxField 2\nexpect ChkListSelec items \"BASALT.|ANDESIT|DACITE.|RHYOLIT\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 6);
  ASSERT_EQ(run.Run("click ChkListSelec 1\nexpect ChkListSelec items \"+BASALT.|ANDESIT|DACITE.|RHYOLIT\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 2);
  ASSERT_EQ(run.Run("click ChkListSelec 1\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 2);
  EXPECT_EQ(run.S().plot.selectionValues, "BASALT.");
}

TEST(ShellSelections, NoSymbolOnlyHidesTheNormalisationList) {
  SingleRun run;
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\nmenu \"Automatic\"\nclick ListBoxField 2\nmenu \"&No Symbol/ Color\"\n"
                    "expect lbList caption \"FIELDS\"\nclick ListBoxField 3\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().plot.autoField, 0);
  EXPECT_FALSE(run.S().shell.autoSymbols);
}

TEST(ShellImportEditor, PasteSaveAndTheEndMark) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"Single File\"\nexpect btnSavLXY visible\nexpect btnSavLis hidden\n"
                    "click btnSavLXY\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.dir.Read("_xy.txt"), "\xA7\r\n");  // an empty clipboard: the mark alone
  ASSERT_EQ(run.Run("click btnSavLXY\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.dir.Read("_xy.txt"), "\xA7\r\n\xA7\r\n");
  ASSERT_EQ(run.Run("paste \"_T\\x0D\\n.NAME\\t.ROCK\\tSiO2\\tMgO\\x0DA\\tX\\t50\\t5\\nB\\tY\\t60\\t3\\n\"\n"
                    "click btnPaste\nexpect Memo text \"_T\\n.NAME\\t.ROCK\\tSiO2\\tMgO\\nA\\tX\\t50\\t5\\nB\\tY\\t60\\t3\\n\"\n"
                    "click btnSavLXY\nmenu \"&Test\"\n"),
            kScriptCannotRun);  // menus do not run while the editor is open
  ASSERT_EQ(run.Run("click BitBtnOK\nexpect caption \"_T\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.dir.Read("_xy.txt"), "_T\r\n.NAME\t.ROCK\tSiO2\tMgO\r\nA\tX\t50\t5\r\nB\tY\t60\t3\r\n\xA7\r\n");
  EXPECT_EQ(run.S().samples.count, 2u);
}

TEST(ShellImportEditor, ListModeOffersListAndData) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"List / Data Files\"\nexpect btnSavLis visible\nexpect btnSavDat visible\n"
                    "expect btnSavLXY hidden\nexpect btnSavX hidden\nclick btnSavX\n"),
            kScriptCannotRun);
  ASSERT_EQ(run.Run("paste \"_L\\n.SAMPLE\\t.ROCK\\nA\\tX\\n\"\nclick btnPaste\nclick btnSavLis\n"
                    "paste \"_D\\n.SAMPLE\\tSiO2\\tMgO\\nA\\t50\\t4\\n\"\nclick btnPaste\nclick btnSavDat\nclose\n"
                    "menu \"&Reload\"\nexpect caption \"KORVEL _colsym.txt / _xy.txt\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().samples.count, 1u);
}

TEST(ShellImportEditor, AFileThatCannotBeWrittenIsReportedAndTheEditorStaysOpen) {
  ShellRun run;
  std::filesystem::create_directory(run.dir.path() / "_x.txt");  // a folder where the file goes
  ASSERT_EQ(run.Run("menu \"Separate X Y Files\"\npaste \"_X\\n.S\\tSiO2\\nA\\t5\\n\"\nclick btnPaste\n"
                    "click btnSavX\nexpect btnSavX visible\nclick btnSavY\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().modal, ModalState::ImportEditor);
  EXPECT_EQ(run.S().lastMessage.rfind("Cannot create ", 0), 0u) << run.S().lastMessage;
  EXPECT_NE(run.out.find("message: Cannot create "), std::string::npos);
  // The other button still writes its file.
  EXPECT_EQ(run.dir.Read("_y.txt").substr(0, 4), "_X\r\n");
}

TEST(ShellQuit, WritesTheEnvironmentAndStops) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run(std::string(kOpenSingle) + "menu \"&Quit\"\nmenu \"no such item\"\n"), kScriptOk) << run.err;
  EXPECT_TRUE(run.shell->QuitDone());
  EXPECT_EQ(run.dir.Read("_log.txt"),
            "RES=530\r\nLIS=_xy.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\n#environment parameters and last files used\r\n"
            "#do not insert blank characters !!\r\n");
}

TEST(ShellTestChart, SetsThePointCount) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"Show Symbols/Colors\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.S().shell.pointCount, 42);
  EXPECT_TRUE(run.S()[WindowId::TImageForm].visible);
}

}  // namespace
}  // namespace geo::test
