#pragma once
// The eleven major oxides of a whole-rock analysis as the norms read them from a data
// set: where their columns are and what one sample holds (a missing cell counts as 0),
// its iron read by the one rule of geochem/iron.h.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/forme.h"
#include "geochem/iron.h"
#include "geochem/oxides.h"

namespace geo {

// Where the majors of a data file are: element column numbers 1 to 60, 0 when absent.
// The oxides are found by their element codes and their oxide formulas (a column Ti in
// ppm is not TiO2); the iron columns share the code Fe and are found by their names
// (IronColumnOf); the first column of each kind is taken.
struct MajorColumns {
  std::array<int, kMajorCount> column{};  // FeO and Fe2O3 as analysed
  int feoTotal = 0;                      // total iron as FeO: FeOT, FeOt, FeO*, FeOtot
  int fe2o3Total = 0;                    // total iron as Fe2O3: Fe2O3T, Fe2O3t, Fe2O3*, Fe2O3to
};

MajorColumns FindMajorColumns(const Forme& forme);

// The names of the majors the data file has no column for; iron counts as missing only
// when neither FeO, Fe2O3 nor a total is there ("FeO/Fe2O3").
std::vector<std::string> MissingMajorColumns(const MajorColumns& columns);

// The majors of one sample.
struct MajorOxides {
  // Weight percent; a missing cell (or column) counts as 0. FeO and Fe2O3 are as
  // analysed: a lone total counts as FeO; FeO (or Fe2O3) with a total gives the other
  // oxide as the difference.
  MajorArray wt{};
  // How many of FeO and Fe2O3 the analysis determines: 0 (no iron), 1 (one oxide or a
  // total alone) or 2 (both, or one of them with a total).
  int ironOxides = 0;
  // FeO (or Fe2O3) alone is above the total iron reported beside it: the other oxide
  // counts as 0.
  bool ironAboveTotal = false;
  // The column name of the first negative value read, empty when there is none. A cell
  // that holds -1 is a missing cell, not a negative value.
  std::string_view negative;
  // Whole-data reading: the column name of the first major below detection, which counts
  // as 0 (as a missing cell does); empty when there is none.
  std::string_view belowDetection;

  // Total iron as FeO.
  double TotalIronAsFeO() const;
  // Sum of the eleven majors.
  double Sum() const;
};

MajorOxides ReadMajorOxides(const MajorColumns& columns, ValueSpan values);

}  // namespace geo
