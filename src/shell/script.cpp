/*
 * Runs a script of user actions against the shell, one line at a time, and writes the dumps and
 * the help that go with the language. RunScript hands the text to a Runner, which splits it, turns
 * each line into tokens and lets RunLine pick the branch of the verb; the branch calls the shell
 * as a front end would and returns an exit code, and the first code other than kScriptOk ends the
 * run. ScriptHost stands in for the user at file dialogs, giving queued answers, so an answer must
 * be queued before the action that asks for it. A recorded session takes the same path, with a
 * check after its steps that the right window takes events. The table kActionForms feeds the usage
 * reports, the list of actions and the help.
 */
#include "shell/script.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <ostream>
#include <system_error>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/numbers.h"
#include "calc/models.h"
#include "shell/commands.h"
#include "shell/controls.h"
#include "shell/publication.h"
#include "shell/recording.h"
#include "shell/session.h"

namespace geo {
namespace {

// Gives -1 for a character that is no hexadecimal digit, which callers test by its sign. For 'B'
// the result is 66 - 65 + 10 = 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// TAB, CR and LF as the dump writes them.
std::string DumpText(std::string_view text) {
  // A real TAB separates the cells of a dump line and LF ends it, so those inside a text must be
  // written out. A backslash is copied unchanged, so this form is for reading and comparing;
  // QuoteScriptText gives the form that can be read back.
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// An item as the dump and expect show it: a ticked entry of a check-list or table
// starts with "+".
std::string ItemText(const Control& c, std::size_t i) {
  // The index is tested against ticks before it is used, so a control whose ticks are fewer than
  // its items shows the rest as unticked. A list of another kind shows no "+", whatever its ticks
  // hold.
  const bool tickable = c.kind == ControlKind::CheckList || c.kind == ControlKind::Table;
  return (tickable && i < c.ticks.size() && c.ticks[i] ? "+" : "") + c.items[i];
}

// Two items A and B, the second ticked in a check-list, give "A|+B"; no items give an empty text.
// A "|" inside an item is not marked, so expect compares the joined text as a whole.
std::string JoinItems(const Control& c) {
  std::string out;
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    if (i > 0) out += '|';
    out += ItemText(c, i);
  }
  return out;
}

// The item of a list that reads `text`; a row of a table may also be named by its first
// cell. -1 when there is none.
int FindItem(const Control& c, std::string_view text) {
  // Whole texts are searched before first cells, and the first match wins among duplicates.
  // ItemWord in recording.cpp relies on this order when it decides whether a row can be named by
  // its first cell or needs its number, so the two must change together.
  for (std::size_t i = 0; i < c.items.size(); ++i)
    if (c.items[i] == text) return static_cast<int>(i);
  // A row without a TAB has its whole text as first cell, because substr with npos takes
  // everything. The result counts from 0, while scripts and the shell's ClickItem count from 1.
  if (c.kind == ControlKind::Table) {
    for (std::size_t i = 0; i < c.items.size(); ++i)
      if (std::string_view(c.items[i]).substr(0, c.items[i].find('\t')) == text) return static_cast<int>(i);
  }
  return -1;
}

std::string Flag(bool b) { return b ? "1" : "0"; }

// Shown in reports: the text as the script would write it.
std::string Quote(std::string_view text) {
  std::string quoted(1, '"');
  quoted += DumpText(text);
  quoted += '"';
  return quoted;
}

// The language as users read it: every form of every action, in the order of the help.
struct ActionForm {
  // The word a script line begins with. Several rows may share a verb, one for each form it can
  // take, and usage reports gather them in table order.
  const char* verb;
  const char* form;
  // May hold line breaks, which the help turns into indented continuation lines; the breaks are
  // placed by hand to keep the lines short.
  const char* meaning;
};

// Descriptions alone: nothing here runs an action. A new verb needs a row here and a branch in
// RunLine, and also an entry in IsRecordedStep if recordings hold it as a step. A verb with a
// branch but no row would give an empty usage text in WrongForm.
constexpr ActionForm kActionForms[] = {
    {"menu", "menu \"CAPTION\"",
     "choose a menu item by its caption, \"&\" and blanks included (\"&Triangle \")"},
    {"click", "click NAME", "press a button, or click a check box"},
    {"click", "click NAME N",
     "click item N (from 1) of a list or check-list (a check-list entry's tick\n"
     "toggles); choose row N of a table; press the up (1) or down (-1) arrow of an\n"
     "up-down"},
    {"click", "click NAME \"ITEM\"",
     "click the item of a list or check-list that reads ITEM; choose the row of a\n"
     "table whose first cell reads ITEM"},
    {"tick", "tick TABLE N", "tick or untick row N of a table by its tick box; tick TABLE \"CELL\" the\n"
     "row whose first cell reads CELL"},
    {"tick", "tick NAME", "tick or untick a check box, as click NAME does (tick cbWholeData)"},
    {"choose", "choose NAME \"CAPTION\"", "choose an item of a radio group"},
    {"type", "type NAME \"TEXT\"", "replace the text of an edit, or of the import editor's Memo"},
    {"paste", "paste \"TEXT\"", "put TEXT on the clipboard (the import editor's Coller pastes it)"},
    {"close", "close", "the close box of the open modal window"},
    {"drop", "drop \"PATH\"", "drop a file on the main window: a table (.csv .tsv .txt .xlsx) is\n"
     "imported as with File > Import Table..."},
    {"open", "open \"PATH\"",
     "open a file as \"geodraw PATH\" does: a data file of the program (.sav, or a\n"
     ".txt file that begins with its title line) as a single file, a table as drop\n"
     "does"},
    {"answer-file", "answer-file \"PATH\"",
     "the answer of the next file dialog; answers queue up in their order, and a\n"
     "dialog with no answer queued is cancelled"},
    {"save-diagram", "save-diagram FILE.png", "write the diagram window's image as PNG"},
    {"save-legend", "save-legend FILE.png", "write the legend window's image as PNG"},
    {"dump", "dump FILE", "write the main window's controls and menus, one a line"},
    {"dump-all", "dump-all FILE", "the same, with the menu items and controls of the newer commands"},
    {"dump-window", "dump-window CLASS FILE",
     "write the controls of a window one a line (TImportForm, the column chooser)"},
    {"expect", "expect NAME visible|hidden", "a control is shown or hidden"},
    {"expect", "expect NAME checked|unchecked", "a check box is ticked or not"},
    {"expect", "expect NAME enabled|disabled", "a control takes events or not (Up at the top of its list)"},
    {"expect", "expect NAME caption|text|hint|items \"TEXT\"",
     "a control's text; items are joined by \"|\", a ticked entry starts with \"+\""},
    {"expect", "expect NAME item N \"TEXT\"",
     "item N (from 1) of a list, check-list or table; a table's cells are\n"
     "separated by \\t, a ticked entry starts with \"+\""},
    {"expect", "expect menu \"CAPTION\" visible|hidden|enabled|disabled", "the state of a menu item"},
    {"expect", "expect caption \"TEXT\"", "the main window's caption"},
    {"expect", "expect window CLASS caption \"TEXT\"",
     "the caption of a window: TMainForm, TOutputForm, TImageForm, TSymColForm,\n"
     "TEditForm or TImportForm"},
    {"expect", "expect window CLASS active",
     "CLASS takes events now: the modal window that is open, or TMainForm when\n"
     "none is; a recording notes so the window that each step leaves"},
    {"expect", "expect message \"TEXT\"", "the text of the last message box"},
    {"export-diagram", "export-diagram FILE [WIDTH_MM [DPI]] [style=publication|screen] [legend=right|below|inside]",
     "write the diagram drawn and its legend as one figure: FILE ends in .pdf,\n"
     ".svg, .png, .tif or .eps; WIDTH_MM wide (85 unless given; 180 for two\n"
     "journal columns), a PNG or TIFF at DPI (300 unless given); in the style for\n"
     "papers (publication, unless given) or as the Diagram window draws it\n"
     "(screen); the legend right of the diagram, below it or inside its frame;\n"
     "grid=on (a triangle's 10 % lines), values=on (a spider's normalising\n"
     "values) and labels=on (the points' labels) add those; with its notes (data\n"
     "files, expressions, selection, normalisation) in FILE.txt beside it"},
    {"export-plate", "export-plate FILE harker|classify CODES...|spider FIELD [width=MM] [dpi=N] [legend=right|below]",
     "write several diagrams of the data set in one figure, panels (a), (b), ...\n"
     "with one legend: harker, SiO2 against TiO2, Al2O3, FeOt, MgO, CaO, Na2O,\n"
     "K2O and P2O5; classify, the classification diagrams of the templates whose\n"
     "codes follow (TAS AFM ...); spider, the spider diagram drawn, one panel for\n"
     "each value of FIELD; 180 mm wide unless given"},
    {"zoom", "zoom X1 Y1 X2 Y2",
     "zoom the Figure window, and the figures exported, to X1..X2 and Y1..Y2 in\n"
     "the units of the axes (a spider's X counts its elements from 0)"},
    {"zoom", "zoom reset", "the diagram's own ranges again"},
    {"density", "density on|off|only",
     "the density of the selected samples on the X-Y or triangle diagram chosen:\n"
     "shaded under the points (on), in their place (only) or not (off), from the\n"
     "next DRAW on; it ticks the boxes Density and Only"},
    {"model-curve", "model-curve KIND parent \"C0\" d \"D\" [f \"F ...\"] [kd \"SET\"]",
     "lay a model curve over the X-Y diagram drawn, as Diagrams > Model Curve...\n"
     "does: KIND rayleigh, equilibrium, batch, fractional, fractional-instant or\n"
     "mixing; C0 a sample's name or values (\"Sr=400 Rb=50\"; mixing: end member A);\n"
     "D the bulk D (\"Sr=2 Rb=0.1\"; mixing: end member B; with kd, the modes of\n"
     "the minerals, \"Pl=60 Kfs=40\", and SET a set of _kd.txt); F the marks"},
    {"model-curve", "model-curve remove", "take every model curve off the diagram"},
    {"identify", "identify X Y",
     "the sample drawn at pixel X, Y of the diagram window, as a click there\n"
     "shows it in the window's status line; prints \"identify X Y: \" and the\n"
     "sample with its FIELDS and values, or \"none\""},
};

std::string JoinNames(const std::vector<std::string>& names, const char* separator = ", ") {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += separator;
    out += names[i];
  }
  return out;
}

// "a, b or c".
std::string JoinAlternatives(std::vector<std::string> names) {
  // One name, or none, comes back as it is; back() below needs a name to take. The vector is
  // passed by value because the last name is removed from it.
  if (names.size() < 2) return JoinNames(names);
  const std::string last = names.back();
  names.pop_back();
  return JoinNames(names) + " or " + last;
}

// Every form of an action: "click NAME, click NAME N or click NAME \"ITEM\"".
std::string ActionUsage(std::string_view verb) {
  // The verb is compared whole. One that is not in the table gives an empty text, so callers pass
  // verbs that have already been recognised.
  std::vector<std::string> forms;
  for (const ActionForm& a : kActionForms)
    if (verb == a.verb) forms.push_back(a.form);
  return JoinAlternatives(forms);
}

// "list", "check-list or up-down": the kinds as a user calls them.
std::string KindNoun(ControlKind kind, bool plural) {
  const char* noun = "";
  switch (kind) {
    case ControlKind::Button: noun = "button"; break;
    // Returns early because its plural is not made by adding an "s" as for the other kinds.
    case ControlKind::CheckBox: return plural ? "check boxes" : "check box";
    case ControlKind::Edit: noun = "edit"; break;
    case ControlKind::Memo: noun = "memo"; break;
    case ControlKind::Label: noun = "label"; break;
    case ControlKind::List: noun = "list"; break;
    case ControlKind::CheckList: noun = "check-list"; break;
    case ControlKind::RadioGroup: noun = "radio group"; break;
    case ControlKind::UpDown: noun = "up-down"; break;
    case ControlKind::Table: noun = "table"; break;
  }
  return plural ? std::string(noun) + "s" : std::string(noun);
}

std::string WithArticle(const std::string& noun) {
  // Judged by the first letter alone, which suits the nouns of KindNoun: "an edit", "a list". For
  // several kinds one article serves the whole phrase, as in "a list, check-list or table".
  const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + noun;
}

std::string KindsNoun(const std::vector<ControlKind>& kinds) {
  std::vector<std::string> nouns;
  for (ControlKind k : kinds) nouns.push_back(KindNoun(k, false));
  return JoinAlternatives(nouns);
}

// Letters compared without regard to their case (A to Z only, whatever the locale).
bool SameLetters(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// A menu caption as a user may type it: without the accelerator mark and outer blanks.
std::string PlainCaption(std::string_view caption) {
  // "&Triangle " becomes "Triangle". Marks are dropped wherever they stand, but blanks inside the
  // caption stay. The result serves to suggest a caption; choosing an item goes through
  // FindMenuByCaption.
  std::string plain;
  for (char c : caption)
    if (c != '&') plain += c;
  // A caption that is empty or made of blanks has no first letter and must return here, since
  // substr would throw on npos.
  const std::size_t first = plain.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return plain.substr(first, plain.find_last_not_of(' ') - first + 1);
}

// Taking the notes empties the host's list, so a dialog is reported once even though this is
// called after each line.
void PrintFileDialogs(ScriptHost& host, std::ostream& out) {
  for (const std::string& note : host.TakeFileDialogNotes()) out << note << '\n';
}

// One run of one script. It borrows the shell, the host and both streams, which must outlive it,
// and keeps the state that reports need: the line number and, in a replay, the text of the step
// under way.
class Runner {
 public:
  Runner(Shell& shell, ScriptHost& host, std::ostream& out, std::ostream& err)
      : shell_(shell), host_(host), out_(out), err_(err) {}

  // Ends at the first line that gives another code than kScriptOk and returns that code; the lines
  // after it are not even read into tokens, so a quoting error further down goes unreported.
  // Changes made by earlier lines stay.
  int Run(std::string_view script) {
    const std::vector<std::string> lines = SplitScriptLines(script);
    replay_ = IsSessionRecording(script);
    // Called for an ordinary script too: the empty folder then ends a replay that ran before on
    // the same host, and a refusal left over from it is dropped.
    host_.ReplayIn(replay_ ? std::optional(shell_.State().shell.programFolder) : std::nullopt);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Tested before the line is read, so whatever follows a Quit is ignored and the run still
      // counts as successful.
      if (shell_.QuitDone()) break;  // the program has ended
      line_ = i + 1;
      std::vector<ScriptToken> tokens;
      if (auto error = TokenizeScriptLine(lines[i], tokens)) return CannotRun(*error);
      if (tokens.empty()) continue;
      // The text from its first nonblank character, kept for reports. The tokens are not empty
      // here, so there is such a character. A step_ that is not empty also tells the code below
      // that this line has to be checked.
      if (replay_ && IsRecordedStep(tokens)) step_ = lines[i].substr(lines[i].find_first_not_of(" \t"));
      // Must be read before the line runs: it is the window expected afterwards when the recording
      // noted none.
      const WindowId before = Active();
      int code = RunLine(tokens);
      // Printed before the code is looked at, so that a failed line still shows the dialogs and
      // message boxes it caused. Dialogs come first, whatever order the action raised them in.
      PrintFileDialogs(host_, out_);
      PrintMessages(shell_, out_);
      // A line that failed has already reported its reason and is not checked again. The step is
      // cleared next, so that a later expect or answer-file line is not reported as part of it.
      if (code == kScriptOk && !step_.empty()) code = CheckReplayedStep(lines, i, before);
      step_.clear();
      if (code != kScriptOk) return code;
    }
    return kScriptOk;
  }

 private:
  int CannotRun(const std::string& what) {
    err_ << "line " << line_ << ": ";
    if (!step_.empty()) err_ << "the replay stops at " << step_ << ": ";
    err_ << what << '\n';
    return kScriptCannotRun;
  }

  // The actions a recording holds; the other lines of a script act on no window.
  static bool IsRecordedStep(const std::vector<ScriptToken>& t) {
    if (t[0].quoted) return false;
    // answer-file and paste are recorded as well, but they stand before the action that uses them
    // and leave the window as it is, so they are not checked as steps. The expect lines are the
    // check itself.
    for (const char* verb : {"menu", "click", "tick", "choose", "type", "close", "drop", "open", "identify"})
      if (t[0].text == verb) return true;
    return false;
  }

  // The window that the recording noted after the step of line i: the window of the
  // `expect window CLASS active` line that follows it, if one does.
  static std::optional<WindowId> RecordedWindowAfter(const std::vector<std::string>& lines, std::size_t i) {
    // Looks past blank lines, comments and lines that cannot be read to the next line with words.
    // If that is another action or another kind of expect, the step has no note. An unreadable
    // line is left for Run to report when it gets there.
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      std::vector<ScriptToken> t;
      if (TokenizeScriptLine(lines[j], t) || t.empty()) continue;
      if (t.size() == 4 && !t[0].quoted && t[0].text == "expect" && t[1].text == "window" && t[3].text == "active")
        return FindWindow(t[2].text);
      return std::nullopt;
    }
    return std::nullopt;
  }

