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
      for (int k = 1; k <= count; ++k) {
        if (!h.whole) {
          h.elementNames[k] = xAtoms.elementCode[k];
        } else if (!xAtoms.noElement[k]) {
          // The whole-data reading names an element by its symbol alone ("K", not "K.");
          // a column of no element keeps its own name.
          std::string symbol = xAtoms.elementCode[k];
          if (symbol.size() == 2 && symbol[1] == '.') symbol.resize(1);
          h.elementNames[k] = Text(symbol);
        }
      }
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
  const PresentFlags all = AllFlags(static_cast<std::size_t>(h.elementCount) + 1);
  // The whole-data reading converts a cell below detection by its limit and writes it as
  // below the converted limit ("<0.01" SiO2 becomes "<46.7" Si in ppm); a cell with no
  // limit ("bdl") and every cell that is not converted keep their text.
  CensoredCells converted;
  const CensoredCells* censored = mode == ConversionMode::permute ? &samples.censored : &converted;
  ProgressTicker ticker(progress, "Converting to " + name + ".txt", samples.count);
  std::vector<std::uint8_t> below;
  for (const SampleNode* node = samples.head; node; node = node->next, ticker.Step()) {
    Values v = node->row.values;
    if (mode == ConversionMode::permute) {
      ReorderValues(map, v);
    } else if (!h.whole) {
      ConvertValues(mode, xAtoms, h.elementCount, v);
    } else {
      below.assign(v.size(), 0);
      for (std::size_t k = 1; k < v.size(); ++k) {
        if (const CensoredCell* c = samples.censored.Find(v[k])) {
          if (!IsNoValue(c->limit) && !xAtoms.noElement[k]) {
            v[k] = c->limit;
            below[k] = 1;
          } else {
            v[k] = converted.Add(c->text, c->limit);
          }
        }
      }
      ConvertValues(mode, xAtoms, static_cast<std::size_t>(h.elementCount), v);
      for (std::size_t k = 1; k < v.size(); ++k)
        if (below[k]) v[k] = converted.Add("<" + WholeValueText(v[k], nullptr), v[k]);
    }
    WriteRow(file, h, all, RowView{node->row.fields, v}, censored);
  }
  // Without the end line a reader would take the last row for the end of the data.
  WriteEndLine(file);
  file.Close();
  ticker.Finish();
}

}  // namespace geo
