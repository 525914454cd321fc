// Start-up and Quit: the defaults of the run, the environment file, the working folders
// and the page templates.
#include "base/io.h"
#include "base/version.h"
#include "plot/expression.h"
#include "shell/commands.h"
#include "shell/environment.h"

namespace geo {

namespace {
constexpr const char* kCredit =
    "Drawing Tools for Geochemical Data - "
    "X-Y, triangle, profile, histogram and spider diagrams of rock and mineral analyses, "
    "with PostScript output, conversions and structural formulas.";
}  // namespace

// Sets the defaults first, then reads the environment file, checks the page templates and
// refreshes the controls last, when the state they show is complete. The credit is queued before
// anything else, so it is the first message box.
void StartUp(Session& s) {
  ShellState& sh = s.shell;
  s.ShowMessage(kCredit);
  for (Expression& e : s.axisExpressions) e = BlankExpression();

  // The main window's creation steps.
  sh.plotWidth = sh.plotHeight = kDefaultPlotSize;
  sh.psDiagramsOnPage = 0;
  sh.psDiagramStyle = PageStyle::medium;
  sh.psDiagramsPerPage = 1;
  sh.psWithLabels = false;
  sh.psGreyScale = false;
  sh.psWithFrame = true;
  sh.psNoSymbols = false;
  sh.diagramKind = DiagramKind::none;
  sh.listFileName.clear();
  sh.xFileName.clear();
  sh.yFileName.clear();
  sh.psFileCounter = 0;
  sh.inputMode = InputMode::single;
  sh.psTitleX.clear();
  sh.psTitleY.clear();
  sh.environmentFileName = EnvironmentFileName(sh.programFolder);
  sh.dataFolder = DataFolder(sh.programFolder);
  sh.psFolder = PsFolder(sh.programFolder);
  sh.stcFolder = StcFolder(sh.programFolder);
  // Has to follow the defaults and folders above, which would otherwise overwrite what it puts
  // into sh.
  ReadEnvironment(sh.programFolder, sh);
  std::vector<std::string> refused;
  // A refused template does not stop the start: its message is queued and the remaining steps run.
  sh.psFilesPresent = PageTemplatesPresent(sh.programFolder, refused);
  for (const std::string& message : refused) s.ShowMessage(message + "; the PostScript commands need it");
  // Only the path is made here. SpiderCommand checks the file when it runs and says there why it
  // cannot be read.
  sh.spidersFileName = JoinPath(sh.programFolder, kSpidersFile);
  s[MenuId::mnFile].visible = true;
  s[ControlId::lbList].visible = true;
  RefreshMenus(s, false);
  RefreshControls(s);
  RefreshReadingMenus(s);
  s[MenuId::mnQuit].visible = true;
  s[MenuId::mnHelp].visible = true;
  s[WindowId::TMainForm].visible = true;
  LoadClassification(s);
}

void AboutCommand(Session& s) {
  s.ShowMessage("Drawing Tools for Geochemical Data, version " + std::string(ProgramVersion()) +
                "\n\n"
                "X-Y, triangle, profile, histogram, spider and classification diagrams of rock and mineral "
                "analyses, with PostScript pages, figures for papers, conversions, norms and structural "
                "formulas.\n\n"
                "Program folder: " + s.shell.programFolder + "\n\n"
                "The manual pages geodraw(1) and geodraw-script(1) describe the options, the program folder "
                "and the script language; NEWS.md lists what each version adds.");
}

// Ends an open page before writing the environment, so the page is finished even when that write
// fails.
void QuitCommand(Session& s) {
  EndOpenPage(s);
  WriteEnvironment(s.shell.programFolder, s.shell);  // a failure keeps the program open
  // Reached only once the environment is written; the front end closes the main window when
  // QuitDone() reports this flag.
  s.quitDone = true;
  s[WindowId::TMainForm].visible = false;
}

}  // namespace geo
