// Arbitrary bytes as a workbook: every sheet listed and read to its end; a refusal must
// be an ImportError. The first sheet is then imported with the whole-data plan and its
// rows of one sample merged: every record read, one row a sample.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "import/analysis.h"
#include "import/import_writer.h"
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
    auto sheet = book.OpenSheet(0);
    geo::TableAnalysis a = geo::AnalyseTable(*sheet, "fuzz.xlsx", {});
    geo::ImportChoices choices = geo::DefaultChoices(a);
    choices.mergeRows = true;
    geo::ProposeColumns(a, choices);
    const geo::ImportPlan plan = geo::DefaultPlan(a);
    if (!geo::CheckPlan(a, plan).empty()) return 0;
    std::ostringstream out;
    const geo::ImportResult r = geo::WriteImportedTable(*sheet, a, plan, out);
    if (r.records != a.rows || (a.sampleColumn >= 0 && r.rows != a.distinctSamples)) std::abort();
  } catch (const geo::ImportError&) {
  }
  return 0;
}
