/*
 * Computes the built-in petrological parameters, one result per sample. A caption is looked up in
 * a static table, and RunBuiltin sends its id to a calculation that registers its input columns,
 * checks that the needed ones exist and then runs a formula over the rows. An input's position in
 * Inputs serves three purposes: it indexes the value array a formula receives, the column list,
 * and the bit by which a blame function names the input behind a missing result. If a needed
 * column is absent, the calculation returns a message and no columns. Formulas see a missing value
 * as NaN and mostly let it propagate.
 */
#include "calc/builtins.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "base/text_utils.h"
#include "calc/censoring.h"
#include "geochem/iron.h"
#include "geochem/oxides.h"

namespace geo::calc {

namespace {

// Eu/Eu* and Ce/Ce* compare an element with the geometric mean of its neighbours in the
// normalised pattern (Taylor & McLennan 1985, The Continental Crust, Blackwell).
constexpr std::string_view kTaylorMcLennan = "Taylor & McLennan (1985), The Continental Crust, Blackwell";
constexpr std::string_view kShand = "Shand (1943), Eruptive Rocks, Wiley";

// Built on first use and kept until the program ends, so the spans and pointers given out below
// stay valid. The order of each entry's columns matters: the calculations take their result names
// from columns[0] and, for zircon, columns[1].
const std::vector<BuiltinInfo>& Table() {
  static const std::vector<BuiltinInfo> table = {
      {Builtin::mgNumber, "Mg#", "100 Mg / (Mg + Fe2+), molar", "", {"Mg#"}},
      {Builtin::euAnomaly, "Eu/Eu*", "Eu_N / sqrt(Sm_N Gd_N)", kTaylorMcLennan, {"Eu/Eu*"}},
      {Builtin::ceAnomaly, "Ce/Ce*", "Ce_N / sqrt(La_N Pr_N)", kTaylorMcLennan, {"Ce/Ce*"}},
      {Builtin::laYbN, "(La/Yb)N", "La_N / Yb_N", "", {"(La/Yb)N"}},
      {Builtin::laSmN, "(La/Sm)N", "La_N / Sm_N", "", {"(La/Sm)N"}},
      {Builtin::gdYbN, "(Gd/Yb)N", "Gd_N / Yb_N", "", {"(Gd/Yb)N"}},
      {Builtin::sumRee, "SumREE", "La + Ce + ... + Lu, ppm", "", {"SumREE"}},
      {Builtin::aCnk, "A/CNK", "Al2O3 / (CaO + Na2O + K2O), molar", kShand, {"A/CNK"}},
      {Builtin::aNk, "A/NK", "Al2O3 / (Na2O + K2O), molar", kShand, {"A/NK"}},
      {Builtin::agpaitic, "AI", "(Na2O + K2O) / Al2O3, molar", "Ussing (1912), Medd. Gr\xF8nland 38", {"AI"}},
      {Builtin::k2oNa2o, "K2O/Na2O", "K2O / Na2O, by weight", "", {"K2O/Na2O"}},
      {Builtin::rbSr, "Rb/Sr", "Rb / Sr, by weight", "", {"Rb/Sr"}},
      {Builtin::nbTa, "Nb/Ta", "Nb / Ta, by weight", "", {"Nb/Ta"}},
      {Builtin::zrHf, "Zr/Hf", "Zr / Hf, by weight", "", {"Zr/Hf"}},
      {Builtin::thU, "Th/U", "Th / U, by weight", "", {"Th/U"}},
      {Builtin::nbLa, "Nb/La", "Nb / La, by weight", "", {"Nb/La"}},
      {Builtin::zirconWatsonHarrison, "Zircon saturation (Watson & Harrison 1983)",
       "T = 12900 / (ln D_Zr + 3.80 + 0.85 (M - 1)), in degrees C",
       "Watson & Harrison (1983), Earth Planet. Sci. Lett. 64, 295-304", {"TZr.WH83", "M"}},
      {Builtin::zirconBoehnke, "Zircon saturation (Boehnke et al. 2013)",
       "T = 10108 / (ln D_Zr + 1.48 + 1.16 (M - 1)), in degrees C",
       "Boehnke, Watson, Trail, Harrison & Schmitt (2013), Chem. Geol. 351, 324-334", {"TZr.B13", "M"}},
      {Builtin::apatiteHarrisonWatson, "Apatite saturation (Harrison & Watson 1984)",
       "T = (8400 + 26400 (SiO2 - 0.5)) / (ln D_P + 3.1 + 12.4 (SiO2 - 0.5)), in degrees C",
       "Harrison & Watson (1984), Geochim. Cosmochim. Acta 48, 1467-1477", {"TAp.HW84"}},
  };
  return table;
}

constexpr std::array<std::string_view, 14> kRee = {"La", "Ce", "Pr", "Nd", "Sm", "Eu", "Gd",
                                                   "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu"};

// The columns of one calculation: each input found in the data set or absent (read as
// missing cells).
struct Inputs {
  // Parallel to columns: entry i of both describes input i.
  std::vector<std::string> names;
  std::vector<std::optional<CellColumn>> columns;

