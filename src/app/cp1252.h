#pragma once
// The one place where text crosses between the windows (QString, Unicode) and the rest
// of the program (single-byte Windows-1252 std::string).
#include <QString>
#include <string>
#include <string_view>

namespace geo {

// Every byte has a character: 0x80-0x9F through the Windows-1252 table, the five bytes
// that table leaves free (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the control characters of
// the same number, so that any file's bytes come back unchanged by ToCp1252.
QString FromCp1252(std::string_view text);

// A character that Windows-1252 cannot hold (a Greek letter or an emoji pasted from a
// spreadsheet) becomes "?", one per character, so the line keeps its cells and its
// length in characters.
std::string ToCp1252(const QString& text);

}  // namespace geo
