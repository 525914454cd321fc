#pragma once
// The header check report: before any calculation, how the program understands every
// column of a table. Written beside an imported data file (NAME_check.txt) and shown in
// the result window; the same report is made for a file already in the program's format.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "base/io.h"
#include "import/analysis.h"
#include "import/import_writer.h"

namespace geo {

struct CheckColumn {
  std::size_t number = 0;   // 1-based in the file
  std::string source;       // the header cell as written
  std::string became;       // "FIELD 1", "element 3" or "skipped"
  std::string name, code, unit, factor;
  std::size_t numbers = 0, missing = 0;
  std::vector<std::string> texts;  // the first few texts that are no number
  std::string why;
};

struct CheckReading {
  std::string column;  // the name as the program stores it
  std::string note;
};

struct HeaderCheck {
  std::string title;
  std::vector<std::pair<std::string, std::string>> facts;  // how the file was read
  std::vector<CheckColumn> columns;
  std::vector<CheckReading> readings;
  std::vector<NameClash> clashes;   // the first kListedClashes
  std::size_t clashesNotListed = 0;  // the clashes beyond them, counted
  ReplacementLog replacements;
  std::string positionWord = "line";

  // Of a whole-data import only: the values that differed between merged rows (column,
  // samples, the first few of them), and the footer of the download.
  bool wholeData = false;
  bool merged = false;
  std::vector<std::pair<std::string, MergeConflict>> conflicts;
  std::vector<std::pair<std::string, std::string>> references;
  std::vector<std::string> abbreviations;
};

// The report of an import: what became of every source column of analysis under plan,
// and what writing it met. dataFileName is the name of the written data file.
HeaderCheck CheckImport(const TableAnalysis& analysis, const ImportPlan& plan, const ImportResult& result,
                        const std::string& dataFileName);

// The report of a data file in the program's own format, read from file at its first
// line; name is the file's name for the title.
HeaderCheck CheckDataFile(LineReader& file, const std::string& name);

// What the program's rules make of an element column name (as stored) that a geochemist
// may not expect: a header code that the formula reads otherwise (KO is no potassium
// column), a code of no element, a one-letter column (an element in ppm), a name that is
// no chemistry but carries an element's code (LATITUDE reads as La). chemical tells
// whether the source name is an element or oxide name.
std::vector<std::string> ElementReadings(const std::string& storedName, bool chemical);

// Writes the report: Windows-1252, CR LF, a TAB after every cell.
void WriteHeaderCheck(const HeaderCheck& check, std::ostream& out);

}  // namespace geo
