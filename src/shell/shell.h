#pragma once
// The application shell: every command of the program, without windows.
//
// The front end (the Qt windows, or the headless driver) creates one Shell for a
// program folder, calls Start, then forwards each user event to it and applies
// Model() to its widgets afterwards. Message boxes are queued by the shell and taken
// by the front end, which shows them one after the other. Modal windows are states of
// the shell (Model()'s windows and Modal()): while one is open, only its controls take
// events, and closing it runs what the command had left to do.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "shell/controls.h"
#include "shell/figure.h"
#include "shell/identify.h"

namespace geo {

class Canvas;  // render/canvas.h
class AtomicFileWriter;  // base/atomic_file.h
class Session;
class RecordingFrontEnd;  // shell/recording.h
struct PlateRequest;      // shell/publication.h

// A file type offered by a file dialog: "Data files" with the patterns "*.txt", "*.sav".
struct FileFilter {
  std::string description;            // single-byte text
  std::vector<std::string> patterns;  // "*.txt"; none means every file
};

// A data file of the program's own format, as its name and first byte tell: a .sav file,
// or a .txt file that begins with its title line ("_" and the title; after a UTF-8
// byte-order mark), whatever the letter case of the extension. The desktop's file type
// of the program's data files reads them the same way.
bool IsProgramDataFile(const std::string& path);

enum class FileDialogKind : std::uint8_t {
  Open,  // an existing file to read
  Save,  // a file to write, new or existing
};

// A file dialog that a command asks the front end to show.
struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;                // single-byte text, the dialog's caption
  std::vector<FileFilter> filters;  // the first is chosen when the dialog opens
  // A file name or path proposed to the user, in the file system's encoding; empty for
  // none.
  std::string suggestedName;
};

// What the shell needs from the front end: the drawing images of the diagram and
// legend windows, the clipboard and the file dialogs.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The diagram window's image, made width x height pixels (a new, blank image when the
  // size changes). The shell clears and draws on it through the canvas returned.
  virtual Canvas& DiagramCanvas(int width, int height) = 0;
  // The legend window's image, 100 x 360 pixels.
  virtual Canvas& LegendCanvas() = 0;
  // The clipboard's text, single-byte.
  virtual std::string ClipboardText() = 0;
  // Asks the user for a file to open or to save: the path chosen, in the file system's
  // encoding, or nothing when the user cancels. A front end without file dialogs
  // answers as a cancelled dialog does.
  virtual std::optional<std::string> AskFileName(const FileDialogRequest& request);
  // Where long work (opening, joining, conversions, calculations, large saves) reports
  // how far it has got. A front end that shows no progress keeps the silent default.
  virtual Progress& WorkProgress();
  // Writes a figure: the scene of `content` (the publication style) or its diagram and
  // legend laid out side by side (as on screen), on the device that request.format
  // names, request.widthMm wide, into `out`, the new version of the figure's file, which
  // the shell commits once the figure and its notes are whole. Returns the reason when
  // it cannot; an IoError of `out` may pass through. A front end without such devices
  // answers that it cannot.
  virtual std::optional<std::string> WriteFigure(const FigureRequest& request, const FigureContent& content,
                                                 AtomicFileWriter& out);
  // A canvas that measures the texts of the figures in their font; none: the shell
  // measures with fixed metrics (those of the recording canvas).
  virtual Canvas* FigureMetrics() { return nullptr; }
};

class Shell {
 public:
  // programFolder: the folder of the program file, with or without a trailing "/".
  Shell(std::string programFolder, FrontEnd& frontEnd);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Start-up: credit message, the main window's creation steps (defaults, environment
  // file, working folders, page template test) and its first refreshes.
  void Start();

  const ControlModel& Model() const;
  ModalState Modal() const;
  // The window whose controls take events now: the open modal window, else the main one.
  WindowId ActiveWindow() const;
  // The control a name means now: the one of the active window before those of the
  // others, so that BitBtnOK is the OK button of whichever modal window is open.
  std::optional<ControlId> FindControl(std::string_view name) const;

  // Message boxes shown since the last call, oldest first; they count as dismissed.
  std::vector<std::string> TakeMessages();
  // The text of the last message box shown in the run, empty when none.
  const std::string& LastMessage() const;

  // True once "&Quit" has run to its end: the front end closes the main window.
  bool QuitDone() const;

