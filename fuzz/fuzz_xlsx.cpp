// Arbitrary bytes as a workbook: every sheet listed and read to its end; a refusal must
// be an ImportError.
#include <cstdint>
#include <string>
#include <vector>

#include "import/xlsx_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    geo::XlsxWorkbook book(bytes, "fuzz.xlsx");
    for (std::size_t i = 0; i < book.SheetNames().size(); ++i) {
      try {
        auto sheet = book.OpenSheet(i);
        std::vector<std::string_view> cells;
        for (int n = 0; n < 100000 && sheet->Next(cells); ++n) {
        }
      } catch (const geo::ImportError&) {
      }
    }
  } catch (const geo::ImportError&) {
  }
  return 0;
}
