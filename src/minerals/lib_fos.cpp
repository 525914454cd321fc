/*
 * Recalculates an analysis into phosphates and an alkali feldspar, one result line per sample.
 * StartPhosphateNorm sets up the shared FosState and both files; PhosphateNormSample then converts
 * a row to cation amounts, computes the norm and writes it, until FinishPhosphateNorm closes the
 * files. Phosphates and feldspar each start from the sample's full Al, so the Al left by one is
 * not reduced by the other.
 */
#include "minerals/lib_fos.h"

#include <array>
#include <string>

#include "base/text_utils.h"
#include "chem/elements.h"
#include "data/writers.h"

namespace geo {

namespace {

// Every amount and phase is kept in single precision.
float Sgl(double x) { return static_cast<float>(x); }
double Dbl(float x) { return static_cast<double>(x); }

constexpr double kSmall = 0.00001;

// The order must match the list of values in PhosphateNormSample, which is written without names.
constexpr std::array<std::string_view, 17> kColumns = {
    "Carb", "Calc", "Apat", "Cran", "Wavel", "P_Free", "Sr_Rat", "K.",     "Na",
    "Al",   "Si",   "Mg",   "Fe",   "AlcFsp", "ALK_exc", "Al_exc", "Si_exc"};

void WriteNormHeader(TextWriter& out, const Forme& dataSet) {
  WriteFieldHeader(out, dataSet);
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    out.Write(kColumns[i]);
    if (i + 1 < kColumns.size()) out.Write("\t");  // "Si_exc" ends the line without a TAB
  }
  out.WriteLine("");
}

}  // namespace

void FosState::Reset() {
  txt.reset();
  mas.reset();
  work = Forme{};
  positionMap.fill(0);
  atoms = Rec_Atom{};
}

void PhosphateAllocation(PhosphatePhases& x) {
  // Unit compositions: apatite 5 (Ca + Sr) and 3 P; crandallite 1 (Ca + Sr), 3 Al and
  // 2 P; wavellite 3 Al and 2 P.
  const double caSr = x.caSr, p = x.p, al = x.al;
  // Enough Ca + Sr to bind all P in apatite: Ca + Sr 7 and P 3 give apatite 1 and 2 left as
  // carbonate.
  if (5.0 * p / 3.0 <= caSr) {
    x.apat = Sgl(p / 3.0);
    x.calc = Sgl(caSr - 5.0 * p / 3.0);
    x.p = 0.0f;
  } else if (p / 2.0 <= caSr) {
    // Apatite and crandallite together use up Ca + Sr and P; the test is whether Al covers the
    // crandallite. Ca + Sr 6 and P 5 give 1 of each, which needs 3 Al.
    if (3.0 * (5.0 * p - 3.0 * caSr) / 7.0 <= al) {
      x.apat = Sgl((2.0 * caSr - p) / 7.0);
      x.cran = Sgl((5.0 * p - 3.0 * caSr) / 7.0);
      x.caSr = 0.0f;
      x.p = 0.0f;
      x.al = Sgl(al - 3.0 * Dbl(x.cran));
    } else {
      // Al limits crandallite.
      x.apat = Sgl((2.0 * caSr - p) / 7.0);
      // With Al 1.5 in that example, apatite stays 1, crandallite falls to 0.5, and 0.5 Ca + Sr
      // and 1 P are left over.
      x.cran = Sgl(al / 3.0);
      x.calc = Sgl(caSr - 5.0 * Dbl(x.apat) - Dbl(x.cran));
      x.p = Sgl(p - 3.0 * Dbl(x.apat) - 2.0 * Dbl(x.cran));
      x.al = 0.0f;
    }
  } else {
    // Crandallite only; beyond the Al present it leaves a negative Al.
    x.cran = x.caSr;
    x.p = Sgl(p - 2.0 * Dbl(x.cran));
    x.al = Sgl(al - 3.0 * Dbl(x.cran));
  }
  // Wavellite forms only from Al and P that both remain, so a negative Al from the branch above
  // passes through unchanged. The scarcer one limits it: Al 6 and P 2 give wavellite 1 and leave
  // Al 3.
  if (x.al > 0.0f && x.p > 0.0f) {
    if (2.0 * Dbl(x.al) / 3.0 < Dbl(x.p)) {
      x.wavel = Sgl(Dbl(x.al) / 3.0);
      x.p = Sgl(Dbl(x.p) - 2.0 * Dbl(x.wavel));
      x.al = 0.0f;
    } else {
      x.wavel = Sgl(Dbl(x.p) / 2.0);
      x.al = Sgl(Dbl(x.al) - 3.0 * Dbl(x.wavel));
      x.p = 0.0f;
    }
  }
}

