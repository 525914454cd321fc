// Opening a data set in one of the three input modes, and the settings every diagram
// starts from.
#include <cstdio>
#include <filesystem>

#include "base/io.h"
#include "base/text_utils.h"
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
  for (int f = 1; f <= head.fieldCount; ++f) names.push_back(head.fieldNames[f].str());
  return names;
}

std::vector<std::string> ElementNames(const Forme& head) {
  std::vector<std::string> names;
  for (int k = 1; k <= head.elementCount; ++k)
    names.push_back(head.elementNames[k].str());
  return names;
}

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
  s[C::Memo].readOnly = false;  // the result window's memo only shows its file
  s.afterModal = mode == InputMode::single ? AfterModal::openSingle
                 : mode == InputMode::list ? AfterModal::openList
                                           : AfterModal::openSeparate;
  s.modal = ModalState::ImportEditor;
  s[WindowId::TEditForm].visible = true;
}

namespace {

// The input mode and the file names it opens.
struct FileChoice {
  InputMode inputMode;
  std::string listFileName, xFileName, yFileName;
};

FileChoice ChoiceOf(const ShellState& sh) {
  return {sh.inputMode, sh.listFileName, sh.xFileName, sh.yFileName};
}

void SetChoice(ShellState& sh, const FileChoice& c) {
  sh.inputMode = c.inputMode;
  sh.listFileName = c.listFileName;
  sh.xFileName = c.xFileName;
  sh.yFileName = c.yFileName;
}

// One file of a data set, opened, with its header read into a record of its own.
struct StagedFile {
  std::string path;
  FileRole role = FileRole::first;
  LineReader file;
  Forme header;
};

// Opens the file and reads its header; nothing of the session changes. A file that
// cannot be opened, cannot be read, is no text file (a device, a line too long) or whose
// header is refused shows its message and gives false. The whole-data reading also
// tells what it found odd in a header it reads (a column without a name, two columns of
// one name), and why it refuses one.
bool StageDataFile(Session& s, StagedFile& staged) {
  bool opened = false;
  const DataReading reading = ReadingOf(s);
  try {
    // The whole-data reading reads its files a piece at a time: a file of a million
    // samples is never held whole beside them.
    opened = reading.whole ? staged.file.OpenStream(staged.path) : staged.file.Open(staged.path);
  } catch (const IoError& e) {
    s.ShowMessage(e.what());
    return false;
  }
  if (!opened) {
    s.ShowMessage(staged.file.Refused() ? kBadFormat : kFileCurrentlyOpen);
    return false;
  }
  std::vector<std::string> notes;
  bool read = ReadHeader(staged.file, staged.header, staged.role == FileRole::list, reading, &notes);
  if (staged.role == FileRole::list && staged.header.fieldCount >= 1) read = true;
  const std::string name = BaseName(staged.path);
  if (!read) {
    s.ShowMessage(reading.whole && !notes.empty() ? name + ": " + notes.back() : kBadFormat);
    return false;
  }
  for (const std::string& n : notes) s.ShowMessage(name + ": " + n);
  return true;
}

// The Diagrams items of a header with more than one FIELD and element column.
void ShowDiagramMenus(Session& s, const Forme& header) {
  if (header.elementCount > 1 && header.fieldCount > 1) {
    s[M::mnSpider].visible = true;
    s[M::mnXY].visible = true;
    s[M::mnTriangle].visible = true;
    s[M::mnConversion].visible = s.shell.inputMode != InputMode::list;
    s[C::ListBoxField].visible = true;
    s[C::lbList].visible = true;
  }
}

// The whole-data reading keeps a text of any length; one longer than any name or FIELD of
// an analysis is told (the first such), since the windows can show only its beginning.
void TellLongTexts(Session& s, const Forme& header, const std::string& name) {
  constexpr std::size_t kLongText = 10000;
  std::size_t row = 0;
  for (const SampleNode* n = s.samples.head; n; n = n->next) {
    ++row;
    for (int f = 1; f <= header.fieldCount; ++f) {
      const std::size_t length = n->row.fields[static_cast<std::size_t>(f)].size();
      if (length <= kLongText) continue;
      s.ShowMessage(name + ": sample " + std::to_string(row) + " holds a text of " + std::to_string(length) +
                    " characters in FIELD " + header.fieldNames[static_cast<std::size_t>(f)].str() +
                    ": it is kept whole; the windows show its beginning.");
      return;
    }
  }
}

// The first file (or the list) of a staged data set becomes the data set: its header,
// lists, menus and samples. names, when given, receives the sample names for the join.
void LoadFirstFile(Session& s, StagedFile& staged, SampleNames* names) {
  ShellState& sh = s.shell;
  Forme& header = sh.axisHeaders[0];
  header = std::move(staged.header);
  if (header.title.empty()) header.title.assign(1, '_');
  RefreshMenus(s, true);
  SetListItems(s[C::ListBoxField], FieldNames(header));
  SetListItems(s[C::ListBoxX], ElementNames(header));
  // The spider batches walked the old list (a cursor on it stands at its end once it is
  // freed); they start again from the new one.
  FreeSampleList(s.samples);
  RenamedProgress opening(s.frontEnd.WorkProgress(), "Opening " + BaseName(staged.path));
  LoadSampleList(staged.role == FileRole::list, staged.file, header, s.samples, sh.xElementFlags,
                 s.fieldValueLists, s.zeroOk, names, opening);
  sh.yElementFlags = sh.xElementFlags;
  staged.file.OpenText({});  // its text is no longer needed
  if (header.whole) TellLongTexts(s, header, BaseName(staged.path));
  ShowDiagramMenus(s, header);
}

// The second file of a staged pair joined to the samples of the first.
void JoinSecondFile(Session& s, StagedFile& staged, const SampleNames& firstNames) {
  ShellState& sh = s.shell;
  Forme& header = sh.axisHeaders[1];
  header = std::move(staged.header);
  RenamedProgress joining(s.frontEnd.WorkProgress(), "Joining " + BaseName(staged.path));
  const JoinOutcome joined = MergeSecondFile(true, staged.file, sh.axisHeaders[0], header,
                                             sh.yElementFlags, s.samples, sh.dataFolder, s.zeroOk,
                                             &firstNames, joining);
  const std::string collisions = NameCollisionMessage(joined);
  if (!collisions.empty()) s.ShowMessage(collisions);
  // The reports only show the join: the values are joined and kept without them.
  if (!joined.reportError.empty())
    s.ShowMessage(joined.reportError + ". The values are joined all the same.");
  if (sh.inputMode == InputMode::list) {
    SetListItems(s[C::ListBoxX], ElementNames(header));
    sh.xElementFlags = sh.yElementFlags;
  }
  ShowDiagramMenus(s, header);
}

}  // namespace

