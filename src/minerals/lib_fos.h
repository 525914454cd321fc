#pragma once
// Normative phosphates: each sample's analysis recalculated into apatite, crandallite
// and wavellite, the Ca + Sr left as carbonate, the P left free and an alkali feldspar
// with the alkalis, Al and Si left after it. Results go to FOSFATE.TXT; FOSFATE.MAS gets
// the header line only.
#include <memory>
#include <string>
#include <string_view>

#include "base/forme.h"
#include "base/io.h"
#include "chem/atom_record.h"

namespace geo {

// The result files of the phosphate norm in the data folder: the norm, and the masses.
inline constexpr const char* kPhosphateResultFile = "FOSFATE.TXT";
inline constexpr const char* kPhosphateMassFile = "FOSFATE.MAS";

// The 13 elements of the phosphate norm, two characters each.
inline constexpr std::string_view kPhosphateElementList = "SIALK.NAFEMNMGCASRP.TINBC.";
inline constexpr int kPhosphateElementCount = 13;

namespace fos {
inline constexpr int Si = 1, Al = 2, K = 3, Na = 4, Fe = 5, Mn = 6, Mg = 7, Ca = 8, Sr = 9,
                     P = 10, Ti = 11, Nb = 12, C = 13;
}  // namespace fos

// Apatite, crandallite and wavellite from Ca + Sr, P and Al; CaSr, P and Al are left as
// what remains of them.
struct PhosphatePhases {
  float caSr = 0, p = 0, al = 0;
  float calc = 0, apat = 0, cran = 0, wavel = 0;
};
void PhosphateAllocation(PhosphatePhases& x);

// One sample's norm, in the order of the result columns.
struct PhosphateNorm {
  float c = 0, calc = 0, apat = 0, cran = 0, wavel = 0, pFree = 0, srRat = 0, k = 0, na = 0,
        al = 0, si = 0, mg = 0, feMn = 0, fsp = 0, alk = 0, alX = 0, siX = 0;
};
// The norm of cation amounts in the phosphate element order (entries 1 to 13).
PhosphateNorm ComputePhosphateNorm(const Values& amounts);

// Per-run state of the phosphate norm; the files close when it is reset or destroyed.
struct FosState {
  std::unique_ptr<TextWriter> txt;
  std::unique_ptr<TextWriter> mas;
  Forme work;               // the 13 list elements, named by their element codes
  ColumnMap positionMap{};  // list element -> column of the data set (0: absent)
  Rec_Atom atoms;           // element data of the working description

  void Reset();
};

// Prepares the run and writes the header of both files. Raises IoError when either
// cannot be created (nothing stays open then).
void StartPhosphateNorm(FosState& state, const Forme& dataSet, const std::string& dataFolder);
// Cation amounts of a row in list order (moles of cation per 100 g, times 100).
Values PhosphateCationAmounts(const FosState& state, RowView row);
// One sample's norm and line.
void PhosphateNormSample(FosState& state, RowView row);
// Closes both files.
void FinishPhosphateNorm(FosState& state);

}  // namespace geo
