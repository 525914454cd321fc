// Arbitrary bytes as a data file: the header and every row are read with each setting of
// fieldsOnly and zeroOk; nothing may crash or reach past the fixed capacities, and what
// is read must stay within them. Every cell also reads as an independent reading says.
// The whole-data reading reads the same bytes: every column, each row's values a number,
// a missing value or a cell below detection found in the table of such cells.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void ReadAll(const std::string& text, bool fieldsOnly, bool zeroOk) {
  geo::LineReader file;
  file.OpenText(text);
  geo::Forme forme;
  geo::ReadHeader(file, forme, fieldsOnly);
  Check(forme.fieldCount >= 1 && forme.fieldCount <= geo::kMaxFields);
  Check(forme.elementCount <= geo::kMaxElements);
  Check(forme.codes.size() == 2u * forme.elementCount);
  Check(!fieldsOnly || forme.elementCount == 0);
  Check(forme.title.find('\t') == std::string::npos);
  std::uint32_t counter = 0;
  for (;;) {
    geo::SampleRow row;
    bool end = false;
    const std::uint32_t before = counter;
    geo::ReadRow(file, forme, row, counter, end, zeroOk);
    if (end) {
      Check(counter == before);
      break;
    }
    Check(counter == before + 1);
    Check(row.values[0] == 0.0f);
    for (int j = 1; j <= forme.fieldCount; ++j) {
      const auto& field = row.fields[static_cast<std::size_t>(j)];
      Check(field.size() == geo::kTextWidth || field == std::string_view("z"));
    }
    for (float v : row.values) {
      Check(v == v);  // never NaN
      if (!zeroOk) Check(v >= 0 || v == geo::kMissing);
    }
  }
}

void ReadAllWhole(const std::string& text, bool fieldsOnly) {
  geo::LineReader file;
  file.OpenText(text);
  geo::Forme forme;
  geo::DataReading reading;
  reading.whole = true;
  std::vector<std::string> notes;
  geo::ReadHeader(file, forme, fieldsOnly, reading, &notes);
  Check(forme.whole);
  Check(forme.fieldCount >= 1);
  Check(forme.codes.size() == 2u * static_cast<std::size_t>(forme.elementCount));
  Check(!fieldsOnly || forme.elementCount == 0);
  geo::CensoredCells censored;
  std::uint32_t counter = 0;
  geo::SampleRow row;
  for (;;) {
    bool end = false;
    geo::ReadRow(file, forme, row, counter, end, true, nullptr, &censored);
    if (end) break;
    Check(row.values[0] == 0.0f);
    Check(row.values.size() > static_cast<std::size_t>(forme.elementCount));
    Check(row.fields.size() > static_cast<std::size_t>(forme.fieldCount));
    for (int k = 1; k <= forme.elementCount; ++k) {
      const float v = row.values[static_cast<std::size_t>(k)];
      if (!geo::IsNoValue(v)) continue;
      if (geo::IsCensored(v)) {
        const geo::CensoredCell* c = censored.Find(v);
        Check(c != nullptr);
        Check(geo::IsNoValue(c->limit) || std::isfinite(c->limit));
      } else {
        Check(std::memcmp(&v, &geo::kMissingBits, sizeof v) == 0);
      }
    }
  }
}

// An independent reading of a value cell: its syntax checked character by character, the
// number itself by strtof (the "C" locale is in force: the fuzzer never sets one).
bool ReferenceNumber(std::string text, float& value) {
  const auto comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  if (!text.empty() && text[0] == '.') text.insert(0, 1, '0');
  std::size_t i = 0, digits = 0;
  const std::size_t n = text.size();
  auto isDigit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  while (isDigit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  if (i != n) return false;
  errno = 0;
  value = std::strtof(text.c_str(), nullptr);
  return !(errno == ERANGE && std::isinf(value));
}

float ReferenceValue(const std::string& text, bool zeroOk) {
  float v = 0;
  if (!ReferenceNumber(text, v)) return geo::kMissing;
  if (!zeroOk && v < 0) return geo::kMissing;
  return v;
}

void CompareValues(const std::string& text) {
  std::size_t start = 0;
  for (;;) {
    std::size_t stop = text.find_first_of("\t\r\n", start);
    if (stop == std::string::npos) stop = text.size();
    const std::string cell = text.substr(start, stop - start);
    if (cell.find('\0') == std::string::npos) {
      for (bool zeroOk : {true, false}) {
        const float got = geo::ReadValue(cell, zeroOk);
        const float want = ReferenceValue(cell, zeroOk);
        Check(std::memcmp(&got, &want, sizeof got) == 0);
      }
      // The whole-data reading takes the same numbers, negative ones included; anything
      // else is no number.
      geo::CensoredCells censored;
      const float whole = geo::ReadWholeValue(cell, censored);
      float number = 0;
      if (ReferenceNumber(cell, number)) {
        Check(std::memcmp(&whole, &number, sizeof whole) == 0);
      } else {
        Check(geo::IsNoValue(whole));
        if (geo::IsCensored(whole)) Check(censored.Find(whole) != nullptr && censored.Find(whole)->text == cell);
      }
    }
    if (stop == text.size()) break;
    start = stop + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool fieldsOnly : {false, true}) {
    for (bool zeroOk : {true, false}) ReadAll(text, fieldsOnly, zeroOk);
    ReadAllWhole(text, fieldsOnly);
  }
  CompareValues(text);
  return 0;
}