  // An absent column still takes a number, so the index returned can be used on the value array
  // whether or not the data set has the column. Callers test Has for those they cannot do without.
  int Add(const ColumnSource& data, std::string_view name) {
    names.emplace_back(name);
    columns.push_back(data.Find(name));
    return static_cast<int>(names.size()) - 1;
  }
  bool Has(int i) const { return columns[static_cast<std::size_t>(i)].has_value(); }
};

// Runs f (and blame) over every sample.
template <class F, class B>
ResultColumn RunRows(std::string_view name, const Inputs& in, std::size_t rows, F&& f, B&& blame) {
  ResultColumn out;
  out.name = std::string(name);
  out.rows.resize(rows);
  const std::size_t n = in.columns.size();
  // One buffer serves all rows, and n must not exceed kMaxInputs. The longest input lists here,
  // those of the REE sum and the saturation models, reach 14.
  std::array<Cell, kMaxInputs> cells{};
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto& c = in.columns[i];
      // A column shorter than the data set reads as missing from its end on, just like an absent
      // column.
      cells[i] = c && row < c->size() ? (*c)[row] : Cell::Missing();
    }
    out.rows[row] = EvaluateCells(std::span<const Cell>(cells.data(), n), f, blame);
  }
  return out;
}

template <class F>
ResultColumn RunRows(std::string_view name, const Inputs& in, std::size_t rows, F&& f) {
  // For formulas that name no particular input as the cause of a missing result: the mask is 0 for
  // every sample.
  return RunRows(name, in, rows, f, [](const double*) { return std::uint32_t{0}; });
}

// i is an input number from Inputs::Add and must lie between 0 and 31; the -1 of an unused input
// must not get here.
std::uint32_t Bit(int i) { return std::uint32_t{1} << i; }

// Moles per gram of each major, from the formula weights the norms use: a product is
// cheaper than a quotient in loops over a million samples.
double PerGram(Major m) { return 1.0 / MajorFormulaWeight(m); }

// For minor inputs whose absence should not make the whole result missing.
double Or0(double v) { return std::isnan(v) ? 0.0 : v; }

// The message of a calculation that needs columns the data set lacks.
std::string NeedsColumns(std::string_view caption, const std::vector<std::string>& missing) {
  std::string list;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // Joins the names as in a sentence: three of them read "SiO2, Al2O3 and Zr", two have only the
    // "and".
    if (i > 0) list += i + 1 == missing.size() ? " and " : ", ";
    list += missing[i];
  }
  return std::string(caption) + " needs " + list + ": the data set has no column for " +
         (missing.size() == 1 ? "it." : "them.");
}

