// Reads arbitrary bytes as a classification template. A refused template must say why;
// a sound one is bound to a data set, classifies samples with and without a norm, gives
// its boundaries and writes its result file, all within the limits of the result.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "classify/class_writers.h"
#include "classify/classifier.h"
#include "classify/classify_data_set.h"
#include "classify/template_drawing.h"
#include "classify/template_reader.h"
#include "base/io.h"
#include "data/loading.h"
#include "data/reader.h"

namespace {

// Majors with a total iron, traces and a column of no element: what templates read.
const char* kData =
    ".NAME\tSiO2\tTiO2\tAl2O3\tFe2O3T\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tP2O5\tRb\tY\tNb\tZr\tMg#\r\n"
    "a\t48\t1\t16\t11\t-1\t0.2\t8\t11\t2.5\t0.5\t0.2\t10\t25\t5\t100\t60\r\n"
    "b\t72\t0.3\t14\t2\t1\t0.05\t0.5\t1.5\t4\t5\t0.05\t200\t40\t20\t200\t20\r\n"
    "c\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "d\tn.d.\t1e30\t-3\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
    "\xA7\r\n";

struct DataSet {
  geo::Forme forme;
  geo::SampleList samples;
  DataSet() {
    geo::LineReader reader;
    reader.OpenText(kData);
    geo::ReadHeader(reader, forme, false);
    geo::PresentFlags flags{};
    geo::FieldValueLists lists{};
    geo::LoadSampleList(false, reader, forme, samples, flags, lists, true);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const DataSet set;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const geo::TemplateReadResult r = geo::ReadClassTemplate(text, "fuzz.txt");
  if (!r.ok) {
    if (r.message.rfind("fuzz.txt", 0) != 0) std::abort();
    return 0;
  }

  geo::NormativeMinerals norm;
  norm.available = true;
  for (std::size_t i = 0; i < geo::kNormMineralCount; ++i) norm.wt[i] = static_cast<double>(i) * 3.5;
  const geo::NormFunction withNorm = [&](const geo::SampleNode&) { return norm; };
  for (const geo::NormFunction* f : {static_cast<const geo::NormFunction*>(nullptr), &withNorm}) {
    const std::vector<geo::ClassResult> results = geo::ClassifySampleList(
        r.tpl, geo::InputMode::single, set.forme, set.forme, set.samples, f ? *f : geo::NormFunction());
    for (const geo::ClassResult& c : results) {
      if (c.field >= 0 && !c.placed) std::abort();
      if (c.next >= 0 && !(c.margin >= 0)) std::abort();
      if (c.field >= static_cast<int>(r.tpl.fields.size()) || c.next >= static_cast<int>(r.tpl.fields.size()))
        std::abort();
    }
    std::ostringstream out;
    geo::WriteClassResults(out, r.tpl, set.forme, set.samples, results);
    geo::WriteClassifiedCopy(out, set.forme, &set.forme, nullptr, set.samples, results);
  }
  if (geo::FieldBoundaries(r.tpl).empty()) std::abort();  // every sound template has a field
  return 0;
}
