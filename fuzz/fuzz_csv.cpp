// Arbitrary bytes as a text table: opened, analysed and imported with the default plan;
// a refusal must be an ImportError, and an import must write a file the program's reader
// opens with every sample. Then imported again with the whole-data plan, the reference
// keys off and the rows of one sample merged: one line a sample, every line as many
// cells as the header.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/loading.h"
#include "data/reader.h"
#include "import/analysis.h"
#include "import/csv_source.h"
#include "import/import_writer.h"

namespace {

void ImportWhole(geo::CsvSource& source, geo::TableAnalysis a) {
  geo::ImportChoices choices = geo::DefaultChoices(a);
  choices.keysOff = true;
  choices.mergeRows = true;
  geo::ProposeColumns(a, choices);
  const geo::ImportPlan plan = geo::DefaultPlan(a);
  if (!geo::CheckPlan(a, plan).empty()) return;
  std::ostringstream out;
  const geo::ImportResult r = geo::WriteImportedTable(source, a, plan, out);
  if (r.records != a.rows || r.rows > r.records) std::abort();
  if (a.sampleColumn >= 0 && r.rows != a.distinctSamples) std::abort();
  const std::string text = out.str();
  const std::size_t cells = plan.fields.size() + plan.elements.size();
  std::size_t lines = 0;
  for (std::size_t start = text.find("\r\n") + 2; start < text.size();) {
    const std::size_t stop = text.find("\r\n", start);
    if (stop == std::string::npos) std::abort();
    const std::string_view line(text.data() + start, stop - start);
    if (line == "\xA7") break;
    std::size_t tabs = 0;
    for (char c : line) tabs += c == '\t';
    if (tabs != cells) std::abort();
    ++lines;
    start = stop + 2;
  }
  if (lines != r.rows + 1) std::abort();  // the header, then one line a sample
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    geo::CsvSource source(geo::MemoryInput(bytes), "fuzz.csv");
    const geo::TableAnalysis a = geo::AnalyseTable(source, "fuzz.csv", {});
    ImportWhole(source, a);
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
