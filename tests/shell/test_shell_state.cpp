// The main window's state machine: which controls and menu items the shell shows after
// start-up, after each input mode and after each diagram command, with "Complexe" off
// and on.
#include <algorithm>
#include <set>
#include <sstream>

#include "shell/environment.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

// Takes only controls whose window is TMainForm, so a control shown in a dialog never enters the
// comparison. The set sorts the names, which makes the result independent of the order of the
// controls in the model.
std::set<std::string> VisibleMainControls(const Shell& shell) {
  std::set<std::string> names;
  for (const Control& c : shell.Model().controls)
    if (c.window == WindowId::TMainForm && c.visible) names.insert(c.name);
  return names;
}

// Splits on whitespace, so doubled or trailing spaces do no harm and a name given twice counts
// once. An empty string gives an empty set.
std::set<std::string> Names(const std::string& spaced) {
  std::set<std::string> names;
  std::istringstream in(spaced);
  for (std::string n; in >> n;) names.insert(n);
  return names;
}

// Sorted names, each followed by a space: as no name holds a space, two sets are equal exactly
// when their joined strings are. Comparing the strings makes a failure print both lists in full,
// so the control that differs can be read off.
std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

// Looks at each item's own flag and not at the menu it hangs under. The result spans the whole
// menu tree, so a caller must filter it before comparing with a short list.
std::set<std::string> VisibleMenus(const Shell& shell) {
  std::set<std::string> names;
  for (const MenuItem& m : shell.Model().menus)
    if (m.visible) names.insert(m.name);
  return names;
}

// The empty script runs no command, so everything checked here comes from start-up alone.
TEST(ShellStartUp, OnlyTheFileMenuAndNoControls) {
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  EXPECT_TRUE(VisibleMainControls(*run.shell).empty()) << Join(VisibleMainControls(*run.shell));
  EXPECT_TRUE(run.M(MenuId::mnFile).visible);
  EXPECT_TRUE(run.M(MenuId::mnQuit).visible);
  for (MenuId bar : {MenuId::mnDiagrams, MenuId::mnSelections, MenuId::mnConversion})
    EXPECT_FALSE(run.M(bar).visible) << MenuName(bar);
  EXPECT_FALSE(run.M(MenuId::mnFos).visible);
  EXPECT_FALSE(run.M(MenuId::mnFos).enabled);
  EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, "");
  // The credit message is the first message box of the run.
  EXPECT_EQ(run.out.rfind("message: Drawing Tools for Geochemical Data", 0), 0u) << run.out;
  // No environment file: list mode with the example names, 530 pixels.
  EXPECT_EQ(run.S().shell.inputMode, InputMode::list);
  EXPECT_EQ(run.S().shell.listFileName, "_colsym.sav");
  EXPECT_EQ(run.S().shell.xFileName, "_xy.sav");
  EXPECT_EQ(run.S().shell.plotWidth, 530);
  EXPECT_TRUE(run.S().shell.psFilesPresent);
  // Both folders must be there before any command has run.
  EXPECT_TRUE(run.dir.Exists("DAT/STC"));
  EXPECT_TRUE(run.dir.Exists("PS"));
}

// Here the test lays out the PostScript resources itself and adds only one of them. The diagram
// can still be drawn; what is lost is the offer to save it.
TEST(ShellStartUp, MissingGreyTemplateNeverOffersSave) {
  ShellRun run(false);
  run.dir.AddResource("_korvel.ps");
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  // Must be written before the first Run, because start-up takes its settings from it. LIS, X and
  // Y all name the one fixture, which is what Reload then opens.
  run.dir.Write("_log.txt", "RES=640\r\nLIS=_xy.txt\r\nX=_xy.txt\r\nY=_xy.txt\r\n#c\r\n#c\r\n");
  ASSERT_EQ(run.Run("menu \"&Reload\"\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 2\n"
                    "click btnDraw\nexpect btnSav hidden\n"),
            kScriptOk)
      << run.err;
  EXPECT_FALSE(run.S().shell.psFilesPresent);
  // 640 is the RES value of the environment file; without that file the width is 530, as the
  // start-up test checks.
  EXPECT_EQ(run.host.diagramWidth, 640);
  // The caption is set even though the button stays hidden, so caption and visibility have to be
  // checked separately.
  EXPECT_EQ(run.C(ControlId::btnSav).caption, "SAVE 1/1");
}

