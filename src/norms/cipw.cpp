#include "norms/cipw.h"

#include <algorithm>
#include <cmath>

#include "norms/tas_field.h"

namespace geo {

namespace {

constexpr std::size_t I(Major m) { return static_cast<std::size_t>(m); }
constexpr std::size_t I(CipwMineral m) { return static_cast<std::size_t>(m); }

// Amounts below this many moles per 100 g are what is left of a subtraction of equal
// amounts, not a mineral.
constexpr double kNoAmount = 1e-12;

// Formula weights of the oxide parts of the minerals.
struct OxideWeights {
  double si = MajorFormulaWeight(Major::SiO2);
  double ti = MajorFormulaWeight(Major::TiO2);
  double al = MajorFormulaWeight(Major::Al2O3);
  double fe3 = MajorFormulaWeight(Major::Fe2O3);
  double fe = MajorFormulaWeight(Major::FeO);
  double mn = MajorFormulaWeight(Major::MnO);
  double mg = MajorFormulaWeight(Major::MgO);
  double ca = MajorFormulaWeight(Major::CaO);
  double na = MajorFormulaWeight(Major::Na2O);
  double k = MajorFormulaWeight(Major::K2O);
  double p = MajorFormulaWeight(Major::P2O5);
};

const OxideWeights& Weights() {
  static const OxideWeights w;
  return w;
}

// Apatite holds 10/3 CaO per P2O5 (Ca5(PO4)3(OH,F) written as oxides).
constexpr double kApatiteCaO = 10.0 / 3.0;

// Formula weights of the minerals, the Fe-bearing ones with (Fe,Mn)O of feoWeight.
CipwMineralArray FormulaWeights(double feoWeight) {
  const OxideWeights& w = Weights();
  return {
      w.si,                        // Q
      w.al,                        // C
      w.k + w.al + 6 * w.si,       // Or
      w.na + w.al + 6 * w.si,      // Ab
      w.ca + w.al + 2 * w.si,      // An
      w.k + w.al + 4 * w.si,       // Lc
      w.na + w.al + 2 * w.si,      // Ne
      w.k + w.al + 2 * w.si,       // Kp
      w.na + w.fe3 + 4 * w.si,     // Ac
      w.na + w.si,                 // Ns
      w.k + w.si,                  // Ks
      w.ca + w.si,                 // Wo
      2 * w.ca + w.si,             // Cs
      w.ca + w.mg + 2 * w.si,      // DiMg
      w.ca + feoWeight + 2 * w.si, // DiFe
      w.mg + w.si,                 // HyMg
      feoWeight + w.si,            // HyFe
      2 * w.mg + w.si,             // Fo
      2 * feoWeight + w.si,        // Fa
      w.fe3 + feoWeight,           // Mt
      w.fe3,                       // Hm
      feoWeight + w.ti,            // Il
      w.ca + w.ti + w.si,          // Tn
      w.ca + w.ti,                 // Pf
      w.ti,                        // Ru
      kApatiteCaO * w.ca + w.p,    // Ap
  };
}

// Takes the smaller of a and b from both and returns it.
double TakeMin(double& a, double& b) {
  const double t = std::min(a, b);
  a -= t;
  b -= t;
  return t;
}

}  // namespace

double CipwFormulaWeight(CipwMineral m, double feoWeight) {
  return FormulaWeights(feoWeight)[I(m)];
}

double CipwNorm::Moles(CipwMineral m) const {
  const double weight = CipwFormulaWeight(m, feoWeight > 0.0 ? feoWeight : Weights().fe);
  return Wt(m) / weight;
}

std::string CipwOptionsError(const CipwOptions& options) {
  if (options.ironAdjustment == IronAdjustment::FixedRatio &&
      !(std::isfinite(options.fixedRatio) && options.fixedRatio >= 0.0))
    return "The Fe2O3/FeO ratio must be a number of 0 or more.";
  return {};
}

CipwNorm CipwNormOfOxides(const MajorArray& wt, bool mnoWithFeO) {
  const OxideWeights& w = Weights();
  CipwNorm n;
  n.oxides = wt;
  auto moles = [&wt](Major m) {
    const double v = wt[I(m)];
    return v > 0.0 ? v / MajorFormulaWeight(m) : 0.0;
  };
  double si = moles(Major::SiO2), ti = moles(Major::TiO2), al = moles(Major::Al2O3);
  double fe3 = moles(Major::Fe2O3), fe = moles(Major::FeO), mg = moles(Major::MgO);
  double ca = moles(Major::CaO), na = moles(Major::Na2O), k = moles(Major::K2O);
  const double p = moles(Major::P2O5);

  // MnO joins FeO; the Fe-bearing minerals then weigh as (Fe,Mn)O in the molar
  // proportion of the two, as in SINCLAS.
  double feoWeight = w.fe;
  if (mnoWithFeO) {
    const double mn = moles(Major::MnO);
    if (fe + mn > 0.0) feoWeight = (fe * w.fe + mn * w.mn) / (fe + mn);
    fe += mn;
  }

  CipwMineralArray m{};
  using M = CipwMineral;

  // Apatite. With too little CaO it takes all there is (3/10 CaO as P2O5); the rest of
  // the P2O5 has no mineral of the norm to go to and is reported.
  m[I(M::Ap)] = std::min(p, ca / kApatiteCaO);
  if (p - m[I(M::Ap)] > kNoAmount) {
    n.notes |= kNoteApatiteShortOfCaO;
    n.excessP2O5 = (p - m[I(M::Ap)]) * w.p;
  }
  ca = std::max(0.0, ca - kApatiteCaO * m[I(M::Ap)]);

  m[I(M::Il)] = TakeMin(fe, ti);

  // Provisional feldspars and alkali silicates; y counts the silica they claim.
  double orthoclase = TakeMin(al, k);
  m[I(M::Ks)] = k;
  double y = 6.0 * orthoclase + m[I(M::Ks)];
  double albite = TakeMin(al, na);
  y += 6.0 * albite;
  m[I(M::Ac)] = TakeMin(na, fe3);
  m[I(M::Ns)] = na;
  y += 4.0 * m[I(M::Ac)] + m[I(M::Ns)];

  m[I(M::An)] = TakeMin(al, ca);
  y += 2.0 * m[I(M::An)];
  m[I(M::C)] = al;

  double titanite = TakeMin(ca, ti);
  y += titanite;
  m[I(M::Ru)] = ti;

  m[I(M::Mt)] = TakeMin(fe3, fe);
  m[I(M::Hm)] = fe3;

  // One molar ratio splits diopside, hypersthene and olivine into end-members.
  const double femic = mg + fe;
  const double xMg = femic > 0.0 ? mg / femic : 0.0;
  double diopside = std::min(ca, femic);
  double wollastonite = ca - diopside;
  double hypersthene = femic - diopside;
  y += 2.0 * diopside + wollastonite + hypersthene;

  double olivine = 0, perovskite = 0, nepheline = 0, leucite = 0, larnite = 0,
         kaliophilite = 0;
  if (si >= y) {
    m[I(M::Q)] = si - y;
  } else {
    // Each step gives back silica until the deficit d is made up.
    double d = y - si;
    // 2 (Mg,Fe)SiO3 -> (Mg,Fe)2SiO4 + SiO2
    if (d < hypersthene / 2.0) {
      olivine = d;
      hypersthene -= 2.0 * d;
      d = 0;
    } else {
      olivine = hypersthene / 2.0;
      d -= hypersthene / 2.0;
      hypersthene = 0;
    }
    // CaTiSiO5 -> CaTiO3 + SiO2
    if (d > 0) {
      perovskite = std::min(d, titanite);
      titanite -= perovskite;
      d -= perovskite;
    }
    // Na2O.Al2O3.6SiO2 -> Na2O.Al2O3.2SiO2 + 4 SiO2
    if (d > 0) {
      nepheline = std::min(d / 4.0, albite);
      albite -= nepheline;
      d -= 4.0 * nepheline;
    }
    // K2O.Al2O3.6SiO2 -> K2O.Al2O3.4SiO2 + 2 SiO2
    if (d > 0) {
      leucite = std::min(d / 2.0, orthoclase);
      orthoclase -= leucite;
      d -= 2.0 * leucite;
    }
    // 2 CaSiO3 -> Ca2SiO4 + SiO2
    if (d > 0) {
      larnite = std::min(d, wollastonite / 2.0);
      wollastonite -= 2.0 * larnite;
      d -= larnite;
    }
    // 2 CaMgSi2O6 -> Ca2SiO4 + Mg2SiO4 + 2 SiO2
    if (d > 0) {
      const double pairs = std::min(d, diopside) / 2.0;
      larnite += pairs;
      olivine += pairs;
      diopside -= 2.0 * pairs;
      d -= 2.0 * pairs;
    }
    // K2O.Al2O3.4SiO2 -> K2O.Al2O3.2SiO2 + 2 SiO2
    if (d > 0) {
      kaliophilite = std::min(d / 2.0, leucite);
      leucite -= kaliophilite;
      d -= 2.0 * kaliophilite;
    }
    if (d > kNoAmount) {
      n.notes |= kNoteSilicaDeficit;
      n.silicaDeficit = d * w.si;
    }
  }
  m[I(M::Or)] = orthoclase;
  m[I(M::Ab)] = albite;
  m[I(M::Ne)] = nepheline;
  m[I(M::Lc)] = leucite;
  m[I(M::Kp)] = kaliophilite;
  m[I(M::Wo)] = wollastonite;
  m[I(M::Cs)] = larnite;
  m[I(M::Tn)] = titanite;
  m[I(M::Pf)] = perovskite;
  m[I(M::DiMg)] = diopside * xMg;
  m[I(M::DiFe)] = diopside * (1.0 - xMg);
  m[I(M::HyMg)] = hypersthene * xMg;
  m[I(M::HyFe)] = hypersthene * (1.0 - xMg);
  m[I(M::Fo)] = olivine * xMg;
  m[I(M::Fa)] = olivine * (1.0 - xMg);


  n.feoWeight = feoWeight;
  const CipwMineralArray formulaWeight = FormulaWeights(feoWeight);
  for (std::size_t i = 0; i < m.size(); ++i) {
    n.wt[i] = m[i] < kNoAmount ? 0.0 : m[i] * formulaWeight[i];
    n.sum += n.wt[i];
  }
  n.differentiationIndex = n.Wt(M::Q) + n.Wt(M::Or) + n.Wt(M::Ab) + n.Wt(M::Ne) +
                           n.Wt(M::Lc) + n.Wt(M::Kp);
  return n;
}

double LeMaitreFeORatio(const MajorArray& reported, bool plutonic) {
  const double silica = reported[I(Major::SiO2)];
  const double alkali = reported[I(Major::Na2O)] + reported[I(Major::K2O)];
  const double r = plutonic ? 0.88 - 0.0016 * silica - 0.027 * alkali
                            : 0.93 - 0.0042 * silica - 0.022 * alkali;
  return std::clamp(r, 0.0, 1.0);
}

MajorArray AdjustIron(const MajorArray& reported, int ironOxides, const CipwOptions& options,
                      std::uint8_t& notes) {
  MajorArray wt = reported;
  if (options.ironAdjustment == IronAdjustment::AsAnalysed) return wt;
  if (options.ironScope == IronScope::SingleIronOxide && ironOxides >= 2) return wt;

  // r is FeO/(FeO + Fe2O3) by mass.
  double r = 1.0;
  switch (options.ironAdjustment) {
    case IronAdjustment::AsAnalysed:
      return wt;
    case IronAdjustment::LeMaitreVolcanic:
    case IronAdjustment::LeMaitrePlutonic:
      r = LeMaitreFeORatio(reported, options.ironAdjustment == IronAdjustment::LeMaitrePlutonic);
      break;
    case IronAdjustment::MiddlemostTas: {
      // The TAS diagram places analyses recalculated to 100 % without volatiles.
      const MajorArray dry = RecalculatedTo100(reported);
      const double alkali = dry[I(Major::Na2O)] + dry[I(Major::K2O)];
      const double ratio = MiddlemostFe2O3ToFeO(FindTasField(dry[I(Major::SiO2)], alkali), alkali);
      if (ratio < 0.0) {
        notes |= kNoteOutsideTas;
        return wt;
      }
      r = 1.0 / (1.0 + ratio);
      break;
    }
    case IronAdjustment::FixedRatio: {
      const double ratio = std::isfinite(options.fixedRatio) ? std::max(0.0, options.fixedRatio) : 0.0;
      r = 1.0 / (1.0 + ratio);
      break;
    }
  }
  // Total iron as FeO is kept: FeO = r X and Fe2O3 = (1 - r) X with FeO + Fe2O3 as FeO
  // equal to the total.
  const double total = TotalIronAsFeO(wt[I(Major::FeO)], wt[I(Major::Fe2O3)], kNormIron);
  const double x = total / (r + (1.0 - r) * kFeOPerFe2O3);
  wt[I(Major::FeO)] = r * x;
  wt[I(Major::Fe2O3)] = (1.0 - r) * x;
  return wt;
}

CipwNorm ComputeCipwNorm(const MajorOxides& sample, const CipwOptions& options) {
  auto noNorm = [&sample](CipwStatus status) {
    CipwNorm n;
    n.status = status;
    n.oxides = sample.wt;
    n.negativeColumn = sample.negative;
    return n;
  };
  if (!sample.negative.empty()) return noNorm(CipwStatus::NegativeValue);
  const MajorArray& r = sample.wt;
  if (!(sample.Sum() > 0.0)) return noNorm(CipwStatus::NoMajors);
  if (!(r[I(Major::SiO2)] > 0.0)) return noNorm(CipwStatus::NoSiO2);
  if (!(r[I(Major::Al2O3)] > 0.0 || r[I(Major::CaO)] > 0.0 || r[I(Major::Na2O)] > 0.0 ||
        r[I(Major::K2O)] > 0.0))
    return noNorm(CipwStatus::NoAluminaOrAlkalies);

  std::uint8_t notes = sample.ironAboveTotal ? kNoteIronAboveTotal : kNoteNone;
  const double analysed = sample.Sum();
  if (analysed < kLowestOxideSum || analysed > kHighestOxideSum) notes |= kNoteOxideSum;
  if (!sample.belowDetection.empty()) notes |= kNoteBelowDetection;
  MajorArray wt = AdjustIron(sample.wt, sample.ironOxides, options, notes);
  if (options.recalculate) wt = RecalculatedTo100(wt);
  CipwNorm n = CipwNormOfOxides(wt, options.mnoWithFeO);
  n.notes |= notes;
  return n;
}

namespace {

struct NoteWords {
  std::uint8_t bit;
  std::string_view code;
  std::string_view text;
};

// The sum first: of all the notes, it is the one that a NOTE too short for all must keep.
constexpr std::array<NoteWords, 6> kNotes = {{
    {kNoteOxideSum, "Sum", "majors summing to less than 50 % or more than 150 %: not a whole analysis"},
    {kNoteApatiteShortOfCaO, "Ap", "CaO short of apatite: the P2O5 left is not allocated"},
    {kNoteSilicaDeficit, "Def", "silica deficit left after the silica-poor minerals"},
    {kNoteOutsideTas, "TAS", "outside every TAS field: iron as analysed"},
    {kNoteIronAboveTotal, "FeT", "FeO or Fe2O3 above the total iron: the other counts 0"},
    {kNoteBelowDetection, "bdl", "a major below detection, counted as 0"},
}};

}  // namespace

std::string CipwNoteCode(const CipwNorm& norm, bool whole) {
  switch (norm.status) {
    case CipwStatus::NegativeValue:
      return "neg";
    case CipwStatus::NoMajors:
      return "zero";
    case CipwStatus::NoSiO2:
      return "noSiO2";
    case CipwStatus::NoAluminaOrAlkalies:
      return "noAlCNK";
    case CipwStatus::Computed:
      break;
  }
  // FIELDS values are read back at 7 characters: codes that would not fit are left to
  // the message.
  std::string code;
  for (const NoteWords& note : kNotes) {
    if (!(norm.notes & note.bit)) continue;
    const std::size_t extra = (code.empty() ? 0 : 1) + note.code.size();
    if (!whole && code.size() + extra > 7) continue;
    if (!code.empty()) code += '+';
    code += note.code;
  }
  return code;
}

std::string CipwNoteText(const CipwNorm& norm) {
  switch (norm.status) {
    case CipwStatus::NegativeValue:
      return "no norm: negative " + std::string(norm.negativeColumn);
    case CipwStatus::NoMajors:
      return "no norm: no major oxide";
    case CipwStatus::NoSiO2:
      return "no norm: no SiO2";
    case CipwStatus::NoAluminaOrAlkalies:
      return "no norm: none of Al2O3, CaO, Na2O and K2O";
    case CipwStatus::Computed:
      break;
  }
  std::string text;
  for (const NoteWords& note : kNotes) {
    if (!(norm.notes & note.bit)) continue;
    if (!text.empty()) text += "; ";
    text += note.text;
  }
  return text;
}

}  // namespace geo
