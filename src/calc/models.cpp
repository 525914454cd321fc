/*
 * Computes concentration curves for melting, crystallisation and mixing, and bulk partition
 * coefficients from a text table of Kd values. ComputeModelCurve checks that every element the
 * axes need has both inputs, then evaluates ModelConcentration point by point and keeps the finite
 * results. Separately, ReadKdFile fills a KdFile line by line, collecting messages rather than
 * stopping, and BulkD weights the values found by KdSet::Kd with the mineral modes. A caller can
 * put BulkD's result into the d map of a ModelCurveSpec; nothing here links the two.
 */
#include "calc/models.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text_utils.h"

namespace geo::calc {

const std::vector<ModelKindInfo>& ModelKinds() {
  static const std::vector<ModelKindInfo> kinds = {
      {ModelKind::fractionalCrystallisation, "rayleigh", "Fractional crystallisation (Rayleigh)"},
      {ModelKind::equilibriumCrystallisation, "equilibrium", "Equilibrium crystallisation"},
      {ModelKind::batchMelting, "batch", "Batch melting (Shaw 1970)"},
      {ModelKind::fractionalMelting, "fractional", "Fractional melting, pooled melt (Shaw 1970)"},
      {ModelKind::fractionalMeltingInstant, "fractional-instant", "Fractional melting, instantaneous melt (Shaw 1970)"},
      {ModelKind::mixing, "mixing", "Binary mixing"},
  };
  return kinds;
}

std::optional<ModelKind> FindModelKind(std::string_view name) {
  // Either the short name or the full caption matches, without regard to case, and the first hit
  // in list order wins.
  for (const ModelKindInfo& k : ModelKinds())
    if (EqualsIgnoreCaseAZ(k.name, name) || EqualsIgnoreCaseAZ(k.caption, name)) return k.kind;
  return std::nullopt;
}

double ModelConcentration(ModelKind kind, double c0, double d, double f) {
  switch (kind) {
    case ModelKind::fractionalCrystallisation:
      // With c0 = 100, d = 2 and f = 0.5 this gives 100 * 0.5^1 = 50. F = 0 is refused because the
      // power would divide by zero for d below 1.
      return f > 0 ? c0 * std::pow(f, d - 1) : NAN;
    case ModelKind::equilibriumCrystallisation:
    case ModelKind::batchMelting:
      // No guard is needed in this function: d = 0 with f = 0 divides by zero, and
      // ComputeModelCurve drops the non-finite result. With c0 = 10, d = 0.5 and f = 0.1 it gives
      // 10 / 0.55 = 18.2.
      return c0 / (d + f * (1 - d));
    case ModelKind::fractionalMelting:
      // For c0 = 10, d = 0.5 and f = 0.1: 100 * (1 - 0.9^2) = 19. Both f and d are divisors, so
      // each must be above 0.
      return f > 0 && d > 0 ? c0 / f * (1 - std::pow(1 - f, 1 / d)) : NAN;
    case ModelKind::fractionalMeltingInstant:
      // The same input gives 20 * 0.9^1 = 18. F = 1 is excluded because the exponent is negative
      // for d above 1, which would raise 0 to a negative power.
      return d > 0 && f < 1 ? c0 / d * std::pow(1 - f, 1 / d - 1) : NAN;
    case ModelKind::mixing:
      return f * c0 + (1 - f) * d;
  }
  return NAN;
}

std::vector<std::string> AxisElements(const ModelAxis& axis) {
  // The numerator goes in even when empty, so that ComputeModelCurve can report an axis without an
  // element.
  std::vector<std::string> e{axis.numerator};
  if (!axis.denominator.empty()) e.push_back(axis.denominator);
  return e;
}

ModelCurve ComputeModelCurve(const ModelCurveSpec& spec, std::string& error) {
  ModelCurve curve;
  const bool mixing = spec.kind == ModelKind::mixing;
  // This check has to come before any point is computed: the at() lookups on c0 and d below throw
  // for a missing key. The first problem found ends the call with an empty curve; error is left
  // untouched on success.
  for (const ModelAxis* axis : {&spec.x, &spec.y}) {
    for (const std::string& e : AxisElements(*axis)) {
      if (e.empty()) {
        error = "an axis of the curve names no element";
        return curve;
      }
      if (spec.c0.count(e) == 0) {
        error = (mixing ? "no " + e + " in the end member A" : "no " + e + " in the parent");
        return curve;
      }
      if (spec.d.count(e) == 0) {
        error = (mixing ? "no " + e + " in the end member B" : "no bulk D of " + e);
        return curve;
      }
    }
  }
  // Fills p and tells whether both coordinates are finite. A ratio is formed from two separately
  // modelled concentrations, never by modelling the ratio itself, which is what bends a mixing
  // line into a hyperbola. A zero denominator gives infinity or NaN and so rejects the point.
  const auto at = [&](double f, ModelPoint& p) {
    const auto value = [&](const ModelAxis& axis) {
      const double n = ModelConcentration(spec.kind, spec.c0.at(axis.numerator), spec.d.at(axis.numerator), f);
      if (axis.denominator.empty()) return n;
      return n / ModelConcentration(spec.kind, spec.c0.at(axis.denominator), spec.d.at(axis.denominator), f);
    };
    p = {f, value(spec.x), value(spec.y)};
    return std::isfinite(p.x) && std::isfinite(p.y);
  };
  // At least 2 steps, which also keeps the division by steps valid. The loop includes both ends,
  // so 200 steps try 201 points.
  const int steps = std::max(spec.steps, 2);
  // F in equal steps of its logarithm where both ends are above 0 (the curves bend most
  // at small F), in equal steps otherwise.
  const bool logSteps = spec.fFrom > 0 && spec.fTo > 0 && !mixing;
  for (int k = 0; k <= steps; ++k) {
    const double t = static_cast<double>(k) / steps;
    // Halfway from 1 to 0.1 (t = 0.5) the logarithmic run gives f = 0.316, the linear one 0.55.
    const double f = logSteps ? spec.fFrom * std::pow(spec.fTo / spec.fFrom, t) : spec.fFrom + (spec.fTo - spec.fFrom) * t;
    ModelPoint p;
    if (at(f, p)) curve.points.push_back(p);
  }
  // Ticks are computed from their own F values, not picked from the points, and are not limited to
  // the run from fFrom to fTo.
  for (const double f : spec.ticks) {
    ModelPoint p;
    if (at(f, p)) curve.ticks.push_back(p);
  }
  return curve;
}

// Only the first column with the mineral's name is consulted. A NaN does not end the search over
// elements, so a later row of the same element can supply the missing value.
std::optional<double> KdSet::Kd(std::string_view mineral, std::string_view element) const {
  for (std::size_t m = 0; m < minerals.size(); ++m) {
    if (!EqualsIgnoreCaseAZ(minerals[m], mineral)) continue;
    for (const auto& [e, kd] : elements)
      if (EqualsIgnoreCaseAZ(e, element) && m < kd.size() && !std::isnan(kd[m])) return kd[m];
    return std::nullopt;
  }
  return std::nullopt;
}

// Names must match exactly, case included. The pointer refers into sets and is invalid once that
// vector grows or the KdFile is gone.
const KdSet* KdFile::Find(std::string_view name) const {
  for (const KdSet& s : sets)
    if (s.name == name) return &s;
  return nullptr;
}

namespace {

std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Runs of blanks and TABs count as one separator, so no cell is ever empty; ReadKdFile relies
    // on this when it looks at cells[0][0].
    if (i > start) cells.emplace_back(line.substr(start, i - start));
  }
  return cells;
}

}  // namespace

