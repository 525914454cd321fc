#pragma once
// The CIPW norm of every sample of a data set and its result file CIPW.TXT: a data file
// of the program's own format that opens again as a data set (FIELDS: the data set's
// first FIELD and NOTE; columns: the oxides the norm used, the normative minerals in
// weight percent, the differentiation index, the sum and the silica deficit).
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/forme.h"
#include "base/progress.h"
#include "norms/cipw.h"
#include "norms/major_oxides.h"

namespace geo {

// The name of the result file in the data folder.
inline constexpr const char* kCipwFileName = "CIPW.TXT";

// The mineral columns of the result file, in file order. Each name is the usual
// abbreviation unless that would read as an element (by the header's code rule, or as
// the symbol of a natural element): C, Ne, Ac, Wo, Cs, Pf, Ru and DI are renamed.
struct CipwColumn {
  std::string_view name;
  std::string_view mineral;  // what the column holds, for the documentation
};
inline constexpr int kCipwMineralColumnCount = 32;
extern const std::array<CipwColumn, kCipwMineralColumnCount> kCipwMineralColumns;

// The norm of every sample of a data set, in sample-list order.
struct CipwRun {
  CipwOptions options;
  MajorColumns columns;
  std::vector<std::string> missingColumns;  // majors the data set has no column for
  std::vector<CipwNorm> norms;              // one per sample, in list order
  std::size_t computed = 0;                 // samples with a norm
  std::size_t touched = 0;                  // of these, samples with a note

  std::size_t Missing() const { return norms.size() - computed; }
};

// Reads the majors of every sample's own row (never second-file values) with the
// columns of dataSet, and computes the norms. The second form reports how far it has
// got to progress, as the work "CIPW norm".
CipwRun RunCipw(const Forme& dataSet, const SampleList& samples, const CipwOptions& options);
CipwRun RunCipw(const Forme& dataSet, const SampleList& samples, const CipwOptions& options,
                Progress& progress);

// The title line of the result file, without its line end: "_CIPW norm" and the options.
std::string CipwTitle(const Forme& dataSet, const CipwOptions& options);

// Writes the result file: the title line, the header, one row per sample (the norm's
// values with 5 significant digits; "_" in every value cell of a sample without a norm,
// which reads back as missing) and the end line holding 0xA7. CR LF line ends, a TAB after
// every cell. run must come from RunCipw over the same samples. Raises IoError when the
// stream fails. The second form reports its rows to progress, as the work "Writing
// CIPW.TXT".
void WriteCipwFile(std::ostream& out, const Forme& dataSet, const SampleList& samples,
                   const CipwRun& run);
void WriteCipwFile(std::ostream& out, const Forme& dataSet, const SampleList& samples,
                   const CipwRun& run, Progress& progress);

// A few lines that sum up a run for the user: how many samples got a norm, which majors
// the data set lacks, and how many samples were left without a norm or touched, by
// reason.
std::string CipwSummary(const CipwRun& run);

}  // namespace geo
