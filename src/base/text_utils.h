#pragma once
// Small text and number helpers used by every module: fixed-width slot lists, padding
// and trimming of short texts, the three number formats that fix how values look on the
// screen, in PostScript and in result files (base/number_format.h), a base-10 logarithm
// and folder creation. Everything here is stateless and locale-free.
#include <string>
#include <string_view>

#include "base/capacities.h"
#include "base/text.h"
#include "base/number_format.h"
#include "base/text7.h"

namespace geo {

// Blanks and control characters as they are trimmed from data cells: 0x00-0x20, 0x7F.
inline constexpr bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7F;
}

// Letter case is folded for a to z only: bytes above 0x7F are never touched, so a
// Windows-1252 text keeps its accented letters as they are.
inline constexpr char UpperAZ(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline constexpr char LowerAZ(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string UpperAZ(std::string_view s);
std::string LowerAZ(std::string_view s);
// a and b equal when a to z are folded to upper case.
bool EqualsIgnoreCaseAZ(std::string_view a, std::string_view b);
// s begins with prefix when a to z are folded to upper case.
bool StartsWithIgnoreCaseAZ(std::string_view s, std::string_view prefix);

// 1-based number of the first slot of list (slots of `width` characters) equal to key,
// without regard to letter case; 0 when there is none. A key shorter than the width
// matches a slot padded with "."; a blank second key character counts as ".".
int FindSlot(int width, std::string_view key, std::string_view list);
// Appends value, padded with "." and upper-cased, unless it is already in list or the
// list is full.
void AddSlot(int width, std::string_view value, std::string& list);

// c put in front of s until it has at least w characters; then its first w characters.
std::string PadLeft(char c, std::string_view s, int w);
// c appended to s until it has w characters; then its first w characters.
std::string PadRight(char c, std::string_view s, int w);

// Removes trailing characters found in `set`, always keeping one character.
void TrimRightChars(std::string_view set, std::string& s);
// Removes leading characters found in `set`; a text left empty becomes "_".
void TrimLeftChars(std::string_view set, std::string& s);

// A sample label made fit to show: leading "0" and "_" and trailing "." removed, an
// empty result shown as "_" (the generated name ______12 shows as 12).
void CleanLabel(std::string& label);
void CleanLabel(Text7& label);
void CleanLabel(Text& label);

// ln x / ln 10.
double Log10(double x);

// True when the folder exists or could be created with its missing parents.
bool EnsureFolder(const std::string& path);

}  // namespace geo