// The caption joins the list file name and the X file name, the same two names that start-up puts
// in place when there is no environment file.
TEST(ShellOpening, TestOpensTheExampleInListMode) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\n"
                    "expect caption \"KORVEL _colsym.sav / _xy.sav\"\n"
                    "expect menu \"&Profile\" hidden\n"
                    "expect menu \"&Conversion\" hidden\n"
                    "expect menu \"&Diagrams\" visible\n"
                    "expect menu \"&X-Y draw\" visible\n"
                    "expect ListBoxField hidden\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.S().shell.inputMode, InputMode::list);
  EXPECT_GT(run.S().samples.count, 0u);
}

// One input mode: the files to lay out, the command that opens them and the state expected
// afterwards. In each pair the fixture comes first, then the name it gets in the run's folder.
struct ModeCase {
  const char* name;
  const char* menu;
  std::vector<std::pair<const char*, const char*>> files;  // fixture, name
  InputMode mode;
  bool profile;
  bool conversion;
  bool fieldList;  // FIELDS list visible right after opening
  const char* caption;
};

TEST(ShellOpening, MenusAfterEachInputMode) {
  const ModeCase cases[] = {
      {"single", "Single File", {{"shell_single.txt", "_xy.txt"}}, InputMode::single, true, true, true,
       "_SHELL TEST SUITE"},
      {"list", "List / Data Files", {{"shell_colsym.txt", "_colsym.txt"}, {"shell_data.txt", "_xy.txt"}},
       InputMode::list, false, false, false, "_SHELL TEST LIST"},
      {"separate", "Separate X Y Files", {{"shell_x.txt", "_x.txt"}, {"shell_y.txt", "_y.txt"}},
       InputMode::separateXY, true, true, false, "_SHELL X"},
  };
  // Each mode gets its own ShellRun and folder, so a menu shown by one mode cannot make the next
  // one pass.
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRun run;
    for (auto [fixture, name] : c.files) run.dir.AddFixture(fixture, name);
    // The command only brings up the import window; it is "close" that goes on to read the files,
    // so they have to be in the folder before this script runs.
    ASSERT_EQ(run.Run(std::string("menu \"") + c.menu + "\"\nexpect window TEditForm caption \"Import Files\"\nclose\n"),
              kScriptOk)
        << run.err;
    EXPECT_EQ(run.S().shell.inputMode, c.mode);
    EXPECT_EQ(run.S().samples.count, 6u);
    EXPECT_TRUE(run.M(MenuId::mnDiagrams).visible);
    EXPECT_EQ(run.M(MenuId::mnProfile).visible, c.profile);
    EXPECT_EQ(run.M(MenuId::mnConversion).visible, c.conversion);
    EXPECT_EQ(run.C(ControlId::ListBoxField).visible, c.fieldList);
    EXPECT_EQ(run.C(ControlId::lbList).visible, c.fieldList);
    // Opening a data set shows the Diagrams menu but not yet Selections, whose items appear with a
    // diagram command, as the KindCase table below lists them.
    EXPECT_FALSE(run.M(MenuId::mnSelections).visible);
    EXPECT_FALSE(run.M(MenuId::mnStc).visible);
    EXPECT_EQ(run.shell->Model()[WindowId::TMainForm].caption, c.caption);
    EXPECT_EQ(run.out.find("???"), std::string::npos) << run.out;
  }
}

// No fixture is added, so there is nothing to open. The failure reaches the user as a message box
// and the script itself still ends with kScriptOk; the Diagrams menu stays hidden as it was after
// start-up.
TEST(ShellOpening, MissingFileKeepsTheMenus) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nexpect message \"??? File Currently Open ???\"\n"
                    "expect menu \"&Diagrams\" hidden\n"),
            kScriptOk)
      << run.err;
  EXPECT_NE(run.out.find("message: ??? File Currently Open ???"), std::string::npos);
}

