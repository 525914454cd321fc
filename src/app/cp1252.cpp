/*
 * Converts between Windows-1252 bytes and QString through one table, indexed by byte when decoding
 * and searched for the code point when encoding.
 */
#include "app/cp1252.h"

#include <QList>
#include <array>

namespace geo {
namespace {

// Unicode of the bytes 0x80 to 0x9F; the five unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char EncodeChar(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    // The index gives the byte back: the euro sign, 0x20AC, is found at 0 and becomes 0x80.
    if (kHighTable[i] == u) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

QString FromCp1252(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) {
    // Where char is signed, byte 0x80 would be negative and miss the table's range.
    const auto b = static_cast<unsigned char>(c);
    out.append(QChar(b >= 0x80 && b <= 0x9F ? kHighTable[b - 0x80] : char16_t{b}));
  }
  return out;
}

std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // UCS-4 joins surrogate pairs, so an emoji yields one "?", not two.
  for (const uint u : text.toUcs4()) out.push_back(EncodeChar(char32_t{u}));
  return out;
}

}  // namespace geo
