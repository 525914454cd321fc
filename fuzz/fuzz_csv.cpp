// Arbitrary bytes as a text table: opened, analysed and imported with the default plan;
// a refusal must be an ImportError, and an import must write a file the program's reader
// opens with every sample.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/loading.h"
#include "data/reader.h"
#include "import/analysis.h"
#include "import/csv_source.h"
#include "import/import_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    geo::CsvSource source(geo::MemoryInput(bytes), "fuzz.csv");
    const geo::TableAnalysis a = geo::AnalyseTable(source, "fuzz.csv", {});
    const geo::ImportPlan plan = geo::DefaultPlan(a);
    if (!geo::CheckPlan(a, plan).empty()) return 0;
    std::ostringstream out;
    const geo::ImportResult r = geo::WriteImportedTable(source, a, plan, out);
    if (r.rows != a.rows) std::abort();
    geo::LineReader reader;
    reader.OpenText(out.str());
    geo::Forme forme;
    if (!geo::ReadHeader(reader, forme, false)) std::abort();
    geo::SampleList list;
    geo::PresentFlags flags{};
    geo::FieldValueLists lists{};
    geo::LoadSampleList(false, reader, forme, list, flags, lists, true);
    if (list.count != r.rows) std::abort();  // every sample written is read back
  } catch (const geo::ImportError&) {
  }
  return 0;
}