  // A step of a recording replayed: it must not have asked to replace a file outside the
  // program folder, and must leave the window taking events that the recording noted, or,
  // when it noted none, the window it found. A step refused where the session took it
  // (an import whose data file now exists) shows so, and the replay goes no further than
  // the session did.
  int CheckReplayedStep(const std::vector<std::string>& lines, std::size_t i, WindowId before) {
    // Asked before the windows are compared. A refused answer reaches the command as a cancelled
    // dialog, which can leave the same window as the recording had, so the comparison alone could
    // miss it.
    if (auto refused = host_.TakeRefusedAnswer()) return CannotRun(*refused);
    // A step followed by `expect window TImportForm active` must leave TImportForm. One followed
    // by another action must leave the window it started in, because the recording writes a note
    // when the window changed.
    const WindowId recorded = RecordedWindowAfter(lines, i).value_or(before);
    const WindowId found = Active();
    if (found == recorded) return kScriptOk;
    return CannotRun(std::string("the recording went on in ") + WindowClassName(recorded) + ", the replay is in " +
                     WindowClassName(found) + ": the step was refused or met another state than the one recorded");
  }

  // A file of a replayed recording: one named relative to the program folder is the file
  // of the folder replayed in.
  std::string ReplayedPath(const std::string& path) const {
    const std::string& folder = shell_.State().shell.programFolder;
    // An ordinary script keeps its names relative to the current folder. In a replay a name from
    // the root is kept too, as RecordedPath gives files outside the folder that way, and with the
    // folder "./" a relative name already points to the right place. What remains is joined to the
    // folder replayed in.
    if (!replay_ || path.empty() || path[0] == '/' || folder == "./") return path;
    return JoinPath(folder, path);
  }
  // Returns its own code, so that a caller can tell a state that differs from a line that could
  // not run. No step is named, since the expect lines that end here are not steps.
  int Failed(const std::string& what) {
    err_ << "line " << line_ << ": " << what << '\n';
    return kScriptExpectFailed;
  }
  int WrongForm(std::string_view verb) { return CannotRun("expected " + ActionUsage(verb)); }