  // Events. Each returns false (and does nothing) when the target is not offered:
  // hidden or disabled, of another kind, out of range, or outside the open modal window.
  bool ChooseMenu(MenuId id);
  // A button press or a check box click.
  bool Click(ControlId id);
  // A click on item `item` (from 1) of a list, or on an entry of a check-list, whose
  // tick it toggles.
  bool ClickItem(ControlId id, int item);
  // A click on the tick box of row `item` (from 1) of a table, which ticks or unticks it.
  bool TickItem(ControlId id, int item);
  // A file dropped on the main window: a table (.csv, .tsv, .txt, .xlsx) is imported as
  // File > "Import Table..." imports the file chosen in its dialog. False when the main
  // window takes no events or the file is of another kind.
  bool DropFile(const std::string& path);
  // A file given to the program to open (on its command line, as a double click on a
  // data file or a drop on its icon passes it): a data file of the program's own format
  // (IsProgramDataFile) opens as a single file; any other file goes as DropFile takes
  // it. False when the main window takes no events or the file is of neither kind.
  bool OpenFile(const std::string& path);
  // Choosing item `item` (from 0) of a radio group; the handler runs also when it was
  // already chosen.
  bool ChooseRadio(ControlId id, int item);
  // The text of an edit or memo replaced, as one change.
  bool ChangeText(ControlId id, const std::string& text);
  // The up (+1) or down (-1) arrow of an up-down.
  bool PressUpDown(ControlId id, int direction);
  // The close box of the open modal window.
  bool CloseModal();

  // The sample that the diagram window shows at pixel (x, y), as DRAW drew it: nothing
  // between points, before DRAW, or once the samples drawn have been freed.
  std::optional<SampleIdentity> Identify(int x, int y) const;
  // A click on the diagram window at pixel (x, y): the sample there, if there is one,
  // is kept in the window's status line (a click between points leaves it as it is).
  std::optional<SampleIdentity> ClickDiagram(int x, int y);
  // Writes the diagram drawn and its legend as one figure, PDF, SVG or PNG by the
  // extension of path, widthMm wide (PNG: at dpi), with its notes file beside it; the
  // reason when it cannot (then nothing is written). Refused while a modal window is
  // open.
  std::optional<std::string> ExportDiagram(const std::string& path, double widthMm, int dpi);
  // The same in a style of one's choice.
  std::optional<std::string> ExportDiagram(const std::string& path, double widthMm, int dpi, FigureStyle style);

  // The Figure window (View > "Figure Window"): the scene it shows and a count that
  // changes whenever it is made anew.
  const PubScene& FigureScene() const;
  std::uint64_t FigureRevision() const;
  // The sample whose point lies at (x, y) of the figure, in points of its scene; a click
  // there keeps it in the window's status line.
  std::optional<SampleIdentity> IdentifyFigure(double x, double y) const;
  std::optional<SampleIdentity> ClickFigure(double x, double y);
  // The zoom of the figure: ranges in data units, or nothing for the diagram's own.
  // Recorded as `zoom X1 Y1 X2 Y2` or `zoom reset`. The reason when it cannot be set.
  std::optional<std::string> ZoomFigure(const std::optional<FigureRanges>& ranges);
  // Back to the zoom before the last one; false when there is none.
  bool BackFigureZoom();
  // The ranges the figure shows now; nothing for a diagram without any (a triangle).
  std::optional<FigureRanges> FigureShown() const;
  // The zoom put into the diagram's range edits, for the next DRAW.
  void ApplyFigureZoom();
  // The user closed the Figure window.
  void CloseFigureWindow();
  // Writes a plate of several diagrams, as File > "Export Plate..." does.
  std::optional<std::string> ExportPlate(const std::string& path, const PlateRequest& plate, double widthMm, int dpi);

  // The session's records, for tests and for the commands wired later.
  Session& State();
  const Session& State() const;

 private:
  // The events as they run; the public ones above record each one taken.
  bool RunMenu(MenuId id);
  bool RunClick(ControlId id);
  bool RunClickItem(ControlId id, int item);
  bool RunTickItem(ControlId id, int item);
  bool RunDropFile(const std::string& path);
  bool RunOpenFile(const std::string& path);
  bool RunRadio(ControlId id, int item);
  bool RunChangeText(ControlId id, const std::string& text);
  bool RunUpDown(ControlId id, int direction);
  bool RunCloseModal();

  // The front end as the commands see it, noting file answers and pastes for the
  // recording; made before the session, which refers to it.
  std::unique_ptr<RecordingFrontEnd> link_;
  std::unique_ptr<Session> session_;
};

}  // namespace geo