// The iron of an analysis, however it is reported: the column numbers of FeO, Fe2O3,
// FeOT and Fe2O3T among the inputs.
struct IronInputs {
  // The -1 values are not usable as indexes, so Add must run before any other method here.
  int feo = -1, fe2o3 = -1, feoT = -1, fe2o3T = -1;
  bool any = false;
  bool fe2o3IsTotal = false;  // a data set with Fe2O3 and no FeO gives its total as Fe2O3

  void Add(const ColumnSource& data, Inputs& in) {
    // All four are registered even when absent, because Cells reads all four positions for every
    // sample.
    feo = in.Add(data, "FeO");
    fe2o3 = in.Add(data, "Fe2O3");
    feoT = in.Add(data, "FeOT");
    fe2o3T = in.Add(data, "Fe2O3T");
    any = in.Has(feo) || in.Has(fe2o3) || in.Has(feoT) || in.Has(fe2o3T);
    // Decided once from the columns of the data set, not from the cells of a sample. A sample with
    // an empty FeO cell in a set that has an FeO column therefore does not have its Fe2O3 taken
    // for total iron.
    fe2o3IsTotal = in.Has(fe2o3) && !in.Has(feo) && !in.Has(feoT) && !in.Has(fe2o3T);
  }
  IronCells Cells(const double* x) const { return {x[feo], x[fe2o3], x[feoT], x[fe2o3T]}; }
  // Total iron as FeO, as the program reads iron everywhere.
  double TotalAsFeO(const double* x) const {
    const IronOxides iron = ResolveIron(Cells(x), kNormIron);
    // NaN for a sample without iron makes the results built on it missing instead of treating iron
    // as zero.
    return iron.present ? TotalIronAsFeO(iron, kNormIron) : NAN;
  }
  // Fe2+ as FeO: FeO as analysed; FeO from Fe2O3 and a total beside it; else the total
  // less its ferric part.
  double FerrousAsFeO(const double* x, double ferricRatio) const {
    // Analysed FeO wins over everything else, and the ferric ratio is not applied to it.
    if (!std::isnan(x[feo])) return x[feo];
    const bool total = !std::isnan(x[feoT]) || !std::isnan(x[fe2o3T]);
    // With Fe2O3 and a total both given, the ferric part is known, so the assumed ratio is not
    // needed here either.
    if (!std::isnan(x[fe2o3]) && total) return ResolveIron(Cells(x), kNormIron).feo;
    // FeOT comes before Fe2O3T when a sample has both. Fe2O3 alone counts only if fe2o3IsTotal is
    // set; otherwise the sample has no usable iron and t is NaN.
    const double t = !std::isnan(x[feoT])     ? x[feoT]
                     : !std::isnan(x[fe2o3T]) ? kFeOPerFe2O3 * x[fe2o3T]
                     : fe2o3IsTotal           ? kFeOPerFe2O3 * x[fe2o3]
                                              : NAN;
    // With the default ratio of 0.1, a total of 10 as FeO leaves 9 as ferrous FeO.
    return (1 - ferricRatio) * t;
  }
  // The iron column to name when a sample has no iron.
  std::uint32_t Blame(const Inputs& in) const {
    // Names one column only, the first the data set has in this order, and the same one for every
    // sample. The result is 0 only when no iron column exists, a case the callers that require
    // iron have already refused.
    for (int i : {feo, feoT, fe2o3T, fe2o3})
      if (in.Has(i)) return Bit(i);
    return 0;
  }
};

Calculation Ratio(const BuiltinInfo& info, const ColumnSource& data, std::string_view a, std::string_view b) {
  Calculation calc;
  Inputs in;
  const int i = in.Add(data, a), j = in.Add(data, b);
  std::vector<std::string> missing;
  for (int k : {i, j})
    if (!in.Has(k)) missing.push_back(in.names[static_cast<std::size_t>(k)]);
  // Filled before the check, so the input names are there even when only a message is returned.
  calc.inputNames = in.names;
  if (!missing.empty()) {
    calc.message = NeedsColumns(info.caption, missing);
    return calc;
  }
  calc.columns.push_back(RunRows(info.columns[0], in, data.Rows(), [=](const double* x) { return x[i] / x[j]; }));
  return calc;
}