  const ControlModel& Model() const { return shell_.Model(); }
  WindowId Active() const { return shell_.ActiveWindow(); }
  std::string WindowText(WindowId w) const {
    return std::string(WindowClassName(w)) + " " + Quote(Model()[w].caption);
  }

  // Before a menu command or a saved image: the main window must take events.
  std::optional<int> MainWindowClosed() {
    // Holds an exit code when a modal window is open and the line must end, and is empty when the
    // caller may go on. Callers therefore return the value as soon as there is one.
    if (shell_.Modal() == ModalState::None) return std::nullopt;
    return CannotRun("the modal window " + WindowText(Active()) + " is open; close it first (close, or its OK)");
  }

  // The names of the controls of these kinds in the window that takes events now:
  // "lists are ListBoxField, ListBoxX; check-lists are ChkListSelec".
  std::string NamesOfKinds(const std::vector<ControlKind>& kinds) const {
    // Controls of other windows are left out, since a script cannot reach them now. A kind with no
    // control in the window gives no group; when no group is left at all, the report says that the
    // window has none of these kinds.
    std::vector<std::string> groups;
    for (ControlKind kind : kinds) {
      std::vector<std::string> names;
      for (const geo::Control& c : Model().controls)
        if (c.kind == kind && c.window == Active()) names.push_back(c.name);
      if (!names.empty()) groups.push_back(KindNoun(kind, true) + " are " + JoinNames(names));
    }
    if (groups.empty()) return std::string(WindowClassName(Active())) + " has no " + KindsNoun(kinds);
    return JoinNames(groups, "; ");
  }

  // The name meant when only the case of its letters differs.
  std::optional<std::string> NameMeant(const std::string& name) const {
    // Searches the controls of every window, so a misspelt name of a window not open now is still
    // recognised. With btnDraw in the model, "BTNDRAW" gives btnDraw; one wrong letter gives
    // nothing.
    for (const geo::Control& c : Model().controls)
      if (SameLetters(name, c.name)) return std::string(c.name);
    return std::nullopt;
  }

  std::string NoControl(const std::string& name, const std::vector<ControlKind>& kinds) const {
    // A name that differs in case gets a single suggestion; the long list of names is kept for
    // when there is none.
    std::string what = "no " + KindsNoun(kinds) + " " + Quote(name) + "; ";
    if (auto meant = NameMeant(name)) return what + "did you mean " + *meant + "?";
    return what + NamesOfKinds(kinds);
  }

  std::string NoControl(const std::string& name) const {
    std::string what = "no control " + Quote(name) + "; ";
    if (auto meant = NameMeant(name)) return what + "did you mean " + *meant + "?";
    std::vector<std::string> names;
    for (const geo::Control& c : Model().controls)
      if (c.window == Active()) names.push_back(c.name);
    return what + "the controls of " + WindowClassName(Active()) + " are " + JoinNames(names);
  }

  std::string WrongKind(const geo::Control& c, const std::vector<ControlKind>& kinds) const {
    return std::string(c.name) + " is " + WithArticle(KindNoun(c.kind, false)) + ", not " + WithArticle(KindsNoun(kinds));
  }

  // Why a control took no event.
  std::string NotOffered(const geo::Control& c) const {
    // The reasons are tried from the outside in: the wrong window, then hidden, disabled,
    // read-only. The first that holds is reported, since a hidden control of a closed window needs
    // the window first. The last line covers a refusal that the model's flags do not explain.
    const std::string name = c.name;
    if (c.window != Active()) {
      if (shell_.Modal() == ModalState::None)
        return name + " belongs to " + WindowClassName(c.window) + ", which is not open";
      return name + " belongs to " + WindowClassName(c.window) + ", but the modal window " + WindowText(Active()) +
             " is open";
    }
    if (!c.visible) return name + " is hidden";
    if (!c.enabled) return name + " is disabled";
    if (c.readOnly) return name + " shows its text and takes no typing";
    return name + " is not offered";
  }

  // Looks a control up by name (the window that takes events first). Fills `error`
  // with what was expected when there is none.
  std::optional<ControlId> Find(const ScriptToken& t, const std::vector<ControlKind>& kinds, std::string& error) {
    if (t.quoted) {
      // Quoting a name that exists is a slip of form, so the report says to drop the quotes
      // instead of claiming that there is no such control.
      error = shell_.FindControl(t.text) ? "a control name is not quoted: write " + t.text : NoControl(t.text, kinds);
      return std::nullopt;
    }
    const std::optional<ControlId> id = shell_.FindControl(t.text);
    if (!id) {
      error = NoControl(t.text, kinds);
      return std::nullopt;
    }
    // The kind is tested here, but not whether the control is visible or enabled. The shell
    // decides that when the event is given, and the caller turns its refusal into a reason with
    // NotOffered.
    const geo::Control& c = Model()[*id];
    if (std::find(kinds.begin(), kinds.end(), c.kind) == kinds.end()) {
      error = WrongKind(c, kinds);
      return std::nullopt;
    }
    return id;
  }

  std::string NoWindow(const std::string& name) const {
    std::vector<std::string> classes;
    for (const WindowModel& win : Model().windows) classes.push_back(win.className);
    return "no window " + Quote(name) + "; windows are " + JoinNames(classes);
  }

  std::string ItemsOf(const geo::Control& c) const {
    std::vector<std::string> quoted;
    for (const std::string& item : c.items) quoted.push_back(Quote(item));
    if (quoted.empty()) return std::string(c.name) + " has no items now";
    return "its items are " + JoinNames(quoted);
  }

  // The captions of the menu commands that can be chosen now.
  std::string OfferedMenuCaptions() const {
    const ControlModel& m = Model();
    std::vector<std::string> captions;
    for (const MenuItem& item : m.menus) {
      // An item without a parent is a menu of the bar, and one that is the parent of another opens
      // a submenu. Neither runs a command, so both are left out and the captions at the ends of
      // the tree remain.
      bool opensItems = !item.parent;
      for (const MenuItem& other : m.menus) opensItems = opensItems || other.parent == item.id;
      if (!opensItems && m.MenuOffered(item.id)) captions.push_back(Quote(item.caption));
    }
    if (captions.empty()) return "no menu item is offered now";
    return "the items offered now are " + JoinNames(captions);
  }

  std::string AllMenuCaptions() const {
    std::vector<std::string> captions;
    for (const MenuItem& item : Model().menus) captions.push_back(Quote(item.caption));
    return "menu items are " + JoinNames(captions);
  }

  std::string NoMenuItem(const std::string& caption, bool offeredOnly) const {
    std::string what = "no menu item " + Quote(caption) + "; ";
    // Both captions are reduced before they are compared: "triangle" finds "&Triangle " and the
    // report shows that exact form, which the script has to use. Otherwise a menu line lists what
    // can be chosen now, while an expect line lists every caption, because it may test a hidden
    // item.
    const std::string plain = PlainCaption(caption);
    for (const MenuItem& item : Model().menus)
      if (SameLetters(plain, PlainCaption(item.caption))) return what + "did you mean " + Quote(item.caption) + "?";
    return what + (offeredOnly ? OfferedMenuCaptions() : AllMenuCaptions());
  }

  // Why a menu item was not chosen: the first item of its chain that is hidden or disabled.
  std::string MenuNotOffered(MenuId id) const {
    const ControlModel& m = Model();
    std::string what = "menu item " + Quote(m[id].caption) + " is not offered now";
    // Climbs from the item through its parents and stops at the first that is hidden or disabled.
    // The item's own state is reported plainly; a parent's is reported with its caption, as that
    // menu is what has to change. If the whole chain looks open, the general sentence is returned.
    for (std::optional<MenuId> cur = id; cur; cur = m[*cur].parent) {
      const MenuItem& item = m[*cur];
      if (item.visible && item.enabled) continue;
      const std::string state = item.visible ? "disabled" : "hidden";
      if (*cur == id) return "menu item " + Quote(item.caption) + " is " + state;
      return what + ": its menu " + Quote(item.caption) + " is " + state;
    }
    return what;
  }

  // The kinds a click with an item takes: a table only where the window has one, so that
  // the reports of the main window name what it holds.
  std::vector<ControlKind> ItemKinds(bool upDown) const {
    std::vector<ControlKind> kinds = {ControlKind::List, ControlKind::CheckList};
    for (const geo::Control& c : Model().controls)
      if (c.kind == ControlKind::Table && c.window == Active()) {
        kinds.push_back(ControlKind::Table);
        break;
      }
    // An up-down has no item texts, so it is accepted with a number and left out when the item is
    // quoted.
    if (upDown) kinds.push_back(ControlKind::UpDown);
    return kinds;
  }

