#include "plot/spider.h"

#include <algorithm>
#include <cmath>

#include "base/io.h"
#include "base/text_utils.h"
#include "chem/elements.h"
#include "data/reader.h"
#include "plot/codes.h"

namespace geo {

std::vector<std::string> ListSpiderNormalisations(const std::string& spidersFileName) {
  LineReader file;
  // A file that cannot be opened gives the same empty list as a file without blocks.
  if (!file.Open(spidersFileName)) return {};
  return ListSpiderNormalisations(file);
}

std::vector<std::string> ListSpiderNormalisations(LineReader& file) {
  std::vector<std::string> names;
  std::string line;
  std::string skipped;
  // A block takes three lines: name, header and data row. The size test comes first, so no further
  // line is consumed once the list is full.
  while (names.size() < kMaxNormalisations && file.ReadLine(line)) {
    if (EndsData(line)) break;
    names.push_back(line);
    // The header line and the data row of the block.
    file.ReadLine(skipped);
    // The results of these reads are not checked: if the file ends inside a block, its name stays
    // in the list and the loop condition ends the loop.
    file.ReadLine(skipped);
  }
  return names;
}

bool LoadSpiderNormalisation(const std::string& spidersFileName, int i, const Forme& xHeader,
                             Rec_Atom& workAtomRecord, SpiderState& spider, PlotState& plot,
                             std::string& normName) {
  // Blocks are counted from 1, so entry k of the names list is block k + 1.
  if (i < 1) return false;
  LineReader file;
  if (!file.Open(spidersFileName)) return false;
  return LoadSpiderNormalisation(file, i, xHeader, workAtomRecord, spider, plot, normName);
}

bool LoadSpiderNormalisation(LineReader& file, int i, const Forme& xHeader, Rec_Atom& workAtomRecord,
                             SpiderState& spider, PlotState& plot, std::string& normName) {
  if (i < 1) return false;
  Forme header;
  SampleRow row = BlankRow();
  std::string name;
  for (int b = 1; b <= i; ++b) {
    name.clear();
    file.ReadLine(name);
    header = Forme();
    ReadHeader(file, header, false);
    row = BlankRow();
    std::uint32_t counter = 0;
    bool end = false;
    ReadRow(file, header, row, counter, end, true);
    // A block cut short has no row: its elements keep the value 1.
    if (end) row = BlankRow();
  }

  normName = name;
  spider.normHeader = header;
  spider.normValues = UnitValues(static_cast<std::size_t>(header.elementCount) + 1);
  spider.spiderMap = IdentityMap(static_cast<std::size_t>(header.elementCount) + 1);
  spider.normLabel = row.fields[1];
  // The gaps filled are those of positions 6 and 8, where a REE block of La, Ce, Nd, Sm,
  // Eu, Gd, Tb, Dy... has Gd and Dy. A block that lists Pr as well has Eu at position 6,
  // whose anomaly no interpolation may replace: it is left as it is.
  const std::string codes = UpperAZ(header.codes);
  const bool euAtSix = codes.size() >= 12 && codes.compare(10, 2, "EU") == 0;
  spider.fillGaps = codes.find("SMEUGD") != std::string::npos && !euAtSix;

  BuildAtomRecord(xHeader, workAtomRecord);
  const int n = static_cast<int>(header.elementCount);
  for (int b = 1; b <= n; ++b) {
    const auto bi = static_cast<std::size_t>(b);
    const std::size_t at = 2 * (bi - 1);
    const std::string code = at < header.codes.size() ? header.codes.substr(at, 2) : std::string();
    if (row.values[bi] > 0) spider.normValues[bi] = row.values[bi];
    const int column = code.empty() ? 0 : FindSlot(2, code, xHeader.codes);
    spider.spiderMap[bi] = static_cast<std::uint32_t>(std::max(column, 0));
    const std::uint32_t m = spider.spiderMap[bi];
    spider.normHeader.elementNames[bi] = m > 0 ? Text(workAtomRecord.elementCode[m]) : Text(code);
  }

  plot.selectionField = 0;
  plot.labelField = 1;
  plot.logScale[0] = false;
  plot.logScale[1] = true;
  plot.dataMin[0] = 0.0f;
  plot.axisMax[0] = static_cast<float>(header.elementCount);
  return true;
}

SpiderBatch ComputeSpiderPoints(PlotState& plot, SpiderState& spider, SampleCursor& cursor,
                                const AxisInputs& axes, const MarkFields& marks,
                                const PresentFlags& spiderFlags) {
  SpiderBatch batch;
  const int n = static_cast<int>(spider.normHeader.elementCount);
  const Rec_Atom& atoms = axes.atoms[kAxisX];
  const bool fieldColours = marks.codes || marks.automatic;
  int legendCount = 0;
  plot.dataMax[1] = 0.0f;
  plot.dataMin[1] = 0.0f;
  plot.pointsLeftOut = 0;
  std::uint32_t pointCount = 0;
  bool more = true;

  while (!cursor.AtEnd() && more) {
    const SampleNode* node = cursor.Node();
    cursor.Next();
    const ValueSpan* v = SampleValues(*node, kAxisX, axes.inputMode);
    if (v == nullptr || !IsSelected(plot, node->row)) continue;

    // The sample's ppm value of each normalisation element. With "Show Below Detection"
    // a cell below detection stands at its limit, and its point is marked.
    Values w = *v;
    Values atLimit;
    bool anyAtLimit = false;
    if (axes.whole && axes.showCensored && axes.censored) {
      atLimit = Values(w.size());
      atLimit.fill(0.0f);
      for (std::size_t k = 1; k < w.size(); ++k)
        if (const CensoredCell* c = axes.censored->Find(w[k]); c && !IsNoValue(c->limit)) {
          w[k] = c->limit;
          atLimit[k] = 1.0f;
          anyAtLimit = true;
        }
    }
    ConvertValues(ConversionMode::ppm, atoms, atoms.elementCount, w);
    ReorderValues(spider.spiderMap, w);
    if (anyAtLimit) ReorderValues(spider.spiderMap, atLimit);
    bool ok = false;
    for (int b = 1; b <= n; ++b) ok = ok || w[static_cast<std::size_t>(b)] > 0;

    ColourSymbol cs;
    if (ok && marks.codes) {
      cs = CodeColourSymbol(node->row.fields[plot.codeField].view());
      ok = cs.colour > 0 && cs.symbol > 0;
    }
    if (ok && marks.automatic) {
      cs = AutoColourSymbol(plot, node->row);
      ok = cs.colour > 0 && cs.symbol > 0;
    }
    if (ok) {
      if (spider.fillGaps) FillSpiderGaps(n, spider.normValues, w);
      ++legendCount;
      const int q = legendCount;
      if (!fieldColours) {
        cs.colour = static_cast<std::uint8_t>(((q - 1) % 8) + 1);
        cs.symbol = SpiderSymbol(q);
      }
      if (q <= kMaxSeries) spider.seriesNames[static_cast<std::size_t>(q)] = PointLabel(plot, node->row);
      for (int b = 1; b <= n; ++b) {
        const auto bi = static_cast<std::size_t>(b);
        if (!(w[bi] > 0) || !spiderFlags[bi]) continue;
        const float ratio = w[bi] / spider.normValues[bi];
        plot.dataMax[1] = std::max(plot.dataMax[1], ratio);
        if (!RoomForPoint(plot, pointCount + 1)) continue;
        ++pointCount;
        plot.pointXY[pointCount] = {static_cast<float>(b - 1), ratio};
        plot.pointLabel[pointCount] = Text();
        plot.pointColour[pointCount] = cs.colour;
        plot.pointSymbol[pointCount] = cs.symbol;
        plot.pointSample[pointCount] = PointSampleOf(*node);
        if (anyAtLimit && atLimit[bi] > 0) MarkCensored(plot, pointCount, kCensoredY);
      }
    }
    more = fieldColours ? pointCount < plot.pointLimit : legendCount < kMaxSeries;
  }
  batch.pointCount = pointCount;
  // With FIELD colours a batch can pass more samples without points than an 8-bit count
  // holds; the count then stays at its top.
  batch.legendCount = static_cast<std::uint8_t>(std::min(legendCount, 255));
  return batch;
}

void SetSpiderAxes(PlotState& plot, int elementCount) {
  const int n = elementCount;
  plot.logScale[kAxisY] = true;
  plot.axisMax[kAxisX] = static_cast<float>(n - 1);
  plot.dataMax[kAxisX] = static_cast<float>(n - 1);
}

void FillSpiderGaps(int n, const Values& norm, Values& values) {
  // L[k] is the logarithm of the normalised value; present[k] says whether there is one.
  // Presence is kept apart from L so that a value equal to its normaliser (L = 0) is not
  // taken for a missing one.
  const int last = std::max(n, 0);
  // Entries up to 10 are read whatever n is.
  const auto size = static_cast<std::size_t>(std::max(last, 10)) + 1;
  std::vector<double> L(size);
  std::vector<char> present(size);
  for (int k = 1; k <= last; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    if (values[ki] > 0 && norm[ki] > 0) {
      L[ki] = std::log(static_cast<double>(values[ki]) / static_cast<double>(norm[ki]));
      present[ki] = true;
    }
  }
  if (!present[8]) {
    if (present[6] && present[10]) {
      L[8] = L[6] + (L[10] - L[6]) / 2;
      present[8] = true;
    } else if (!present[6] && present[10]) {
      if (present[4]) {
        L[6] = L[4] + (L[10] - L[4]) * (1.0 / 3.0);
        L[8] = L[4] + (L[10] - L[4]) * (2.0 / 3.0);
        present[6] = present[8] = true;
      } else if (present[2]) {
        L[6] = L[2] + (L[10] - L[2]) * (1.0 / 2.0);
        L[8] = L[2] + (L[10] - L[2]) * (3.0 / 4.0);
        present[6] = present[8] = true;
      }
    }
  }
  for (int k = 1; k <= last; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    // Values that were there stay exactly as they were; filled ones come from L.
    if (!present[ki])
      values[ki] = 0.0f;
    else if (!(values[ki] > 0))
      values[ki] = static_cast<float>(std::exp(L[ki]) * static_cast<double>(norm[ki]));
  }
}

}  // namespace geo