// The file exists and can be read but its header is refused, which gives a different message from
// a missing file. The menus stay hidden in both cases.
TEST(ShellOpening, RejectedHeaderShowsTheFormatMessage) {
  ShellRun run;
  // A FIELDS column after an element column.
  run.dir.Write("_xy.txt", "_BAD\r\n.SAMPLE\tSiO2\t.ROCK\r\nA\t50\tX\r\n\xA7\r\n");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nexpect message \"??? Problem in Input File Format???\"\n"
                    "expect menu \"&Diagrams\" hidden\n"),
            kScriptOk)
      << run.err;
}

// A join report that cannot be written ends the join with its message, but the opening
// goes on as after any failed file: the axes are prepared from the headers now in place,
// so the Z list and the atom records belong to the new X file, not to the data set before.
TEST(ShellOpening, UnwritableJoinReportStillPreparesTheAxes) {
  ShellRun run;
  run.dir.AddFixture("shell_x.txt", "_x.txt");
  run.dir.Write("_y.txt", "_SHELL Y\r\n.SAMPLE\t.ROCK\tSiO2\tBa\r\nS1\tBASALT\t48\t120\r\n\xA7\r\n");
  // Opens the example first so that another data set is in place; without it, lists left over from
  // before could not be told from freshly prepared ones.
  ASSERT_EQ(run.Run("menu \"&Test\"\n"), kScriptOk) << run.err;
  fs::create_directories(run.dir.path() / kDataFolderName / "MRG.TXT");  // a folder where the report goes
  // The script still succeeds: the join's failure is only a message, looked for on the next line.
  ASSERT_EQ(run.Run("menu \"Separate X Y Files\"\nclose\n"), kScriptOk) << run.err;
  EXPECT_NE(run.out.find("message: Cannot create"), std::string::npos) << run.out;
  // The Z list must hold the X file's columns and not Ba, which only the Y file written above has.
  // Ticking cbAtomX turns oxides into element names, a one-letter symbol being filled up with a
  // dot: SiO2 becomes Si and K2O becomes "K.".
  ASSERT_EQ(run.Run("menu \"&Triangle \"\n"
                    "expect ListBoxZ items \"SiO2|MgO|K2O\"\n"
                    "click cbAtomX\n"
                    "expect ListBoxX items \"Si|Mg|K.\"\n"),
            kScriptOk)
      << run.out;
  // Index 2 is the Z axis, and the three elements are the SiO2, MgO and K2O listed above.
  EXPECT_EQ(run.S().shell.axisHeaders[2].elementCount, 3);
}

// The counterpart of the "single" case above: same command and same menus, but with a single field
// in the data the FIELDS list stays hidden.
TEST(ShellOpening, OneFieldShowsTheDiagramsButNotTheFieldList) {
  ShellRun run;
  run.dir.AddFixture("shell_one_field.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\n"), kScriptOk) << run.err;
  EXPECT_TRUE(run.M(MenuId::mnDiagrams).visible);
  EXPECT_TRUE(run.M(MenuId::mnSpider).visible);
  EXPECT_TRUE(run.M(MenuId::mnConversion).visible);
  EXPECT_FALSE(run.C(ControlId::ListBoxField).visible);
}

// Two of the calculation items are shown and the third is hidden after the same opening, so they
// are switched one by one and not as a group.
TEST(ShellOpening, StructuralFormulasOnlyForAMineralField) {
  ShellRun run;
  run.dir.AddFixture("shell_mineral.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nexpect menu \"STRUCTURAL.FORMULAS\" visible\n"
                    "expect menu \"NORMATIVE.CLAY\" visible\nexpect menu \"NORMATIVE.PHOSPHATE\" hidden\n"),
            kScriptOk)
      << run.err;
}