  // Two words press a button or a check box, three name an item. In the three-word form quotes
  // decide the meaning: click L "2" looks for an item that reads 2, while click L 2 takes the
  // second item.
  int Click(const std::vector<ScriptToken>& t) {
    std::string error;
    const std::string& name = t[1].text;
    if (t.size() == 2) {
      const auto id = Find(t[1], {ControlKind::Button, ControlKind::CheckBox}, error);
      if (!id) {
        // A list or an up-down named without its item: say what it takes.
        const auto other = t[1].quoted ? std::nullopt : shell_.FindControl(name);
        // Button stands here for a name that was not found or was quoted; it matches neither test
        // below, so no hint about items is added to the error.
        const ControlKind kind = other ? Model()[*other].kind : ControlKind::Button;
        if (kind == ControlKind::List || kind == ControlKind::CheckList || kind == ControlKind::Table)
          error += "; expected click " + name + " N or click " + name + " \"ITEM\"";
        else if (kind == ControlKind::UpDown)
          error += "; expected click " + name + " 1 or click " + name + " -1";
        return CannotRun(error);
      }
      if (!shell_.Click(*id)) return CannotRun(NotOffered(Model()[*id]));
      return kScriptOk;
    }
    const ScriptToken& which = t[2];
    if (which.quoted) {
      const auto id = Find(t[1], ItemKinds(false), error);
      if (!id) return CannotRun(error);
      const geo::Control& c = Model()[*id];
      const int item = FindItem(c, which.text);
      if (item < 0) return CannotRun(name + " has no item " + Quote(which.text) + "; " + ItemsOf(c));
      // FindItem counts from 0 and the shell from 1. A refusal after the item was found comes from
      // the control's state, so NotOffered gives the reason.
      if (!shell_.ClickItem(*id, item + 1)) return CannotRun(NotOffered(c));
      return kScriptOk;
    }
    const auto id = Find(t[1], ItemKinds(true), error);
    if (!id) return CannotRun(error);
    const geo::Control& c = Model()[*id];
    int number = 0;
    // When the text is no number, `number` keeps its 0. The result is held back because an up-down
    // and a list word the error differently.
    const bool isNumber = ParseInt(which.text, number);
    if (c.kind == ControlKind::UpDown) {
      if (!isNumber || (number != 1 && number != -1))
        return CannotRun("expected 1 or -1 for the arrow of " + name + ", found " + which.text);
      if (!shell_.PressUpDown(*id, number)) return CannotRun(NotOffered(c));
      return kScriptOk;
    }
    if (!isNumber) return CannotRun("expected an item number or a quoted item text, found " + which.text);
    // The range is judged only for a control that can be clicked. A hidden list is often empty,
    // and "has no item 1" would then hide the real reason; in that case ClickItem refuses and
    // NotOffered says that the control is hidden.
    const bool offered = c.visible && c.enabled && c.window == Active();
    if (offered && (number < 1 || number > static_cast<int>(c.items.size())))
      return CannotRun(name + " has no item " + which.text + "; it has " + std::to_string(c.items.size()) +
                       (c.items.size() == 1 ? " item" : " items"));
    if (!shell_.ClickItem(*id, number)) return CannotRun(NotOffered(c));
    return kScriptOk;
  }

  int Tick(const std::vector<ScriptToken>& t) {
    std::string error;
    const auto id = Find(t[1], {ControlKind::Table}, error);
    if (!id) return CannotRun(error);
    const geo::Control& c = Model()[*id];
    const std::string& name = t[1].text;
    int item = 0;
    if (t[2].quoted) {
      // Adding 1 turns the -1 of a failed search into 0, which is no row number, and turns a found
      // index into the number from 1 that TickItem takes.
      item = FindItem(c, t[2].text) + 1;
      if (item == 0) return CannotRun(name + " has no row " + Quote(t[2].text) + "; " + ItemsOf(c));
    } else if (!ParseInt(t[2].text, item)) {
      return CannotRun("expected a row number or a quoted first cell, found " + t[2].text);
    }
    // As in Click, a wrong number is reported only when the table could have taken the tick;
    // otherwise the reason is its state.
    const bool offered = c.visible && c.enabled && c.window == Active();
    if (offered && (item < 1 || item > static_cast<int>(c.items.size())))
      return CannotRun(name + " has no row " + t[2].text + "; it has " + std::to_string(c.items.size()) +
                       (c.items.size() == 1 ? " row" : " rows"));
    if (!shell_.TickItem(*id, item)) return CannotRun(NotOffered(c));
    return kScriptOk;
  }

  // model-curve: the Model Curve window filled in and its OK pressed, as a user would.
  int ModelCurve(const std::vector<ScriptToken>& t) {
    // The words are checked before the window is opened, so a malformed line changes nothing. From
    // ChooseMenu on, the ways out that report an error with the window still open close it first,
    // so that the next line finds the main window again.
    const std::size_t n = t.size();
    if (n < 2) return WrongForm("model-curve");
    if (auto closed = MainWindowClosed()) return *closed;
    const bool remove = t[1].text == "remove";
    // The position in ModelKinds, used further down as the item number of rgpModelKind. The radio
    // group must therefore list the kinds in the same order.
    std::optional<int> kind;
    for (std::size_t k = 0; k < calc::ModelKinds().size(); ++k)
      if (t[1].text == calc::ModelKinds()[k].name) kind = static_cast<int>(k);
    if (!remove && !kind) {
      std::string names;
      for (const calc::ModelKindInfo& k : calc::ModelKinds()) names += (names.empty() ? "" : ", ") + std::string(k.name);
      return CannotRun("no model " + Quote(t[1].text) + "; models are " + names + " (or remove)");
    }
    std::map<std::string, std::string> options;
    // The words after the kind are taken in pairs of key and value, and a key given twice keeps
    // its last value. `model-curve batch parent "A" d` has five words, so 5 - 2 = 3 is odd, and
    // the next line refuses it for the value that d lacks.
    for (std::size_t i = 2; i + 1 < n; i += 2) options[t[i].text] = t[i + 1].text;
    if ((n - 2) % 2 != 0 || (remove && n != 2)) return WrongForm("model-curve");
    for (const auto& [key, value] : options)
      if (key != "parent" && key != "d" && key != "f" && key != "kd")
        return CannotRun("model-curve takes parent, d, f and kd, not " + Quote(key));
    if (!remove && (options.count("parent") == 0 || options.count("d") == 0))
      return CannotRun("model-curve needs parent \"C0\" and d \"D\"");
    const auto menu = FindMenuByCaption(Model(), "Model Curve...");
    if (!menu || !shell_.ChooseMenu(*menu)) return CannotRun(MenuNotOffered(MenuId::mnModelCurve));
    // The menu command can be taken and still open nothing, telling its reason in a message box.
    // That text becomes the error of the line.
    if (shell_.Modal() != ModalState::ModelCurve) return CannotRun(shell_.LastMessage());
    if (remove) {
      if (!shell_.Click(ControlId::btnModelRemove)) {
        shell_.CloseModal();
        return CannotRun("no model curve is drawn");
      }
      return kScriptOk;
    }
    // Item 0 of the group stands for no set and is what is chosen when kd is not given.
    int set = 0;
    if (options.count("kd") != 0) {
      const auto& items = Model()[ControlId::rgpModelKdSet].items;
      // The search starts after the first item, so that its caption is not accepted as the name of
      // a set. The group must hold at least that item for begin() + 1 to be valid. The distance
      // counts from begin(), so the first real set gives 1.
      const auto it = std::find(items.begin() + 1, items.end(), options["kd"]);
      if (it == items.end()) {
        shell_.CloseModal();
        return CannotRun("no set " + Quote(options["kd"]) + " in _kd.txt; " + ItemsOf(Model()[ControlId::rgpModelKdSet]));
      }
      set = static_cast<int>(it - items.begin());
    }
    shell_.ChooseRadio(ControlId::rgpModelKind, *kind);
    shell_.ChooseRadio(ControlId::rgpModelKdSet, set);
    shell_.ChangeText(ControlId::edModelParent, options["parent"]);
    shell_.ChangeText(ControlId::edModelD, options["d"]);
    // Without f the edit keeps what the window put there. The other fields are written on each run
    // and do not depend on what an earlier curve left in them.
    if (options.count("f") != 0) shell_.ChangeText(ControlId::edModelTicks, options["f"]);
    shell_.Click(ControlId::btnModelOK);
    // The window still open after OK means that the input was not accepted, and the message box
    // holds the reason. The text is copied before the window is closed.
    if (shell_.Modal() == ModalState::ModelCurve) {
      const std::string why = shell_.LastMessage();
      shell_.CloseModal();
      return CannotRun(why);
    }
    return kScriptOk;
  }

