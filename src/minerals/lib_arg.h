#pragma once
// Normative clay minerals: each sample's analysis recalculated into plagioclase,
// calcite, K-feldspar, gibbsite, kaolinite, muscovite, chlorite, illite, biotite and
// quartz weights, one of five assemblages chosen from the balance of Al against K and
// Fe + Mn + Mg. Results go to ARGILE.TXT, the intermediate ratios and every lowering of
// the anorthite share to TRACE_CLAY.TXT.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "base/forme.h"
#include "base/io.h"
#include "chem/atom_record.h"

namespace geo {

// The result file of the clay norm and the trace of its steps, in the data folder.
inline constexpr const char* kClayResultFile = "ARGILE.TXT";
inline constexpr const char* kClayTraceFile = "TRACE_CLAY.TXT";

// The ten elements of the clay norm, two characters each.
inline constexpr std::string_view kClayElementList = "SITIALFEMNMGCANAK.P.";
inline constexpr int kClayElementCount = 10;
// The twelve mineral codes of the result columns.
inline constexpr std::string_view kClayMineralCodes = "QZCCABANKFGIKAMUCHILBITT";
inline constexpr int kClayMineralCount = 12;
// Anorthite share of plagioclase above which the rest of Ca goes to calcite (percent).
inline constexpr int kMaxAnorthitePercent = 35;

namespace clay {
// Positions of the clay elements.
inline constexpr int Si = 1, Ti = 2, Al = 3, Fe = 4, Mn = 5, Mg = 6, Ca = 7, Na = 8, K = 9,
                     P = 10;
// Positions of the minerals.
inline constexpr int QZ = 1, CC = 2, AB = 3, AN = 4, KF = 5, GI = 6, KA = 7, MU = 8, CH = 9,
                     IL = 10, BI = 11, TT = 12;
}  // namespace clay

// Working quantities of one sample's allocation.
struct ClaySample {
  Values w{};                    // cation amounts of the ten elements (entries 1 to 10)
  std::array<float, 13> m{};     // mineral amounts 1 to 12, weights after ClayWeights
  double k = 0, fm = 0, xFe = 0, xAn = 0, ca = 0;
  double siLeft = 0, alLeft = 0, alRest = 0;
};

// Per-run state of the clay norm; the files close when it is reset or destroyed.
struct ArgState {
  std::unique_ptr<TextWriter> argile;
  std::unique_ptr<TextWriter> trace;
  Rec_Atom dataAtoms;       // element data of the data set's own columns
  Forme work;               // the ten clay elements, named by their list codes
  ColumnMap positionMap{};  // clay element -> column of the data set (0: absent)
  Forme minerals;           // the data set's FIELDS with the twelve minerals
  int maxAnorthite = kMaxAnorthitePercent;

  void Reset();
};

// Prepares the run over a data set and writes the header of ARGILE.TXT. Raises IoError
// when either file cannot be created (nothing stays open then).
void StartClayNorm(ArgState& state, const Forme& dataSet, const std::string& dataFolder);
// Allocates one sample and writes its lines.
void ClayNormSample(ArgState& state, RowView row);
// Ends ARGILE.TXT with its end-of-data line and closes both files.
void FinishClayNorm(ArgState& state);

// The steps of one sample, exposed for their own checks. `trace` receives the trace
// lines (it may be null).
// Cation amounts of a row in the clay element order.
Values ClayCationAmounts(const ArgState& state, RowView row);
// Allocation up to the choice of the assemblage, assemblage included.
ClaySample AllocateClay(const Values& w, int maxAnorthite, TextWriter* trace);
// One lowering of the anorthite share by one percent.
void ReduceAnorthite(ClaySample& s, TextWriter* trace);
void AssemblageA1(ClaySample& s);
void AssemblageA2(ClaySample& s);
void AssemblageA3(ClaySample& s);
void AssemblageA4(ClaySample& s);
void AssemblageA5(ClaySample& s);
// Turns the mineral amounts into weights and their total and, when out is given, writes
// the sample's line.
void ClayWeightsAndLine(ClaySample& s, const ArgState& state, RowView row,
                        TextWriter* out);

}  // namespace geo
