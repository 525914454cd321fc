#pragma once
// The two readers every data-file loader rests on: ReadHeader for the optional title
// line and the header line, ReadRow for one data row. Files are TAB-separated single-byte
// text: cells between TABs, lines ending in CR LF (LF or CR alone are read too).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_reading.h"
#include "base/forme.h"
#include "base/io.h"

namespace geo {

// True for the first characters that end the data: "!", the pound signs 0xA3 and 0x9C,
// the section signs 0xA7 and 0xF5 (Windows and DOS code pages).
bool IsEndCharacter(char c);
// A line skipped before a data row: it begins with "$", "*" or ".".
bool IsCommentLine(std::string_view line);
// A line that ends the data: an empty line, a line that begins with an end character,
// or a line holding only the section sign as UTF-8 (bytes C2 A7; TABs or blanks after it
// allowed), which is how the end line looks once a data file has been saved as UTF-8.
bool EndsData(std::string_view line);

// Reads the title line, if any, and the header line into forme and leaves file at the
// first data row. With fieldsOnly (list files) only FIELDS columns are registered.
// False when the header cannot be used (more than 10 FIELDS columns in the classic
// reading, or a FIELDS column after an element column); the FIELDS read so far stay
// registered.
//
// The whole-data reading (reading.whole) keeps every FIELDS and element column with its
// name whole and codes each element column by what its name says it holds
// (ReadColumnName): an oxide or an element by its symbol, LOI as "Lo" and H2O- as "Hu",
// anything else ("87Sr/86Sr", "LATITUDE") as "..", which no element matches. The empty
// cells that end a header (every file the program writes ends its lines with a TAB) are
// no columns. notes, when given, receives what a user should know of the header: a
// column without a name (read as "column N"), a name that two columns share (both
// kept), and, when the header is refused, why.
bool ReadHeader(LineReader& file, Forme& forme, bool fieldsOnly, const DataReading& reading = {},
                std::vector<std::string>* notes = nullptr);

// Registers one header cell t of column number c (1-based, counting every cell).
void AddHeaderColumn(std::string_view t, std::size_t c, Forme& forme, bool fieldsOnly, bool& ok);

// The value of a data cell already trimmed: the first "," counts as ".", a leading "."
// gets a "0" in front (so "." alone reads as 0), and a number is an
// optional sign, digits with an optional fraction or a fraction alone, and an optional
// exponent, rounded to the nearest float. Anything else (and a number too large for a
// float) is kMissing; with zeroOk off, so is a negative number.
float ReadValue(std::string_view cell, bool zeroOk);

// The value of a data cell already trimmed, in the whole-data reading: a number as
// ReadValue reads it (negative ones too: ZeroOk decides about them when they are drawn);
// a cell below detection, "<0.01" or "< 0,25" with its limit, "bdl", "b.d.l.", "<dl" or
// "<LOD" without one, as an entry of censored; anything else ("n.d.", "-", an empty
// cell, a word) MissingValue().
float ReadWholeValue(std::string_view cell, CensoredCells& censored);

// Reads the next data row into row. counter counts the rows read from this file (start it
// at 0); it numbers the samples of a file without FIELDS. end reports the end of the data;
// then row holds nothing useful and counter is unchanged. zeroOk off turns negative values
// into kMissing. When name is given, it receives the sample name as the row spells it
// (trimmed, before it is cut or padded to 7 characters); it views the text of file or
// of row, so it holds until the next read.
//
// A header of the whole-data reading (forme.whole) gives row every FIELD whole (an empty
// cell is the empty text, as are the FIELDS a short row lacks) and every value by
// ReadWholeValue into censored (which must be given), MissingValue() for the values a
// short row lacks; zeroOk plays no part.
void ReadRow(LineReader& file, const Forme& forme, SampleRow& row, std::uint32_t& counter,
             bool& end, bool zeroOk, std::string_view* name = nullptr, CensoredCells* censored = nullptr);

}  // namespace geo
