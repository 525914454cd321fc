#pragma once
// The script language of the headless driver: one user action a line, run against a
// Shell. The reader is plain text processing; the runner needs only a FrontEnd that can
// also save its images and hold a clipboard, so it runs with the real Qt images in
// geodraw-script and with recording canvases in the tests.
#include <cstddef>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace geo {

struct ScriptToken {
  std::string text;
  bool quoted = false;
};

struct ScriptLine {
  std::size_t number = 0;  // from 1
  std::vector<ScriptToken> tokens;  // empty for a blank or comment line
};

struct ScriptSyntaxError {
  std::size_t number = 0;
  std::string message;
};

// Splits one line into tokens: blanks separate them, "#" outside quotes starts a
// comment, a double-quoted token takes the escapes \t \n \\ \" and \xHH (one byte).
// Returns an error message when the line cannot be read, else nothing.
std::optional<std::string> TokenizeScriptLine(std::string_view line, std::vector<ScriptToken>& tokens);

// The text as a quoted token of a script line, read back by TokenizeScriptLine as it is:
// TAB and LF as \t and \n, quote and backslash escaped, every other byte outside
// printable ASCII as \xHH, so that a recorded line is plain ASCII whatever it holds.
std::string QuoteScriptText(std::string_view text);

// The lines of a script text (lines end at LF, CR LF or CR).
std::vector<std::string> SplitScriptLines(std::string_view text);

// A FrontEnd that the driver can also ask to save its images and to fill its clipboard.
// Its file dialogs are answered from the script: each takes the oldest answer queued by
// answer-file, and one with no answer queued is cancelled.
class ScriptHost : public FrontEnd {
 public:
  virtual void SetClipboard(const std::string& text) = 0;
  // Writes the diagram or legend image as PNG, whole or not at all; the reason when it
  // cannot ("Cannot write PATH: No space left on device"), the file there before kept.
  virtual std::optional<std::string> SaveDiagramImage(const std::string& path) = 0;
  virtual std::optional<std::string> SaveLegendImage(const std::string& path) = 0;

  std::optional<std::string> AskFileName(const FileDialogRequest& request) final;
  // The answer of the next file dialog, after those queued before.
  void QueueFileAnswer(std::string path);
  std::size_t QueuedFileAnswers() const { return fileAnswers_.size(); }
  // What the file dialogs asked since the last call answered, one line each, oldest
  // first: `file dialog "TITLE": PATH`, or `file dialog "TITLE": cancelled` when no
  // answer was queued.
  std::vector<std::string> TakeFileDialogNotes();

  // Long work prints its progress to `out` ("progress: Opening _xy.txt 40%"); with
  // nothing, the default, it prints none.
  void PrintProgressTo(std::ostream* out);
  Progress& WorkProgress() override;

  // The replay of a recorded session (RunScript knows one by its heading) in the program
  // folder `programFolder`, or nothing for any other script: the recording was made in
  // another copy of the folder, so an answer that would write over an existing file
  // outside the folder is refused (its dialog is cancelled, and the replay stops) unless
  // replacing is allowed.
  void ReplayIn(std::optional<std::string> programFolder);
  // The replay may replace files outside the program folder (geodraw-script --replace).
  void AllowReplacing(bool allow) { allowReplacing_ = allow; }
  // Why the last answer of a replay was refused; nothing when none was.
  std::optional<std::string> TakeRefusedAnswer();

 private:
  std::unique_ptr<Progress> printedProgress_;
  std::deque<std::string> fileAnswers_;
  std::vector<std::string> fileDialogNotes_;
  std::optional<std::string> replayFolder_;  // while replaying a recording
  bool allowReplacing_ = false;
  std::optional<std::string> refusedAnswer_;
};

// Progress printed as lines "progress: WORK P%": for each work a line each time it passes
// another tenth of its way, and one at its end, so that a long run says how it goes
// without flooding its log.
class PrintedProgress final : public Progress {
 public:
  explicit PrintedProgress(std::ostream& out) : out_(out) {}
  void Report(std::string_view work, double fraction) override;

 private:
  std::ostream& out_;
  std::string work_;
  double lastFraction_ = 0;
  int lastTenth_ = 0;
};

// Exit codes of a script run.
inline constexpr int kScriptOk = 0;
inline constexpr int kScriptExpectFailed = 1;
inline constexpr int kScriptCannotRun = 2;

// The command language for users: every action with its arguments and what it does,
// the quoting rules, what the run prints, and the exit codes. Lines end in LF.
std::string ScriptLanguageHelp();
// The action names of the language, in the order of the help.
std::vector<std::string> ScriptActionNames();

// The state of the main window as the dump command writes it: one line per control and
// per menu item and one for the window, sorted by their first cell, ending in LF.
// `withAdded` false leaves out the controls and menu items added after the base set
// (see kBaseMenuCount), so that dumps of existing sessions stay as they were; the
// dump-all action includes them.
std::string DumpMainWindow(const Shell& shell, bool withAdded = false);
// The state of another window (a dialog such as TImportForm) as the dump-window command
// writes it: one line per control (its name, visible=, enabled=, then what its kind
// shows) and one for the window (visible=, caption=), sorted by their first cell.
std::string DumpWindow(const Shell& shell, WindowId window);

// Runs the script text against shell (already started). Message boxes are printed to
// out as "message: TEXT" and file dialogs as the notes of ScriptHost; a failing line is
// reported to err as "line N: " and what was wrong and what was expected there.
// Returns kScriptOk, kScriptExpectFailed or kScriptCannotRun.
int RunScript(Shell& shell, ScriptHost& host, std::string_view script, std::ostream& out,
              std::ostream& err);

// Prints the pending message boxes of shell to out.
void PrintMessages(Shell& shell, std::ostream& out);

}  // namespace geo