KdFile ReadKdFile(LineReader& file) {
  KdFile out;
  std::string line;
  std::size_t number = 0;
  KdSet* set = nullptr;
  bool header = false;  // the set's line of minerals has been read
  while (file.ReadLine(line)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    const std::vector<std::string> cells = Cells(line);
    if (cells.empty() || cells[0][0] == '#') continue;
    if (EqualsIgnoreCaseAZ(cells[0], "set")) {
      std::string name = line.substr(line.find_first_not_of(" \t"));
      // Drops the three letters of the keyword. The name is taken from the line, not from the
      // cells, so blanks inside it survive.
      name = name.substr(3);
      const std::size_t a = name.find_first_not_of(" \t");
      name = a == std::string::npos ? std::string() : name.substr(a);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
      if (name.empty()) {
        out.messages.push_back(where + "a set needs a name");
        set = nullptr;
      } else if (out.Find(name)) {
        out.messages.push_back(where + "a second set named " + name + ": the first is kept");
        // Without a current set, the lines of the refused block are each reported instead of being
        // added to the set before it.
        set = nullptr;
      } else {
        out.sets.push_back({name, {}, {}});
        // The pointer is taken afresh after each push_back, which may move the sets already
        // stored.
        set = &out.sets.back();
      }
      header = false;
      continue;
    }
    if (set == nullptr) {
      out.messages.push_back(where + "partition coefficients outside a set (a set begins with \"set NAME\")");
      continue;
    }
    if (!header) {
      if (cells.size() < 2) {
        out.messages.push_back(where + "the line after \"set\" names the minerals: element Ol Cpx ...");
        // The header flag stays false, so the next line is tried as the line of minerals.
        continue;
      }
      set->minerals.assign(cells.begin() + 1, cells.end());
      header = true;
      continue;
    }
    // Requiring one value per mineral keeps each row of Kd as long as minerals, so one index
    // serves both.
    if (cells.size() != set->minerals.size() + 1) {
      out.messages.push_back(where + std::to_string(cells.size() - 1) + " values for " +
                             std::to_string(set->minerals.size()) + " minerals");
      continue;
    }
    std::vector<double> kd;
    bool ok = true;
    for (std::size_t c = 1; c < cells.size() && ok; ++c) {
      double v = 0;
      if (cells[c] == "-") {
        kd.push_back(NAN);
      } else if (ParseDecimalNumber(cells[c], v) && v >= 0) {
        kd.push_back(v);
      } else {
        out.messages.push_back(where + "\"" + cells[c] + "\" is no partition coefficient");
        ok = false;
      }
    }
    // A row is stored whole or not at all; one unreadable cell discards it.
    if (ok) set->elements.emplace_back(cells[0], std::move(kd));
  }
  return out;
}