// One diagram command with the exact sets of controls and Selections items it must leave visible.
// The sets are complete: a control too many fails the test just as a missing one does.
struct KindCase {
  const char* menu;
  std::string visibleOff;  // after the command
  // nullptr for a kind that does not show cbComplex; the loop then skips the ticking part.
  const char* addedByComplex;  // shown when "Complexe" is ticked then
  const char* menus;       // Selections items shown
};

// The trailing space is needed because the groups are glued to other names: without it "cbZeroOk"
// and "edYHih" would run together into one unknown name.
constexpr const char* kXGroup = "edXHih edXLow lb_Max lb_Min lbXmax lbXMin lbX cbZeroOk ";
// LabelX and cbAtomY belong to this group because they come and go with the Y controls: the
// histogram has the X group without LabelX, and the profile shows cbAtomY but not cbAtomX.
constexpr const char* kYGroup = "edYHih edYLow lbYMax lbYMin lbY LabelX LabelY cbAtomY ";

// btnDraw is in none of the lists, since right after a diagram command no column has been picked
// yet.
TEST(ShellDiagramCommands, VisibilityAfterEachKindWithComplexOffAndOn) {
  // Copied into std::string because two character pointers cannot be joined with +.
  const std::string x = kXGroup, y = kYGroup;
  const KindCase cases[] = {
      {"&X-Y draw",
       ("ListBoxField lbList cbMuet " + x + y +
        "edBrbX edBrbY lb_Brb updoBrbX updoBrbY ListBoxX ListBoxY Cur_Y cbAtomX Cur_X cbComplex "
        "cbLogX cbLogY FactX FactY cbDensity"),
       "rgpNumDen Den_X Den_Y rgpComplex",
       "mnSelections mnSelectSeries mnColorSymbol mnAutomatic mnNoSymbol mnLabel mnSymbols mnColors mnOutputSelections"},
      {"&Triangle ",
       ("ListBoxField lbList cbMuet " + x + y +
        "ListBoxX ListBoxY Cur_Y ListBoxZ Cur_Z cbAtomZ LabelZ cbTrgDown cbAtomX Cur_X cbComplex "
        "FactX FactY FactZ cbDensity"),
       "rgpComplex",
       "mnSelections mnSelectSeries mnColorSymbol mnAutomatic mnNoSymbol mnLabel mnSymbols mnColors mnOutputSelections"},
      {"&Profile",
       ("ListBoxField lbList ChkListProfil cbProfil cbNorm " + x + y + "ListBoxX FactX cbLogY btnRead"),
       nullptr, "mnSelections mnSelectSeries mnOutputSelections"},
      {"&Histogram", ("ListBoxField lbList " + x + "ListBoxX FactX cbAtomX Cur_X cbComplex cbLogHis"),
       "rgpNumDen Den_X rgpComplex",
       "mnSelections mnSelectSeries mnColorSymbol mnAutomatic mnNoSymbol mnLabel mnOutputSelections"},
  };
  std::vector<std::string> visible;
  for (const KindCase& c : cases) visible.push_back(c.visibleOff);
  // Serves as a filter on all visible menu items, so File, Diagrams and the rest drop out. An item
  // missing from this list would go unchecked, whatever a case's menus say.
  const std::set<std::string> selectionItems = Names(
      "mnSelections mnLabel mnSelectSeries mnNoSymbol mnAutomatic mnColorSymbol mnSymbols mnColors mnOutputSelections");

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const KindCase& c = cases[i];
    SCOPED_TRACE(c.menu);
    // A new run for each kind, so each command is the first one after the opening and takes over
    // nothing from the diagram before. RefreshUntickingLogYRunsItsHandler below shows that such
    // leftovers do change the result.
    ShellRun run;
    run.dir.AddFixture("shell_single.txt", "_xy.txt");
    ASSERT_EQ(run.Run(std::string("menu \"Single File\"\nclose\nmenu \"") + c.menu + "\"\n"), kScriptOk) << run.err;
    EXPECT_EQ(Join(VisibleMainControls(*run.shell)), Join(Names(visible[i])));
    std::set<std::string> menus;
    for (const std::string& m : VisibleMenus(*run.shell))
      if (selectionItems.count(m)) menus.insert(m);
    EXPECT_EQ(Join(menus), Join(Names(c.menus)));
    // Both radio groups start at their first option, even in the kinds that keep them hidden.
    EXPECT_EQ(run.C(ControlId::rgpNumDen).selected, 0);
    EXPECT_EQ(run.C(ControlId::rgpComplex).selected, 0);
    if (!c.addedByComplex) continue;
    ASSERT_EQ(run.Run("click cbComplex\n"), kScriptOk) << run.err;
    // Ticking may only add controls: what is expected is everything visible before plus the added
    // names, four of them for X-Y and one for the triangle.
    std::set<std::string> on = Names(visible[i]);
    for (const std::string& n : Names(c.addedByComplex)) on.insert(n);
    EXPECT_EQ(Join(VisibleMainControls(*run.shell)), Join(on));
    // Off again: the same controls as before.
    ASSERT_EQ(run.Run("click cbComplex\n"), kScriptOk) << run.err;
    EXPECT_EQ(Join(VisibleMainControls(*run.shell)), Join(Names(visible[i])));
  }
}

