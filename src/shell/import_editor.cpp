// The import editor: a table pasted from the clipboard is saved under the fixed name
// that the input mode opens when the editor closes.
#include "base/io.h"
#include "shell/commands.h"
#include "shell/shell.h"

namespace geo {

std::vector<std::string> SplitMemoLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string cur;
  bool pending = false;  // a line has begun since the last break
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      pending = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(cur);
  return lines;
}

void EditorPaste(Session& s) {
  Control& memo = s[ControlId::Memo];
  memo.items.clear();
  memo.items = SplitMemoLines(s.frontEnd.ClipboardText());
}

void EditorSave(Session& s, const std::string& fileName) {
  Control& memo = s[ControlId::Memo];
  // The end-of-data mark that the row reader stops at; it stays in the memo.
  memo.items.push_back("\xA7");
  TextWriter out;
  out.Create(ResolveFileName(s.shell.programFolder, fileName));
  for (const std::string& line : memo.items) out.WriteLine(line);
  out.Close();
}

}  // namespace geo
