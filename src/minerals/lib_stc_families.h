#pragma once
// The mineral families of the structural formulas: each rescales the cation numbers of
// a sample to its own reference, shares Al and Fe between the tetrahedral and octahedral
// sites, estimates Fe3+ where the family calls for it, and writes one line to its file.
// The Compute* functions hold the arithmetic; the *Formula functions write the line.
#include "minerals/lib_stc.h"

namespace geo {

// Quantities below ε count as zero in the family rules.
inline constexpr double kStcEpsilon = 0.00001;

struct MicaSites {
  CationValues v{};  // after the rescales to 7 cations and at most 1 interlayer cation
  float kNa = 0, octa = 0, alOc = 0, alTt = 0, feTt = 0, feOct = 0, fe3 = 0, fe2 = 0,
        mgRt = 0, charge = 0;
};
struct AmphiboleSites {
  CationValues v{};  // after the rescale to at most 8 Si
  float si0 = 0, a = 0, alOc = 0, alTt = 0, mgRt = 0, octa = 0;
};
// Pyroxenes and garnets share their site columns.
struct ChainSites {
  CationValues v{};
  float alOc = 0, alTt = 0, fe3 = 0, fe2 = 0, octa = 0, mgRt = 0;
};
struct SpinelSites {
  CationValues v{};
  float fe2 = 0, fe3 = 0, mgRt = 0;
};
struct PyrochloreSites {
  CationValues v{};
  float aSite = 0;
};

MicaSites ComputeMicaSites(const CationValues& cations);
AmphiboleSites ComputeAmphiboleSites(const CationValues& cations);
ChainSites ComputePyroxeneSites(const CationValues& cations);
ChainSites ComputeGarnetSites(const CationValues& cations);
CationValues ComputeApatite(const CationValues& cations);
SpinelSites ComputeSpinelSites(const CationValues& cations);
PyrochloreSites ComputePyrochloreSites(const CationValues& cations);

// Each takes the sample whose values are its 27 cation numbers, makes sure its file
// exists (OpenStcFile) and, when it does, writes the sample's line.
void MicaFormula(StcState& state, RowView row);
void AmphiboleFormula(StcState& state, RowView row);
void PyroxeneFormula(StcState& state, RowView row);
void GarnetFormula(StcState& state, RowView row);
void FeldsparFormula(StcState& state, RowView row);
void ApatiteFormula(StcState& state, RowView row);
void SpinelFormula(StcState& state, RowView row);
void PyrochloreFormula(StcState& state, RowView row);

}  // namespace geo
