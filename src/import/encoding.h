#pragma once
// The text of tables from outside arrives as UTF-8 (with or without a byte-order mark)
// or as Windows-1252; the program keeps Windows-1252. A UTF-8 character that Windows-1252
// lacks becomes its closest plain form ("−" the minus sign becomes "-", "₂" becomes "2",
// "ő" becomes "o") or "?", and every such replacement is counted for the header check.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace geo {

enum class TextEncoding { utf8, windows1252 };

// Checks bytes for UTF-8 piece by piece: a character may be split between two pieces.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);
  // True when every byte fed so far belongs to a well-formed UTF-8 character and no
  // character was left unfinished.
  bool Valid() const { return valid_ && pending_ == 0; }
  // True when a byte fed so far cannot belong to UTF-8 text, whatever bytes follow.
  bool Broken() const { return !valid_; }
  // True when some byte above 0x7F was met (pure ASCII reads the same either way).
  bool SawNonAscii() const { return nonAscii_; }

 private:
  bool valid_ = true;
  bool nonAscii_ = false;
  int pending_ = 0;          // continuation bytes still expected
  std::uint32_t lowest_ = 0;  // smallest code point the started sequence may stand for
  std::uint32_t cp_ = 0;
};

// The characters replaced while converting to Windows-1252: per code point, its
// replacement and how often it was met.
struct Replacement {
  std::string with;
  std::size_t count = 0;
};
using ReplacementLog = std::map<char32_t, Replacement>;

// The Windows-1252 byte of a code point, or 0 when there is none.
unsigned char Windows1252Byte(char32_t cp);

// The replacement of a code point that has no Windows-1252 byte: its closest plain form
// (possibly empty, for the zero-width characters), or "?".
std::string_view ClosestForm(char32_t cp);

// Converts UTF-8 text (assumed valid) to Windows-1252, appending to out; replacements are
// counted in log when it is given.
void Utf8ToWindows1252(std::string_view in, std::string& out, ReplacementLog* log);

// Windows-1252 text as UTF-8 (a file name typed in the program's text, for the file
// system); the five bytes Windows-1252 leaves unassigned become U+FFFD.
std::string Windows1252ToUtf8(std::string_view in);

// The code point written as U+XXXX, for the report.
std::string CodePointName(char32_t cp);

// The UTF-8 bytes of a code point (tests and the workbook reader).
std::string Utf8Of(char32_t cp);

}  // namespace geo
