// Arbitrary bytes as a data set for the CIPW norm: the first byte chooses the options,
// the rest is read as a data file. Every norm must be finite and keep the mass of its
// oxides, and the result file must read back with one row per sample.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/reader.h"
#include "norms/cipw_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Load(const std::string& text, geo::Forme& forme, geo::SampleList& list) {
  geo::LineReader file;
  file.OpenText(text);
  geo::ReadHeader(file, forme, false);
  std::uint32_t counter = 0;
  for (;;) {
    geo::SampleRow row;
    bool end = false;
    geo::ReadRow(file, forme, row, counter, end, true);
    if (end) break;
    list.Append(row);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  geo::CipwOptions options;
  options.recalculate = (choice & 1) != 0;
  options.ironAdjustment = static_cast<geo::IronAdjustment>((choice >> 1) % 5);
  options.ironScope = (choice & 16) ? geo::IronScope::SingleIronOxide : geo::IronScope::EverySample;
  options.mnoWithFeO = (choice & 32) != 0;
  options.fixedRatio = (choice >> 6) * 0.25;

  geo::Forme forme;
  geo::SampleList samples;
  Load(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), forme, samples);
  const geo::CipwRun run = geo::RunCipw(forme, samples, options);
  Check(run.norms.size() == samples.count);
  for (const geo::CipwNorm& n : run.norms) {
    if (!n.Computed()) continue;
    Check(std::isfinite(n.sum) && std::isfinite(n.differentiationIndex));
    for (double w : n.wt) Check(std::isfinite(w) && w >= 0.0);
    double oxides = 0.0;
    for (double w : n.oxides) oxides += w;
    if (!options.mnoWithFeO) oxides -= n.oxides[geo::Index(geo::Major::MnO)];
    const double balance = n.sum - n.silicaDeficit + n.excessP2O5;
    Check(std::fabs(balance - oxides) <= 1e-9 * std::fmax(1.0, oxides));
  }

  std::ostringstream out;
  geo::WriteCipwFile(out, forme, samples, run);
  geo::Forme back;
  geo::SampleList rows;
  Load(out.str(), back, rows);
  Check(back.fieldCount == 2 && !back.numbered);
  Check(back.elementCount == geo::kMajorCount + geo::kCipwMineralColumnCount + 1);
  Check(rows.count == samples.count);
  return 0;
}