  // Needs at least one token, which Run makes sure of by skipping empty lines. The counts compared
  // with n include the verb itself, so an action with one argument has n == 2. Branches that work
  // on the main window ask MainWindowClosed before they touch the shell.
  int RunLine(const std::vector<ScriptToken>& t) {
    const std::string& verb = t[0].text;
    if (t[0].quoted) return CannotRun("an action name is not quoted: " + Quote(verb));
    const std::size_t n = t.size();
    std::string error;
    if (verb == "menu") {
      if (n != 2) return WrongForm(verb);
      if (auto closed = MainWindowClosed()) return *closed;
      const auto id = FindMenuByCaption(Model(), t[1].text);
      if (!id) return CannotRun(NoMenuItem(t[1].text, true));
      if (!shell_.ChooseMenu(*id)) return CannotRun(MenuNotOffered(*id));
      return kScriptOk;
    }
    if (verb == "click") {
      if (n != 2 && n != 3) return WrongForm(verb);
      return Click(t);
    }
    if (verb == "tick") {
      // tick NAME of a check box ticks or unticks it, as a click does.
      if (n == 2) {
        // The short form is for check boxes. For a table or an unknown name the usage is shown,
        // since what is missing there is the row.
        const auto other = t[1].quoted ? std::nullopt : shell_.FindControl(t[1].text);
        if (!other || Model()[*other].kind != ControlKind::CheckBox) return WrongForm(verb);
        return Click(t);
      }
      if (n != 3) return WrongForm(verb);
      return Tick(t);
    }
    if (verb == "choose") {
      if (n != 3) return WrongForm(verb);
      const auto id = Find(t[1], {ControlKind::RadioGroup}, error);
      if (!id) return CannotRun(error);
      const geo::Control& c = Model()[*id];
      const auto it = std::find(c.items.begin(), c.items.end(), t[2].text);
      if (it == c.items.end()) return CannotRun(t[1].text + " has no item " + Quote(t[2].text) + "; " + ItemsOf(c));
      // ChooseRadio counts from 0, unlike ClickItem: the first caption of the group is 0.
      // RadioAction reads its item number the same way when it records a choice.
      if (!shell_.ChooseRadio(*id, static_cast<int>(it - c.items.begin()))) return CannotRun(NotOffered(c));
      return kScriptOk;
    }
    if (verb == "type") {
      if (n != 3) return WrongForm(verb);
      const auto id = Find(t[1], {ControlKind::Edit, ControlKind::Memo}, error);
      if (!id) return CannotRun(error);
      if (!shell_.ChangeText(*id, t[2].text)) return CannotRun(NotOffered(Model()[*id]));
      return kScriptOk;
    }
    if (verb == "paste") {
      if (n != 2) return WrongForm(verb);
      // Works while a modal window is open, as the text is merely kept by the host until the shell
      // asks for the clipboard. Pasting it is a separate action, for instance a click on the
      // button that does so.
      host_.SetClipboard(t[1].text);
      return kScriptOk;
    }
    if (verb == "close") {
      if (n != 1) return WrongForm(verb);
      if (!shell_.CloseModal()) return CannotRun("no modal window is open");
      return kScriptOk;
    }
    if (verb == "drop") {
      if (n != 2) return WrongForm(verb);
      if (auto closed = MainWindowClosed()) return *closed;
      if (!shell_.DropFile(ReplayedPath(t[1].text)))
        return CannotRun("the main window takes no drop of " + Quote(t[1].text) +
                         "; it takes tables named .csv, .tsv, .txt or .xlsx");
      return kScriptOk;
    }
    if (verb == "open") {
      if (n != 2) return WrongForm(verb);
      if (auto closed = MainWindowClosed()) return *closed;
      if (!shell_.OpenFile(ReplayedPath(t[1].text)))
        return CannotRun("the main window cannot open " + Quote(t[1].text) +
                         " now; it opens data files (.sav, .txt with a title line) and tables named .csv, .tsv, "
                         ".txt or .xlsx");
      return kScriptOk;
    }
    if (verb == "answer-file") {
      if (n != 2) return WrongForm(verb);
      // The name is not checked here. Whether the file exists, and whether a replay may replace
      // it, is decided when a dialog takes the answer.
      host_.QueueFileAnswer(ReplayedPath(t[1].text));
      return kScriptOk;
    }
    if (verb == "save-diagram" || verb == "save-legend") {
      if (n != 2) return WrongForm(verb);
      if (auto closed = MainWindowClosed()) return *closed;
      const std::optional<std::string> failed =
          verb == "save-diagram" ? host_.SaveDiagramImage(t[1].text) : host_.SaveLegendImage(t[1].text);
      if (failed) return CannotRun(*failed);
      return kScriptOk;
    }
    if (verb == "dump" || verb == "dump-all") {
      if (n != 2) return WrongForm(verb);
      // Written whole or not at all: a dump that fails leaves the file as it was.
      try {
        AtomicFileWriter file(t[1].text);
        file.Write(DumpMainWindow(shell_, verb == "dump-all"));
        file.Commit();
      } catch (const IoError&) {
        return CannotRun("cannot write " + t[1].text);
      }
      return kScriptOk;
    }
    if (verb == "dump-window") {
      if (n != 3) return WrongForm(verb);
      const auto w = FindWindow(t[1].text);
      // The main window is turned away because its dump has another form: it adds the menus and
      // can leave out the newer controls.
      if (!w || *w == WindowId::TMainForm) return CannotRun(NoWindow(t[1].text) + "; dump writes TMainForm");
      try {
        AtomicFileWriter file(t[2].text);
        file.Write(DumpWindow(shell_, *w));
        file.Commit();
      } catch (const IoError&) {
        return CannotRun("cannot write " + t[2].text);
      }
      return kScriptOk;
    }
    if (verb == "expect") return Expect(t);
    if (verb == "export-diagram") {
      if (n < 2) return WrongForm(verb);
      if (auto closed = MainWindowClosed()) return *closed;
      double width = kDefaultFigureWidthMm;
      int dpi = kDefaultFigureDpi;
      std::vector<std::string> numbers;
      FigureStyle style = FigureStyle::publication;
      PublicationOptions& options = shell_.State().exporting.options;
      // The words change this copy, and the shell's options are written after the whole line has
      // been read. A wrong word at the end therefore leaves them as they were. The copy starts
      // from the current options, so what one line sets holds for the next, while style, width and
      // resolution start from their defaults again.
      PublicationOptions chosen = options;
      for (std::size_t i = 2; i < n; ++i) {
        const std::string& arg = t[i].text;
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos) {
          // Words without "=" count by their position among themselves and may stand between
          // options: `180 legend=below 600` gives a width of 180 and a resolution of 600.
          numbers.push_back(arg);
          continue;
        }
        const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
        if (key == "style" && (value == "publication" || value == "screen")) {
          style = value == "screen" ? FigureStyle::screen : FigureStyle::publication;
        } else if (key == "legend" && (value == "right" || value == "below" || value == "inside")) {
          chosen.legend = value == "below" ? LegendPlace::below : value == "inside" ? LegendPlace::inside : LegendPlace::right;
        } else if ((key == "grid" || key == "values" || key == "labels") && (value == "on" || value == "off")) {
          // A reference to the one member that the key names, so the assignment below serves the
          // three switches.
          bool& flag = key == "grid" ? chosen.grid : key == "values" ? chosen.normValues : chosen.labels;
          flag = value == "on";
        } else {
          return CannotRun("unknown option " + Quote(arg) + "; " + ActionUsage(verb));
        }
      }
      if (numbers.size() > 2) return WrongForm(verb);
      if (!numbers.empty() && !ParseDecimalNumber(numbers[0], width))
        return CannotRun("the width " + Quote(numbers[0]) + " is not a number of millimetres");
      if (numbers.size() == 2 && !ParseInt(numbers[1], dpi))
        return CannotRun("the resolution " + Quote(numbers[1]) + " is not a whole number of dots per inch");
      // The figure is told of a change when one of the four members differs, and an export with
      // the same options leaves it alone. A new member that this line can set must join the
      // comparison, or setting it by itself would have no effect.
      if (!(chosen.legend == options.legend && chosen.grid == options.grid && chosen.normValues == options.normValues &&
            chosen.labels == options.labels)) {
        options = chosen;
        FigureChanged(shell_.State());
      }
      if (auto failed = shell_.ExportDiagram(t[1].text, width, dpi, style)) return CannotRun(*failed);
      return kScriptOk;
    }
    if (verb == "export-plate") {
      if (n < 3) return WrongForm(verb);
      if (auto closed = MainWindowClosed()) return *closed;
      PlateRequest plate;
      double width = kDefaultPlateWidthMm;
      int dpi = kDefaultFigureDpi;
      PublicationOptions& options = shell_.State().exporting.options;
      const std::string& kind = t[2].text;
      // Words that are not options. Their number is judged after the loop: none for harker, at
      // least one code for classify, exactly one FIELD for spider. `classify TAS AFM width=160`
      // leaves TAS and AFM here and sets the width to 160.
      std::vector<std::string> rest;
      for (std::size_t i = 3; i < n; ++i) {
        const std::string& arg = t[i].text;
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos) {
          rest.push_back(arg);
          continue;
        }
        const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
        if (key == "width") {
          if (!ParseDecimalNumber(value, width))
            return CannotRun("the width " + Quote(value) + " is not a number of millimetres");
        } else if (key == "dpi") {
          if (!ParseInt(value, dpi))
            return CannotRun("the resolution " + Quote(value) + " is not a whole number of dots per inch");
        } else if (key == "legend" && (value == "right" || value == "below")) {
          options.legend = value == "below" ? LegendPlace::below : LegendPlace::right;
        } else {
          return CannotRun("unknown option " + Quote(arg) + "; " + ActionUsage(verb));
        }
      }
      if (kind == "harker" && rest.empty()) {
        plate.kind = PlateKind::harker;
      } else if (kind == "classify" && !rest.empty()) {
        plate.kind = PlateKind::classify;
        plate.codes = rest;
      } else if (kind == "spider" && rest.size() == 1) {
        plate.kind = PlateKind::spider;
        plate.field = rest[0];
      } else {
        return WrongForm(verb);
      }
      if (auto failed = shell_.ExportPlate(t[1].text, plate, width, dpi)) return CannotRun(*failed);
      return kScriptOk;
    }
    if (verb == "zoom") {
      if (auto closed = MainWindowClosed()) return *closed;
      // An empty range asks for the diagram's own ranges. This form is looked for first, because
      // the other one needs five words.
      if (n == 2 && t[1].text == "reset") {
        if (auto failed = shell_.ZoomFigure(std::nullopt)) return CannotRun(*failed);
        return kScriptOk;
      }
      if (n != 5) return WrongForm(verb);
      double v[4] = {};
      for (int i = 0; i < 4; ++i)
        if (!ParseDecimalNumber(t[static_cast<std::size_t>(i + 1)].text, v[i]))
          return CannotRun(Quote(t[static_cast<std::size_t>(i + 1)].text) + " is not a number; " + ActionUsage(verb));
      // The script gives two corners, X1 Y1 X2 Y2, and the ranges are wanted axis by axis, hence
      // the crossed indices: `zoom 40 0 80 10` becomes 40, 80 for X and 0, 10 for Y.
      if (auto failed = shell_.ZoomFigure(FigureRanges{v[0], v[2], v[1], v[3]})) return CannotRun(*failed);
      return kScriptOk;
    }
    if (verb == "density") {
      if (n != 2) return WrongForm(verb);
      const std::string& mode = t[1].text;
      if (mode != "on" && mode != "off" && mode != "only")
        return CannotRun("density takes on, off or only, not " + Quote(mode));
      if (auto closed = MainWindowClosed()) return *closed;
      const geo::Control& box = Model()[ControlId::cbDensity];
      // The visibility of the box tells whether the chosen diagram has a density at all, so the
      // kinds need not be listed here again.
      if (!box.visible) return CannotRun("the density is an option of an X-Y or triangle diagram: choose one first");
      const bool on = mode != "off";
      // A click toggles the box, so it is given only when the state differs; repeating `density
      // on` does nothing. Going through the click runs the same handler as the user's own.
      if (box.checked != on && !shell_.Click(ControlId::cbDensity)) return CannotRun(NotOffered(box));
      // Read after the first click, as its handler may have changed this box too. With `density
      // off` the box Only is left as it stands; `on` clears it and `only` ticks it.
      const geo::Control& only = Model()[ControlId::cbDensityOnly];
      if (on && only.checked != (mode == "only") && !shell_.Click(ControlId::cbDensityOnly))
        return CannotRun(NotOffered(only));
      return kScriptOk;
    }
    if (verb == "model-curve") return ModelCurve(t);
    if (verb == "identify") {
      int x = 0;
      int y = 0;
      // The numbers are parsed inside the test, after the count has been checked, so t[1] and t[2]
      // exist when they are read.
      if (n != 3 || !ParseInt(t[1].text, x) || !ParseInt(t[2].text, y)) return WrongForm(verb);
      if (auto closed = MainWindowClosed()) return *closed;
      // A click that meets no sample is a result and not an error: the line prints "none" and the
      // script goes on.
      const auto identity = shell_.ClickDiagram(x, y);
      out_ << "identify " << x << " " << y << ": " << (identity ? IdentityLine(*identity) : std::string("none"))
           << '\n';
      return kScriptOk;
    }
    return CannotRun("unknown action " + Quote(verb) + "; actions are " + JoinNames(ScriptActionNames()));
  }

  // An item number or arrow direction: a whole number of at most 6 characters.
  static bool ParseInt(const std::string& text, int& value) {
    long long v = 0;
    // Six characters reach at most 999999, so the cast to int below cannot overflow. On failure
    // `value` is left alone, and callers keep what they set before.
    if (text.size() > 6 || !ParseWholeNumber(text, v)) return false;
    value = static_cast<int>(v);
    return true;
  }

  int ExpectText(const std::string& what, const std::string& found, const std::string& wanted) {
    // Compared byte by byte, blanks and "&" included. On a difference the report shows both texts
    // with TAB and line ends written out, so that these can be seen.
    if (found == wanted) return kScriptOk;
    return Failed("expected " + what + " " + Quote(wanted) + ", found " + Quote(found));
  }

  int ExpectItem(const std::vector<ScriptToken>& t) {
    const std::string& subject = t[1].text;
    std::optional<ControlId> id;
    if (!t[1].quoted) id = shell_.FindControl(subject);
    if (!id) return CannotRun(NoControl(subject, {ControlKind::List, ControlKind::CheckList, ControlKind::Table}));
    const geo::Control& c = Model()[*id];
    if (c.kind != ControlKind::List && c.kind != ControlKind::CheckList && c.kind != ControlKind::Table)
      return CannotRun(WrongKind(c, {ControlKind::List, ControlKind::CheckList, ControlKind::Table}));
    int item = 0;
    if (t[3].quoted || !ParseInt(t[3].text, item)) return CannotRun("expected an item number, found " + t[3].text);
    // A list that is too short is a state the expect is there to find, so it gives the code of a
    // failed expectation. A wrong name or a word that is no number means that the line could not
    // run.
    if (item < 1 || item > static_cast<int>(c.items.size()))
      return Failed("expected " + subject + " item " + t[3].text + " " + Quote(t[4].text) + ", found " +
                    std::to_string(c.items.size()) + (c.items.size() == 1 ? " item" : " items"));
    // The "+" of a ticked entry belongs to the text compared: if row 2 reads Q and is ticked, the
    // script must expect "+Q".
    return ExpectText(subject + " item " + t[3].text, ItemText(c, static_cast<std::size_t>(item - 1)), t[4].text);
  }

  int Expect(const std::vector<ScriptToken>& t) {
    const std::size_t n = t.size();
    if (n < 2) return WrongForm("expect");
    const ControlModel& m = Model();
    const std::string& subject = t[1].text;
    // The bare words caption, message, window and menu are subjects of their own and are taken
    // before control names, so a control must not bear one of these names. Quoting one of them
    // does not make it a control name, since those are not quoted either.
    if (!t[1].quoted && subject == "caption") {
      if (n != 3) return CannotRun("expected expect caption \"TEXT\"");
      return ExpectText("the caption", m[WindowId::TMainForm].caption, t[2].text);
    }
    if (!t[1].quoted && subject == "message") {
      if (n != 3) return CannotRun("expected expect message \"TEXT\"");
      return ExpectText("the message", shell_.LastMessage(), t[2].text);
    }
    if (!t[1].quoted && subject == "window") {
      if (n == 4 && t[3].text == "active") {
        const auto w = FindWindow(t[2].text);
        if (!w) return CannotRun(NoWindow(t[2].text));
        if (*w == Active()) return kScriptOk;
        return Failed("expected " + t[2].text + " taking events, found " + WindowClassName(Active()));
      }
      if (n != 5 || t[3].text != "caption")
        return CannotRun("expected expect window CLASS caption \"TEXT\" or expect window CLASS active");
      const auto w = FindWindow(t[2].text);
      if (!w) return CannotRun(NoWindow(t[2].text));
      return ExpectText(t[2].text + " caption", m[*w].caption, t[4].text);
    }
    if (!t[1].quoted && subject == "menu") {
      if (n != 4) return CannotRun("expected expect menu \"CAPTION\" visible|hidden|enabled|disabled");
      const auto id = FindMenuByCaption(m, t[2].text);
      if (!id) return CannotRun(NoMenuItem(t[2].text, false));
      const MenuItem& item = m[*id];
      const std::string& state = t[3].text;
      // Set in both branches that go on; the third returns. The flags are the item's own, so an
      // item may pass as visible while the menu it belongs to is hidden.
      bool ok;
      std::string found;
      if (state == "visible" || state == "hidden") {
        ok = item.visible == (state == "visible");
        found = item.visible ? "visible" : "hidden";
      } else if (state == "enabled" || state == "disabled") {
        ok = item.enabled == (state == "enabled");
        found = item.enabled ? "enabled" : "disabled";
      } else {
        return CannotRun("unknown menu state " + Quote(state) + "; states are visible, hidden, enabled, disabled");
      }
      if (ok) return kScriptOk;
      return Failed("expected menu " + Quote(t[2].text) + " " + state + ", found " + found);
    }
    // Has five words, so it must come before the general count of three or four. An unquoted
    // `item` is required, which keeps it apart from a text.
    if (n == 5 && !t[2].quoted && t[2].text == "item") return ExpectItem(t);
    if (n != 3 && n != 4) return WrongForm("expect");
    const std::string& what = t[2].text;
    // Worked out before the control is looked up, so that the error for an unknown name can list
    // check boxes instead of every control of the window.
    const bool checkState = n == 3 && (what == "checked" || what == "unchecked");
    std::optional<ControlId> id;
    if (!t[1].quoted) id = shell_.FindControl(subject);
    if (!id) {
      if (checkState) return CannotRun(NoControl(subject, {ControlKind::CheckBox}));
      return CannotRun(NoControl(subject) + "; other subjects are caption, message, window and menu");
    }
    const geo::Control& c = m[*id];
    if (n == 3) {
      if (what == "visible" || what == "hidden") {
        if (c.visible == (what == "visible")) return kScriptOk;
        return Failed("expected " + subject + " " + what + ", found " + (c.visible ? "visible" : "hidden"));
      }
      if (what == "enabled" || what == "disabled") {
        if (c.enabled == (what == "enabled")) return kScriptOk;
        return Failed("expected " + subject + " " + what + ", found " + (c.enabled ? "enabled" : "disabled"));
      }
      if (checkState) {
        if (c.kind != ControlKind::CheckBox) return CannotRun(WrongKind(c, {ControlKind::CheckBox}));
        if (c.checked == (what == "checked")) return kScriptOk;
        return Failed("expected " + subject + " " + what + ", found " + (c.checked ? "checked" : "unchecked"));
      }
      return CannotRun("unknown state " + Quote(what) + "; states are visible, hidden, checked, unchecked");
    }
    if (what == "caption") return ExpectText(subject + " caption", c.caption, t[3].text);
    if (what == "text") {
      // A memo keeps its text in items, one for each line, and each is given an LF here, the last
      // one too. Lines A and B are therefore expected as "A\nB\n", and an empty memo as "".
      if (c.kind == ControlKind::Memo) {
        std::string joined;
        for (const std::string& line : c.items) joined += line + "\n";
        return ExpectText(subject + " text", joined, t[3].text);
      }
      return ExpectText(subject + " text", c.text, t[3].text);
    }
    if (what == "hint") return ExpectText(subject + " hint", c.hint, t[3].text);
    if (what == "items") return ExpectText(subject + " items", JoinItems(c), t[3].text);
    return CannotRun("unknown property " + Quote(what) + "; properties are caption, text, hint, items");
  }

  Shell& shell_;
  ScriptHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  // Counts from 1 and is set before the line is read, so that a quoting error is reported with the
  // right number.
  std::size_t line_ = 0;
  bool replay_ = false;  // the script is a recorded session
  std::string step_;     // the recorded step being replayed, as written
};

}  // namespace

