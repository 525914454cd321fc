#pragma once
// The CIPW norm (Cross, Iddings, Pirsson & Washington 1902) of a whole-rock analysis:
// the anhydrous recalculation and the iron adjustment of SINCLAS (Verma, Torres-Alvarado
// & Sotelo-Rodriguez 2003, Computers & Geosciences 29, 1213-1222), then the classic rule
// order (Kelsey 1965, Mineral. Mag. 34, 276-282; Johannsen 1931; Hutchison 1974) in
// double precision.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "norms/major_oxides.h"

namespace geo {

// How FeO and Fe2O3 are set before the norm.
enum class IronAdjustment : std::uint8_t {
  AsAnalysed,         // none: FeO and Fe2O3 as reported (a lone total counts as FeO)
  LeMaitreVolcanic,   // FeO/(FeO + Fe2O3) from SiO2 and alkalis, Le Maitre (1976)
  LeMaitrePlutonic,
  MiddlemostTas,      // Fe2O3/FeO by TAS field, Middlemost (1989)
  FixedRatio,         // Fe2O3/FeO as given in fixedRatio
};

// Which samples the adjustment applies to.
enum class IronScope : std::uint8_t {
  EverySample,
  SingleIronOxide,  // only samples that report one iron oxide (or a total alone)
};

// The options of a norm run. The defaults reproduce SINCLAS.
struct CipwOptions {
  bool recalculate = true;  // the eleven majors to 100 % without volatiles
  IronAdjustment ironAdjustment = IronAdjustment::LeMaitreVolcanic;
  IronScope ironScope = IronScope::EverySample;
  double fixedRatio = 0.2;  // Fe2O3/FeO by mass for FixedRatio
  bool mnoWithFeO = true;   // MnO counted with FeO in the Fe-bearing minerals
};

// An empty text when the options can be used, else what is wrong with them.
std::string CipwOptionsError(const CipwOptions& options);

// The normative minerals in the order of the result file. Amounts are moles of the
// oxide formula per 100 g (Or is K2O.Al2O3.6SiO2, Ol is (Mg,Fe)2SiO4, Mt FeO.Fe2O3,
// Ap 3.33CaO.P2O5, Cs 2CaO.SiO2); Di, Hy and Ol are split into Mg and Fe end-members by
// one molar Mg/(Mg + Fe) ratio.
enum class CipwMineral : std::uint8_t {
  Q, C, Or, Ab, An, Lc, Ne, Kp, Ac, Ns, Ks, Wo, Cs, DiMg, DiFe, HyMg, HyFe, Fo, Fa,
  Mt, Hm, Il, Tn, Pf, Ru, Ap,
};
inline constexpr int kCipwMineralCount = 26;
using CipwMineralArray = std::array<double, kCipwMineralCount>;

constexpr int Index(CipwMineral m) { return static_cast<int>(m); }

// Why a sample has no norm.
enum class CipwStatus : std::uint8_t {
  Computed,
  NegativeValue,        // a major holds a negative value
  NoMajors,             // every major is missing or 0
  NoSiO2,               // SiO2 is missing or 0
  NoAluminaOrAlkalies,  // Al2O3, CaO, Na2O and K2O are all missing or 0
};

// Rules a computed norm had to bend, one bit each.
enum CipwNote : std::uint8_t {
  kNoteNone = 0,
  // CaO is short of 10/3 P2O5: apatite takes all the CaO, the P2O5 left is not allocated.
  kNoteApatiteShortOfCaO = 1,
  // The cascade of silica-poor minerals could not make up the silica: a deficit is left.
  kNoteSilicaDeficit = 2,
  // Middlemost's adjustment found no TAS field: the iron stays as analysed.
  kNoteOutsideTas = 4,
  // FeO (or Fe2O3) was above the total iron given beside it; the other oxide counts 0.
  kNoteIronAboveTotal = 8,
  // The majors as read sum to less than kLowestOxideSum or more than kHighestOxideSum:
  // not a whole-rock analysis in weight percent (a partial analysis, values in ppm,
  // columns of other units), whose norm, recalculated to 100 % or not, says little.
  kNoteOxideSum = 16,
  // Whole-data reading: a major was below detection and counted as 0.
  kNoteBelowDetection = 32,
};
inline constexpr double kLowestOxideSum = 50.0;
inline constexpr double kHighestOxideSum = 150.0;

struct CipwNorm {
  CipwStatus status = CipwStatus::Computed;
  std::uint8_t notes = kNoteNone;
  std::string_view negativeColumn;  // for NegativeValue: the column name
  MajorArray oxides{};              // the oxides the norm was computed from (wt %)
  CipwMineralArray wt{};            // weight percent of each mineral
  double feoWeight = 0;             // formula weight of (Fe,Mn)O in the Fe-bearing minerals
  double silicaDeficit = 0;         // SiO2 the cascade could not make up, wt %
  double excessP2O5 = 0;            // P2O5 left out of apatite for want of CaO, wt %
  double differentiationIndex = 0;  // Q + Or + Ab + Ne + Lc + Kp (Thornton & Tuttle 1960)
  double sum = 0;                   // of the minerals

  bool Computed() const { return status == CipwStatus::Computed; }
  double Wt(CipwMineral m) const { return wt[static_cast<std::size_t>(m)]; }
  // Moles of the mineral's oxide formula per 100 g.
  double Moles(CipwMineral m) const;
  double Di() const { return Wt(CipwMineral::DiMg) + Wt(CipwMineral::DiFe); }
  double Hy() const { return Wt(CipwMineral::HyMg) + Wt(CipwMineral::HyFe); }
  double Ol() const { return Wt(CipwMineral::Fo) + Wt(CipwMineral::Fa); }
};

// Formula weight of a mineral's oxide formula, its (Fe,Mn)O weighing feoWeight.
double CipwFormulaWeight(CipwMineral m, double feoWeight);

// The norm of oxides taken as they are (no recalculation, no iron adjustment).
CipwNorm CipwNormOfOxides(const MajorArray& wt, bool mnoWithFeO);

// FeO and Fe2O3 of wt adjusted as the options say. `reported` holds the majors as
// reported (Le Maitre's ratio is computed from them, as in SINCLAS); `ironOxides` is
// MajorOxides::ironOxides. Sets kNoteOutsideTas in notes when Middlemost finds no field.
MajorArray AdjustIron(const MajorArray& reported, int ironOxides, const CipwOptions& options,
                      std::uint8_t& notes);

// FeO/(FeO + Fe2O3) by mass of Le Maitre (1976) (J. Petrol. 17, 589-637), at least 0.
double LeMaitreFeORatio(const MajorArray& reported, bool plutonic);

// The whole calculation for one sample: checks, iron adjustment, recalculation, norm.
CipwNorm ComputeCipwNorm(const MajorOxides& sample, const CipwOptions& options);

// The NOTE of the result file (at most 7 characters, as FIELDS values are read back in
// the classic reading; every code when whole): empty, the reason for a missing norm, or
// the codes of the notes joined by "+".
std::string CipwNoteCode(const CipwNorm& norm, bool whole = false);
// The same in words, for messages.
std::string CipwNoteText(const CipwNorm& norm);

}  // namespace geo