// The command works in two steps: it first fills lisBoxSpd with the normalisations, and the
// elements to choose from appear only after one of them is clicked.
TEST(ShellDiagramCommands, SpiderListsNormalisationsThenLoadsOne) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"&Spiderman\"\nexpect lisBoxSpd visible\n"
                    "expect ListBoxY hidden\n"),
            kScriptOk)
      << run.err;
  EXPECT_GT(run.C(ControlId::lisBoxSpd).items.size(), 5u);
  EXPECT_EQ(run.C(ControlId::lisBoxSpd).items[0], "Chondrite CI, REE (Sun & McDonough 1989)");
  // Positions in a script count from 1, while items counts from 0: "click lisBoxSpd 1" picks
  // items[0], the name checked just above.
  ASSERT_EQ(run.Run("click lisBoxSpd 1\nexpect caption \"spd=Chondrite CI, REE (Sun & McDonough 1989)\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(Join(VisibleMainControls(*run.shell)), Join(Names("ListBoxField lbList lisBoxSpd ChkListProfil ListBoxX FactX btnRead")));
  // Every chondrite element the data set has: La Ce Nd Sm Eu.
  const Control& profil = run.C(ControlId::ChkListProfil);
  ASSERT_EQ(profil.items.size(), 5u);
  // Only the start of the entry is compared, the element name filled up to the "=" sign; what
  // follows it is left open.
  EXPECT_EQ(profil.items[0].substr(0, 4), "La =");
  EXPECT_EQ(run.S().shell.diagramKind, DiagramKind::spider);
  // The log scale is switched on by the spider itself: the script never clicks cbLogY, which is
  // not among the visible controls either.
  EXPECT_TRUE(run.S().plot.logScale[1]);
}

TEST(ShellDiagramCommands, RefreshUntickingLogYRunsItsHandler) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  // LogY has to be ticked before the profile command, otherwise there is nothing to untick and its
  // handler does not run. Ticking it swaps edBrbY for updoEd4, which the two expectations confirm
  // before the kind changes.
  ASSERT_EQ(run.Run("menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick cbLogY\n"
                    "expect updoEd4 visible\nexpect edBrbY hidden\nmenu \"&Profile\"\n"),
            kScriptOk)
      << run.err;
  // The profile hides the barbule edits in its table, but unticking LogY afterwards shows
  // them again, as a click would.
  EXPECT_FALSE(run.C(ControlId::cbLogY).checked);
  // The profile row of the KindCase table does not list these two, because there LogY was never
  // ticked.
  EXPECT_TRUE(run.C(ControlId::edBrbY).visible);
  EXPECT_TRUE(run.C(ControlId::updoBrbY).visible);
  EXPECT_FALSE(run.C(ControlId::updoEd4).visible);
}

