#pragma once
// The two readers every data-file loader rests on: ReadHeader for the optional title
// line and the header line, ReadRow for one data row. Files are TAB-separated single-byte
// text: cells between TABs, lines ending in CR LF (LF or CR alone are read too).
#include <cstdint>
#include <string_view>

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
// False when the header cannot be used (more than 10 FIELDS columns, or a FIELDS column
// after an element column); the FIELDS read so far stay registered.
bool ReadHeader(LineReader& file, Forme& forme, bool fieldsOnly);

// Registers one header cell t of column number c (1-based, counting every cell).
void AddHeaderColumn(std::string_view t, std::size_t c, Forme& forme, bool fieldsOnly, bool& ok);

// The value of a data cell already trimmed: the first "," counts as ".", a leading "."
// gets a "0" in front (so "." alone reads as 0), and a number is an
// optional sign, digits with an optional fraction or a fraction alone, and an optional
// exponent, rounded to the nearest float. Anything else (and a number too large for a
// float) is kMissing; with zeroOk off, so is a negative number.
float ReadValue(std::string_view cell, bool zeroOk);

// Reads the next data row into row. counter counts the rows read from this file (start it
// at 0); it numbers the samples of a file without FIELDS. end reports the end of the data;
// then row holds nothing useful and counter is unchanged. zeroOk off turns negative values
// into kMissing. When name is given, it receives the sample name as the row spells it
// (trimmed, before it is cut or padded to 7 characters); it views the text of file or
// of row, so it holds until the next read.
void ReadRow(LineReader& file, const Forme& forme, SampleRow& row, std::uint32_t& counter,
             bool& end, bool zeroOk, std::string_view* name = nullptr);

}  // namespace geo