// Returns the error, or nothing when the line could be read. A blank line or a comment gives no
// error and no tokens. After an error `tokens` may hold the words before the bad one, so callers
// use it only when nothing was returned.
std::optional<std::string> TokenizeScriptLine(std::string_view line, std::vector<ScriptToken>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Reached between words, so a "#" here begins a comment, and the words gathered so far are the
    // whole line.
    if (i >= line.size() || line[i] == '#') return std::nullopt;
    ScriptToken token;
    if (line[i] == '"') {
      // Kept apart from the text because the meaning can depend on it: a quoted 2 is an item's
      // text, a bare 2 its number. An empty pair of quotes still makes a token, with an empty
      // text.
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          token.text += c;
          continue;
        }
        // The character after the backslash must be on the same line. Without this test the next
        // read would go past the end.
        if (i >= line.size()) return "a \\ ends the line";
        const char e = line[i++];
        switch (e) {
          case 't': token.text += '\t'; break;
          case 'n': token.text += '\n'; break;
          case '\\': token.text += '\\'; break;
          case '"': token.text += '"'; break;
          case 'x': {
            // i stands on the first digit, so two characters must remain from there. For \xE9 the
            // digits are 14 and 9, and 14 * 16 + 9 = 233 is stored as one byte.
            if (i + 2 > line.size()) return "\\x needs two hexadecimal digits";
            const int hi = HexDigit(line[i]);
            const int lo = HexDigit(line[i + 1]);
            if (hi < 0 || lo < 0) return "\\x needs two hexadecimal digits";
            token.text += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
          }
          // There is no short form for CR, which QuoteScriptText writes as \x0D. Refusing an
          // unknown letter makes a single backslash in a path show up as an error instead of
          // changing the path quietly.
          default: return std::string("unknown escape \\") + e;
        }
      }
      if (!closed) return "a quoted text is not closed";
      // A blank, a comment or the end must follow the closing quote, so "a"b is refused and not
      // read as two words or as one.
      if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') return "a quoted text runs into the next word";
    } else {
      // A "#" ends a bare word even without a blank before it, so a file name that contains one
      // has to be quoted.
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
        if (line[i] == '"') return "a quote inside a word";
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
}