PhosphateNorm ComputePhosphateNorm(const Values& a) {
  using namespace fos;
  PhosphateNorm n;
  n.c = a[C];
  n.k = a[K];
  n.na = a[Na];
  n.mg = a[Mg];
  float al = a[Al];
  float si = a[Si];
  PhosphatePhases x;
  x.caSr = Sgl(Dbl(a[Ca]) + Dbl(a[Sr]));
  x.p = a[P];
  n.feMn = Sgl(Dbl(a[Fe]) + Dbl(a[Mn]));
  // Has to be taken before PhosphateAllocation, which may set caSr to 0.
  n.srRat = Dbl(x.caSr) > kSmall ? Sgl(Dbl(a[Sr]) / Dbl(x.caSr)) : 0.0f;

  // The feldspar works on the Al and Si before the phosphates take theirs.
  n.alk = Sgl(Dbl(a[Na]) + Dbl(a[K]));
  n.siX = si;
  n.alX = al;
  if (!(si > 0.0f)) si = 0.0f;

  x.al = al;
  PhosphateAllocation(x);
  n.calc = x.calc;
  n.apat = x.apat;
  n.cran = x.cran;
  n.wavel = x.wavel;
  n.pFree = x.p;
  n.al = x.al;
  n.si = si;

  // Alkali feldspar: one alkali, one Al and three Si per unit; the scarcer of alkali and
  // Al (Al on a tie) limits it unless Si runs out first.
  float& limit = n.alk > n.alX ? n.alX : n.alk;
  // Both names refer to the fields of n, so the subtractions below directly change the excess
  // columns. Alkalis 5, Al 8 and Si 20 give feldspar 5 and leave Al 3 and Si 5; with Si 12,
  // feldspar is 4 and leaves alkalis 1 and Al 4.
  float& other = n.alk > n.alX ? n.alk : n.alX;
  if (Dbl(n.siX) / 3.0 < Dbl(limit)) {
    n.fsp = Sgl(Dbl(n.siX) / 3.0);
    n.alX = Sgl(Dbl(n.alX) - Dbl(n.fsp));
    n.alk = Sgl(Dbl(n.alk) - Dbl(n.fsp));
    n.siX = 0.0f;
  } else {
    n.fsp = limit;
    n.siX = Sgl(Dbl(n.siX) - 3.0 * Dbl(limit));
    other = Sgl(Dbl(other) - Dbl(limit));
    limit = 0.0f;
  }
  return n;
}

void StartPhosphateNorm(FosState& state, const Forme& dataSet, const std::string& dataFolder) {
  state.Reset();
  std::string order(kPhosphateElementList);
  Rec_Atom workAtomRecord;
  SelectElements(dataSet, state.work, order, state.positionMap, workAtomRecord);
  // Built from the working description, so the atom data are in list order. The codes that rename
  // the columns below come from this record and need it filled.
  BuildAtomRecord(state.work, state.atoms);
  for (int k = 1; k <= kPhosphateElementCount; ++k)
    state.work.elementNames[k] = state.atoms.elementCode[k];
  try {
    state.txt = std::make_unique<TextWriter>();
    state.txt->Replace(JoinPath(dataFolder, kPhosphateResultFile));
    WriteNormHeader(*state.txt, dataSet);
    state.mas = std::make_unique<TextWriter>();
    state.mas->Replace(JoinPath(dataFolder, kPhosphateMassFile));
    WriteNormHeader(*state.mas, dataSet);
  } catch (...) {
    // Closes the first file too when the second one fails.
    state.Reset();
    throw;
  }
}

Values PhosphateCationAmounts(const FosState& state, RowView row) {
  Values v = row.values;
  // Must come before the conversion, because the masses and cation counts are in list order.
  ReorderValues(state.positionMap, v);
  for (std::size_t k = kPhosphateElementCount + 1; k < v.size(); ++k) v[k] = 0.0f;
  for (float& x : v)
    if (IsNoValue(x)) x = 0.0f;  // whole-data reading: a missing cell counts as 0
  for (int k = 1; k <= kPhosphateElementCount; ++k) {
    const float mass = state.atoms.formulaMass[k];
    // A column without a usable formula mass counts as 0 instead of dividing by zero.
    const float perMass = Dbl(mass) > kSmall ? Sgl(Dbl(v[k]) / Dbl(mass)) : 0.0f;
    // For P2O5, mass about 142 with 2 cations, 14.2 percent gives 0.1 and then 0.1 * 200 = 20.
    v[k] = Sgl(Dbl(perMass) * (100.0 * state.atoms.cations[k]));
  }
  return v;
}

void PhosphateNormSample(FosState& state, RowView row) {
  const PhosphateNorm n = ComputePhosphateNorm(PhosphateCationAmounts(state, row));
  if (!state.txt) return;
  TextWriter& out = *state.txt;
  WriteFieldValues(out, state.work, row);
  for (float x : {n.c, n.calc, n.apat, n.cran, n.wavel, n.pFree, n.srRat, n.k, n.na, n.al, n.si,
                  n.mg, n.feMn, n.fsp, n.alk, n.alX, n.siX}) {
    // One character more than the number needs, for the TAB that follows every value, the last one
    // included.
    char cell[kNumberTextCapacity + 1];
    char* end = WriteGeneral5(cell, Dbl(x));
    *end++ = '\t';
    out.Write({cell, end});
  }
  out.WriteLine("");
}

// A second call finds both pointers empty and does nothing.
void FinishPhosphateNorm(FosState& state) {
  if (state.txt) {
    state.txt->Close();
    state.txt.reset();
  }
  if (state.mas) {
    state.mas->Close();
    state.mas.reset();
  }
}

}  // namespace geo
