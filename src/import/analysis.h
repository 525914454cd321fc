#pragma once
// What the columns of a table from outside hold, and the default choice of the columns
// that become the FIELDS and the element columns of the imported data file. The column
// chooser shows one ColumnInfo a source column; the user ticks and orders them into an
// ImportPlan.
//
// The data of a table start on the record after its header (the first record that is not
// empty) and end at the first empty record, or at the first record that has text in its
// first cell only and no number anywhere (the "Abbreviations:" and "References:" blocks
// after a database download). Nothing after that is read as a sample.
#include <cstddef>
#include <string>
#include <vector>

#include "base/progress.h"
#include "base/text_utils.h"
#include "import/column_names.h"
#include "import/encoding.h"
#include "import/table_source.h"

namespace geo {

enum class ColumnRole { field, element, skipped };

struct ColumnInfo {
  std::size_t index = 0;  // 0-based in the source
  std::string header;     // the header cell as written (Windows-1252)
  SplitName split;        // without unit and method
  ChemicalKind kind = ChemicalKind::other;

  // What the chooser shows, as proposed by default.
  ColumnRole role = ColumnRole::skipped;
  int position = -1;      // 0-based place among the FIELDS or the element columns
  std::string reason;     // why this role
  std::string name;       // the name it gets as a FIELD or an element column
  double factor = 1;      // unit factor; 0 when the unit cannot be read with certainty

  std::size_t numbers = 0;  // cells holding a number
  std::size_t texts = 0;    // cells holding text that is no number
  std::size_t markers = 0;  // of those, the texts meaning "no value" (n.d., <0.01, bdl)
  std::size_t empties = 0;  // empty cells (and cells missing at the end of a record)
  std::vector<std::string> firstTexts;  // the first few different texts that are no number

  long repeatOf = -1;            // index of the earlier column of the same name, or -1
  bool repeatSameValues = false;  // and whether every row holds the same value in both

  bool Numeric() const { return numbers > 0 && numbers >= texts - markers; }
};

struct TableAnalysis {
  std::string sourceName;   // the file's name without its folder (Windows-1252)
  std::string description;  // how the table was read
  TextEncoding encoding = TextEncoding::windows1252;  // of the cells, as the whole table showed it
  std::vector<ColumnInfo> columns;
  std::size_t rows = 0;            // data records: the samples
  std::size_t headerPosition = 0;  // line or row of the header
  std::size_t firstPosition = 0, lastPosition = 0;  // of the first and last data record
  std::string positionWord;        // "line" or "row"
  std::string endReason;           // why the data end before the end of the table
  std::size_t endPosition = 0;     // where they end
  std::size_t recordsAfterEnd = 0; // records after that, not read
  std::size_t longRecords = 0;     // data records with more cells than the header
  ReplacementLog headerReplacements;
};

// The choices of the user: source columns in the order they are written, each with the
// name and the unit factor it is written with.
struct PlanColumn {
  std::size_t source = 0;
  std::string name;
  double factor = 1;
};
struct ImportPlan {
  std::vector<PlanColumn> fields;    // at most 10; the first is the sample name
  std::vector<PlanColumn> elements;  // at most 60
};

struct AnalysisOptions {
  // Element codes of the multi-element order of the spider normalisation file ("Cs",
  // "Rb", ...), in that order: trace elements are ordered by it.
  std::vector<std::string> traceOrder;
  // Where the pass reports how far it has got (by the bytes of the table); none for no
  // report.
  Progress* progress = nullptr;
};

// Reads the whole table once (from its first record) and describes every column, with
// its proposed role. A text table found to be no UTF-8 only after its first piece is
// read a second time, as Windows-1252. Raises ImportError when the table has no header
// or no data.
TableAnalysis AnalyseTable(TableSource& source, const std::string& sourceName,
                           const AnalysisOptions& options);

// The default plan: the proposed FIELDS in order (sample name first, then the text
// columns in file order, up to 10) and the proposed element columns in order (major
// oxides, trace elements in the multi-element order, the rest by their count of numbers,
// up to 60).
ImportPlan DefaultPlan(const TableAnalysis& analysis);

// Empty when plan can be written, else why not (for the chooser's message box).
std::string CheckPlan(const TableAnalysis& analysis, const ImportPlan& plan);

// The multi-element order of the spider normalisation file: the codes of its longest
// header line, in order. Empty when the file cannot be read.
std::vector<std::string> ReadTraceOrder(const std::string& spidersPath);

// The cell as the program will read it: leading and trailing blanks and control
// characters taken off.
inline std::string_view TrimCell(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

// True when a record ends the data: empty, or text in its first cell only and no number.
bool EndsData(const std::vector<std::string_view>& cells, bool decimalComma);

// The 2-character code the program's header rules give an element column name.
std::string HeaderCode(const std::string& name);
// The name as the program's header rules store it (second letter in lower case, cut to
// 7 characters, PF and H2O+ as LOI, H2O- as Hum).
std::string StoredElementName(const std::string& name);

}  // namespace geo
