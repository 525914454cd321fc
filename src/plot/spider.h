#pragma once
// Spider diagrams: the normalisation file beside the program, the loading of one of its
// normalisations, and the batches of samples divided by it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/forme.h"
#include "base/io.h"
#include "chem/atom_record.h"
#include "plot/plot_state.h"
#include "plot/points.h"
#include "plot/profile.h"

namespace geo {

// Normalisation names are kept in an 8-bit count.
inline constexpr std::size_t kMaxNormalisations = 255;

// Values with every entry 1.0 (at least n of them): a normalisation element the file
// gives no value for divides by 1.
inline Values UnitValues(std::size_t n = kMaxElements + 1) {
  Values v(std::max<std::size_t>(n, kMaxElements + 1));
  v.fill(1.0f);
  return v;
}

inline ColumnMap IdentityMap(std::size_t n = kMaxElements + 1) {
  ColumnMap m(std::max<std::size_t>(n, kMaxElements + 1));
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint32_t>(i);
  return m;
}

struct SpiderState {
  // Header of the chosen normalisation; after loading its elementNames hold the data
  // set's element codes (or the normalisation's own code where the data set lacks it).
  Forme normHeader;
  Values normValues = UnitValues();
  // For each normalisation element, the matching element column of the X header; 0 when
  // the data set lacks it.
  ColumnMap spiderMap = IdentityMap();
  Text normLabel;         // sample name of the normalising row, as stored
  // The normalisation has Sm, Eu and Gd in a row, and not Eu at position 6.
  bool fillGaps = false;
  SeriesNames seriesNames{};
};

// Names of the normalisations of the spider file, in file order: every third line from
// the first up to an empty line, a line beginning with an end character or the end of
// the file. Empty when the file cannot be opened. At most 255 names.
std::vector<std::string> ListSpiderNormalisations(const std::string& spidersFileName);
// The same over text already opened (file at its first line).
std::vector<std::string> ListSpiderNormalisations(LineReader& file);

// Loads normalisation i (1-based) of the spider file for the data set described by
// xHeader (the X axis header); workAtomRecord is rebuilt from xHeader. Sets the spider
// state, normName (the block's name line) and, in the plot state, the selection and label
// FIELDs (none, 1), a linear X axis from 0 to the element count and a logarithmic Y axis.
// False, with nothing changed, when the file cannot be opened or i is not positive.
bool LoadSpiderNormalisation(const std::string& spidersFileName, int i, const Forme& xHeader,
                             Rec_Atom& workAtomRecord, SpiderState& spider, PlotState& plot,
                             std::string& normName);
// The same over text already opened (file at its first line); i not positive gives false.
bool LoadSpiderNormalisation(LineReader& file, int i, const Forme& xHeader, Rec_Atom& workAtomRecord,
                             SpiderState& spider, PlotState& plot, std::string& normName);

struct SpiderBatch {
  std::uint32_t pointCount = 0;
  std::uint8_t legendCount = 0;  // samples of the batch
};

// The next batch of samples from cursor (which moves past them): each sample's ppm
// values divided by the normalisation, one point per normalisation element it has and
// spiderFlags keeps. Without FIELD colours (marks) a batch holds 12 samples, each in its
// own colour and symbol; with them, samples until plot.pointLimit points are reached
// (every sample with kEveryPoint). Points of the batch's last sample beyond the limit
// are counted in pointsLeftOut.
SpiderBatch ComputeSpiderPoints(PlotState& plot, SpiderState& spider, SampleCursor& cursor,
                                const AxisInputs& axes, const MarkFields& marks,
                                const PresentFlags& spiderFlags);

// The axes of the spider frame over the elements of a normalisation (elementCount, at
// most 60 count): a logarithmic Y axis, and an X axis whose top and largest value are the
// place of the last element, element k standing at k - 1. Set before the frame is drawn.
void SetSpiderAxes(PlotState& plot, int elementCount);

// Fills the elements at positions 6 and 8 of the normalisation order from their
// neighbours when they are missing, linearly in the logarithm of the normalised value.
// A missing value is one that is not positive; it comes back as 0 unless filled.
void FillSpiderGaps(int n, const Values& norm, Values& values);

}  // namespace geo
