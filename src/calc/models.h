#pragma once
// Model curves laid over a diagram of two trace elements or ratios: the melt of a
// fractional or equilibrium crystallisation, of batch or fractional melting, or the
// mixture of two compositions, at melt fractions F.
//
// Equations (Shaw 1970, Geochim. Cosmochim. Acta 34, 237-243; Albarède 1995,
// Introduction to Geochemical Modeling, Cambridge; Janoušek, Moyen, Martin, Erban &
// Farrow 2016, Geochemical Modelling of Igneous Processes, Springer), C0 the parent's
// concentration, D the bulk partition coefficient, F the fraction of melt:
// - fractional crystallisation (Rayleigh): C_L = C0 F^(D - 1), F the melt left;
// - equilibrium crystallisation: C_L = C0 / (D + F (1 - D)), F the melt left;
// - batch (equilibrium) melting, modal: C_L = C0 / (D + F (1 - D)), F the melt made;
// - fractional melting, modal, the melts pooled: C_L = C0 / F (1 - (1 - F)^(1 / D));
// - fractional melting, modal, the last drop of melt: C_L = C0 / D (1 - F)^(1 / D - 1);
// - binary mixing: C_M = f C_A + (1 - f) C_B, f the share of A (a ratio of two elements
//   then follows a hyperbola, as it should).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/io.h"

namespace geo::calc {

enum class ModelKind {
  fractionalCrystallisation,
  equilibriumCrystallisation,
  batchMelting,
  fractionalMelting,
  fractionalMeltingInstant,
  mixing,
};

struct ModelKindInfo {
  ModelKind kind;
  std::string_view name;  // as a script writes it
  std::string_view caption;
};
const std::vector<ModelKindInfo>& ModelKinds();
std::optional<ModelKind> FindModelKind(std::string_view name);

// The melt of a model for a parent's c0 and a bulk D at F (for mixing: c0 is the
// composition of A, d that of B, f the share of A). NaN where the model has no value.
double ModelConcentration(ModelKind kind, double c0, double d, double f);

// An axis of the curve: an element, or the ratio of two.
struct ModelAxis {
  std::string numerator;
  std::string denominator;  // empty for an element alone
  std::string Caption() const { return denominator.empty() ? numerator : numerator + "/" + denominator; }
};

struct ModelCurveSpec {
  ModelKind kind = ModelKind::fractionalCrystallisation;
  ModelAxis x, y;
  std::map<std::string, double> c0;  // the parent (for mixing: the end member A), ppm
  std::map<std::string, double> d;   // bulk D by element (for mixing: the end member B)
  std::vector<double> ticks;         // F (or f) of the marks and labels
  double fFrom = 1.0, fTo = 0.1;     // the run of F the curve covers
  int steps = 200;
};

struct ModelPoint {
  double f = 0;
  double x = 0, y = 0;
};

struct ModelCurve {
  std::vector<ModelPoint> points;  // in the order of F, only where both axes have a value
  std::vector<ModelPoint> ticks;
};

// The elements an axis reads.
std::vector<std::string> AxisElements(const ModelAxis& axis);
// The curve; an element of the axes missing from c0 or d gives a message in error and
// no points.
ModelCurve ComputeModelCurve(const ModelCurveSpec& spec, std::string& error);

// Partition coefficients mineral/melt, read from _kd.txt beside the program, which the
// user may edit: sets of them, each a table of minerals and elements.
inline constexpr const char* kKdFile = "_kd.txt";

struct KdSet {
  std::string name;
  std::vector<std::string> minerals;
  // Each element's Kd for every mineral, NaN where the set gives none.
  std::vector<std::pair<std::string, std::vector<double>>> elements;

  std::optional<double> Kd(std::string_view mineral, std::string_view element) const;
};

struct KdFile {
  std::vector<KdSet> sets;
  std::vector<std::string> messages;  // "line 7: ..." for each line left out
  const KdSet* Find(std::string_view name) const;
};

// A set begins with "set NAME"; its next line names the minerals ("element Ol Cpx Pl"),
// each line after it gives an element and its Kd in each ("Sr 0.01 0.1 2", "-" for none).
// Lines starting with "#" and empty lines are comments; cells are parted by TABs or
// blanks. A line that cannot be read is reported and left out.
KdFile ReadKdFile(LineReader& file);
// An absent file has no sets and no message.
KdFile ReadKdFile(const std::string& path);

// The bulk D of an element for a mineral assemblage, modes by mineral in any unit (they
// are scaled to a sum of 1): D = sum of X(i) Kd(i). Nothing, with error set, when a
// mineral of the modes has no Kd for the element in the set.
std::optional<double> BulkD(const KdSet& set, const std::vector<std::pair<std::string, double>>& modes,
                            std::string_view element, std::string& error);

}  // namespace geo::calc
