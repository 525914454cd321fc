#include "shell/script.h"

#include <algorithm>
#include <fstream>
#include <ostream>

#include "base/numbers.h"
#include "shell/commands.h"
#include "shell/controls.h"

namespace geo {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// TAB, CR and LF as the dump writes them.
std::string DumpText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string JoinItems(const Control& c) {
  std::string out;
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    if (i > 0) out += '|';
    if (c.kind == ControlKind::CheckList && i < c.ticks.size() && c.ticks[i]) out += '+';
    out += c.items[i];
  }
  return out;
}

std::string Flag(bool b) { return b ? "1" : "0"; }

// Shown in reports: the text as the script would write it.
std::string Quote(std::string_view text) {
  std::string quoted(1, '"');
  quoted += DumpText(text);
  quoted += '"';
  return quoted;
}

class Runner {
 public:
  Runner(Shell& shell, ScriptHost& host, std::ostream& out, std::ostream& err)
      : shell_(shell), host_(host), out_(out), err_(err) {}

  int Run(std::string_view script) {
    const std::vector<std::string> lines = SplitScriptLines(script);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (shell_.QuitDone()) break;  // the program has ended
      line_ = i + 1;
      std::vector<ScriptToken> tokens;
      if (auto error = TokenizeScriptLine(lines[i], tokens)) return CannotRun(*error);
      if (tokens.empty()) continue;
      const int code = RunLine(tokens);
      PrintMessages(shell_, out_);
      if (code != kScriptOk) return code;
    }
    return kScriptOk;
  }

 private:
  int CannotRun(const std::string& what) {
    err_ << "line " << line_ << ": " << what << '\n';
    return kScriptCannotRun;
  }
  int Failed(const std::string& what) {
    err_ << "line " << line_ << ": " << what << '\n';
    return kScriptExpectFailed;
  }

  bool ModalOpen() const { return shell_.Modal() != ModalState::None; }

  std::optional<ControlId> Control(const ScriptToken& t) {
    if (t.quoted) return std::nullopt;
    return FindControl(t.text);
  }

  int RunLine(const std::vector<ScriptToken>& t) {
    const std::string& verb = t[0].text;
    if (t[0].quoted) return CannotRun("an action name is not quoted: " + Quote(verb));
    const std::size_t n = t.size();
    if (verb == "menu") {
      if (n != 2) return CannotRun("menu takes one caption");
      if (ModalOpen()) return CannotRun("a modal window is open");
      const auto id = FindMenuByCaption(shell_.Model(), t[1].text);
      if (!id) return CannotRun("no menu item " + Quote(t[1].text));
      if (!shell_.ChooseMenu(*id)) return CannotRun("menu item " + Quote(t[1].text) + " is not offered");
      return kScriptOk;
    }
    if (verb == "click") {
      if (n != 2 && n != 3) return CannotRun("click takes a name and an optional number");
      const auto id = Control(t[1]);
      if (!id) return CannotRun("no control " + t[1].text);
      const geo::Control& c = shell_.Model()[*id];
      if (n == 2) {
        if (c.kind != ControlKind::Button && c.kind != ControlKind::CheckBox)
          return CannotRun(t[1].text + " needs an item number");
        if (!shell_.Click(*id)) return CannotRun(t[1].text + " is not offered");
        return kScriptOk;
      }
      int number = 0;
      if (!ParseInt(t[2].text, number)) return CannotRun("bad number " + Quote(t[2].text));
      bool done = false;
      if (c.kind == ControlKind::List || c.kind == ControlKind::CheckList) done = shell_.ClickItem(*id, number);
      else if (c.kind == ControlKind::UpDown) done = shell_.PressUpDown(*id, number);
      else return CannotRun(t[1].text + " takes no item number");
      if (!done) return CannotRun(t[1].text + " " + t[2].text + " is not offered");
      return kScriptOk;
    }
    if (verb == "choose") {
      if (n != 3) return CannotRun("choose takes a name and a caption");
      const auto id = Control(t[1]);
      if (!id) return CannotRun("no control " + t[1].text);
      const geo::Control& c = shell_.Model()[*id];
      if (c.kind != ControlKind::RadioGroup) return CannotRun(t[1].text + " is not a radio group");
      const auto it = std::find(c.items.begin(), c.items.end(), t[2].text);
      if (it == c.items.end()) return CannotRun(t[1].text + " has no item " + Quote(t[2].text));
      if (!shell_.ChooseRadio(*id, static_cast<int>(it - c.items.begin())))
        return CannotRun(t[1].text + " is not offered");
      return kScriptOk;
    }
    if (verb == "type") {
      if (n != 3) return CannotRun("type takes a name and a text");
      const auto id = Control(t[1]);
      if (!id) return CannotRun("no control " + t[1].text);
      const ControlKind kind = shell_.Model()[*id].kind;
      if (kind != ControlKind::Edit && kind != ControlKind::Memo)
        return CannotRun(t[1].text + " is not an edit");
      if (!shell_.ChangeText(*id, t[2].text)) return CannotRun(t[1].text + " is not offered");
      return kScriptOk;
    }
    if (verb == "paste") {
      if (n != 2) return CannotRun("paste takes one text");
      host_.SetClipboard(t[1].text);
      return kScriptOk;
    }
    if (verb == "close") {
      if (n != 1) return CannotRun("close takes nothing");
      if (!shell_.CloseModal()) return CannotRun("no modal window is open");
      return kScriptOk;
    }
    if (verb == "save-diagram" || verb == "save-legend") {
      if (n != 2) return CannotRun(verb + " takes a file name");
      if (ModalOpen()) return CannotRun("a modal window is open");
      const bool ok = verb == "save-diagram" ? host_.SaveDiagramImage(t[1].text)
                                             : host_.SaveLegendImage(t[1].text);
      if (!ok) return CannotRun("cannot write " + t[1].text);
      return kScriptOk;
    }
    if (verb == "dump") {
      if (n != 2) return CannotRun("dump takes a file name");
      std::ofstream file(t[1].text, std::ios::binary | std::ios::trunc);
      file << DumpMainWindow(shell_);
      file.close();
      if (!file) return CannotRun("cannot write " + t[1].text);
      return kScriptOk;
    }
    if (verb == "expect") return Expect(t);
    return CannotRun("unknown action " + verb);
  }

  // An item number or arrow direction: a whole number of at most 6 characters.
  static bool ParseInt(const std::string& text, int& value) {
    long long v = 0;
    if (text.size() > 6 || !ParseWholeNumber(text, v)) return false;
    value = static_cast<int>(v);
    return true;
  }

  int ExpectText(const std::string& what, const std::string& found, const std::string& wanted) {
    if (found == wanted) return kScriptOk;
    return Failed("expected " + what + " " + Quote(wanted) + ", found " + Quote(found));
  }

  int Expect(const std::vector<ScriptToken>& t) {
    const std::size_t n = t.size();
    if (n < 2) return CannotRun("expect takes a subject");
    const ControlModel& m = shell_.Model();
    const std::string& subject = t[1].text;
    if (!t[1].quoted && subject == "caption") {
      if (n != 3) return CannotRun("expect caption takes a text");
      return ExpectText("the caption", m[WindowId::TMainForm].caption, t[2].text);
    }
    if (!t[1].quoted && subject == "message") {
      if (n != 3) return CannotRun("expect message takes a text");
      return ExpectText("the message", shell_.LastMessage(), t[2].text);
    }
    if (!t[1].quoted && subject == "window") {
      if (n != 5 || t[3].text != "caption") return CannotRun("expect window CLASS caption \"TEXT\"");
      const auto w = FindWindow(t[2].text);
      if (!w) return CannotRun("no window " + t[2].text);
      return ExpectText(t[2].text + " caption", m[*w].caption, t[4].text);
    }
    if (!t[1].quoted && subject == "menu") {
      if (n != 4) return CannotRun("expect menu \"CAPTION\" visible|hidden|enabled|disabled");
      const auto id = FindMenuByCaption(m, t[2].text);
      if (!id) return CannotRun("no menu item " + Quote(t[2].text));
      const MenuItem& item = m[*id];
      const std::string& state = t[3].text;
      bool ok;
      std::string found;
      if (state == "visible" || state == "hidden") {
        ok = item.visible == (state == "visible");
        found = item.visible ? "visible" : "hidden";
      } else if (state == "enabled" || state == "disabled") {
        ok = item.enabled == (state == "enabled");
        found = item.enabled ? "enabled" : "disabled";
      } else {
        return CannotRun("unknown menu state " + state);
      }
      if (ok) return kScriptOk;
      return Failed("expected menu " + Quote(t[2].text) + " " + state + ", found " + found);
    }
    const auto id = Control(t[1]);
    if (!id) return CannotRun("no control " + subject);
    const geo::Control& c = m[*id];
    if (n == 3) {
      const std::string& state = t[2].text;
      if (state == "visible" || state == "hidden") {
        if (c.visible == (state == "visible")) return kScriptOk;
        return Failed("expected " + subject + " " + state + ", found " + (c.visible ? "visible" : "hidden"));
      }
      if (state == "checked" || state == "unchecked") {
        if (c.kind != ControlKind::CheckBox) return CannotRun(subject + " is not a check box");
        if (c.checked == (state == "checked")) return kScriptOk;
        return Failed("expected " + subject + " " + state + ", found " + (c.checked ? "checked" : "unchecked"));
      }
      return CannotRun("unknown state " + state);
    }
    if (n == 4) {
      const std::string& what = t[2].text;
      if (what == "caption") return ExpectText(subject + " caption", c.caption, t[3].text);
      if (what == "text") {
        if (c.kind == ControlKind::Memo) {
          std::string joined;
          for (const std::string& line : c.items) joined += line + "\n";
          return ExpectText(subject + " text", joined, t[3].text);
        }
        return ExpectText(subject + " text", c.text, t[3].text);
      }
      if (what == "hint") return ExpectText(subject + " hint", c.hint, t[3].text);
      if (what == "items") return ExpectText(subject + " items", JoinItems(c), t[3].text);
      return CannotRun("unknown property " + what);
    }
    return CannotRun("bad expect");
  }

  Shell& shell_;
  ScriptHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  std::size_t line_ = 0;
};

}  // namespace