// A ratio of normalised values: each element divided by its normalising value.
Calculation NormalisedRatio(const BuiltinInfo& info, const ColumnSource& data, const CalcOptions& options,
                            std::string_view top, std::vector<std::string_view> bottom) {
  Calculation calc;
  Inputs in;
  // The numerator goes first: the row formula takes element 0 as the top and the rest as the
  // bottom.
  std::vector<std::string_view> elements{top};
  elements.insert(elements.end(), bottom.begin(), bottom.end());
  std::vector<double> scale;
  std::vector<std::string> missing, notNormalised;
  for (std::string_view e : elements) {
    const int k = in.Add(data, e);
    if (!in.Has(k)) missing.push_back(std::string(e));
    const std::optional<double> v = options.normalisation.Value(e);
    if (!v) notNormalised.push_back(std::string(e));
    // Stored as reciprocals so that the row loop multiplies instead of dividing. The NaN keeps
    // scale in step with the input numbers and is never used in a formula, since a missing
    // normalising value ends the calculation below.
    scale.push_back(v ? 1.0 / *v : NAN);
  }
  calc.inputNames = in.names;
  // Missing columns are reported before missing normalising values, so a user sees only the first
  // kind when both occur.
  if (!missing.empty()) {
    calc.message = NeedsColumns(info.caption, missing);
    return calc;
  }
  if (!notNormalised.empty()) {
    std::string list;
    for (std::size_t k = 0; k < notNormalised.size(); ++k) list += (k ? ", " : "") + notNormalised[k];
    calc.message = std::string(info.caption) + " needs " + list + " in the normalisation \"" +
                   options.normalisation.name + "\", which has no value for " +
                   (notNormalised.size() == 1 ? "it." : "them.");
    return calc;
  }
  const std::size_t below = bottom.size();
  calc.columns.push_back(RunRows(info.columns[0], in, data.Rows(), [=](const double* x) {
    double d = 1;
    for (std::size_t k = 1; k <= below; ++k) d *= x[k] * scale[k];
    // Two elements below give their geometric mean, one gives a plain ratio. With normalised Sm 4,
    // Gd 9 and Eu 5, d is sqrt(36) = 6 and the anomaly is 5 / 6, about 0.83.
    if (below == 2) d = std::sqrt(d);
    return x[0] * scale[0] / d;
  }));
  return calc;
}

Calculation MgNumber(const BuiltinInfo& info, const ColumnSource& data, const CalcOptions& options) {
  Calculation calc;
  Inputs in;
  const int mg = in.Add(data, "MgO");
  IronInputs iron;
  iron.Add(data, in);
  calc.inputNames = in.names;
  std::vector<std::string> missing;
  if (!in.Has(mg)) missing.push_back("MgO");
  // One iron column of any kind is enough, so the message lists the choices instead of naming a
  // single column.
  if (!iron.any) missing.push_back("FeO or total iron (FeOT, Fe2O3T or Fe2O3)");
  if (!missing.empty()) {
    calc.message = NeedsColumns(info.caption, missing);
    return calc;
  }
  const double ratio = options.ferricRatio;
  // Taken before the rows are run, because it depends on the columns of the data set and not on
  // the sample.
  const std::uint32_t ironBlame = iron.Blame(in);
  const double pMg = PerGram(Major::MgO), pFe = PerGram(Major::FeO);
  calc.columns.push_back(RunRows(
      info.columns[0], in, data.Rows(),
      [=](const double* x) {
        // Moles per 100 g of rock; the common amount cancels in the ratio. With m = 3 and f = 1
        // the result is 75.
        const double m = x[mg] * pMg;
        const double f = iron.FerrousAsFeO(x, ratio) * pFe;
        return 100 * m / (m + f);
      },
      [=](const double* x) { return std::isnan(x[mg]) ? Bit(mg) : ironBlame; }));
  return calc;
}

