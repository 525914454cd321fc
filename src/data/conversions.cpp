#include "data/conversions.h"

#include <algorithm>

#include "base/io.h"
#include "base/text_utils.h"
#include "chem/elements.h"
#include "data/loading.h"
#include "data/writers.h"

namespace geo {

static_assert(PermutationOrder.size() == 2 * 52);

std::string_view ConversionFileName(ConversionMode mode) {
  switch (mode) {
    case ConversionMode::oxide: return "OXY";
    case ConversionMode::ppm: return "PPM";
    case ConversionMode::atom: return "ATM";
    case ConversionMode::permute: return "PRM";
  }
  return {};
}

void ConvertDataSet(const std::string& dataFolder, const std::string& name, ConversionMode mode,
                    const Forme& xHeader, Rec_Atom& xAtoms, const SampleList& samples,
                    Rec_Atom& workAtomRecord, Progress& progress) {
  TextWriter file;
  file.Replace(JoinPath(dataFolder, name + ".txt"));

  if (mode == ConversionMode::oxide || mode == ConversionMode::atom) BuildAtomRecord(xHeader, xAtoms);

  Forme h = xHeader;
  ColumnMap map{};
  const int count = static_cast<int>(h.elementCount);
  switch (mode) {
    case ConversionMode::oxide:
      for (int k = 1; k <= count; ++k) h.elementNames[k] = xAtoms.oxideName[k];
      break;
    case ConversionMode::ppm:
    case ConversionMode::atom:
      for (int k = 1; k <= count; ++k) h.elementNames[k] = xAtoms.elementCode[k];
      break;
    case ConversionMode::permute: {
      std::string order(PermutationOrder);
      SelectPresentElements(xHeader, h, order, map, workAtomRecord);
      // With no code of the order present the selection falls back to every column;
      // the re-ordered file holds only columns of the order, so it gets none.
      bool anyPresent = false;
      for (std::size_t i = 0; i + 2 <= PermutationOrder.size() && !anyPresent; i += 2)
        anyPresent = FindSlot(2, PermutationOrder.substr(i, 2), workAtomRecord.codes) > 0;
      if (!anyPresent) h.elementCount = 0;
      break;
    }
  }

  WriteHeader(file, h);
  const PresentFlags all = AllFlags();
  ProgressTicker ticker(progress, "Converting to " + name + ".txt", samples.count);
  for (const SampleNode* node = samples.head; node; node = node->next, ticker.Step()) {
    Values v = node->row.values;
    if (mode == ConversionMode::permute)
      ReorderValues(map, v);
    else
      ConvertValues(mode, xAtoms, h.elementCount, v);
    WriteRow(file, h, all, RowView{node->row.fields, v});
  }
  // Without the end line a reader would take the last row for the end of the data.
  WriteEndLine(file);
  file.Close();
  ticker.Finish();
}

}  // namespace geo
