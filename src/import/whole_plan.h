#pragma once
// The whole-data proposal of ProposeColumns (import/analysis.h): every text column a
// FIELD, every column of numbers kept, names whole.
#include "import/analysis.h"

namespace geo {

// Proposes the columns of a for a.choices (whole data), every role reset before.
void ProposeWhole(TableAnalysis& a);

// The name a column of numbers gets in a whole-data file: the reading's name for an
// analysis (SiO2, FeOT, Ni, 87Sr/86Sr), the header as written for a plain column and for
// an analysis in a unit that cannot be converted (NIO mol%); TABs and line breaks as
// blanks, no "." or "_" in front (which would make it a FIELD).
std::string WholeColumnName(const ColumnInfo& c);

// A FIELD name in a whole-data file: the header as written, TABs and line breaks as
// blanks, no "." or "_" in front; "F" when nothing is left.
std::string WholeFieldName(const ColumnInfo& c);

}  // namespace geo