KdFile ReadKdFile(const std::string& path) {
  LineReader file;
  if (!file.Open(path)) return {};
  return ReadKdFile(file);
}

std::optional<double> BulkD(const KdSet& set, const std::vector<std::pair<std::string, double>>& modes,
                            std::string_view element, std::string& error) {
  double total = 0;
  for (const auto& [m, x] : modes) {
    // Written as a negation so that a NaN mode is refused too.
    if (!(x >= 0)) {
      error = "the mode of " + m + " is below 0";
      return std::nullopt;
    }
    total += x;
  }
  if (!(total > 0)) {
    error = "the modes add up to nothing";
    return std::nullopt;
  }
  double d = 0;
  for (const auto& [m, x] : modes) {
    // A mineral with mode 0 contributes nothing, so it may lack a Kd without failing the whole
    // sum.
    if (x == 0) continue;
    const std::optional<double> kd = set.Kd(m, element);
    if (!kd) {
      error = "no Kd of " + std::string(element) + " for " + m + " in the set \"" + set.name + "\"";
      return std::nullopt;
    }
    // Modes of 60 and 40 with Kd 0.01 and 0.1 give 0.6 * 0.01 + 0.4 * 0.1 = 0.046.
    d += x / total * *kd;
  }
  return d;
}

}  // namespace geo::calc