Calculation SumRee(const BuiltinInfo& info, const ColumnSource& data) {
  Calculation calc;
  Inputs in;
  // Only the elements the data set has are registered, so an element without a column is left out
  // of the sum instead of making it missing. For a set with a partial suite the result is the sum
  // of that suite.
  for (std::string_view e : kRee)
    if (data.Find(e)) in.Add(data, e);
  calc.inputNames = in.names;
  if (in.names.empty()) {
    calc.message = std::string(info.caption) + " needs the REE (La to Lu): the data set has no column for them.";
    return calc;
  }
  const std::size_t n = in.names.size();
  calc.columns.push_back(RunRows(info.columns[0], in, data.Rows(), [=](const double* x) {
    double s = 0;
    // A missing cell in a column that does exist is NaN and makes the sum of that sample missing,
    // so a total is not understated without notice.
    for (std::size_t k = 0; k < n; ++k) s += x[k];
    return s;
  }));
  return calc;
}

// Molar Al2O3, CaO (for A/CNK only), Na2O and K2O.
Calculation Alumina(const BuiltinInfo& info, const ColumnSource& data) {
  Calculation calc;
  Inputs in;
  const bool withCa = info.id == Builtin::aCnk;
  const int al = in.Add(data, "Al2O3"), na = in.Add(data, "Na2O"), k = in.Add(data, "K2O");
  // CaO is registered for A/CNK alone, so the other two parameters work without that column. The
  // -1 is never used as an index, as only the aCnk case reads x[ca].
  const int ca = withCa ? in.Add(data, "CaO") : -1;
  calc.inputNames = in.names;
  std::vector<std::string> missing;
  // Every registered input is required here, so the whole list is checked.
  for (std::size_t i = 0; i < in.names.size(); ++i)
    if (!in.columns[i]) missing.push_back(in.names[i]);
  if (!missing.empty()) {
    calc.message = NeedsColumns(info.caption, missing);
    return calc;
  }
  // Copied so that the row formula captures the id by value and does not depend on info.
  const Builtin id = info.id;
  const double pAl = PerGram(Major::Al2O3), pCa = PerGram(Major::CaO), pNa = PerGram(Major::Na2O),
               pK = PerGram(Major::K2O);
  calc.columns.push_back(RunRows(info.columns[0], in, data.Rows(), [=](const double* x) {
    const double a = x[al] * pAl, n = x[na] * pNa, kk = x[k] * pK;
    // With molar Al2O3 1.0, CaO 0.3, Na2O 0.3 and K2O 0.2, A/CNK is 1 / 0.8 = 1.25, A/NK is 1 /
    // 0.5 = 2 and AI, the inverse of A/NK, is 0.5.
    switch (id) {
      case Builtin::aCnk: return a / (x[ca] * pCa + n + kk);
      case Builtin::aNk: return a / (n + kk);
      default: return (n + kk) / a;
    }
  }));
  return calc;
}

