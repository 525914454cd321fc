/*
 * Recalculates a sample's analysis into clay mineral weights and writes one tab-separated line per
 * sample. StartClayNorm must come first: it fills the shared ArgState with atom data and the
 * column map and opens the result and trace files. ClayNormSample then turns a row into cation
 * amounts, allocates them to minerals and weighs these, and FinishClayNorm closes the files.
 * Albite and anorthite take their Al and Si first; the Al left, set against K and Fe + Mn + Mg,
 * picks the assemblage.
 */
#include "minerals/lib_arg.h"

#include <cmath>
#include <string>

#include "base/text_utils.h"
#include "chem/elements.h"
#include "data/writers.h"

namespace geo {

namespace {

// Mineral amounts are kept in single precision, ratios and leftovers in double.
float Sgl(double x) { return static_cast<float>(x); }
double Dbl(float x) { return static_cast<double>(x); }

constexpr double kSmall = 0.00001;

void Trace(TextWriter* trace, const std::string& line) {
  if (trace) trace->WriteLine(line);
}

}  // namespace

void ArgState::Reset() {
  argile.reset();
  trace.reset();
  dataAtoms = Rec_Atom{};
  work = Forme{};
  positionMap.fill(0);
  minerals = Forme{};
  // StartClayNorm calls this first, so a different limit has to be set after the start or it is
  // lost.
  maxAnorthite = kMaxAnorthitePercent;
}

void StartClayNorm(ArgState& state, const Forme& dataSet, const std::string& dataFolder) {
  state.Reset();
  // The atom data follow the data set's own columns, because ClayCationAmounts converts a row
  // before putting it in clay order.
  BuildAtomRecord(dataSet, state.dataAtoms);
  std::string order(kClayElementList);
  Rec_Atom workAtomRecord;
  SelectElements(dataSet, state.work, order, state.positionMap, workAtomRecord);
  for (int k = 1; k <= kClayElementCount; ++k)
    state.work.elementNames[k] = kClayElementList.substr(2 * (k - 1), 2);
  state.maxAnorthite = kMaxAnorthitePercent;
  state.minerals = dataSet;
  state.minerals.elementCount = kClayMineralCount;
  for (int i = 1; i <= kClayMineralCount; ++i)
    state.minerals.elementNames[i] = kClayMineralCodes.substr(2 * (i - 1), 2);

  try {
    state.trace = std::make_unique<TextWriter>();
    state.trace->Replace(JoinPath(dataFolder, kClayTraceFile));
    state.argile = std::make_unique<TextWriter>();
    state.argile->Replace(JoinPath(dataFolder, kClayResultFile));

    TextWriter& out = *state.argile;
    WriteFieldHeader(out, dataSet);
    // The order of columns here must match ClayWeightsAndLine: fields, minerals, anorthite
    // percent, elements.
    for (int i = 1; i <= kClayMineralCount; ++i) {
      out.Write(state.minerals.elementNames[i].view());
      out.Write("\t");
    }
    out.Write("AN100\t");
    for (int k = 1; k <= kClayElementCount; ++k) {
      out.Write(state.work.elementNames[k].view());
      out.Write("\t");
    }
    out.WriteLine("");
  } catch (...) {
    // Also closes the trace file when it was the result file or its header that failed.
    state.Reset();
    throw;
  }
}

Values ClayCationAmounts(const ArgState& state, RowView row) {
  Values w{};
  const Rec_Atom& a = state.dataAtoms;
  for (int j = 1; j <= a.elementCount; ++j) {
    const double c = a.cations[j];
    const double mass = c * Dbl(a.weight[j]) + a.oxygens[j] * 16.0;
    // A column whose formula has neither cation nor oxygen has no molar mass.
    // A cell that is no number (whole-data reading) counts as 0.
    const float v = IsNoValue(row.values[j]) ? 0.0f : row.values[j];
    // Al2O3 has a mass of about 102 and 2 cations, so 10.2 percent gives 100 * 10.2 / 102 * 2 =
    // 20.
    w[j] = mass > 0.0 ? Sgl(100.0 * Dbl(v) / mass * c) : 0.0f;
  }
  ReorderValues(state.positionMap, w);
  for (std::size_t k = kClayElementCount + 1; k < w.size(); ++k) w[k] = 0.0f;
  return w;
}

void ReduceAnorthite(ClaySample& s, TextWriter* trace) {
  using namespace clay;
  // Rounding first keeps repeated steps on whole percents. With albite 65 and a share of 35, the
  // new share is 34 and anorthite becomes 65 * 0.34 / 0.66 = 33.5; the Ca it gives up goes to
  // calcite. The trace shows the share before the lowering.
  double p = std::nearbyint(100.0 * s.xAn);
  Trace(trace, "SOUS-SATYRATION EN ALUMINE !!  AN% = " + FormatGeneral5(p));
  p = p <= 1.0 ? 0.0 : p - 1.0;
  s.xAn = p / 100.0;
  s.m[AN] = Sgl(Dbl(s.m[AB]) * s.xAn / (1.0 - s.xAn));
  s.m[CC] = Sgl(s.ca - Dbl(s.m[AN]));
  // Starts again from alLeft, which stays untouched during the lowering, so repeated calls do not
  // subtract anorthite twice.
  s.alRest = s.alLeft - 2.0 * Dbl(s.m[AN]);
}

void AssemblageA1(ClaySample& s) {
  using namespace clay;
  // Muscovite takes all K, with 3 Al and 3 Si per K; chlorite takes all Fe + Mn + Mg, 5 per unit,
  // with 2 Al and 3 Si.
  s.m[MU] = Sgl(s.k);
  s.m[CH] = Sgl(s.fm / 5.0);
  s.alLeft = s.alLeft - 2.0 * Dbl(s.m[CH]) - 3.0 * Dbl(s.m[MU]);
  s.siLeft = s.siLeft - 3.0 * Dbl(s.m[CH]) - 3.0 * Dbl(s.m[MU]);
  if (s.alLeft < s.siLeft) {
    s.m[KA] = Sgl(s.alLeft / 4.0);
    s.m[QZ] = Sgl(s.siLeft - Dbl(s.m[KA]));
  } else {
    s.m[QZ] = 0.0f;
    s.m[KA] = Sgl(s.siLeft / 4.0);
    s.m[GI] = Sgl(s.alLeft - s.siLeft);
  }
}

void AssemblageA2(ClaySample& s) {
  using namespace clay;
  // Beyond this bound chlorite would come out negative, so the assemblage without chlorite is
  // used.
  if (3.0 * s.k - 2.0 * s.fm > s.alLeft) {
    AssemblageA5(s);
    return;
  }
  // Solves the K, Fe + Mn + Mg and Al balances together, with illite as 1 K, 0.5 Fe + Mn + Mg, 2
  // Al and 3.5 Si. For k = 10, fm = 20 and Al = 30: chlorite 3.33, illite 6.67, muscovite 3.33,
  // which uses up all three.
  s.m[CH] = Sgl((2.0 * s.fm + s.alLeft - 3.0 * s.k) / 12.0);
  s.m[IL] = Sgl((15.0 * s.k + 2.0 * s.fm - 5.0 * s.alLeft) / 6.0);
  s.m[MU] = Sgl((5.0 * s.alLeft - 9.0 * s.k - 2.0 * s.fm) / 6.0);
  s.m[QZ] = Sgl(s.siLeft - 3.0 * Dbl(s.m[CH]) - 3.5 * Dbl(s.m[IL]) - 3.0 * Dbl(s.m[MU]));
}

void AssemblageA3(ClaySample& s) {
  using namespace clay;
  // The same guard as in A2: chlorite would be negative here.
  if (2.0 * s.fm + s.k < s.alLeft) {
    AssemblageA5(s);
    return;
  }
  // K-feldspar (1 K, 1 Al, 3 Si) replaces muscovite in the balances. For k = 10, fm = 20 and Al =
  // 20: chlorite 3.75, illite 2.5, K-feldspar 7.5.
  s.m[CH] = Sgl((2.0 * s.fm + s.k - s.alLeft) / 8.0);
  s.m[IL] = Sgl((5.0 * s.alLeft - 5.0 * s.k - 2.0 * s.fm) / 4.0);
  s.m[KF] = Sgl((9.0 * s.k + 2.0 * s.fm - 5.0 * s.alLeft) / 4.0);
  s.m[QZ] = Sgl(s.siLeft - 3.0 * Dbl(s.m[CH]) - 3.5 * Dbl(s.m[IL]) - 3.0 * Dbl(s.m[KF]));
}

void AssemblageA4(ClaySample& s) {
  using namespace clay;
  // Biotite holds 1 K, 3 Fe + Mn + Mg, 1 Al and 3 Si. For k = 10, fm = 20 and Al = 14: chlorite 2,
  // biotite 3.33, K-feldspar 6.67.
  s.m[CH] = Sgl((s.alLeft - s.k) / 2.0);
  s.m[BI] = Sgl((5.0 * s.k + 2.0 * s.fm - 5.0 * s.alLeft) / 6.0);
  s.m[KF] = Sgl((5.0 * s.alLeft + s.k - 2.0 * s.fm) / 6.0);
  s.m[QZ] = Sgl(s.siLeft - 3.0 * (Dbl(s.m[CH]) + Dbl(s.m[BI]) + Dbl(s.m[KF])));
}

void AssemblageA5(ClaySample& s) {
  using namespace clay;
  // With no chlorite, illite takes all Fe + Mn + Mg at 0.5 per unit. The K and Al it leaves are
  // split between muscovite and K-feldspar: k = 10, fm = 2 and Al = 20 give illite 4, then
  // muscovite 3 and K-feldspar 3. k and alLeft are overwritten on the way.
  s.m[IL] = Sgl(2.0 * s.fm);
  s.k = s.k - Dbl(s.m[IL]);
  s.alLeft = s.alLeft - 2.0 * Dbl(s.m[IL]);
  s.m[MU] = Sgl((s.alLeft - s.k) / 2.0);
  s.m[KF] = Sgl((3.0 * s.k - s.alLeft) / 2.0);
  s.m[QZ] = Sgl(s.siLeft - 3.0 * Dbl(s.m[KF]) - 3.0 * Dbl(s.m[MU]) - 3.5 * Dbl(s.m[IL]));
}

ClaySample AllocateClay(const Values& w, int maxAnorthite, TextWriter* trace) {
  using namespace clay;
  ClaySample s;
  s.w = w;
  s.k = Dbl(w[K]);
  s.fm = Dbl(w[Fe]) + Dbl(w[Mn]) + Dbl(w[Mg]);
  s.xFe = s.fm > kSmall ? (Dbl(w[Fe]) + Dbl(w[Mn])) / s.fm : 0.0;

  // Apatite takes 5/3 Ca per P.
  s.ca = Dbl(w[Ca]) - 1.6666666666666667 * Dbl(w[P]);
  // When P asks for more Ca than there is, none is left for anorthite or calcite.
  if (s.ca < 0.0) s.ca = 0.0;

  s.m[AN] = Sgl(s.ca);
  s.m[AB] = w[Na];
  s.xAn = s.ca + Dbl(w[Na]) > kSmall ? s.ca / (s.ca + Dbl(w[Na])) : 0.0;
  Trace(trace, "AN%= " + FormatGeneral5(100.0 * s.xAn) + "_____" + "FM%= " +
                   FormatGeneral5(100.0 * s.xFe));

  const double cap = maxAnorthite / 100.0;
  // Ca 60 with Na 40 is a share of 0.6; capped at 0.35, anorthite is 40 * 0.35 / 0.65 = 21.5 and
  // calcite gets the other 38.5.
  if (s.xAn > cap) {
    s.xAn = cap;
    s.m[AN] = Sgl(Dbl(s.m[AB]) * s.xAn / (1.0 - s.xAn));
    s.m[CC] = Sgl(s.ca - Dbl(s.m[AN]));
  }

  // Albite takes 3 Si and 1 Al per Na. Anorthite's 2 Si are subtracted only after its share is
  // final.
  s.siLeft = Dbl(w[Si]) - 3.0 * Dbl(s.m[AB]);
  s.alLeft = Dbl(w[Al]) - Dbl(s.m[AB]);
  Trace(trace, "Al Left= " + FormatGeneral5(s.alLeft));

  // Anorthite gives way, one percent at a time, to the aluminium the sheet silicates
  // need. Each step lowers the share, so a pass ends at the latest when it reaches 0.
  if (2.0 * Dbl(s.m[AN]) > s.alLeft) {
    do ReduceAnorthite(s, trace);
    while (s.alRest < 0.0 && s.xAn != 0.0);
  } else {
    s.alRest = s.alLeft - 2.0 * Dbl(s.m[AN]);
  }
  // Al below K would make chlorite negative in A4.
  if (s.alRest < s.k) {
    do ReduceAnorthite(s, trace);
    while (s.alRest < s.k && s.xAn != 0.0);
  }
  // Al below this bound would make K-feldspar negative in A4.
  if ((2.0 * s.fm - s.k) / 5.0 > s.alRest) {
    do ReduceAnorthite(s, trace);
    while ((2.0 * s.fm - s.k) / 5.0 > s.alRest && s.xAn != 0.0);
  }

  s.alLeft = s.alRest;
  s.siLeft = s.siLeft - 2.0 * Dbl(s.m[AN]);

  // For k = 10 and fm = 20 the bounds are 38, 26 and 18, so Al of 30 leads to A2, 20 to A3 and 14
  // to A4. A value equal to a bound falls to the next assemblage down.
  if (s.alLeft > (15.0 * s.k + 2.0 * s.fm) / 5.0)
    AssemblageA1(s);
  else if (s.alLeft > (9.0 * s.k + 2.0 * s.fm) / 5.0)
    AssemblageA2(s);
  else if (s.alLeft > (5.0 * s.k + 2.0 * s.fm) / 5.0)
    AssemblageA3(s);
  else
    AssemblageA4(s);
  return s;
}

// Overwrites the amounts in s.m with weights, even when out is null, so it must run once per
// sample: a second call would apply the factors again.
void ClayWeightsAndLine(ClaySample& s, const ArgState& state, RowView row,
                        TextWriter* out) {
  using namespace clay;
  const double x = s.xFe;
  // Weight of one unit of each mineral per cation amount; calcite keeps its amount.
  const std::array<double, 12> factor = {0.0,  0.6,  1.0,  2.62, 2.78, 2.78,
                                         0.78, 2.94, 3.98, 7.14 * x + 5.54 * (1.0 - x),
                                         4.13 * x + 3.97 * (1.0 - x),
                                         5.63 * x + 4.67 * (1.0 - x)};
  for (int i = 1; i <= 11; ++i)
    if (i != CC) s.m[i] = Sgl(Dbl(s.m[i]) * factor[i]);
  float total = 0.0f;
  for (int i = 1; i <= 11; ++i) total = total + s.m[i];
  s.m[TT] = total;
  if (!out) return;

  Values minerals{};
  for (int i = 1; i <= kClayMineralCount; ++i) minerals[i] = s.m[i];
  const PresentFlags all = AllFlags();
  WriteFieldValues(*out, state.minerals, row);
  WriteValues(*out, state.minerals, all, minerals);
  out->Write(FormatGeneral5(100.0 * s.xAn));
  out->Write("\t");
  WriteValues(*out, state.work, all, s.w);
  out->WriteLine("");
}

// After FinishClayNorm both writers are null, and a sample is computed but nothing is written.
void ClayNormSample(ArgState& state, RowView row) {
  ClaySample s = AllocateClay(ClayCationAmounts(state, row), state.maxAnorthite,
                              state.trace.get());
  ClayWeightsAndLine(s, state, row, state.argile.get());
}

// Releasing the writers makes a second call do nothing.
void FinishClayNorm(ArgState& state) {
  if (state.argile) {
    WriteEndLine(*state.argile);
    state.argile->Close();
    state.argile.reset();
  }
  if (state.trace) {
    state.trace->Close();
    state.trace.reset();
  }
}

}  // namespace geo
