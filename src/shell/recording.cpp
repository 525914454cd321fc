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

ScriptAction ClickItemAction(const ControlModel& model, ControlId id, int item) {
  const Control& c = model[id];
  std::string line = std::string("click ") + c.name + " ";
  if (item >= 1 && item <= static_cast<int>(c.items.size())) {
    // By its text, which reads better and still finds the item on data in another order;
    // by number when the text would find another item first.
    const std::string& text = c.items[static_cast<std::size_t>(item - 1)];
    if (std::count(c.items.begin(), c.items.end(), text) == 1) return {line + QuoteScriptText(text), {}};
  }
  return {line + std::to_string(item), {}};
}

ScriptAction TickAction(const ControlModel& model, ControlId id, int item) {
  return {std::string("tick ") + model[id].name + " " + std::to_string(item), {}};
}

ScriptAction DropAction(const std::string& path) { return {"drop " + QuoteScriptText(path), {}}; }
ScriptAction OpenAction(const std::string& path) { return {"open " + QuoteScriptText(path), {}}; }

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
  if (file_) Stop();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return "Cannot record into " + path + ": " + std::strerror(errno);
  path_ = path;
  lastMergeKey_.clear();
  std::vector<std::string> heading = {
      "# A session of Drawing Tools for Geochemical Data, one action a line. Replay it on the",
      "# same data with: geodraw-script --folder " + ShellWord(programFolder) + " " + ShellWord(path),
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
  notes_.push_back("answer-file " + QuoteScriptText(path));
}

void SessionRecording::NotePaste(const std::string& text) { notes_.push_back("paste " + QuoteScriptText(text)); }

std::optional<std::string> SessionRecording::LeaveEvent(const std::optional<ScriptAction>& action) {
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
  return WriteLine(action->line, replace);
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