std::optional<std::string> TokenizeScriptLine(std::string_view line, std::vector<ScriptToken>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') return std::nullopt;
    ScriptToken token;
    if (line[i] == '"') {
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
        if (i >= line.size()) return "a \\ ends the line";
        const char e = line[i++];
        switch (e) {
          case 't': token.text += '\t'; break;
          case 'n': token.text += '\n'; break;
          case '\\': token.text += '\\'; break;
          case '"': token.text += '"'; break;
          case 'x': {
            if (i + 2 > line.size()) return "\\x needs two hexadecimal digits";
            const int hi = HexDigit(line[i]);
            const int lo = HexDigit(line[i + 1]);
            if (hi < 0 || lo < 0) return "\\x needs two hexadecimal digits";
            token.text += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
          }
          default: return std::string("unknown escape \\") + e;
        }
      }
      if (!closed) return "a quoted text is not closed";
      if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') return "a quoted text runs into the next word";
    } else {
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
        if (line[i] == '"') return "a quote inside a word";
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
}

std::vector<std::string> SplitScriptLines(std::string_view text) {
  // A script breaks into lines as pasted text does.
  return SplitMemoLines(text);
}

std::string DumpMainWindow(const Shell& shell) {
  const ControlModel& m = shell.Model();
  std::vector<std::string> lines;
  for (const geo::Control& c : m.controls) {
    if (c.window != WindowId::TMainForm) continue;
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
      case ControlKind::Memo:
      case ControlKind::UpDown: break;
    }
    lines.push_back(std::move(line));
  }
  for (const MenuItem& item : m.menus)
    lines.push_back("menu:" + DumpText(item.caption) + "\tvisible=" + Flag(item.visible) +
                    "\tenabled=" + Flag(item.enabled));
  lines.push_back("window:TMainForm\tcaption=" + DumpText(m[WindowId::TMainForm].caption));
  // Sorted by the first cell, byte by byte.
  auto firstCell = [](const std::string& l) { return std::string_view(l).substr(0, l.find('\t')); };
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    const std::string_view x = firstCell(a), y = firstCell(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) {
                                          return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
                                        });
  });
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

void PrintMessages(Shell& shell, std::ostream& out) {
  for (const std::string& text : shell.TakeMessages()) out << "message: " << text << '\n';
}

int RunScript(Shell& shell, ScriptHost& host, std::string_view script, std::ostream& out,
              std::ostream& err) {
  PrintMessages(shell, out);
  Runner runner(shell, host, out, err);
  return runner.Run(script);
}

}  // namespace geo
