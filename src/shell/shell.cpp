/*
 * Turns the events of a front end (menu choices, clicks, typed text, files, closed windows) into
 * commands on one Session and answers whether each was taken. A recorded event enters through
 * RecordEvent, which calls the matching Run method; that one checks that the control is offered,
 * writes the new state into the control model, and then starts the command through RunEvent. There
 * an input-output failure becomes a message, and the export menu and the figure are brought up to
 * date. Session::modal decides which window takes events, so opening or closing a window changes
 * what is accepted next.
 */
#include "shell/shell.h"

#include <charconv>
#include <exception>

#include "base/io.h"
#include "base/numbers.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "shell/session.h"

namespace geo {

// Lets a command change a box with the same effects as a user's click. The early return keeps the
// handler from running when nothing changes, and the new state is written first because
// OnCheckBoxClick reads it from the box.
void SetChecked(Session& s, ControlId box, bool checked) {
  Control& c = s[box];
  if (c.checked == checked) return;
  c.checked = checked;
  OnCheckBoxClick(s, box);
}

// Works as SetChecked does, for a radio group; item counts from 0.
void SetRadio(Session& s, ControlId group, int item) {
  Control& c = s[group];
  if (c.selected == item) return;
  c.selected = item;
  OnRadioChoice(s, group);
}

void SetVisible(Session& s, ControlId id, bool visible) { s[id].visible = visible; }

// Acts on the state already stored in the box, so a caller has to write `checked` before calling.
void OnCheckBoxClick(Session& s, ControlId box) {
  const bool on = s[box].checked;
  switch (box) {
    case ControlId::cbAtomX: AtomBoxClick(s, kAxisX); break;
    case ControlId::cbAtomY: AtomBoxClick(s, kAxisY); break;
    case ControlId::cbAtomZ: AtomBoxClick(s, kAxisZ); break;
    case ControlId::cbComplex: ComplexBoxClick(s); break;
    // With a logarithmic axis updoEd2 is shown and the edBrbX edit and its up-down are hidden, so
    // events for those two are refused until the box is cleared.
    case ControlId::cbLogX:
      s.plot.logScale[0] = on;
      SetVisible(s, ControlId::updoEd2, on);
      SetVisible(s, ControlId::edBrbX, !on);
      SetVisible(s, ControlId::updoBrbX, !on);
      break;
    case ControlId::cbLogY:
      s.plot.logScale[1] = on;
      SetVisible(s, ControlId::updoEd4, on);
      SetVisible(s, ControlId::edBrbY, !on);
      SetVisible(s, ControlId::updoBrbY, !on);
      break;
    case ControlId::cbLogHis: s.shell.logHisto = on; break;
    case ControlId::cbTrgDown: s.plot.trgDown = on; break;
    case ControlId::cbProfil: s.shell.profileTie = on; break;
    case ControlId::cbNorm: s.shell.profileMax100 = on; break;
    case ControlId::cbMuet: s.plot.mute = on; break;
    case ControlId::cbZeroOk: s.zeroOk = on; break;
    case ControlId::cbImportWholeData:
    case ControlId::cbImportKeysOff:
    case ControlId::cbImportMergeRows: ChooserChoicesChanged(s); break;
    case ControlId::cbDensity:
    case ControlId::cbDensityOnly: DensityBoxClick(s, box); break;
    default: break;  // the output options are read back when their dialog closes
  }
}

void OnRadioChoice(Session& s, ControlId group) {
  switch (group) {
    case ControlId::rgpNumDen: NumDenChoice(s); break;
    case ControlId::rgpComplex: ComplexChoice(s); break;
    case ControlId::rgpCipwIron: CipwIronChoice(s); break;
    case ControlId::rgpColumnRole: ChooserRoleChoice(s); break;
    case ControlId::rgpExportStyle: ExportStyleChoice(s); break;
    case ControlId::rgpPlateKind: PlateKindChoice(s); break;
    default: break;
  }
}

namespace {

// A control takes an event only when it is visible, enabled and in the window that now takes
// events; an open modal window thus shuts out the controls of the others.
bool Offered(const Session& s, ControlId id) {
  const Control& c = s.model[id];
  return c.visible && c.enabled && c.window == WindowTakingEvents(s.modal);
}

// Runs one command at its edge: an input-output failure ends it with its message.
template <typename F>
void RunCommand(Session& s, F&& command) {
  // Only IoError stops here; any other exception passes on to the caller. What the command had
  // changed before it failed is not undone.
  try {
    command();
  } catch (const IoError& e) {
    s.ShowMessage(e.what());
  }
}

// Runs one event at its edge, as RunCommand does. An event that may change what DRAW
// would draw ends the drawn diagram's being current, so that an export never writes
// settings that the window does not show; saving pages, the export itself and its
// window change nothing of it.
template <typename F>
void RunEvent(Session& s, bool mayChangeDrawing, F&& command) {
  // Raised before the command, so a command that draws already runs under the count of its own
  // event.
  if (mayChangeDrawing) ++s.view.events;
  RunCommand(s, std::forward<F>(command));
  s[MenuId::mnExportDiagram].enabled = DiagramCurrent(s);
  // Runs apart from the command, so the figure is refreshed even after the command failed, and a
  // failure of the refresh itself becomes a message too.
  RunCommand(s, [&] { RefreshFigure(s); });
}

// The windows of the figures (the export's options, the plate's, the Figure window)
// change nothing of what DRAW draws.
bool FigureControl(const Control& c) {
  return c.window == WindowId::TExportForm || c.window == WindowId::TPlateForm || c.window == WindowId::TFigureForm;
}

// A button not listed here counts as one that may change the drawing, so a new button needs a case
// only if it leaves the drawing as it is.
bool LeavesDrawing(ControlId button) {
  switch (button) {
    case ControlId::btnSav:
    case ControlId::btnSavNew:
    case ControlId::btnExportOK:
    case ControlId::btnExportCancel:
    case ControlId::btnPlateOK:
    case ControlId::btnPlateCancel: return true;
    default: return false;
  }
}

}  // namespace

// The answer of a front end without a file dialog of its own: no name.
std::optional<std::string> FrontEnd::AskFileName(const FileDialogRequest&) { return std::nullopt; }

// The string returned is the text of the failure, so a front end that cannot write figures refuses
// with a reason.
std::optional<std::string> FrontEnd::WriteFigure(const FigureRequest&, const FigureContent&, AtomicFileWriter&) {
  return std::string("Figures cannot be written here");
}

Progress& FrontEnd::WorkProgress() {
  static NoProgress silent;  // stateless, so one is shared by every front end
  return silent;
}

// The session keeps a reference to the recording front end, not to the one passed in, so link_
// must be built before session_ and outlive it.
Shell::Shell(std::string programFolder, FrontEnd& frontEnd)
    : link_(std::make_unique<RecordingFrontEnd>(frontEnd)), session_(std::make_unique<Session>(*link_)) {
  // The recording lives inside the session, so it can be attached only once the session exists.
  link_->Attach(session_->recording);
  // The empty name is replaced first because back() needs at least one character. Afterwards the
  // folder ends with "/": "data" becomes "data/" and "data/" stays as it is.
  if (programFolder.empty()) programFolder = "./";
  if (programFolder.back() != '/') programFolder += '/';
  session_->shell.programFolder = programFolder;
  session_->recording.SetProgramFolder(programFolder);
}

// Defined here, where Session is a complete type, as unique_ptr needs in order to delete it.
Shell::~Shell() = default;

// Goes through RunCommand rather than RunEvent: a failed start leaves a message, but no event is
// counted and the figure is not refreshed.
void Shell::Start() {
  RunCommand(*session_, [&] { StartUp(*session_); });
}

const ControlModel& Shell::Model() const { return session_->model; }
ModalState Shell::Modal() const { return session_->modal; }

// The swap leaves the queue empty, so a message is handed out once; LastMessage still gives the
// latest one afterwards.
std::vector<std::string> Shell::TakeMessages() {
  std::vector<std::string> out;
  out.swap(session_->pendingMessages);
  return out;
}

WindowId Shell::ActiveWindow() const { return WindowTakingEvents(session_->modal); }

// Looks in the window that now takes events, so the answer can change when a window opens or
// closes. The geo:: is needed because the member hides the free function of the same name.
std::optional<ControlId> Shell::FindControl(std::string_view name) const {
  return geo::FindControl(session_->model, name, ActiveWindow());
}

const std::string& Shell::LastMessage() const { return session_->lastMessage; }
bool Shell::QuitDone() const { return session_->quitDone; }
Session& Shell::State() { return *session_; }
const Session& Shell::State() const { return *session_; }

// Answers false when the item is refused: a modal window is open, the program has quit, or the
// item is not offered. Items that only open others are taken but run no event, so the drawn
// diagram stays current.
bool Shell::RunMenu(MenuId id) {
  Session& s = *session_;
  if (s.modal != ModalState::None || s.quitDone || !s.model.MenuOffered(id)) return false;
  // A menu of the bar and the "Input Data" submenu only open their items.
  if (!s.model[id].parent || id == MenuId::mnInputData) return true;
  // These three only show or export what is drawn, so they do not raise the event count; otherwise
  // opening the export would itself make the diagram out of date.
  const bool figureMenu =
      id == MenuId::mnExportDiagram || id == MenuId::mnExportPlate || id == MenuId::mnFigureWindow;
  RunEvent(s, !figureMenu, [&] {
    switch (id) {
      case MenuId::mnSingleFile: InputModeCommand(s, InputMode::single); break;
      case MenuId::mnListFiles: InputModeCommand(s, InputMode::list); break;
      case MenuId::mnSeparateFiles: InputModeCommand(s, InputMode::separateXY); break;
      case MenuId::mnReload: ReloadCommand(s); break;
      case MenuId::mnTest: TestCommand(s); break;
      case MenuId::mnShowSymbols: TestChartCommand(s); break;
      case MenuId::mnQuit: QuitCommand(s); break;
      case MenuId::mnXY: DiagramCommand(s, DiagramKind::xy); break;
      case MenuId::mnTriangle: DiagramCommand(s, DiagramKind::triangle); break;
      case MenuId::mnProfile: DiagramCommand(s, DiagramKind::profile); break;
      case MenuId::mnHistogram: DiagramCommand(s, DiagramKind::histogram); break;
      case MenuId::mnSpider: SpiderCommand(s); break;
      case MenuId::mnLabel:
      case MenuId::mnSelectSeries:
      case MenuId::mnNoSymbol:
      case MenuId::mnAutomatic:
      case MenuId::mnColorSymbol:
      case MenuId::mnSymbols:
      case MenuId::mnColors: SelectionsCommand(s, id); break;
      case MenuId::mnOutputSelections: OutputOptionsCommand(s); break;
      case MenuId::mnMetalToOxyde: ConvertCommand(s, ConversionMode::oxide); break;
      case MenuId::mnOxydeToMetal: ConvertCommand(s, ConversionMode::ppm); break;
      case MenuId::mnWeightToAtom: ConvertCommand(s, ConversionMode::atom); break;
      case MenuId::mnPermute: ConvertCommand(s, ConversionMode::permute); break;
      case MenuId::mnStc: MineralCommand(s, MineralRun::structuralFormulas); break;
      case MenuId::mnClay: MineralCommand(s, MineralRun::clayNorm); break;
      case MenuId::mnFos: MineralCommand(s, MineralRun::phosphateNorm); break;
      case MenuId::mnCipw: CipwOptionsCommand(s); break;
      case MenuId::mnImportTable: ImportTableCommand(s); break;
      case MenuId::mnCheckHeader: CheckHeaderCommand(s); break;
      case MenuId::mnRecordSession: RecordSessionCommand(s); break;
      case MenuId::mnStopRecording: StopRecordingCommand(s); break;
      case MenuId::mnExportDiagram: ExportCommand(s); break;
      case MenuId::mnExportPlate: PlateCommand(s); break;
      case MenuId::mnFigureWindow: FigureWindowCommand(s); break;
      case MenuId::mnAbout: AboutCommand(s); break;
      case MenuId::mnModelCurve: ModelCurveCommand(s); break;
      case MenuId::mnWholeData: WholeDataCommand(s); break;
      case MenuId::mnShowCensored: ShowCensoredCommand(s); break;
      // The classification items have no cases of their own: ClassifyItemIndex gives their index,
      // and a negative one means the item does nothing, though it still counts as taken.
      default:
        if (ClassifyItemIndex(id) >= 0) ClassifyCommand(s, ClassifyItemIndex(id));
        break;
    }
  });
  return true;
}

// Takes check boxes and buttons only; lists, radio groups, edits and up-downs have their own
// methods. A button without a case below still counts as taken.
bool Shell::RunClick(ControlId id) {
  Session& s = *session_;
  if (!Offered(s, id)) return false;
  Control& c = s[id];
  if (c.kind == ControlKind::CheckBox) {
    // Switched before the event runs because OnCheckBoxClick reads the new state from the box.
    c.checked = !c.checked;
    RunEvent(s, !FigureControl(c), [&] { OnCheckBoxClick(s, id); });
    return true;
  }
  if (c.kind != ControlKind::Button) return false;
  RunEvent(s, !LeavesDrawing(id), [&] {
    switch (id) {
      case ControlId::btnRead: ReadCommand(s); break;
      case ControlId::btnDraw: DrawCommand(s); break;
      case ControlId::btnSav: SaveCommand(s, false); break;
      case ControlId::btnSavNew: SaveCommand(s, true); break;
      case ControlId::btnPaste: EditorPaste(s); break;
      case ControlId::btnSavLXY: EditorSave(s, kSingleDataFile); break;
      case ControlId::btnSavLis: EditorSave(s, kListFile); break;
      case ControlId::btnSavDat: EditorSave(s, kSingleDataFile); break;
      case ControlId::btnSavX: EditorSave(s, kXFile); break;
      case ControlId::btnSavY: EditorSave(s, kYFile); break;
      case ControlId::BitBtnOK:
      // CloseModal is called while the click is already being recorded, so RecordEvent runs it
      // without writing a second line. What closing means depends on the open window: for the
      // output options it reads the settings back.
      case ControlId::btnOK: CloseModal(); break;
      case ControlId::cipwBitBtnOK: CipwOkCommand(s); break;
      case ControlId::cipwBitBtnCancel: CloseModal(); break;
      case ControlId::btnColumnUp: ChooserMove(s, -1); break;
      case ControlId::btnColumnDown: ChooserMove(s, 1); break;
      case ControlId::btnColumnsAll: ChooserTickAll(s, true); break;
      case ControlId::btnColumnsNone: ChooserTickAll(s, false); break;
      case ControlId::BitBtnImportOK: ChooserOk(s); break;
      case ControlId::BitBtnImportCancel: CloseModal(); break;
      case ControlId::btnExportOK: ExportOptionsOk(s); break;
      case ControlId::btnExportCancel: CloseModal(); break;
      case ControlId::btnPlateOK: PlateOptionsOk(s); break;
      case ControlId::btnPlateCancel: CloseModal(); break;
      case ControlId::btnModelOK: ModelCurveOk(s); break;
      case ControlId::btnModelRemove: ModelCurveRemove(s); break;
      case ControlId::btnModelCancel: CloseModal(); break;
      default: break;
    }
  });
  return true;
}

// item counts from 1 while `selected` counts from 0, so a click on item 3 stores 2. The handlers
// are given the number counted from 1.
bool Shell::RunClickItem(ControlId id, int item) {
  Session& s = *session_;
  if (!Offered(s, id)) return false;
  Control& c = s[id];
  if (c.kind != ControlKind::List && c.kind != ControlKind::CheckList && c.kind != ControlKind::Table) return false;
  if (item < 1 || item > static_cast<int>(c.items.size())) return false;
  c.selected = item - 1;
  if (c.kind == ControlKind::CheckList) {
    // The ticks may be fewer than the items; the missing ones are added as off before one is
    // indexed, and those already there are kept.
    c.ticks.resize(c.items.size(), false);
    // Switched before the event, since SelectionListClick rebuilds the selection from the ticks it
    // finds.
    c.ticks[item - 1] = !c.ticks[item - 1];
  }
  RunEvent(s, !FigureControl(c), [&] {
    switch (id) {
      case ControlId::ListBoxField: FieldListClick(s, item); break;
      case ControlId::ChkListSelec: SelectionListClick(s); break;
      case ControlId::ListBoxX: ElementListClick(s, kAxisX, item); break;
      case ControlId::ListBoxY: ElementListClick(s, kAxisY, item); break;
      case ControlId::ListBoxZ: ElementListClick(s, kAxisZ, item); break;
      case ControlId::ChkListProfil: ProfileListClick(s); break;
      case ControlId::lisBoxSpd: SpiderNormalisationClick(s, item); break;
      case ControlId::lbxImportSheets: ChooserSheetClick(s, item); break;
      case ControlId::tblImportColumns: ChooserRowClick(s, item); break;
      default: break;
    }
  });
  return true;
}

// Unlike RunClickItem this leaves the chosen row alone and changes no tick itself; the change is
// left to ChooserRowTick.
bool Shell::RunTickItem(ControlId id, int item) {
  Session& s = *session_;
  if (!Offered(s, id)) return false;
  Control& c = s[id];
  if (c.kind != ControlKind::Table) return false;
  if (item < 1 || item > static_cast<int>(c.items.size())) return false;
  RunEvent(s, true, [&] {
    if (id == ControlId::tblImportColumns) ChooserRowTick(s, item);
  });
  return true;
}

// A dropped table is accepted only while the Import Table menu item could be chosen, and only if
// its name is that of a table file.
bool Shell::RunDropFile(const std::string& path) {
  Session& s = *session_;
  if (s.modal != ModalState::None || s.quitDone || !s.model.MenuOffered(MenuId::mnImportTable)) return false;
  if (!IsTableFileName(path)) return false;
  RunEvent(s, true, [&] { ImportTableFile(s, path); });
  return true;
}

// A data file of the program opens as the single file; any other path is treated as dropped, with
// the conditions of RunDropFile.
bool Shell::RunOpenFile(const std::string& path) {
  Session& s = *session_;
  if (!IsProgramDataFile(path)) return RunDropFile(path);
  if (s.modal != ModalState::None || s.quitDone) return false;
  RunEvent(s, true, [&] { OpenSingleFileCommand(s, path); });
  return true;
}

// Here item counts from 0, unlike in the lists. Choosing the item already selected runs the
// handler again, which SetRadio avoids.
bool Shell::RunRadio(ControlId id, int item) {
  Session& s = *session_;
  if (!Offered(s, id)) return false;
  Control& c = s[id];
  if (c.kind != ControlKind::RadioGroup) return false;
  if (item < 0 || item >= static_cast<int>(c.items.size())) return false;
  c.selected = item;
  RunEvent(s, !FigureControl(c), [&] { OnRadioChoice(s, id); });
  return true;
}

bool Shell::RunChangeText(ControlId id, const std::string& text) {
  Session& s = *session_;
  if (!Offered(s, id)) return false;
  Control& c = s[id];
  if (c.readOnly) return false;  // a report shown: its text is read, not typed into
  if (c.kind == ControlKind::Memo) {
    c.items = SplitMemoLines(text);
    // Nothing has to run for a memo, but the empty event still counts as a change and refreshes
    // the figure.
    RunEvent(s, true, [] {});
    return true;
  }
  if (c.kind != ControlKind::Edit) return false;
  c.text = text;
  // Most edits only keep their text until a command reads it; the ones named here act on each
  // change.
  RunEvent(s, !FigureControl(c), [&] {
    if (id == ControlId::edBrbY) BarbYChanged(s);
    if (id == ControlId::edColumnName || id == ControlId::edColumnFactor || id == ControlId::edImportName)
      ChooserTextChanged(s, id);
  });
  return true;
}

bool Shell::RunUpDown(ControlId id, int direction) {
  Session& s = *session_;
  if (!Offered(s, id)) return false;
  Control& c = s[id];
  // An up-down without an associated edit is refused, since the edit is used below, and so is any
  // step other than one up or one down.
  if (c.kind != ControlKind::UpDown || !c.associate || (direction != 1 && direction != -1))
    return false;
  Control& edit = s[*c.associate];
  int value = c.position;
  // The edit's whole number, read as the range edits read it, when it is in range.
  long long read = 0;
  // A typed number wins over the stored position if it is in range. With a range of 1 to 9 and
  // position 4, one step up gives 8 from "7", but 5 from "50" or "abc", which are ignored.
  if (ParseWholeNumber(edit.text, read) && read >= c.minimum && read <= c.maximum) value = static_cast<int>(read);
  value += direction;
  // The step may leave the range, so the result is held at the limits: one up from 9 with a
  // maximum of 9 stays 9.
  if (value < c.minimum) value = c.minimum;
  if (value > c.maximum) value = c.maximum;
  c.position = value;
  edit.text = std::to_string(value);
  RunEvent(s, true, [&] {
    if (edit.id == ControlId::edBrbY) BarbYChanged(s);
  });
  return true;
}

namespace {

// Closes whichever modal window is open, with the effects its close box has, and answers false
// when none is.
bool CloseOpenModal(Session& s) {
  switch (s.modal) {
    case ModalState::None: return false;
    case ModalState::ImportEditor:
      // Cleared before the follow-up runs, so that a window opened by AfterImportEditor is not
      // closed again by this line.
      s.modal = ModalState::None;
      s[WindowId::TEditForm].visible = false;
      RunCommand(s, [&] {
        if (EditorFilesSaved(s)) {
          AfterImportEditor(s);
        } else {
          // With a file still unsaved, the step waiting for the editor to close is dropped, so it
          // cannot run after a later window.
          s.afterModal = AfterModal::nothing;
        }
      });
      return true;
    case ModalState::ResultWindow:
      // Shares its form with the import editor, but closing it runs nothing further.
      s.modal = ModalState::None;
      s[WindowId::TEditForm].visible = false;
      return true;
    case ModalState::ColumnChooser:
      // The close box cancels, as Cancel does: nothing is written.
      CloseChooser(s);
      return true;
    case ModalState::OutputOptions:
      // The close box reads the settings back, as OK does.
      s.modal = ModalState::None;
      s[WindowId::TOutputForm].visible = false;
      // The window is already closed at this point, so a failure while reading the options leaves
      // a message and not an open window.
      RunCommand(s, [&] { ReadOutputOptions(s); });
      return true;
    case ModalState::CipwOptions:
      // Cancel and the close box leave the options as they were and run nothing.
      s.modal = ModalState::None;
      s[WindowId::TCipwForm].visible = false;
      return true;
    case ModalState::ExportOptions:  // cancelled: nothing is written
      s.modal = ModalState::None;
      s[WindowId::TExportForm].visible = false;
      return true;
    case ModalState::PlateOptions:
      s.modal = ModalState::None;
      s[WindowId::TPlateForm].visible = false;
      return true;
    case ModalState::ModelCurve:  // cancelled: no curve is added
      s.modal = ModalState::None;
      s[WindowId::TModelForm].visible = false;
      return true;
  }
  return false;
}

}  // namespace

bool Shell::RunCloseModal() {
  Session& s = *session_;
  // Closing the export's options window cancels the export and changes nothing else.
  if (s.modal != ModalState::None && s.modal != ModalState::ExportOptions && s.modal != ModalState::PlateOptions)
    ++s.view.events;
  // The test above has to come before this call, which resets s.modal.
  const bool closed = CloseOpenModal(s);
  // The same two closing steps as in RunEvent, which is not used here because whether the event
  // counts depends on the window being closed.
  s[MenuId::mnExportDiagram].enabled = DiagramCurrent(s);
  RunCommand(s, [&] { RefreshFigure(s); });
  return closed;
}

// Recording: each event of the front end, when it was taken, becomes a line of the
// session's script (shell/recording.h).
namespace {

// Runs the event `run` and records `action` when it was taken and is the outermost
// event, followed by the window it left taking events when that changed, so that a
// replay knows where the session went on. Quit ends the recording with the line that
// chose it.
template <typename F>
bool RecordEvent(Session& s, const std::optional<ScriptAction>& action, F&& run) {
  SessionRecording& r = s.recording;
  // A command can cause another event, as an OK button does through CloseModal. The inner one just
  // runs, since replaying the outer line will cause it again.
  if (r.InEvent()) return run();
  r.EnterEvent();
  const WindowId before = WindowTakingEvents(s.modal);
  bool taken = false;
  try {
    taken = run();
  } catch (...) {
    // Ends the event without a line; otherwise InEvent would stay true and later events would be
    // taken for inner ones and never recorded.
    r.LeaveEvent(std::nullopt);
    throw;
  }
  const WindowId after = WindowTakingEvents(s.modal);
  std::optional<std::string> error =
      r.LeaveEvent(taken ? action : std::nullopt, after != before ? ActiveWindowLine(after) : std::string());
  // Reached for Quit after its own line has been passed to LeaveEvent, so the script ends with it.
  // A failure to write that line is kept rather than replaced by one from Stop.
  if (!error && s.quitDone) error = r.Stop();
  if (error) {
    // Trouble with the recording is reported but does not change the answer: the event itself was
    // taken or refused on its own terms.
    s.ShowMessage(*error);
    ShowRecordingMenus(s);
  }
  return taken;
}

}  // namespace

bool Shell::ChooseMenu(MenuId id) {
  Session& s = *session_;
  // Starting and stopping the recording are not part of the session recorded.
  const bool recordingItem = id == MenuId::mnRecordSession || id == MenuId::mnStopRecording;
  // Made from the model before the command runs, because the command may change the menus.
  const std::optional<ScriptAction> action =
      recordingItem ? std::nullopt : std::optional(MenuAction(s.model, id));
  return RecordEvent(s, action, [&] { return RunMenu(id); });
}

bool Shell::Click(ControlId id) {
  Session& s = *session_;
  return RecordEvent(s, ClickAction(s.model, id), [&] { return RunClick(id); });
}

bool Shell::ClickItem(ControlId id, int item) {
  Session& s = *session_;
  // The arguments are worked out before the event starts, so the action describes the list as it
  // was when clicked; FieldListClick, for one, refills other lists.
  return RecordEvent(s, ClickItemAction(s.model, id, item), [&] { return RunClickItem(id, item); });
}

bool Shell::TickItem(ControlId id, int item) {
  Session& s = *session_;
  return RecordEvent(s, TickAction(s.model, id, item), [&] { return RunTickItem(id, item); });
}

bool Shell::DropFile(const std::string& path) {
  Session& s = *session_;
  // The script gets the path as RecordedPath gives it for the program folder, while the import
  // uses the path as it came.
  return RecordEvent(s, DropAction(RecordedPath(path, s.shell.programFolder)), [&] { return RunDropFile(path); });
}

bool Shell::OpenFile(const std::string& path) {
  Session& s = *session_;
  const std::string recorded = RecordedPath(path, s.shell.programFolder);
  // Chooses between the two actions by the same test as RunOpenFile, so the script says what was
  // really done with the file.
  return RecordEvent(s, IsProgramDataFile(path) ? OpenAction(recorded) : DropAction(recorded),
                     [&] { return RunOpenFile(path); });
}

bool Shell::ChooseRadio(ControlId id, int item) {
  Session& s = *session_;
  return RecordEvent(s, RadioAction(s.model, id, item), [&] { return RunRadio(id, item); });
}

bool Shell::ChangeText(ControlId id, const std::string& text) {
  Session& s = *session_;
  return RecordEvent(s, TypeAction(s.model, id, text), [&] { return RunChangeText(id, text); });
}

bool Shell::PressUpDown(ControlId id, int direction) {
  Session& s = *session_;
  return RecordEvent(s, UpDownAction(s.model, id, direction), [&] { return RunUpDown(id, direction); });
}

// Serves the close box of the front end and the OK and Cancel buttons in RunClick alike.
bool Shell::CloseModal() {
  Session& s = *session_;
  return RecordEvent(s, CloseAction(), [&] { return RunCloseModal(); });
}

// Only looks up the sample at a point; ClickDiagram also shows it in the status line and records
// the click.
std::optional<SampleIdentity> Shell::Identify(int x, int y) const { return IdentifyAt(*session_, x, y); }

std::optional<SampleIdentity> Shell::ClickDiagram(int x, int y) {
  Session& s = *session_;
  std::optional<SampleIdentity> identity;
  // Recorded when it changes the status line; a click between points changes nothing.
  RecordEvent(s, IdentifyAction(x, y), [&] {
    identity = IdentifyAt(s, x, y);
    if (identity) s[ControlId::lbDiagramStatus].caption = IdentityLine(*identity);
    return identity.has_value();
  });
  return identity;
}

// Uses the style now held in the session's export settings.
std::optional<std::string> Shell::ExportDiagram(const std::string& path, double widthMm, int dpi) {
  return ExportDiagram(path, widthMm, dpi, session_->exporting.style);
}

std::optional<std::string> Shell::ExportDiagram(const std::string& path, double widthMm, int dpi, FigureStyle style) {
  Session& s = *session_;
  // Refused before anything is written. The export methods do not pass through RecordEvent, so
  // they leave no line in the script.
  if (s.modal != ModalState::None) return std::string("A window is open: close it before exporting");
  return ExportDiagramFile(s, path, widthMm, dpi, style);
}

std::optional<std::string> Shell::ExportPlate(const std::string& path, const PlateRequest& plate, double widthMm,
                                              int dpi) {
  Session& s = *session_;
  if (s.modal != ModalState::None) return std::string("A window is open: close it before exporting");
  return ExportPlateFile(s, path, plate, widthMm, dpi);
}

const PubScene& Shell::FigureScene() const { return session_->figure.scene; }
std::uint64_t Shell::FigureRevision() const { return session_->figure.built; }

std::optional<SampleIdentity> Shell::IdentifyFigure(double x, double y) const {
  return IdentifyFigureAt(*session_, x, y);
}

// Shows the sample in the Figure window's status line; a click beside the points keeps the old
// text. Unlike ClickDiagram it is not recorded.
std::optional<SampleIdentity> Shell::ClickFigure(double x, double y) {
  Session& s = *session_;
  std::optional<SampleIdentity> identity = IdentifyFigureAt(s, x, y);
  if (identity) s[ControlId::lbFigureStatus].caption = IdentityLine(*identity);
  return identity;
}

namespace {

// A number of a zoom line, as exact as the double it stands for.
std::string ExactNumber(double v) {
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // with a point whatever the locale. Such text fits easily in 64 characters, so the result is not
  // tested.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Writes the ranges in the order x1, y1, x2, y2: 0 to 10 across and 0 to 5 up gives "zoom 0 0 10
// 5". No ranges means the zoom is taken off.
ScriptAction ZoomAction(const std::optional<FigureRanges>& r) {
  if (!r) return {"zoom reset", ""};
  return {"zoom " + ExactNumber(r->x1) + " " + ExactNumber(r->y1) + " " + ExactNumber(r->x2) + " " +
              ExactNumber(r->y2),
          ""};
}

}  // namespace

// Returns the reason for a refusal, or nothing on success. A refused zoom counts as an event not
// taken, so it leaves no line in the script.
std::optional<std::string> Shell::ZoomFigure(const std::optional<FigureRanges>& ranges) {
  Session& s = *session_;
  std::optional<std::string> error;
  RecordEvent(s, ZoomAction(ranges), [&] {
    if (s.modal != ModalState::None) {
      error = "A window is open: close it before zooming";
      return false;
    }
    error = SetFigureZoom(s, ranges);
    return !error.has_value();
  });
  return error;
}

bool Shell::BackFigureZoom() {
  Session& s = *session_;
  // Tested first because back() must not be called on an empty history.
  if (s.exporting.zoomHistory.empty()) return false;
  // Recorded as the zoom it returns to.
  return RecordEvent(s, ZoomAction(s.exporting.zoomHistory.back()), [&] { return geo::BackFigureZoom(s); });
}

std::optional<FigureRanges> Shell::FigureShown() const { return FigureShownRanges(*session_); }

void Shell::ApplyFigureZoom() { geo::ApplyFigureZoom(*session_); }

// The Figure window is not modal, so hiding it is enough: no modal state changes and nothing is
// recorded.
void Shell::CloseFigureWindow() { session_->model[WindowId::TFigureForm].visible = false; }

}  // namespace geo
