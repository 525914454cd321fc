// The import editor: a table pasted from the clipboard is saved under the fixed name
// that the input mode opens when the editor closes.
#include <algorithm>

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
  // The file is replaced whole or not at all: a save that fails (a full disk, a folder
  // that cannot be written) leaves the file as it was, the memo as it was, and the name
  // remembered, so that closing the editor does not open the old file as if it were the
  // table just pasted.
  try {
    TextWriter out;
    out.Replace(ResolveFileName(s.shell.programFolder, fileName));
    for (const std::string& line : memo.items) out.WriteLine(line);
    out.Close();
  } catch (const IoError&) {
    memo.items.pop_back();
    if (std::find(s.editorNotSaved.begin(), s.editorNotSaved.end(), fileName) == s.editorNotSaved.end())
      s.editorNotSaved.push_back(fileName);
    throw;
  }
  std::erase(s.editorNotSaved, fileName);
}

bool EditorFilesSaved(Session& s) {
  if (s.editorNotSaved.empty()) return true;
  std::string names;
  for (const std::string& name : s.editorNotSaved) names += (names.empty() ? "" : ", ") + name;
  s.editorNotSaved.clear();
  s.ShowMessage("The data files were not opened: " + names + " could not be written.");
  return false;
}

}  // namespace geo