// The counterpart of TokenizeScriptLine: what it writes is read back as one quoted token with the
// same bytes. The result holds printable ASCII alone and no line break, so any text fits on one
// script line.
std::string QuoteScriptText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted(1, '"');
  for (char c : text) {
    // char may be signed, and a byte such as 0xE9 would then be negative, pass for a control
    // character and give a negative index into kHex.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\\' || c == '"') {
      quoted += '\\';
      quoted += c;
    } else if (b < 0x20 || b > 0x7E) {
      // Two digits, high half first: byte 0xE9 gives 0xE9 >> 4 = 14 and 0xE9 & 0x0F = 9, written
      // \xE9. The tokenizer takes exactly two digits, so a digit that follows in the text is not
      // drawn in.
      quoted += "\\x";
      quoted += kHex[b >> 4];
      quoted += kHex[b & 0x0F];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::vector<std::string> SplitScriptLines(std::string_view text) {
  // A script breaks into lines as pasted text does.
  return SplitMemoLines(text);
}

namespace {

// A control's line of a dump: its name, shown or hidden, and what its kind shows.
std::string ControlLine(const geo::Control& c) {
  // Cells are separated by TAB and the name comes first, which SortedLines and DumpWindow depend
  // on: one sorts by the first cell, the other inserts a cell after the second.
  std::string line = std::string(c.name) + "\tvisible=" + Flag(c.visible);
  switch (c.kind) {
    case ControlKind::CheckBox:
      line += "\tchecked=" + Flag(c.checked) + "\tcaption=" + DumpText(c.caption);
      break;
    case ControlKind::Button:
    case ControlKind::Label: line += "\tcaption=" + DumpText(c.caption); break;
    case ControlKind::Edit: line += "\ttext=" + DumpText(c.text) + "\thint=" + DumpText(c.hint); break;
    case ControlKind::RadioGroup: line += "\tselected=" + std::to_string(c.selected); break;
    case ControlKind::List:
    case ControlKind::CheckList: line += "\titems=" + DumpText(JoinItems(c)); break;
    case ControlKind::Table:
      line += "\tselected=" + std::to_string(c.selected) + "\titems=" + DumpText(JoinItems(c));
      break;
    // These two show no more than name and visibility; the text of a memo can be tested with
    // expect instead.
    case ControlKind::Memo:
    case ControlKind::UpDown: break;
  }
  return line;
}

// The lines sorted by their first cell, byte by byte, each ending in LF.
std::string SortedLines(std::vector<std::string> lines) {
  auto firstCell = [](const std::string& l) { return std::string_view(l).substr(0, l.find('\t')); };
  // Lines with equal first cells, such as two menu items of the same caption, stay in the order of
  // the model, so the dump of one state is the same on each run.
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    const std::string_view x = firstCell(a), y = firstCell(b);
    // Bytes are compared as unsigned, so that accented letters come after ASCII whether or not
    // char is signed on the platform.
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) {
                                          return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
                                        });
  });
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace

// Without `withAdded` the dump keeps to the base controls and menus, so that adding newer ones
// does not alter it. The test is by number: new ids must be placed after the base ones in their
// enumerations.
std::string DumpMainWindow(const Shell& shell, bool withAdded) {
  const ControlModel& m = shell.Model();
  std::vector<std::string> lines;
  for (const geo::Control& c : m.controls) {
    if (c.window != WindowId::TMainForm) continue;
    if (!withAdded && static_cast<std::size_t>(c.id) >= kBaseControlCount) continue;
    lines.push_back(ControlLine(c));
  }
  for (const MenuItem& item : m.menus) {
    if (!withAdded && static_cast<std::size_t>(item.id) >= kBaseMenuCount) continue;
    // The Classify menu's items that no template took have no caption and never show.
    if (static_cast<std::size_t>(item.id) >= kBaseMenuCount && item.caption.empty()) continue;
    // The prefix keeps menu items apart from controls of the same name and groups them in the
    // sorted output. The checked cell is written just for items that can carry a mark.
    std::string line = "menu:" + DumpText(item.caption) + "\tvisible=" + Flag(item.visible) +
                       "\tenabled=" + Flag(item.enabled);
    if (item.checkable) line += "\tchecked=" + Flag(item.checked);
    lines.push_back(std::move(line));
  }
  lines.push_back("window:TMainForm\tcaption=" + DumpText(m[WindowId::TMainForm].caption));
  return SortedLines(std::move(lines));
}

std::string DumpWindow(const Shell& shell, WindowId window) {
  const ControlModel& m = shell.Model();
  std::vector<std::string> lines;
  for (const geo::Control& c : m.controls) {
    if (c.window != window) continue;
    std::string line = ControlLine(c);
    // Whether the control takes events matters in a dialog (Up at the top of its list).
    const std::size_t tab = line.find('\t', line.find('\t') + 1);
    // Put in after the visible cell: "NAME", "visible=1", then "enabled=1" and the rest. The
    // position is the second TAB; a memo or an up-down has no second TAB, and the cell goes to the
    // end of its line.
    line.insert(tab == std::string::npos ? line.size() : tab, "\tenabled=" + Flag(c.enabled));
    lines.push_back(std::move(line));
  }
  const WindowModel& w = m[window];
  lines.push_back(std::string("window:") + w.className + "\tvisible=" + Flag(w.visible) +
                  "\tcaption=" + DumpText(w.caption));
  return SortedLines(std::move(lines));
}

