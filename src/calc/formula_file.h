#pragma once
// The user's formulas, kept in _calculate.txt beside the program so that they come back
// at the next start. One formula a line, "NAME = FORMULA"; lines starting with "#" and
// empty lines are comments. A line that cannot be read is reported and kept as it is,
// so that writing the file back never loses what the user typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/io.h"

namespace geo::calc {

inline constexpr const char* kFormulaFile = "_calculate.txt";

struct FormulaEntry {
  std::string name;
  std::string formula;
  friend bool operator==(const FormulaEntry&, const FormulaEntry&) = default;
};

struct FormulaFile {
  struct Line {
    std::string text;                   // the line as read (or as it will be written)
    std::optional<FormulaEntry> entry;  // the formula it holds, when it holds one
  };
  std::vector<Line> lines;
  // What was wrong with the lines left out: "line 4: ...".
  std::vector<std::string> messages;

  // The formulas in file order.
  std::vector<FormulaEntry> Formulas() const;
  // The formula of that name, or nothing.
  std::optional<FormulaEntry> Find(std::string_view name) const;
  // Puts the formula in place of the one of its name, or after the last line.
  void Set(const FormulaEntry& entry);
  // Takes out the formula of that name; false when there is none.
  bool Remove(std::string_view name);
};

// Why a name cannot name a formula (empty, or with "=", a TAB or a control character in
// it), or empty when it can.
std::string FormulaNameFault(std::string_view name);

FormulaFile ReadFormulaFile(LineReader& file);
// An absent file reads as a new one: no formula, no message, and comment lines that say
// how to write a formula. A file that is no text file (a folder, a device) reads as an
// empty one, with a message.
FormulaFile ReadFormulaFile(const std::string& path);

// The text of the file, every line ended with CR LF.
std::string FormulaFileText(const FormulaFile& file);
// Writes the file whole or not at all; raises IoError when it cannot.
void WriteFormulaFile(const std::string& path, const FormulaFile& file);

}  // namespace geo::calc