void AfterImportEditor(Session& s) {
  ShellState& sh = s.shell;
  const AfterModal next = s.afterModal;
  s.afterModal = AfterModal::nothing;
  const FileChoice before = ChoiceOf(sh);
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
  // The window keeps the caption set while opening.
  if (!TryOpenDataSet(s)) SetChoice(sh, before);
}

std::optional<std::string> TryOpenDataSet(Session& s) {
  ShellState& sh = s.shell;
  const std::string& folder = sh.programFolder;
  StagedFile first, second;
  bool pair = true;
  std::string caption;
  switch (sh.inputMode) {
    case InputMode::list:
      first.path = ResolveFileName(folder, sh.listFileName);
      first.role = FileRole::list;
      second.path = ResolveFileName(folder, sh.xFileName);
      caption = "KORVEL " + sh.listFileName + " / " + sh.xFileName;
      break;
    case InputMode::separateXY:
      first.path = ResolveFileName(folder, sh.xFileName);
      second.path = ResolveFileName(folder, sh.yFileName);
      caption = "KORVEL " + sh.xFileName + " / " + sh.yFileName;
      break;
    case InputMode::single:
      first.path = ResolveFileName(folder, sh.xFileName);
      pair = false;
      caption = "KORVEL " + sh.xFileName;
      break;
  }
  second.role = FileRole::second;
  // Both files of a pair are tried, so that each failure shows its message; a rejected
  // file changes nothing, so the data set before stays whole rather than half replaced.
  bool ok = StageDataFile(s, first);
  if (pair) ok = StageDataFile(s, second) && ok;
  if (!ok) return std::nullopt;

  sh.diagramKind = DiagramKind::none;
  sh.csFromOneField = false;
  s.plot.symbolField = 0;
  s.plot.colourField = 0;
  sh.fieldListMode = FieldListMode::none;
  SampleNames names;
  LoadFirstFile(s, first, pair ? &names : nullptr);
  sh.firstFieldCount = sh.axisHeaders[0].fieldCount;
  if (pair) {
    JoinSecondFile(s, second, names);
    RefreshControls(s);
  }
  PrepareAxes(s);
  if (sh.inputMode == InputMode::separateXY) {
    sh.psTitleX = "_" + sh.xFileName;
    sh.psTitleY = "_" + sh.yFileName;
  } else {
    sh.psTitleX.clear();
    sh.psTitleY.clear();
  }
  return caption;
}