std::string ScriptLanguageHelp() {
  std::string help =
      "A script holds one user action a line:\n"
      "\n";
  // The forms come from the same table as the error reports, so help and reports cannot drift
  // apart.
  for (const ActionForm& a : kActionForms) {
    help += "  " + std::string(a.form) + "\n      ";
    // Copied character by character so that a break inside a meaning is followed by six blanks,
    // the indent of its first line.
    for (const char* c = a.meaning; *c != '\0'; ++c) help += *c == '\n' ? std::string("\n      ") : std::string(1, *c);
    help += "\n";
  }
  // Written by hand, unlike the forms above. A change to the escapes in TokenizeScriptLine, to the
  // rules of a replay or to the exit codes must be carried over here.
  help +=
      "\n"
      "Words are separated by blanks. A text with blanks goes in double quotes, with the\n"
      "escapes \\t \\n \\\\ \\\" and \\xHH (one byte of Windows-1252); \"#\" outside quotes\n"
      "starts a comment. NAME is the name of a control as the windows define it\n"
      "(ListBoxX, btnDraw, cbZeroOk; the dump action lists those of the main window);\n"
      "while a modal window is open, a name means that window's control first, so\n"
      "\"click BitBtnOK\" presses the OK of whichever is open. A CAPTION or ITEM is\n"
      "written exactly as shown, blanks and \"&\" included. Files are named relative to\n"
      "the current folder; the program folder (--folder) holds the data and PS folders.\n"
      "\n"
      "Printed on standard output: each message box as \"message: TEXT\", each file\n"
      "dialog as 'file dialog \"TITLE\": PATH' or 'file dialog \"TITLE\": cancelled'.\n"
      "A line that fails stops the run and is reported on standard error as\n"
      "\"line N: \" followed by what was wrong and what was expected there.\n"
      "\n"
      "A session of the windows can be recorded as such a script: File > \"Record\n"
      "Session...\" asks for the file and writes every action that follows, each file\n"
      "dialog's answer as answer-file and each pasted table as paste, until File >\n"
      "\"Stop Recording\" or Quit. A script records too:\n"
      "  answer-file \"session.gds\"\n"
      "  menu \"Record Session...\"\n"
      "The recording starts with what was done before it, so that replaying it from a\n"
      "fresh start, on the same data, reaches the same state.\n"
      "\n"
      "A script whose heading says that it is a recording (\"# A recording replays in a\n"
      "fresh copy of the program folder\") is replayed as one; any other script runs as\n"
      "written. A replay runs in a fresh copy of the program folder as it was when the\n"
      "session began: the recording names the files inside the folder relative to it,\n"
      "and the replay takes them from the folder given with --folder, wherever it runs;\n"
      "a file outside the folder keeps its whole name, and the replay replaces none\n"
      "there unless --replace is given. The recording notes the window each step\n"
      "leaves taking events (expect window CLASS active), and the replay stops with\n"
      "exit code 2 at the first step that is refused or that leaves another window\n"
      "than the one recorded, for example an import whose OK the replay refuses because\n"
      "its data file exists already.\n"
      "\n"
      "Exit codes:\n"
      "  0  every line ran\n"
      "  1  an expect found something else than it expected\n"
      "  2  a line could not run (unknown action or name, a control not offered,\n"
      "     a quoting error), a replayed recording stopped at a step, or the script\n"
      "     could not be read\n";
  // The windows of the newer commands, one block each.
  help +=
      "\n"
      "menu \"CIPW Norm\" (Conversion) opens the options of the CIPW norm, the modal\n"
      "window TCipwForm:\n"
      "  click cbCipwRecalc       recalculate to 100 % without volatiles, or not\n"
      "  choose rgpCipwIron \"...\"  the iron adjustment: \"None: FeO and Fe2O3 as analysed\",\n"
      "                           \"Le Maitre (1976) volcanic\", \"Le Maitre (1976) plutonic\",\n"
      "                           \"Middlemost (1989) by TAS field\", \"Fixed Fe2O3/FeO ratio\"\n"
      "  type edCipwRatio \"0.2\"    the Fe2O3/FeO ratio of the fixed ratio\n"
      "  choose rgpCipwScope \"...\" \"Every sample\" or \"Samples reporting one iron oxide\"\n"
      "  click cbCipwMnO          MnO with FeO, or not\n"
      "  click BitBtnOK           writes DAT/CIPW.TXT and shows it in the result window\n"
      "                           (TEditForm; close it with close); a ratio it cannot use\n"
      "                           is a message, and the options stay open\n"
      "  click BitBtnCancel       closes the options and runs nothing\n";
  help +=
      "\n"
      "menu \"Whole Data\" (File) turns the whole-data reading on or off (off at first\n"
      "start; _log.txt keeps it as DATA=WHOLE while it is on) and reads the open data set\n"
      "again. With it on: every FIELD and element column is read, names and texts whole\n"
      "(lists, legends, identify, pages and result files show them so, and a join matches\n"
      "whole names), column names are read for what they hold (SiO2, La(ppm), 87Sr/86Sr,\n"
      "LOI), the element table runs from H to U, a missing cell stays missing (never drawn\n"
      "or counted, whatever ZeroOk says; written back as an empty cell), cells below\n"
      "detection (<0.01, bdl) are kept as written, and every sample is drawn. With it off\n"
      "the program reads, draws and writes exactly as it always has.\n"
      "menu \"Show Below Detection\" (File, with Whole Data on) draws the cells below\n"
      "detection at their limit, hollow, with an arrow toward lower values (CENSORED=SHOW\n"
      "in _log.txt while on). The dump-all action shows both items with checked=1 or 0.\n";
  return help;
}

// The verbs once each, in the order of the table: click has three rows and appears one time.
std::vector<std::string> ScriptActionNames() {
  std::vector<std::string> names;
  for (const ActionForm& a : kActionForms)
    if (std::find(names.begin(), names.end(), a.verb) == names.end()) names.push_back(a.verb);
  return names;
}

// Answers the shell's dialog from the queue, oldest first. An empty result means cancelled to the
// command that asked. One note is kept for each call, whichever way it ends, for PrintFileDialogs
// to print after the line.
std::optional<std::string> ScriptHost::AskFileName(const FileDialogRequest& request) {
  std::string note = "file dialog " + Quote(request.title) + ": ";
  if (fileAnswers_.empty()) {
    fileDialogNotes_.push_back(note + "cancelled");
    return std::nullopt;
  }
  // Taken off the queue before it is judged, so that a refused answer is used up and does not go
  // to the next dialog by mistake.
  std::string path = std::move(fileAnswers_.front());
  fileAnswers_.pop_front();
  std::error_code ec;
  // Five things must hold together: a replay, no leave to replace, a dialog for saving, a path
  // outside the program folder, and a file already there. A new file outside is allowed, and so is
  // opening one. With `ec` given, exists does not throw, and a path that cannot be examined counts
  // as absent.
  if (replayFolder_ && !allowReplacing_ && request.kind == FileDialogKind::Save &&
      !InsideFolder(path, *replayFolder_) && std::filesystem::exists(path, ec)) {
    // Kept for CheckReplayedStep, which stops the replay with this text. Until then the command
    // sees a cancelled dialog, so nothing is written.
    refusedAnswer_ = "the answer " + Quote(path) + " would replace a file outside the program folder " +
                     Quote(*replayFolder_) + "; the replay of a recording replaces one only with --replace";
    fileDialogNotes_.push_back(note + "cancelled");
    return std::nullopt;
  }
  fileDialogNotes_.push_back(note + path);
  return path;
}

// An empty folder means that no replay is under way, which turns off the check on saved files.
// Queued answers are left alone.
void ScriptHost::ReplayIn(std::optional<std::string> programFolder) {
  replayFolder_ = std::move(programFolder);
  refusedAnswer_.reset();
}

// Swapped out so that a refusal is reported once and cannot be charged to a later step.
std::optional<std::string> ScriptHost::TakeRefusedAnswer() {
  std::optional<std::string> refused;
  refused.swap(refusedAnswer_);
  return refused;
}

void ScriptHost::QueueFileAnswer(std::string path) { fileAnswers_.push_back(std::move(path)); }

std::vector<std::string> ScriptHost::TakeFileDialogNotes() {
  std::vector<std::string> notes;
  notes.swap(fileDialogNotes_);
  return notes;
}

void ScriptHost::PrintProgressTo(std::ostream* out) {
  // The stream is borrowed and must outlive its use here; null goes back to silence. Replacing the
  // object ends the life of the one before, so a reference from WorkProgress must not be kept
  // across this call.
  printedProgress_ = out ? std::make_unique<PrintedProgress>(*out) : nullptr;
}

Progress& ScriptHost::WorkProgress() {
  if (printedProgress_) return *printedProgress_;
  return SilentProgress();
}

// Prints when a new tenth is reached, not at each report: 0.05 prints nothing, 0.47 prints 47%,
// and 0.49 after it prints nothing again. A jump over several tenths gives one line.
void PrintedProgress::Report(std::string_view work, double fraction) {
  // A fraction such as 0.3 may come as 0.29999... or 0.30000...04: both are 0.3.
  constexpr double kRounding = 1e-9;
  // Another work, or the same one begun again (a second file of the same name).
  if (work != work_ || fraction + kRounding < lastFraction_) {
    // Back to 0 for the new work, so its first line comes at 10% or later and a start at 0 prints
    // nothing.
    work_ = work;
    lastTenth_ = 0;
  }
  // The value as reported, before it is clamped, since the test for a restart above compares it
  // with the next report.
  lastFraction_ = fraction;
  const double clamped = std::clamp(fraction, 0.0, 1.0);
  // The small addition is needed because the cast cuts off: 0.29999999999999999 * 10 would give 2,
  // and with it the result is 3.
  const int tenth = static_cast<int>(clamped * 10.0 + kRounding);
  if (tenth <= lastTenth_) return;
  lastTenth_ = tenth;
  out_ << "progress: " << work_ << ' ' << static_cast<int>(clamped * 100.0 + kRounding) << "%\n";
  // Flushed so that the line can be seen while the work is still going on, even when the output is
  // a pipe or a file.
  out_.flush();
}

// Takes the messages out of the shell, so each is printed once. LastMessage is asked separately by
// expect and by model-curve.
void PrintMessages(Shell& shell, std::ostream& out) {
  for (const std::string& text : shell.TakeMessages()) out << "message: " << text << '\n';
}

int RunScript(Shell& shell, ScriptHost& host, std::string_view script, std::ostream& out,
              std::ostream& err) {
  // What happened before the script, such as messages from start-up, is printed first, so that it
  // does not appear as the outcome of the first line.
  PrintFileDialogs(host, out);
  PrintMessages(shell, out);
  Runner runner(shell, host, out, err);
  return runner.Run(script);
}

}  // namespace geo
