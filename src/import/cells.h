#pragma once
// Cells of a table from outside as the imported data file holds them: text in
// Windows-1252 with no TAB or line break inside, numbers with a decimal point.
#include <string>
#include <string_view>
#include <vector>

#include "import/encoding.h"

namespace geo {

// True when a text holds a byte above 0x7F.
bool HasHighBytes(std::string_view s);

// True when every cell of a record is blank.
bool IsEmptyRecord(const std::vector<std::string_view>& cells);

// Appends a cell's text: blanks and control characters at its ends taken off, UTF-8
// converted to Windows-1252 (replacements counted in log when given), and a TAB or line
// break inside made a blank, so that the cell never breaks a line of the data file.
void AppendCleanText(std::string& out, std::string_view cell, bool utf8, ReplacementLog* log);
// The same in scratch, which it returns.
const std::string& CleanText(std::string_view cell, bool utf8, std::string& scratch, ReplacementLog* log);

// The value of a number text (IsNumberText holds): a decimal comma reads as the point.
double ParseNumber(std::string_view text);

// Appends a number text as the program reads it best: a decimal comma becomes a point,
// and a leading point gets its 0 (".5" is 0.5, "-.5" is -0.5), so that no row begins
// with "." and is taken for a comment line.
void AppendNumberText(std::string& out, std::string_view text);

// Appends value x factor with as many significant digits as the number text has (at
// least one): 0.0523 wt% x 10000 is 523 ppm, not 523.0000000000001.
void AppendScaled(std::string& out, std::string_view text, double factor);

}  // namespace geo
