// Opening a data set in one of the three input modes, and the settings every diagram
// starts from.
#include "base/io.h"
#include "chem/elements.h"
#include "data/loading.h"
#include "data/reader.h"
#include "shell/commands.h"

namespace geo {
namespace {

using C = ControlId;
using M = MenuId;

constexpr const char* kFileCurrentlyOpen = "??? File Currently Open ???";
constexpr const char* kBadFormat = "??? Problem in Input File Format???";

std::vector<std::string> FieldNames(const Forme& head) {
  std::vector<std::string> names;
  for (int f = 1; f <= head.fieldCount && f <= kMaxFields; ++f) names.push_back(head.fieldNames[f].str());
  return names;
}

std::vector<std::string> ElementNames(const Forme& head) {
  std::vector<std::string> names;
  for (int k = 1; k <= head.elementCount && k <= kMaxElements; ++k)
    names.push_back(head.elementNames[k].str());
  return names;
}

// The file's name without its folder, as a progress report names it.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void SetListItems(Control& list, std::vector<std::string> items) {
  list.items = std::move(items);
  list.ticks.assign(list.items.size(), false);
  list.selected = -1;
}

}  // namespace

void InputModeCommand(Session& s, InputMode mode) {
  // The editor offers the save buttons of the mode; it writes into the program folder,
  // where the opening that follows its closing reads.
  s[C::btnSavLXY].visible = mode == InputMode::single;
  s[C::btnSavLis].visible = mode == InputMode::list;
  s[C::btnSavDat].visible = mode == InputMode::list;
  s[C::btnSavX].visible = mode == InputMode::separateXY;
  s[C::btnSavY].visible = mode == InputMode::separateXY;
  s[C::btnPaste].visible = true;
  s[C::BitBtnOK].visible = true;
  s.afterModal = mode == InputMode::single ? AfterModal::openSingle
                 : mode == InputMode::list ? AfterModal::openList
                                           : AfterModal::openSeparate;
  s.modal = ModalState::ImportEditor;
  s[WindowId::TEditForm].visible = true;
}

void AfterImportEditor(Session& s) {
  ShellState& sh = s.shell;
  const AfterModal next = s.afterModal;
  s.afterModal = AfterModal::nothing;
  switch (next) {
    case AfterModal::openSingle:
      sh.inputMode = InputMode::single;
      sh.xFileName = kSingleDataFile;
      break;
    case AfterModal::openList:
      sh.inputMode = InputMode::list;
      sh.listFileName = kListFile;
      sh.xFileName = kSingleDataFile;
      break;
    case AfterModal::openSeparate:
      sh.inputMode = InputMode::separateXY;
      sh.xFileName = kXFile;
      sh.yFileName = kYFile;
      break;
    case AfterModal::nothing: return;
  }
  OpenDataSet(s);  // the window keeps the caption set while opening
}

std::string OpenDataSet(Session& s) {
  ShellState& sh = s.shell;
  sh.diagramKind = DiagramKind::none;
  const std::string& folder = sh.programFolder;
  switch (sh.inputMode) {
    case InputMode::list:
      sh.psTitleX.clear();
      sh.psTitleY.clear();
      OpenDataFile(s, ResolveFileName(folder, sh.listFileName), FileRole::list, sh.axisHeaders[0]);
      sh.firstFieldCount = sh.axisHeaders[0].fieldCount;
      OpenDataFile(s, ResolveFileName(folder, sh.xFileName), FileRole::second, sh.axisHeaders[1]);
      RefreshControls(s);
      PrepareAxes(s);
      return "KORVEL " + sh.listFileName + " / " + sh.xFileName;
    case InputMode::separateXY:
      OpenDataFile(s, ResolveFileName(folder, sh.xFileName), FileRole::first, sh.axisHeaders[0]);
      sh.firstFieldCount = sh.axisHeaders[0].fieldCount;
      OpenDataFile(s, ResolveFileName(folder, sh.yFileName), FileRole::second, sh.axisHeaders[1]);
      RefreshControls(s);
      PrepareAxes(s);
      sh.psTitleX = "_" + sh.xFileName;
      sh.psTitleY = "_" + sh.yFileName;
      return "KORVEL " + sh.xFileName + " / " + sh.yFileName;
    case InputMode::single:
      break;
  }
  sh.psTitleX.clear();
  sh.psTitleY.clear();
  OpenDataFile(s, ResolveFileName(folder, sh.xFileName), FileRole::first, sh.axisHeaders[0]);
  sh.firstFieldCount = sh.axisHeaders[0].fieldCount;
  PrepareAxes(s);
  return "KORVEL " + sh.xFileName;
}

