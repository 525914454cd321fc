#include "shell/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shell/script.h"

namespace geo {

ScriptAction MenuAction(const ControlModel& model, MenuId id) {
  return {"menu " + QuoteScriptText(model[id].caption), {}};
}

ScriptAction ClickAction(const ControlModel&, ControlId id) {
  return {std::string("click ") + ControlName(id), {}};
}

namespace {

// What names an item in a script: a table's row by its first cell, any other item by
// its text.
std::string_view ItemKey(const Control& c, const std::string& item) {
  if (c.kind != ControlKind::Table) return item;
  return std::string_view(item).substr(0, item.find('\t'));
}

// Item `item` (from 1) by its key when no other item of the control has the same key, so
// that the line still finds it on data in another order; by number when the key would
// find another item first, or is empty.
std::string ItemWord(const Control& c, int item) {
  if (item >= 1 && item <= static_cast<int>(c.items.size())) {
    const std::string_view key = ItemKey(c, c.items[static_cast<std::size_t>(item - 1)]);
    const auto same = std::count_if(c.items.begin(), c.items.end(),
                                    [&](const std::string& other) { return ItemKey(c, other) == key; });
    // A first cell may read as the whole text of another row only where that row has no
    // second cell; the driver finds whole texts first.
    const bool wholeElsewhere =
        c.kind == ControlKind::Table && std::find(c.items.begin(), c.items.end(), key) != c.items.end() &&
        c.items[static_cast<std::size_t>(item - 1)] != key;
    if (same == 1 && !wholeElsewhere && (!key.empty() || c.kind != ControlKind::Table)) return QuoteScriptText(key);
  }
  return std::to_string(item);
}

}  // namespace

ScriptAction ClickItemAction(const ControlModel& model, ControlId id, int item) {
  const Control& c = model[id];
  return {std::string("click ") + c.name + " " + ItemWord(c, item), {}};
}

ScriptAction TickAction(const ControlModel& model, ControlId id, int item) {
  const Control& c = model[id];
  return {std::string("tick ") + c.name + " " + ItemWord(c, item), {}};
}

ScriptAction DropAction(const std::string& path) { return {"drop " + QuoteScriptText(path), {}}; }
ScriptAction OpenAction(const std::string& path) { return {"open " + QuoteScriptText(path), {}}; }
ScriptAction IdentifyAction(int x, int y) { return {"identify " + std::to_string(x) + " " + std::to_string(y), {}}; }

ScriptAction RadioAction(const ControlModel& model, ControlId id, int item) {
  const Control& c = model[id];
  const std::string text =
      item >= 0 && item < static_cast<int>(c.items.size()) ? c.items[static_cast<std::size_t>(item)] : std::string();
  return {std::string("choose ") + c.name + " " + QuoteScriptText(text), {}};
}

ScriptAction TypeAction(const ControlModel& model, ControlId id, const std::string& text) {
  const Control& c = model[id];
  ScriptAction a{std::string("type ") + c.name + " " + QuoteScriptText(text), {}};
  // An edit's handler may act on every text typed on the way (the barbule edit keeps the
  // last whole number it read), so each is replayed; a memo only holds its text.
  if (c.kind == ControlKind::Memo) a.mergeKey = std::string("type ") + c.name;
  return a;
}

ScriptAction UpDownAction(const ControlModel& model, ControlId id, int direction) {
  return {std::string("click ") + model[id].name + (direction > 0 ? " 1" : " -1"), {}};
}

ScriptAction CloseAction() { return {"close", {}}; }

std::string ActiveWindowLine(WindowId window) {
  return std::string("expect window ") + WindowClassName(window) + " active";
}

namespace {

namespace fs = std::filesystem;

// The path of `whole` inside `folder`, both from the root; nothing when it lies outside.
std::optional<std::string> PathInside(const fs::path& whole, const fs::path& folder) {
  const std::string inside = whole.lexically_relative(folder).generic_string();
  if (inside.empty() || inside == ".." || inside.rfind("../", 0) == 0) return std::nullopt;
  return inside;
}

// The path from the root, and where links lead, of a path and of the program folder.
struct Placed {
  fs::path whole;
  fs::path real;
};

std::optional<Placed> Place(const std::string& path) {
  std::error_code ec;
  Placed p;
  p.whole = fs::absolute(path.empty() ? std::string(".") : path, ec).lexically_normal();
  if (ec) return std::nullopt;
  p.real = fs::weakly_canonical(p.whole, ec);
  if (ec) p.real = p.whole;
  return p;
}

std::optional<std::string> RelativeInside(const std::string& path, const std::string& programFolder) {
  const std::optional<Placed> file = Place(path);
  const std::optional<Placed> folder = Place(programFolder);
  if (!file || !folder) return std::nullopt;
  if (auto inside = PathInside(file->whole, folder->whole)) return inside;
  // A file dialog may name the folder through a link, or the program may know it so.
  return PathInside(file->real, folder->real);
}

// The first line of every recording, and the line of the heading that says how this
// version replays it; a file with both is replayed as a recording.
constexpr std::string_view kHeadingFirst = "# A session of Drawing Tools for Geochemical Data, one action a line.";
constexpr std::string_view kHeadingReplay = "# A recording replays in a fresh copy of the program folder";

}  // namespace

std::string RecordedPath(const std::string& path, const std::string& programFolder) {
  if (path.empty()) return path;
  if (auto inside = RelativeInside(path, programFolder)) return *inside;
  const std::optional<Placed> file = Place(path);
  return file ? file->whole.string() : path;
}

bool InsideFolder(const std::string& path, const std::string& programFolder) {
  return RelativeInside(path, programFolder).has_value();
}

bool IsSessionRecording(std::string_view script) {
  if (script.substr(0, kHeadingFirst.size()) != kHeadingFirst) return false;
  // The heading is the block of comment lines the file begins with.
  for (std::size_t at = 0; at < script.size() && script[at] == '#';) {
    if (script.substr(at, kHeadingReplay.size()) == kHeadingReplay) return true;
    const std::size_t end = script.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;
    at = script.find_first_not_of("\r\n", end);
    if (at == std::string_view::npos) break;
  }
  return false;
}

namespace {

// A path as a shell command line takes it: in single quotes unless it needs none, and
// never across lines.
std::string ShellWord(const std::string& path) {
  const bool plain = !path.empty() && path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                             "0123456789_./-+,=") == std::string::npos;
  if (plain) return path;
  std::string word = "'";
  for (char c : path) {
    if (c == '\r' || c == '\n') continue;
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

}  // namespace

SessionRecording::~SessionRecording() {
  if (file_) std::fclose(file_);
}

std::optional<std::string> SessionRecording::Start(const std::string& path, const std::string& programFolder) {
  // The file begun before is complete, or the user learns that it is not.
  if (auto error = Stop()) return error;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return "Cannot record into " + path + ": " + std::strerror(errno);
  path_ = path;
  lastMergeKey_.clear();
  std::vector<std::string> heading = {
      std::string(kHeadingFirst) + " Replay it on the",
      "# same data with: geodraw-script --folder " + ShellWord(programFolder) + " " + ShellWord(path),
      std::string(kHeadingReplay) + " as it was when the",
      "# session began (files inside the folder are named relative to it); the replay stops with",
      "# exit code 2 at the first step that is refused or that finds another state than recorded.",
  };
  if (!history_.empty())
    heading.push_back("# The actions before the recording began come first, so that a replay starts from the same state.");
  for (const std::string& line : heading)
    if (auto error = WriteLine(line, false)) return error;
  for (const std::string& line : history_)
    if (auto error = WriteLine(line, false)) return error;
  return std::nullopt;
}

std::optional<std::string> SessionRecording::Stop() {
  if (!file_) return std::nullopt;
  const bool failed = std::fclose(file_) != 0;
  const int error = errno;
  file_ = nullptr;
  if (failed) return "Cannot write " + path_ + ": " + std::strerror(error) + "; the recording has stopped";
  return std::nullopt;
}

void SessionRecording::NoteFileAnswer(const std::string& path) {
  notes_.push_back("answer-file " + QuoteScriptText(RecordedPath(path, programFolder_)));
}

void SessionRecording::NotePaste(const std::string& text) { notes_.push_back("paste " + QuoteScriptText(text)); }

std::optional<std::string> SessionRecording::LeaveEvent(const std::optional<ScriptAction>& action,
                                                        const std::string& stateLine) {
  if (depth_ > 0) --depth_;
  if (depth_ > 0) return std::nullopt;
  std::vector<std::string> notes;
  notes.swap(notes_);
  if (!action) return std::nullopt;
  for (const std::string& note : notes) {
    history_.push_back(note);
    lastMergeKey_.clear();
    if (auto error = WriteLine(note, false)) return error;
  }
  const bool replace = !action->mergeKey.empty() && action->mergeKey == lastMergeKey_ && !history_.empty();
  if (replace) {
    history_.back() = action->line;
  } else {
    history_.push_back(action->line);
  }
  lastMergeKey_ = action->mergeKey;
  if (auto error = WriteLine(action->line, replace)) return error;
  if (stateLine.empty()) return std::nullopt;
  history_.push_back(stateLine);
  lastMergeKey_.clear();  // the next typing is a line of its own
  return WriteLine(stateLine, false);
}

std::optional<std::string> SessionRecording::WriteLine(const std::string& line, bool replaceLast) {
  if (!file_) return std::nullopt;
  if (replaceLast && std::fseek(file_, lastLineOffset_, SEEK_SET) != 0) return Fail(errno);
  const long offset = std::ftell(file_);
  if (offset < 0) return Fail(errno);
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputs("\r\n", file_) == EOF ||
      std::fflush(file_) != 0)
    return Fail(errno);
  if (replaceLast) {
    // A shorter text leaves the end of the longer one behind it.
    const long end = std::ftell(file_);
    std::error_code ec;
    if (end < 0) return Fail(errno);
    std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(end), ec);
    if (ec) return Fail(ec.value());
  }
  lastLineOffset_ = offset;
  return std::nullopt;
}

std::optional<std::string> SessionRecording::Fail(int error) {
  std::fclose(file_);
  file_ = nullptr;
  return "Cannot write " + path_ + ": " + std::strerror(error) + "; the recording has stopped";
}

std::string RecordingFrontEnd::ClipboardText() {
  std::string text = real_.ClipboardText();
  if (recording_) recording_->NotePaste(text);
  return text;
}

std::optional<std::string> RecordingFrontEnd::AskFileName(const FileDialogRequest& request) {
  std::optional<std::string> answer = real_.AskFileName(request);
  // A cancelled dialog needs no line: in a replay a dialog with no answer queued is
  // cancelled. (A command goes no further once its dialog is cancelled, so no answer of
  // a later dialog of the same action can be taken in its place.)
  if (answer && recording_) recording_->NoteFileAnswer(*answer);
  return answer;
}

}  // namespace geo
