// Lists the normalisations of arbitrary bytes taken as a spider file, loads every block
// for a data set that shares some of its codes, and draws a batch from each.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/io.h"
#include "chem/elements.h"
#include "data/reader.h"
#include "plot/spider.h"

namespace {

geo::Forme DataHeader() {
  geo::LineReader reader;
  reader.OpenText(".NAME\t.CODE\tLa\tCe\tSm\tEu\tGd\tNb\tTiO2\tK2O\tY\r\n");
  geo::Forme forme;
  geo::ReadHeader(reader, forme, false);
  return forme;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const geo::Forme header = DataHeader();
  const std::string text(reinterpret_cast<const char*>(data), size);

  geo::LineReader listing;
  listing.OpenText(text);
  const std::size_t count = geo::ListSpiderNormalisations(listing).size();

  geo::SampleList samples;
  geo::SampleRow row = geo::BlankRow();
  for (std::size_t k = 1; k <= 9; ++k) row.values[k] = static_cast<float>(k);
  samples.Append(row);
  row.values[3] = -1;
  samples.Append(row);

  geo::AxisExpressions expressions{};
  geo::AxisAtoms atoms{};
  for (auto& a : atoms) geo::BuildAtomRecord(header, a);
  geo::PresentFlags flags{};
  flags.fill(true);
  auto plot = std::make_unique<geo::PlotState>();

  // One block past the listed ones too: a file may hold a block the list stopped before.
  for (std::size_t i = 1; i <= count + 1; ++i) {
    geo::LineReader file;
    file.OpenText(text);
    geo::SpiderState spider;
    geo::Rec_Atom work;
    std::string name;
    geo::LoadSpiderNormalisation(file, static_cast<int>(i), header, work, spider, *plot, name);
    geo::SampleCursor cursor(samples);
    const geo::AxisInputs axes{expressions, atoms, geo::InputMode::single, true};
    geo::ComputeSpiderPoints(*plot, spider, cursor, axes, {}, flags);
  }
  return 0;
}
