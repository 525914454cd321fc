#pragma once
// Writes the chosen columns of a table from outside as a data file of the program's own
// format: Windows-1252, lines ending in CR LF, a TAB after every cell; a title line "_"
// and the source file's name, the header (".NAME" for a FIELD, the element names), one
// row a sample, and the line holding the byte 0xA7 that ends the data.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/analysis.h"

namespace geo {

// Sample names that are different in full but the same in their first 7 characters,
// which is all the FIELDS lists keep of them.
struct NameClash {
  std::string cut;                      // the first 7 characters
  std::vector<std::string> names;       // the full names met (at most 5)
  std::vector<std::size_t> positions;   // where each was met
};

// The clashes a report lists in full; the others are counted. A million sample names of
// one prefix gave a hundred thousand lines, more than anyone reads.
inline constexpr std::size_t kListedClashes = 100;

// Finds the clashes among sample names as they come, by their first 7 characters. Only
// the first full name of each is kept, in one arena, so that a million samples cost some
// tens of bytes each.
class SampleNameClashes {
 public:
  // A sample name met at position (a line or a row).
  void Add(std::string_view name, std::size_t position);
  // The first kListedClashes clashes, in the order they were found.
  std::vector<NameClash>& Listed() { return listed_; }
  // The clashes found beyond them.
  std::size_t NotListed() const { return notListed_; }

 private:
  struct Entry {
    std::size_t offset = 0, length = 0, position = 0, clash = 0;  // clash: 1-based in listed_
  };
  std::unordered_map<std::uint64_t, Entry> index_;
  std::string arena_;
  std::vector<NameClash> listed_;
  std::size_t notListed_ = 0;
};

// A column whose values differed between the merged rows of some samples.
struct MergeConflict {
  std::size_t column = 0;             // 0-based in the source
  std::size_t samples = 0;
  std::vector<std::string> examples;  // the first few sample names
};

struct ImportResult {
  std::size_t rows = 0;               // the samples written
  std::size_t records = 0;            // the data records read: more than rows when merged
  ReplacementLog replacements;        // in the header and the cells written
  std::vector<NameClash> clashes;     // the first kListedClashes
  std::size_t clashesNotListed = 0;   // the clashes beyond them
  std::size_t guardedFirstCells = 0;  // rows whose first cell got a "_" in front
  std::vector<MergeConflict> conflicts;
};

// Reads source again from its first record and writes the columns of plan (which
// CheckPlan accepts) to out. The values are those of the source: a number with unit
// factor 1 keeps its text (a decimal comma becomes a point), other numbers are the
// product written with the digits of the source; a cell that holds no number keeps its
// text, an empty cell stays empty. A first cell that begins with a character the program
// reads as a comment or an end of data ($ * . ! and the pound and section signs) gets a
// "_" in front. The cells are read in the encoding the analysis found. The pass reports
// how far it has got to progress when one is given. Raises ImportError when the table is
// no longer what the analysis read, and the errors of out as IoError.
//
// The plan's choices: with reference keys off, GEOROC's keys are taken off every cell but
// the cells of keys only, the sample name loses its "s_" and the FIELD REFS gets its keys;
// with rows merged, each sample is one row (import/merge.h), written once every row is
// read.
ImportResult WriteImportedTable(TableSource& source, const TableAnalysis& analysis, const ImportPlan& plan,
                                std::ostream& out, Progress* progress = nullptr);

// The default name of the imported data file: the source's name without its folder and
// extension, with ".txt" (GALAPAGOS_RIDGE.csv gives GALAPAGOS_RIDGE.txt).
std::string DefaultImportName(const std::string& sourcePath);

// The name of the header check report beside a data file: GALAPAGOS_RIDGE_check.txt.
std::string CheckReportName(const std::string& dataFileName);

// The file name without its folder, as the program's text (UTF-8 names converted).
std::string SourceFileName(const std::string& path);

}  // namespace geo
