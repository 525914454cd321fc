// Arbitrary bytes as a data file: the header and every row are read with each setting of
// fieldsOnly and zeroOk; nothing may crash or reach past the fixed capacities, and what
// is read must stay within them.
#include <cstdint>
#include <cstdlib>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool fieldsOnly : {false, true}) {
    for (bool zeroOk : {true, false}) ReadAll(text, fieldsOnly, zeroOk);
  }
  return 0;
}
