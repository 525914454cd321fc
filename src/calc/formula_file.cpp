/*
 * Keeps the user's formulas as lines of text, each with a name and formula beside it when the line
 * holds a good one. Reading stores every line, good or bad, and puts the reason for a refused one
 * in messages. Find, Formulas, Set and Remove look only at lines with an entry, while
 * FormulaFileText joins the texts of all lines. Comments and refused lines therefore survive
 * reading the file and writing it back.
 */
#include "calc/formula_file.h"

#include <filesystem>

#include "base/text_utils.h"
#include "calc/formula.h"

namespace geo::calc {

namespace {

// Cuts spaces and TABs only; a string of nothing else comes back empty.
std::string Trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

constexpr const char* kHeading[] = {
    "# Formulas of Calculate > User Formula, one a line: NAME = FORMULA",
    "# Columns by name (\"87Sr/86Sr\" in quotes), + - * / ^, sqrt, log10, ln, exp,",
    "# La_N (normalised), mol(MgO) (molar proportion). For example:",
    "# Sr/Y = Sr / Y",
};

}  // namespace

std::string FormulaNameFault(std::string_view name) {
  if (Trimmed(name).empty()) return "a formula needs a name";
  for (const char c : name) {
    // The reader cuts a line at its first "=": "a=b = Sr" would come back as the name "a" with the
    // formula "b = Sr".
    if (c == '=') return "a name cannot hold \"=\"";
    // The cast matters where char is signed: the bytes of an accented UTF-8 letter are negative
    // there and would pass for control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a name cannot hold a TAB or a control character";
  }
  // The blank test above guarantees that name[0] exists. The reader takes a line starting with "#"
  // for a comment, so such a formula would be gone at the next reading.
  if (name[0] == '#') return "a name cannot begin with \"#\"";
  return {};
}

std::vector<FormulaEntry> FormulaFile::Formulas() const {
  std::vector<FormulaEntry> out;
  for (const Line& l : lines)
    if (l.entry) out.push_back(*l.entry);
  return out;
}

std::optional<FormulaEntry> FormulaFile::Find(std::string_view name) const {
  for (const Line& l : lines)
    if (l.entry && l.entry->name == name) return l.entry;
  return std::nullopt;
}

void FormulaFile::Set(const FormulaEntry& entry) {
  // The text is made anew with one space on each side of "=", whatever the spacing was. Nothing is
  // checked here: a bad name or formula would show only when the file is read again.
  Line line{entry.name + " = " + entry.formula, entry};
  for (Line& l : lines) {
    if (l.entry && l.entry->name == entry.name) {
      l = std::move(line);
      return;
    }
  }
  lines.push_back(std::move(line));
}

bool FormulaFile::Remove(std::string_view name) {
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (it->entry && it->entry->name == name) {
      // erase invalidates the iterator, so the search must end here.
      lines.erase(it);
      return true;
    }
  }
  return false;
}

FormulaFile ReadFormulaFile(LineReader& file) {
  FormulaFile out;
  std::string text;
  std::size_t number = 0;
  while (file.ReadLine(text)) {
    ++number;
    // A file saved as UTF-8 more than once may begin with several byte-order marks. The
    // reader skips the first; the others are no part of the first line either: kept, they
    // would begin a name that the file written back no longer holds.
    if (number == 1)
      while (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Holds the untrimmed text and is stored at the end of the pass whatever the checks say; they
    // decide only whether entry is set.
    FormulaFile::Line line{text, std::nullopt};
    const std::string trimmed = Trimmed(text);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!trimmed.empty() && trimmed[0] != '#') {
      const std::size_t eq = trimmed.find('=');
      if (eq == std::string::npos) {
        out.messages.push_back(where + "no \"=\" between a name and a formula");
      } else {
        FormulaEntry entry{Trimmed(std::string_view(trimmed).substr(0, eq)),
                           Trimmed(std::string_view(trimmed).substr(eq + 1))};
        FormulaError error;
        const std::string fault = FormulaNameFault(entry.name);
        if (!fault.empty()) {
          out.messages.push_back(where + fault);
        } else if (!Formula::Parse(entry.formula, error)) {
          out.messages.push_back(where + entry.name + ": " + error.Text());
        } else if (out.Find(entry.name)) {
          // The current line is not yet in out.lines, so Find sees earlier ones only. A refused
          // line has no entry and so does not block a later good one of its name.
          out.messages.push_back(where + "a second formula named " + entry.name + ": the first is kept");
        } else {
          line.entry = std::move(entry);
        }
      }
    }
    out.lines.push_back(std::move(line));
  }
  return out;
}

FormulaFile ReadFormulaFile(const std::string& path) {
  LineReader file;
  if (!file.Open(path)) {
    FormulaFile out;
    std::error_code ec;
    // With ec, exists answers false on an error instead of raising an exception.
    if (file.Refused() || std::filesystem::exists(path, ec)) {
      // A pipe or a device at the name is never opened: it would hold the program or
      // never end.
      const std::string why = NotAFileReason(path);
      out.messages.push_back(path + " cannot be read as a file of formulas" + (why.empty() ? "" : " (" + why + ")") +
                             ": it is left as it is");
    } else {
      // A new file starts with lines that say how to write a formula.
      for (const char* line : kHeading) out.lines.push_back({line, std::nullopt});
    }
    return out;
  }
  return ReadFormulaFile(file);
}

// The last line gets its CR LF too; a file without lines gives an empty text.
std::string FormulaFileText(const FormulaFile& file) {
  std::string text;
  for (const FormulaFile::Line& l : file.lines) text += l.text + "\r\n";
  return text;
}

void WriteFormulaFile(const std::string& path, const FormulaFile& file) {
  TextWriter out;
  out.Replace(path);
  out.Write(FormulaFileText(file));
  out.Close();
}

}  // namespace geo::calc
