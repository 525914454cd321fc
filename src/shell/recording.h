#pragma once
// Recording a session: every action the user does, in whatever front end, written as a
// line of the geodraw-script language, so that the driver replays the session on the same
// data and reaches the same state, draws the same diagrams and writes the same files.
//
// The shell brackets each event of the front end (a menu item chosen, a click, a typed
// text, a closed window) and gives the recording the script line of the action when the
// event was taken. What the action asked of the front end on the way (a file dialog's
// answer, the clipboard's text) comes before its line, as the driver needs it queued:
// `answer-file "PATH"`, `paste "TEXT"`. The recording keeps every line since start-up, so
// that a recording begun in the middle of a session starts with what was done before and
// replays from a fresh start as well.
//
// A replay must never go on where the session did not: after an action that changed the
// window taking events (a dialog opened, or closed by its OK), the recording notes the
// window it left, as `expect window CLASS active`; the driver replays a file with the
// recording's heading (IsSessionRecording) as a recording, and stops where a step is
// refused or leaves another window than the one recorded. Files inside the program folder
// are named relative to it, so that the replay in a fresh copy of the folder reads and
// writes its own files, never those of the folder recorded in.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/controls.h"
#include "shell/shell.h"

namespace geo {

// One action as the script writes it.
struct ScriptAction {
  std::string line;  // without its line end
  // Typing into a memo reports the whole text at every key: an action with the same key
  // as the line before it replaces that line, so a typed table is one line, not one per
  // key. Empty for every other action.
  std::string mergeKey;
};

// The script lines of the events, made from the model before the event runs (an item is
// named by its text, which the event may change).
ScriptAction MenuAction(const ControlModel& model, MenuId id);
ScriptAction ClickAction(const ControlModel& model, ControlId id);
// A list item by its text when no other item of the list reads the same, else by number;
// a table row by its first cell on the same terms (its other cells are counts of the
// table's data, which another table of the same layout does not share).
ScriptAction ClickItemAction(const ControlModel& model, ControlId id, int item);
// A table row's tick box, by its first cell as a click names the row; a file dropped on
// the main window, its path as RecordedPath gives it.
ScriptAction TickAction(const ControlModel& model, ControlId id, int item);
ScriptAction DropAction(const std::string& path);
// A data file opened as a single file from the program's command line.
ScriptAction OpenAction(const std::string& path);
// A click on the diagram window that shows a sample in its status line.
ScriptAction IdentifyAction(int x, int y);
ScriptAction RadioAction(const ControlModel& model, ControlId id, int item);
ScriptAction TypeAction(const ControlModel& model, ControlId id, const std::string& text);
ScriptAction UpDownAction(const ControlModel& model, ControlId id, int direction);
ScriptAction CloseAction();
// The line that notes the window taking events after an action: `expect window CLASS
// active`.
std::string ActiveWindowLine(WindowId window);

// A path as a recording names it: relative to the program folder when the file lies in
// it (a replay in another copy of the folder then reads and writes its own), else whole,
// from the root.
std::string RecordedPath(const std::string& path, const std::string& programFolder);
// Whether `path` names a file inside `programFolder` (or the folder itself).
bool InsideFolder(const std::string& path, const std::string& programFolder);

// Whether a script is a recorded session, as its heading says; the driver replays one as
// a recording (shell/script.h).
bool IsSessionRecording(std::string_view script);

class SessionRecording {
 public:
  SessionRecording() = default;
  ~SessionRecording();
  SessionRecording(const SessionRecording&) = delete;
  SessionRecording& operator=(const SessionRecording&) = delete;

  // The script lines of the actions since start-up, answers and pastes included.
  const std::vector<std::string>& History() const { return history_; }
  // True while a file is being written.
  bool Active() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

  // The folder the session works in; the file names of the actions are recorded relative
  // to it (RecordedPath). Set before the first action.
  void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
  const std::string& ProgramFolder() const { return programFolder_; }

  // Starts writing into `path` (created, or emptied): a heading that says how to replay
  // it, the actions done so far, then every action as it is taken, each line flushed to
  // the file at once. The error text when the file cannot be created or written; nothing
  // is recorded then. A file still being written is ended first; when that fails, its
  // error is returned and no new file is begun.
  std::optional<std::string> Start(const std::string& path, const std::string& programFolder);
  // Ends the file. The error text when it could not be completed.
  std::optional<std::string> Stop();

  // An event of the front end begins; events that it runs itself (OK closing its window)
  // belong to it and are not recorded apart.
  void EnterEvent() { ++depth_; }
  bool InEvent() const { return depth_ > 0; }
  // What the action under way asked of the front end.
  void NoteFileAnswer(const std::string& path);
  void NotePaste(const std::string& text);
  // The outermost event ends: `action` when it was taken, nothing when it was refused or
  // is not to be recorded (its answers and pastes are dropped with it), and after it
  // `stateLine` when that is not empty (ActiveWindowLine). When writing fails the
  // recording stops and the error text is returned.
  std::optional<std::string> LeaveEvent(const std::optional<ScriptAction>& action,
                                        const std::string& stateLine = {});

 private:
  std::optional<std::string> WriteLine(const std::string& line, bool replaceLast);
  std::optional<std::string> Fail(int error);

  std::vector<std::string> history_;
  std::vector<std::string> notes_;  // answer-file and paste lines of the action under way
  std::string lastMergeKey_;        // of the last line, when it may be replaced
  int depth_ = 0;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string programFolder_;
  long lastLineOffset_ = 0;  // where the last line written begins in the file
};

// The front end as the commands see it: the real one, with the file dialogs' answers and
// the clipboard's texts noted by the recording. Every method of FrontEnd is passed on.
class RecordingFrontEnd final : public FrontEnd {
 public:
  explicit RecordingFrontEnd(FrontEnd& real) : real_(real) {}
  void Attach(SessionRecording& recording) { recording_ = &recording; }

  Canvas& DiagramCanvas(int width, int height) override { return real_.DiagramCanvas(width, height); }
  Canvas& LegendCanvas() override { return real_.LegendCanvas(); }
  std::string ClipboardText() override;
  std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
  Progress& WorkProgress() override { return real_.WorkProgress(); }
  std::optional<std::string> WriteFigure(const FigureRequest& request, const FigureContent& content,
                                         AtomicFileWriter& out) override {
    return real_.WriteFigure(request, content, out);
  }
  Canvas* FigureMetrics() override { return real_.FigureMetrics(); }

 private:
  FrontEnd& real_;
  SessionRecording* recording_ = nullptr;
};

}  // namespace geo