// The saturation models: zircon (Watson & Harrison 1983; Boehnke et al. 2013) and apatite
// (Harrison & Watson 1984).
Calculation Saturation(const BuiltinInfo& info, const ColumnSource& data) {
  Calculation calc;
  Inputs in;
  const int si = in.Add(data, "SiO2"), ti = in.Add(data, "TiO2"), al = in.Add(data, "Al2O3");
  IronInputs iron;
  iron.Add(data, in);
  const int mn = in.Add(data, "MnO"), mg = in.Add(data, "MgO"), ca = in.Add(data, "CaO"), na = in.Add(data, "Na2O"),
            k = in.Add(data, "K2O"), p = in.Add(data, "P2O5"), zr = in.Add(data, "Zr");
  calc.inputNames = in.names;
  const bool apatite = info.id == Builtin::apatiteHarrisonWatson;
  std::vector<std::string> missing;
  // Apatite needs only silica and phosphorus. For zircon, TiO2, MnO and P2O5 are left out on
  // purpose, since the M factor takes them as 0 when absent; iron is checked apart because any of
  // its four columns will do.
  const std::vector<int> required = apatite ? std::vector<int>{si, p} : std::vector<int>{si, al, mg, ca, na, k, zr};
  for (int i : required)
    if (!in.Has(i)) missing.push_back(in.names[static_cast<std::size_t>(i)]);
  if (!apatite && !iron.any) missing.push_back("FeO or total iron");
  if (!missing.empty()) {
    calc.message = NeedsColumns(info.caption, missing);
    return calc;
  }
  const std::size_t rows = data.Rows();
  if (apatite) {
    // ln D_P = [8400 + (SiO2 - 0.5) 2.64e4] / T - [3.1 + 12.4 (SiO2 - 0.5)], SiO2 as a weight
    // fraction and D_P the ratio of P2O5 in apatite (42 wt%) to P2O5 in the melt.
    calc.columns.push_back(RunRows(
        info.columns[0], in, rows,
        [=](const double* x) {
          // For SiO2 70 and P2O5 0.1, s is 0.2, the numerator 8400 + 5280 = 13680 and the
          // denominator 6.04 + 3.1 + 2.48 = 11.62. That gives about 1177 K, or 904 degrees C.
          const double s = x[si] / 100 - 0.5;
          return (8400 + s * 2.64e4) / (std::log(42 / x[p]) + 3.1 + 12.4 * s) - 273.15;
        },
        [=](const double* x) { return (std::isnan(x[si]) ? Bit(si) : 0u) | (std::isnan(x[p]) ? Bit(p) : 0u); }));
    return calc;
  }
  const std::uint32_t ironBlame = iron.Blame(in);
  // M = (Na + K + 2 Ca)/(Al Si), cation fractions over the major oxides; TiO2, MnO and
  // P2O5, which hardly change it, count 0 when missing.
  const double pSi = PerGram(Major::SiO2), pTi = PerGram(Major::TiO2), pAl = 2 * PerGram(Major::Al2O3),
               pFe = PerGram(Major::FeO), pMn = PerGram(Major::MnO), pMg = PerGram(Major::MgO),
               pCa = PerGram(Major::CaO), pNa = 2 * PerGram(Major::Na2O), pK = 2 * PerGram(Major::K2O),
               pP = 2 * PerGram(Major::P2O5);
  // The weights count cations, not oxide formula units, which is why Al2O3, Na2O, K2O and P2O5
  // carry a factor of 2 above. The lambda serves both the temperature and the M column, so the two
  // cannot disagree.
  auto mFactor = [=](const double* x) {
    const double nSi = x[si] * pSi, nAl = x[al] * pAl, nCa = x[ca] * pCa, nNa = x[na] * pNa, nK = x[k] * pK;
    // Iron is not passed through Or0: a sample without iron gets a missing M, in line with blameM.
    const double total = nSi + Or0(x[ti]) * pTi + nAl + iron.TotalAsFeO(x) * pFe + Or0(x[mn]) * pMn +
                         x[mg] * pMg + nCa + nNa + nK + Or0(x[p]) * pP;
    // Dividing each count by total leaves one total in the numerator, so the fractions need not be
    // formed. With counts Na 0.06, K 0.05, Ca 0.02, Al 0.15, Si 0.65 and a total of 1, M is 0.15 /
    // 0.0975, about 1.54.
    return (nNa + nK + 2 * nCa) * total / (nAl * nSi);
  };
  // The inputs M needs, and those the temperature needs besides.
  auto blameM = [=](const double* x) {
    // Collects every missing input, not just the first, so a result can name several columns at
    // once. Inputs that count as 0 are not blamed; keep this list in step with the use of Or0 in
    // mFactor.
    std::uint32_t who = 0;
    for (int i : {si, al, mg, ca, na, k})
      if (std::isnan(x[i])) who |= Bit(i);
    if (std::isnan(iron.TotalAsFeO(x))) who |= ironBlame;
    return who;
  };
  auto blame = [=](const double* x) { return blameM(x) | (std::isnan(x[zr]) ? Bit(zr) : 0u); };
  // ln D_Zr = -3.80 - 0.85 (M - 1) + 12900 / T (Watson & Harrison 1983), or
  // ln D_Zr = 10108 / T - 1.16 (M - 1) - 1.48 (Boehnke et al. 2013), D_Zr the ratio of
  // Zr in stoichiometric zircon (497 644 ppm) to Zr in the melt; T in kelvin.
  const bool boehnke = info.id == Builtin::zirconBoehnke;
  calc.columns.push_back(RunRows(
      info.columns[0], in, rows,
      [=](const double* x) {
        // For M = 1.5 and Zr 200 ppm, lnD is about 7.82. Watson & Harrison then gives 12900 /
        // 12.04 = 1071 K, or 798 degrees C; Boehnke gives 10108 / 9.88 = 1023 K, or 750 degrees C.
        const double m = mFactor(x), lnD = std::log(497644.0 / x[zr]);
        return (boehnke ? 10108.0 / (lnD + 1.16 * (m - 1) + 1.48) : 12900.0 / (lnD + 3.80 + 0.85 * (m - 1))) - 273.15;
      },
      blame));
  // M is run with blameM, not blame, because it does not use Zr: a sample without Zr keeps its M
  // although its temperature is missing. This column must come second to match the table entry.
  calc.columns.push_back(RunRows(info.columns[1], in, rows, mFactor, blameM));
  return calc;
}

}  // namespace

