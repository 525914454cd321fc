#include "minerals/lib_stc_families.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "base/text_utils.h"
#include "data/writers.h"

namespace geo {

namespace {

// Every site quantity is kept in single precision, as the values it comes from.
float Sgl(double x) { return static_cast<float>(x); }
double Dbl(float x) { return static_cast<double>(x); }

// Multiplies the 27 values by f; the factor itself is not rounded to single precision.
void Rescale(CationValues& v, double f) {
  for (int k = 1; k <= kStcElementCount; ++k) v[k] = Sgl(Dbl(v[k]) * f);
}

// Mg / (sum), or 0 when the sum is too small to divide by.
float MgRatio(float mg, double sum) { return sum <= kStcEpsilon ? 0.0f : Sgl(Dbl(mg) / sum); }

// The family's file, created at its first sample; null when it cannot be created.
TextWriter* FamilyFile(StcState& state, StcFile which) {
  const int index = static_cast<int>(which);
  if (!state.created[index]) OpenStcFile(state, which);
  if (!state.created[index]) return nullptr;
  return state.files[index].get();
}

// One line of a family's file, which its first sample makes: the FIELDS, the cation
// numbers when the family lists them, each site quantity in fixed decimals and a TAB, and
// a last cell without a TAB when the family ends with one.
void WriteFamilyLine(StcState& state, StcFile which, RowView row, const CationValues* cations,
                     std::initializer_list<double> sites, const std::optional<std::string>& last = std::nullopt) {
  TextWriter* out = FamilyFile(state, which);
  if (!out) return;
  WriteFieldValues(*out, state.work, row);
  if (cations) WriteCationCells(*out, state, *cations);
  for (double x : sites) {
    char cell[kNumberTextCapacity + 1];
    char* end = WriteFixed(cell, x);
    *end++ = '\t';
    out->Write({cell, end});
  }
  if (last) out->Write(*last);
  out->WriteLine("");
}

// Fe shared between Fe3+, as much of `wanted` as there is Fe, and Fe2+, the rest.
void SplitIron(float fe, float wanted, float& fe3, float& fe2) {
  if (wanted >= fe) {
    fe3 = fe;
    fe2 = 0.0f;
  } else {
    fe3 = wanted;
    fe2 = Sgl(Dbl(fe) - Dbl(wanted));
  }
}

// Al on the tetrahedral site up to a full site of `full` cations with Si.
void ShareAl(float si, float al, float full, float& alTt, float& alOc) {
  alOc = al;
  alTt = 0.0f;
  if (si < full) {
    if (Dbl(full) - Dbl(si) >= Dbl(al)) {
      alTt = al;
      alOc = 0.0f;
    } else {
      alTt = Sgl(Dbl(full) - Dbl(si));
      alOc = Sgl(Dbl(al) - Dbl(alTt));
    }
  }
}

}  // namespace

MicaSites ComputeMicaSites(const CationValues& cations) {
  using namespace stc;
  MicaSites s;
  CationValues& v = s.v;
  v = cations;
  // Octahedral and tetrahedral cations sum to 7: Ti counts twice for its charge, the
  // interlayer cations and the anions are left out.
  float sum = 0.0f;
  for (int k = 1; k <= kStcElementCount; ++k) sum = sum + v[k];
  const float sumSites = Sgl(Dbl(sum) + Dbl(v[Ti]) - (Dbl(v[Na]) + Dbl(v[K]) + Dbl(v[Ca]) + Dbl(v[Ba])) -
                           Dbl(v[Cl]) - Dbl(v[F]));
  if (sumSites > kStcEpsilon) Rescale(v, 7.0 / Dbl(sumSites));
  const double interlayer = Dbl(v[Na]) + Dbl(v[K]) + Dbl(v[Ca]) + Dbl(v[Ba]);
  if (interlayer > 1.0) Rescale(v, 1.0 / interlayer);

  // The tetrahedral site is filled to 4 with Si, then Al, then Fe.
  const double si = v[Si], al = v[Al], fe = v[Fe];
  s.alOc = v[Al];
  s.alTt = 0.0f;
  s.feTt = 0.0f;
  s.feOct = v[Fe];
  if (v[Si] <= 4.0f) {
    if (si + al < 4.0) {
      s.alTt = v[Al];
      s.alOc = 0.0f;
      if (si + al + fe < 4.0) {
        s.feTt = v[Fe];
        s.feOct = 0.0f;
      } else {
        s.feTt = Sgl(4.0 - si - al);
        s.feOct = Sgl(fe - Dbl(s.feTt));
      }
    } else {
      s.alTt = Sgl(4.0 - si);
      s.alOc = Sgl(al - Dbl(s.alTt));
    }
  }

  // Tetrahedral Al beyond one per formula (and beyond what Ba balances) that octahedral
  // Al cannot balance calls for Fe3+.
  s.fe2 = s.feOct;
  s.fe3 = 0.0f;
  if (s.alTt > 1.0f && Dbl(s.alTt) - 1.0 - Dbl(v[Ba]) > Dbl(s.alOc))
    SplitIron(s.feOct, Sgl(Dbl(s.alTt) - 1.0 - Dbl(v[Ba]) - Dbl(s.alOc)), s.fe3, s.fe2);
  s.mgRt = MgRatio(v[Mg], Dbl(v[Mg]) + Dbl(v[Mn]) + Dbl(s.fe2));
  s.octa = Sgl(Dbl(v[Mg]) + Dbl(v[Mn]) + Dbl(s.feOct) + 2.0 * Dbl(v[Ti]) + Dbl(s.alOc));
  s.charge = Sgl((2.0 * v[Mg] + 2.0 * v[Mn] + 2.0 * s.fe2 + 3.0 * s.fe3 + 4.0 * v[Ti] +
                3.0 * s.alOc) +
               (4.0 * v[Si] + 3.0 * s.alTt + 3.0 * s.feTt) +
               (Dbl(v[Na]) + Dbl(v[K]) + 2.0 * v[Ca] + 2.0 * v[Ba]));
  s.kNa = Sgl(Dbl(v[Na]) + Dbl(v[K]) + Dbl(v[Ca]) + Dbl(v[Ba]));
  return s;
}

AmphiboleSites ComputeAmphiboleSites(const CationValues& cations) {
  using namespace stc;
  AmphiboleSites s;
  CationValues& v = s.v;
  v = cations;
  s.si0 = v[Si];
  if (s.si0 > 8.0f) Rescale(v, 8.0 / Dbl(s.si0));
  s.a = Sgl(Dbl(v[Na]) + Dbl(v[K]));
  s.alOc = v[Al];
  s.alTt = 0.0f;
  if (v[Si] <= 8.0f) {
    if (Dbl(v[Si]) + Dbl(v[Al]) <= 8.0) {
      s.alTt = v[Al];
      s.alOc = 0.0f;
    } else {
      s.alTt = Sgl(8.0 - Dbl(v[Si]));
      s.alOc = Sgl(Dbl(v[Al]) - Dbl(s.alTt));
    }
  }
  const float mgMnFe = Sgl(Dbl(v[Mg]) + Dbl(v[Mn]) + Dbl(v[Fe]));
  s.mgRt = MgRatio(v[Mg], Dbl(mgMnFe));
  s.octa = Sgl(Dbl(mgMnFe) + Dbl(v[Ca]) + Dbl(v[Ti]) + Dbl(s.alOc));
  return s;
}

namespace {

// Pyroxenes and garnets: Si rescaled to at most `full` cations, Al filling the
// tetrahedral site up to them, the share of Fe3+ that the family estimates (none when it
// gives none), and the octahedral cations and the Mg ratio alike.
template <class Fe3Estimate>
ChainSites ComputeChainSites(const CationValues& cations, float full, Fe3Estimate fe3Wanted) {
  using namespace stc;
  ChainSites s;
  CationValues& v = s.v;
  v = cations;
  if (v[Si] > full) Rescale(v, Dbl(full) / Dbl(v[Si]));
  ShareAl(v[Si], v[Al], full, s.alTt, s.alOc);
  s.fe2 = v[Fe];
  s.fe3 = 0.0f;
  if (const std::optional<float> wanted = fe3Wanted(s)) SplitIron(v[Fe], *wanted, s.fe3, s.fe2);
  s.octa = Sgl(Dbl(v[Na]) + Dbl(v[K]) + Dbl(v[Ca]) + Dbl(v[Mg]) + Dbl(v[Mn]) + Dbl(v[Fe]) + Dbl(s.alOc) +
             Dbl(v[Ti]));
  s.mgRt = MgRatio(v[Mg], Dbl(v[Mg]) + Dbl(v[Mn]) + Dbl(s.fe2));
  return s;
}

}  // namespace

ChainSites ComputePyroxeneSites(const CationValues& cations) {
  using namespace stc;
  // Fe3+ balances the alkalis and tetrahedral Al that Ti and octahedral Al do not.
  return ComputeChainSites(cations, 2.0f, [](const ChainSites& s) -> std::optional<float> {
    const double plus = Dbl(s.v[Na]) + Dbl(s.v[K]) + Dbl(s.alTt);
    const double minus = 2.0 * Dbl(s.v[Ti]) + Dbl(s.alOc);
    return minus < plus ? Sgl(plus - minus) : 0.0f;
  });
}

ChainSites ComputeGarnetSites(const CationValues& cations) {
  using namespace stc;
  // Fe3+ fills the octahedral site to 2 cations.
  return ComputeChainSites(cations, 3.0f, [](const ChainSites& s) -> std::optional<float> {
    if (!(Dbl(s.alOc) + Dbl(s.v[Ti]) < 2.0)) return std::nullopt;
    return Sgl(2.0 - (Dbl(s.alOc) + Dbl(s.v[Ti])));
  });
}

CationValues ComputeApatite(const CationValues& cations) {
  CationValues v = cations;
  if (v[stc::P] > 6.0f) Rescale(v, 6.0 / Dbl(v[stc::P]));
  return v;
}

SpinelSites ComputeSpinelSites(const CationValues& cations) {
  using namespace stc;
  SpinelSites s;
  CationValues& v = s.v;
  v = cations;
  const float divalent = Sgl(Dbl(v[Mg]) + Dbl(v[Fe]) + Dbl(v[Mn]) + Dbl(v[Ni]));
  const float trivalent = Sgl(Dbl(v[Cr]) + Dbl(v[Al]) + Dbl(v[Ti]));
  if (Dbl(divalent) + Dbl(trivalent) > kStcEpsilon) Rescale(v, 3.0 / (Dbl(divalent) + Dbl(trivalent)));
  // Fe3+ from the excess of divalent over trivalent cations; Ti4+ pairs with a divalent
  // cation. The estimate is not bounded by the Fe present.
  const float d2 = Sgl(Dbl(v[Mg]) + Dbl(v[Fe]) + Dbl(v[Mn]) + Dbl(v[Ni]) - Dbl(v[Ti]));
  const float t2 = Sgl(Dbl(v[Cr]) + Dbl(v[Al]));
  s.fe2 = v[Fe];
  s.fe3 = 0.0f;
  if (2.0 * Dbl(d2) > Dbl(t2)) {
    s.fe3 = Sgl((2.0 * Dbl(d2) - Dbl(t2)) / 3.0);
    s.fe2 = Sgl(Dbl(v[Fe]) - Dbl(s.fe3));
  }
  s.mgRt = MgRatio(v[Mg], Dbl(v[Mg]) + Dbl(s.fe2) + Dbl(v[Mn]) + Dbl(v[Ni]));
  return s;
}

PyrochloreSites ComputePyrochloreSites(const CationValues& cations) {
  using namespace stc;
  PyrochloreSites s;
  CationValues& v = s.v;
  v = cations;
  const float bSite = Sgl(Dbl(v[Nb]) + Dbl(v[Ta]) + Dbl(v[Zr]) + Dbl(v[Ti]) + Dbl(v[Fe]) + Dbl(v[Si]) +
                        Dbl(v[Al]) + Dbl(v[P]));
  if (bSite > kStcEpsilon) Rescale(v, 2.0 / Dbl(bSite));
  s.aSite = Sgl(Dbl(v[Na]) + Dbl(v[K]) + Dbl(v[Ca]) + Dbl(v[Mg]) + Dbl(v[Mn]) + Dbl(v[Sr]) + Dbl(v[Ba]) +
              Dbl(v[La]) + Dbl(v[Ce]) + Dbl(v[Y]) + Dbl(v[Th]) + Dbl(v[U]));
  return s;
}

void MicaFormula(StcState& state, RowView row) {
  const MicaSites s = ComputeMicaSites(row.values);
  WriteFamilyLine(state, StcFile::mica, row, &s.v, {s.kNa, s.octa, s.alOc, s.alTt, s.feTt, s.fe3, s.fe2, s.mgRt},
                  FormatGeneral5(Dbl(s.charge)));
}

void AmphiboleFormula(StcState& state, RowView row) {
  const AmphiboleSites s = ComputeAmphiboleSites(row.values);
  WriteFamilyLine(state, StcFile::amphibole, row, &s.v, {s.a, s.octa, s.alOc, s.alTt, s.si0, s.mgRt});
}

void PyroxeneFormula(StcState& state, RowView row) {
  const ChainSites s = ComputePyroxeneSites(row.values);
  WriteFamilyLine(state, StcFile::pyroxene, row, &s.v, {s.octa, s.alOc, s.alTt, s.fe2, s.fe3, s.mgRt});
}

void GarnetFormula(StcState& state, RowView row) {
  const ChainSites s = ComputeGarnetSites(row.values);
  WriteFamilyLine(state, StcFile::garnet, row, &s.v, {s.octa, s.alOc, s.alTt, s.fe2, s.fe3, s.mgRt});
}

void FeldsparFormula(StcState& state, RowView row) {
  using namespace stc;
  const CationValues& v = row.values;
  // Two unnamed cells: the large cations and the tetrahedral cations.
  WriteFamilyLine(state, StcFile::feldspar, row, &v, {Dbl(v[Na]) + Dbl(v[K]) + Dbl(v[Ca]), Dbl(v[Si]) + Dbl(v[Al])});
}

void ApatiteFormula(StcState& state, RowView row) {
  const CationValues v = ComputeApatite(row.values);
  WriteFamilyLine(state, StcFile::apatite, row, &v, {});
}

void SpinelFormula(StcState& state, RowView row) {
  using namespace stc;
  const SpinelSites s = ComputeSpinelSites(row.values);
  const CationValues& v = s.v;
  WriteFamilyLine(state, StcFile::spinel, row, nullptr,
                  {v[Mg], s.fe2, v[Mn], v[Ni], v[Ca], v[Ti], v[Al], s.fe3, v[Cr], v[V], s.mgRt});
}

void PyrochloreFormula(StcState& state, RowView row) {
  using namespace stc;
  const PyrochloreSites s = ComputePyrochloreSites(row.values);
  const CationValues& v = s.v;
  // The B site always shows its reference of 2 cations; the A site is the last cell of
  // the line, with no TAB after it.
  WriteFamilyLine(state, StcFile::pyrochlore, row, nullptr,
                  {v[Nb], v[Ta], v[Zr], v[Ti], v[Fe], v[Si], v[Al], v[P], 2.0f, v[Na], v[K], v[Ca], v[Mg], v[Mn],
                   v[Sr], v[Ba], v[La], v[Ce], v[Y], v[Th], v[U]},
                  FormatFixed(Dbl(s.aSite)));
}

}  // namespace geo
