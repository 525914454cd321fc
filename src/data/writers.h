#pragma once
// The cell writers of every file the program writes in its data-file format (conversion
// results, join reports, mineral results), so that a written file opens again as a data
// set. Every cell is followed by a TAB, the last of a line included; lines end in CR LF.
// Write failures raise IoError through the TextWriter.
#include <string>

#include "base/forme.h"
#include "base/io.h"

namespace geo {

// Every writer takes the reading of the file from the header it writes (Forme::whole): the
// classic reading cuts its names to the widths of its first description, the whole-data
// reading writes every name and text whole, a missing value as an empty cell and a cell
// below detection as it was read, so that a written file reads back the same.

// The FIELDS part of a header line: "." and the first 6 characters of each FIELD name,
// trailing "." removed (the whole name in the whole-data reading).
void WriteFieldHeader(TextWriter& file, const Forme& forme);
// The same cells as a text, for result files written to other streams.
std::string FieldHeaderText(const Forme& forme);

// The title line (when the title is not empty) and the whole header line.
void WriteHeader(TextWriter& file, const Forme& forme);

// The sample name as the first cell of a written row. A name read from a cell with
// blanks before it may begin with a comment or end mark ("." "$" "*" "!" 0xA7 and the
// other end characters), which would make the reader skip the row or stop there: such a
// name gets a "_" in front (and keeps 7 characters, unless whole). Every other name is
// returned as is.
std::string RowStartName(std::string_view name, bool whole = false);

// A value cell of the whole-data reading: empty for a missing value, the text as read
// for a cell below detection (found in censored), else the shortest text that reads back
// as the same float.
std::string WholeValueText(float v, const CensoredCells* censored);

// The FIELDS part of a data row, trailing "." removed; the first FIELD as RowStartName
// gives it, so that the row reads back.
void WriteFieldValues(TextWriter& file, const Forme& forme, RowView row);
// The same cells as a text, for result files written to other streams.
std::string FieldValuesText(const Forme& forme, RowView row);

// The value part of a data row, three significant digits; "_" for a column whose flag
// is cleared. In the whole-data reading WholeValueText, and an empty cell for a column
// whose flag is cleared.
void WriteValues(TextWriter& file, const Forme& forme, const PresentFlags& flags,
                 ValueSpan values, const CensoredCells* censored = nullptr);

// A whole data row and its line end.
void WriteRow(TextWriter& file, const Forme& forme, const PresentFlags& flags,
              RowView row, const CensoredCells* censored = nullptr);

// The line holding the single byte 0xA7 that ends the data of a file, so that a reader
// takes the last row as a row.
void WriteEndLine(TextWriter& file);

// Every flag set (entries 0 to n - 1 at least): the flags of a writer call that writes all
// the values.
PresentFlags AllFlags(std::size_t n = kMaxElements + 1);

}  // namespace geo