// The span views the static table, so callers may keep it.
std::span<const BuiltinInfo> Builtins() { return Table(); }

const BuiltinInfo* FindBuiltin(std::string_view caption) {
  // The whole caption must match, so "mg#" finds Mg# but the column name "TZr.B13" finds nothing.
  for (const BuiltinInfo& b : Table())
    if (EqualsIgnoreCaseAZ(b.caption, caption)) return &b;
  return nullptr;
}

// A new enumerator needs both a row in Table and a case here: info is dereferenced in every case,
// and it is set only when the table holds the id.
Calculation RunBuiltin(Builtin id, const ColumnSource& data, const CalcOptions& options) {
  const BuiltinInfo* info = nullptr;
  for (const BuiltinInfo& b : Table())
    if (b.id == id) info = &b;
  switch (id) {
    case Builtin::mgNumber: return MgNumber(*info, data, options);
    // The first name is the numerator and the braces hold the denominator; two names there mean a
    // geometric mean.
    case Builtin::euAnomaly: return NormalisedRatio(*info, data, options, "Eu", {"Sm", "Gd"});
    case Builtin::ceAnomaly: return NormalisedRatio(*info, data, options, "Ce", {"La", "Pr"});
    case Builtin::laYbN: return NormalisedRatio(*info, data, options, "La", {"Yb"});
    case Builtin::laSmN: return NormalisedRatio(*info, data, options, "La", {"Sm"});
    case Builtin::gdYbN: return NormalisedRatio(*info, data, options, "Gd", {"Yb"});
    case Builtin::sumRee: return SumRee(*info, data);
    case Builtin::aCnk:
    case Builtin::aNk:
    case Builtin::agpaitic: return Alumina(*info, data);
    case Builtin::k2oNa2o: return Ratio(*info, data, "K2O", "Na2O");
    case Builtin::rbSr: return Ratio(*info, data, "Rb", "Sr");
    case Builtin::nbTa: return Ratio(*info, data, "Nb", "Ta");
    case Builtin::zrHf: return Ratio(*info, data, "Zr", "Hf");
    case Builtin::thU: return Ratio(*info, data, "Th", "U");
    case Builtin::nbLa: return Ratio(*info, data, "Nb", "La");
    case Builtin::zirconWatsonHarrison:
    case Builtin::zirconBoehnke:
    case Builtin::apatiteHarrisonWatson: return Saturation(*info, data);
  }
  // Reached only for a value outside the enumeration; the result then has neither columns nor a
  // message.
  return {};
}

}  // namespace geo::calc
