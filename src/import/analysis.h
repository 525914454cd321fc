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
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/progress.h"
#include "base/text_utils.h"
#include "chem/column_reading.h"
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

  // The whole-data reading of the header (chem/column_reading.h).
  ColumnReading reading;
  // GEOROC's reference keys (import/reference_keys.h): cells that hold keys beside other
  // text, of those the numbers once the keys are off ("720000000 [20128]"), and cells of
  // keys only ("[2105][2124]"); cells of sample names marked "s_".
  std::size_t keyed = 0, keyNumbers = 0, keysOnly = 0, marked = 0;

  bool Numeric() const { return numbers > 0 && numbers >= texts - markers; }
  // The same, when the reference keys are taken off the cells.
  bool NumericAs(bool keysOff) const {
    if (!keysOff) return Numeric();
    const std::size_t n = numbers + keyNumbers, t = texts - keyNumbers;
    return n > 0 && n >= t - markers;
  }
};

// What the user chose in the chooser beside the columns: the whole-data plan (any number
// of FIELDS and columns, names whole) or the classic one (10 FIELDS, 60 element columns,
// 7-character names); GEOROC's reference keys and "s_" taken off; the rows of one sample
// merged into one (a long table, one row a sample and method).
struct ImportChoices {
  bool wholeData = false;
  bool keysOff = false;
  bool mergeRows = false;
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

  long sampleColumn = -1;          // the column named as the sample name, -1 when none
  std::size_t distinctSamples = 0; // distinct names in it: fewer than rows in a long table
  bool emptyHeader = false;        // the header row has no name at all (C1, C2, ...)
  // The footer of a database download: the lines of its "Abbreviations:" block, and its
  // "References:" block as reference keys ("[1021]") with their citations.
  std::vector<std::string> abbreviations;
  std::vector<std::pair<std::string, std::string>> references;

  std::vector<std::string> traceOrder;  // of the options it was read with
  ImportChoices choices;                // that the proposed roles follow

  bool HasKeys() const {
    for (const ColumnInfo& c : columns)
      if (c.keyed > 0) return true;
    return false;
  }
  bool RepeatsSamples() const { return sampleColumn >= 0 && distinctSamples < rows; }
};

// The choices of the user: source columns in the order they are written, each with the
// name and the unit factor it is written with.
// A column is written whole, or (the FIELD REFS) as the reference keys of its cells.
enum class CellPart : std::uint8_t { whole, keys };
struct PlanColumn {
  std::size_t source = 0;
  std::string name;
  double factor = 1;
  CellPart part = CellPart::whole;
};
struct ImportPlan {
  std::vector<PlanColumn> fields;    // classic: at most 10; the first is the sample name
  std::vector<PlanColumn> elements;  // classic: at most 60; whole data: every column of numbers
  ImportChoices choices;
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

// Proposes the role, place, name and reason of every column anew, for the choices:
// - classic (as AnalyseTable does): the sample name and the text columns as FIELDS in
//   file order, up to 10, names of 7 characters; the columns of numbers that name an
//   element or oxide as element columns, up to 60: majors, then traces in the
//   multi-element order, then the rest by their count of numbers;
// - whole data: the sample name as FIELD 1, every other text column as a FIELD, every
//   column of numbers kept: the analyses (majors, traces in the multi-element order,
//   the other elements by atomic number, isotopes) and then the plain columns
//   (coordinates, ages, identifiers) in file order; names whole, read by ReadColumnName.
void ProposeColumns(TableAnalysis& analysis, const ImportChoices& choices);

// The choices the chooser starts with: whole data; GEOROC's reference keys and "s_" off
// when the table has them; rows merged when the sample names repeat.
ImportChoices DefaultChoices(const TableAnalysis& analysis);

// The default plan: the proposed FIELDS and element columns in order, with the choices
// they were proposed for; with reference keys off, the keys of the sample names go to a
// FIELD REFS after the sample name.
ImportPlan DefaultPlan(const TableAnalysis& analysis);

// The unit factor a column of numbers is proposed with: the classic factor, or in the
// whole-data plan the reading's (1 for a unit that cannot be converted: the values are
// kept as written, the unit in the column's name).
double ProposedFactor(const TableAnalysis& analysis, const ColumnInfo& c);

// Adds the FIELD REFS after the sample name when the plan takes the keys off and the
// sample names carry them; nothing otherwise.
void AddReferenceField(const TableAnalysis& analysis, ImportPlan& plan);

// A name that `taken` does not hold yet: the classic form cuts it to 7 characters with
// the number at its end (ROCK, ROCK2, ROCK3 ... LOCATI9, LOCAT10), the whole form adds
// " 2", " 3" ... to the whole name. taken compares without regard to letter case.
std::string UniqueName(const std::string& name, bool classic, const std::vector<std::string>& taken);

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

// Where the header of a table is: the first record that is not empty. A first record of
// several cells that are all empty, followed by a record that holds a number, is a
// header of empty names (the columns are named C1, C2, ...): `cells` then holds that
// next record, the first sample, which the caller reads as data.
struct HeaderFound {
  bool found = false;
  bool empty = false;      // a header of empty names
  std::size_t width = 0;   // its cells
  std::size_t position = 0;
};
HeaderFound FindHeader(TableSource& source, std::vector<std::string_view>& cells, bool decimalComma);

// The records of a table below its header, read from where the source stands (its first
// record): FindHeader, then each record in turn into cells. With a header of empty
// names, the record FindHeader read is the first one given.
class RecordsBelowHeader {
 public:
  RecordsBelowHeader(TableSource& source, std::vector<std::string_view>& cells, bool decimalComma)
      : source_(source), cells_(cells), header_(FindHeader(source, cells, decimalComma)), pending_(header_.empty) {}
  const HeaderFound& Header() const { return header_; }
  // The next record; false at the end of the table.
  bool Next() {
    if (pending_) {
      pending_ = false;
      return true;
    }
    return source_.Next(cells_);
  }

 private:
  TableSource& source_;
  std::vector<std::string_view>& cells_;
  HeaderFound header_;
  bool pending_;
};

// True when a record ends the data: empty, or text in its first cell only and no number.
bool EndsData(const std::vector<std::string_view>& cells, bool decimalComma);

// The 2-character code the program's header rules give an element column name.
std::string HeaderCode(const std::string& name);
// The name as the program's header rules store it (second letter in lower case, cut to
// 7 characters, PF and H2O+ as LOI, H2O- as Hum).
std::string StoredElementName(const std::string& name);

}  // namespace geo