bool OpenDataFile(Session& s, const std::string& path, FileRole role, Forme& header) {
  ShellState& sh = s.shell;
  sh.csFromOneField = false;
  s.plot.symbolField = 0;
  s.plot.colourField = 0;
  sh.fieldListMode = FieldListMode::none;

  LineReader file;
  if (!file.Open(path)) {
    s.ShowMessage(kFileCurrentlyOpen);
    return false;
  }
  bool read = ReadHeader(file, header, role == FileRole::list);
  if (role == FileRole::list && header.fieldCount >= 1) read = true;
  if (!read) {
    s.ShowMessage(kBadFormat);
    return false;
  }
  if (role == FileRole::first || role == FileRole::list) {
    if (header.title.empty()) header.title.assign(1, '_');
    RefreshMenus(s, true);
    SetListItems(s[C::ListBoxField], FieldNames(header));
    SetListItems(s[C::ListBoxX], ElementNames(header));
    // The spider batches walked the old list (a cursor on it stands at its end once it is
    // freed); they start again from the new one.
    FreeSampleList(s.samples);
    RenamedProgress opening(s.frontEnd.WorkProgress(), "Opening " + BaseName(path));
    LoadSampleList(role == FileRole::list, file, header, s.samples, sh.xElementFlags,
                   s.fieldValueLists, s.zeroOk, opening);
    sh.yElementFlags = sh.xElementFlags;
  } else {
    // A join report that cannot be written ends the join with its message; the rows
    // joined so far stay, and the opening goes on so that the axes are prepared from the
    // headers now in place rather than left on the data set before.
    try {
      RenamedProgress joining(s.frontEnd.WorkProgress(), "Joining " + BaseName(path));
      MergeSecondFile(true, file, sh.axisHeaders[0], header, sh.yElementFlags, s.samples,
                      sh.dataFolder, s.zeroOk, joining);
    } catch (const IoError& e) {
      s.ShowMessage(e.what());
    }
    if (sh.inputMode == InputMode::list) {
      SetListItems(s[C::ListBoxX], ElementNames(header));
      sh.xElementFlags = sh.yElementFlags;
    }
  }
  if (header.elementCount > 1 && header.fieldCount > 1) {
    s[M::mnSpider].visible = true;
    s[M::mnXY].visible = true;
    s[M::mnTriangle].visible = true;
    s[M::mnConversion].visible = sh.inputMode != InputMode::list;
    s[C::ListBoxField].visible = true;
    s[C::lbList].visible = true;
  }
  return true;
}

void PrepareAxes(Session& s) {
  ShellState& sh = s.shell;
  if (sh.inputMode == InputMode::list) {
    sh.axisHeaders[2] = sh.axisHeaders[1];
    sh.axisHeaders[0] = sh.axisHeaders[1];
  } else {
    sh.axisHeaders[2] = sh.axisHeaders[0];
    if (sh.inputMode == InputMode::single) sh.axisHeaders[1] = sh.axisHeaders[0];
  }
  for (int a = 0; a < 3; ++a) {
    s.axisExpressions[a] = BlankExpression();
    BuildAtomRecord(sh.axisHeaders[a], s.axisAtoms[a]);
    BuildCaptions(s.axisExpressions[a], sh.axisHeaders[a], s.axisAtoms[a]);
    sh.axisTitle[a] = s.axisExpressions[a].caption;
  }
  s.plot.labelField = 1;
  sh.csFromOneField = false;
  ResetDiagramSettings(s);
}

void ResetDiagramSettings(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  plot.trgDown = false;
  plot.logScale = {false, false};
  sh.logHisto = false;
  sh.xRangeAuto = true;
  sh.yRangeAuto = true;
  for (int a = 0; a < 3; ++a) {
    sh.axisFactor[a] = 1.0f;
    s.axisExpressions[a] = BlankExpression();
    BuildCaptions(s.axisExpressions[a], sh.axisHeaders[a], s.axisAtoms[a]);
    sh.axisTitle[a] = s.axisExpressions[a].caption;
  }
  s[C::Cur_X].text = sh.axisTitle[0];
  s[C::Cur_Y].text = sh.axisTitle[1];
  s[C::Cur_Z].text = sh.axisTitle[2];
  plot.selectionField = 0;
  plot.complexExpr = false;
  plot.mute = false;
  sh.profileChosen = false;
  sh.profileMax100 = false;
  sh.profileTie = false;
  sh.numDenMode = NumDenMode::numerator;
}

void ReloadCommand(Session& s) {
  const std::string caption = OpenDataSet(s);
  s[WindowId::TMainForm].caption = caption;
}

void TestCommand(Session& s) {
  s.shell.inputMode = InputMode::list;
  s.shell.listFileName = kExampleListFile;
  s.shell.xFileName = kExampleDataFile;
  ReloadCommand(s);
}

}  // namespace geo