std::string OpenDataSet(Session& s) {
  return TryOpenDataSet(s).value_or(s[WindowId::TMainForm].caption);
}

void PrepareAxes(Session& s) {
  ClassifyDataSetOpened(s);
  ShellState& sh = s.shell;
  // The value lists of the plot hold the texts as the data set was read; a classic
  // opening keeps them as they stand.
  if (sh.axisHeaders[0].whole || s.plot.wholeTexts) SetWholeTexts(s.plot, sh.axisHeaders[0].whole);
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
  if (const std::optional<std::string> caption = TryOpenDataSet(s))
    s[WindowId::TMainForm].caption = *caption;
}

DataReading ReadingOf(const Session& s) { return {s.shell.wholeData, s.shell.wholeData && s.shell.showCensored}; }

void RefreshReadingMenus(Session& s) {
  s[M::mnWholeData].checked = s.shell.wholeData;
  s[M::mnShowCensored].checked = s.shell.showCensored;
  s[M::mnShowCensored].visible = s.shell.wholeData;
}

void WholeDataCommand(Session& s) {
  ShellState& sh = s.shell;
  sh.wholeData = !sh.wholeData;
  // A data set is open once the Diagrams menu shows; it is read again as the setting
  // now says, and stays as it was (the setting turned back) when that reading fails.
  if (s[M::mnDiagrams].visible) {
    if (const std::optional<std::string> caption = TryOpenDataSet(s))
      s[WindowId::TMainForm].caption = *caption;
    else
      sh.wholeData = !sh.wholeData;
  }
  RefreshReadingMenus(s);
}

void ShowCensoredCommand(Session& s) {
  s.shell.showCensored = !s.shell.showCensored;
  RefreshReadingMenus(s);
  if (s.shell.diagramKind != DiagramKind::none && s.shell.diagramKind != DiagramKind::spider) RecomputePoints(s);
}

bool IsProgramDataFile(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  if (EqualsIgnoreCaseAZ(ext, ".sav")) return true;
  if (!EqualsIgnoreCaseAZ(ext, ".txt")) return false;
  // A pipe or a device is never opened here: the import that takes it refuses it.
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  if (!f) return false;
  char head[4] = {};
  const std::string_view start(head, std::fread(head, 1, sizeof head, f));
  std::fclose(f);
  return start.substr(0, 1) == "_" || start.substr(0, 4) == "\xEF\xBB\xBF_";
}

void OpenSingleFileCommand(Session& s, const std::string& path) {
  ShellState& sh = s.shell;
  // The environment file keeps the name on a line of its own: a line break would end it
  // there, and the rest would read as another setting.
  if (path.find_first_of("\r\n") != std::string::npos) {
    s.ShowMessage("Cannot open " + path + ": the name of a data file cannot hold a line break.");
    return;
  }
  const FileChoice before = ChoiceOf(sh);
  // A file of the program folder keeps the short name that the other commands give it;
  // one from elsewhere is named from the root.
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec).lexically_normal();
  const std::filesystem::path folder = std::filesystem::absolute(sh.programFolder, ec).lexically_normal();
  const std::string inside = whole.lexically_relative(folder).generic_string();
  sh.inputMode = InputMode::single;
  sh.xFileName = ec || inside.empty() || inside.rfind("..", 0) == 0 ? whole.string() : inside;
  if (const std::optional<std::string> caption = TryOpenDataSet(s))
    s[WindowId::TMainForm].caption = *caption;
  else
    SetChoice(sh, before);
}

void TestCommand(Session& s) {
  ShellState& sh = s.shell;
  const FileChoice before = ChoiceOf(sh);
  sh.inputMode = InputMode::list;
  sh.listFileName = kExampleListFile;
  sh.xFileName = kExampleDataFile;
  if (const std::optional<std::string> caption = TryOpenDataSet(s))
    s[WindowId::TMainForm].caption = *caption;
  else
    SetChoice(sh, before);
}

}  // namespace geo