// What a new data set leaves as it was, as the program has always had it: the legend
// window keeps its key until a DRAW draws one, a single file leaves the Y list as the
// diagram before filled it until the next diagram command (the X list takes the new
// columns at once), and only a spider's DRAW names the diagram window.
TEST(ShellOpening, WhatANewDataSetLeavesUntilTheNextDiagram) {
  ShellRun run;
  run.dir.AddFixture("shell_single.txt", "_xy.txt");
  // Draws a spider first, to give the diagram window its caption, then an X-Y diagram with colours
  // and symbols, to get a legend drawn. Both must exist before the new file is opened, or there
  // would be nothing to keep.
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&Spiderman\"\nclick lisBoxSpd 1\nclick btnRead\nclick btnDraw\n"
                    "menu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\n"
                    "menu \"C&olor+Symbol\"\nclick ListBoxField \"CODE\"\nclick btnDraw\n"),
            kScriptOk)
      << run.err;
  const std::string spider = run.shell->Model()[WindowId::TImageForm].caption;
  EXPECT_EQ(spider.rfind("Chondrite CI, REE (Sun & McDonough 1989)", 0), 0u) << spider;
  const int legends = run.host.legendRequests;
  // Has to be a copy: a reference would follow the list as it is refilled and the comparison below
  // would hold whatever happened.
  const std::vector<std::string> exampleColumns = run.C(ControlId::ListBoxY).items;
  ASSERT_EQ(run.Run("menu \"Single File\"\nclick BitBtnOK\n"), kScriptOk) << run.err;
  // The Y list still shows the example's columns here, while the X list already has those of the
  // new file. They agree again only after the diagram command further down.
  EXPECT_EQ(run.C(ControlId::ListBoxY).items, exampleColumns);
  EXPECT_EQ(run.C(ControlId::ListBoxX).items.front(), "SiO2");
  EXPECT_EQ(run.C(ControlId::ListBoxX).items.size(), 12u);  // the single file's columns
  EXPECT_TRUE(run.shell->Model()[WindowId::TSymColForm].visible);
  ASSERT_EQ(run.Run("menu \"&X-Y draw\"\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.C(ControlId::ListBoxY).items, run.C(ControlId::ListBoxX).items);
  ASSERT_EQ(run.Run("click ListBoxX 1\nclick ListBoxY 2\nclick btnDraw\n"), kScriptOk) << run.err;
  EXPECT_EQ(run.host.legendRequests, legends);  // no marks: the key drawn before stays
  EXPECT_EQ(run.shell->Model()[WindowId::TImageForm].caption, spider);
}

// A Selections command and the clicks in the lists after it draw nothing: the diagram
// and the legend shown change at the next DRAW.
TEST(ShellDiagramCommands, SelectionsTakeEffectAtDraw) {
  ShellRun run;
  ASSERT_EQ(run.Run("menu \"&Test\"\nmenu \"&X-Y draw\"\nclick ListBoxX \"SiO2\"\nclick ListBoxY \"K2O\"\n"
                    "click btnDraw\n"),
            kScriptOk)
      << run.err;
  // The counts are taken after a first DRAW and later checks are relative to them, so it does not
  // matter how many requests that DRAW needed.
  const int diagrams = run.host.diagramRequests;
  const int legends = run.host.legendRequests;
  // One command changes which samples are selected, the other how they are marked, so both the
  // diagram and the legend have a change waiting.
  ASSERT_EQ(run.Run("menu \"&Select Series\"\nclick ListBoxField \"ROCK\"\nclick ChkListSelec \"BASALT.\"\n"
                    "menu \"C&olor+Symbol\"\nclick ListBoxField \"CODE\"\n"),
            kScriptOk)
      << run.err;
  EXPECT_EQ(run.host.diagramRequests, diagrams);
  EXPECT_EQ(run.host.legendRequests, legends);
  ASSERT_EQ(run.Run("click btnDraw\n"), kScriptOk) << run.err;
  // Exactly one more of each: the waiting clicks are taken up together by a single DRAW and not
  // replayed one by one.
  EXPECT_EQ(run.host.diagramRequests, diagrams + 1);
  EXPECT_EQ(run.host.legendRequests, legends + 1);
}

}  // namespace
}  // namespace geo::test
