#include "classify/classifier.h"

#include <algorithm>
#include <string>

#include "chem/elements.h"
#include "chem/text_utils.h"
#include "classify/iron.h"
#include "classify/template_expression.h"

namespace geo {

namespace {

// ppm of the element in one unit of the column's value: cations x 10000 x atomic weight
// / formula mass for an oxide in weight percent, 1 for an element in ppm.
double ToPpm(const ElementFormula& f) {
  if (f.oxygens == 0) return 1;
  const double w = AtomicWeight(f.code);
  return f.cations * 10000.0 * w / (f.cations * w + 16.0 * f.oxygens);
}

double Cell(const SampleSource& sample, int column) {
  if (column == 0) return NAN;
  const double v = sample.Value(column);
  return std::isfinite(v) && v >= 0 ? v : NAN;
}

}  // namespace

Classifier::Classifier(const ClassTemplate& tpl, const SampleSource& columns) : tpl_(tpl), frame_(tpl) {
  for (int k = columns.ColumnCount(); k >= 1; --k) {
    // Walked backwards so that the first column of each kind is the one kept.
    switch (IronColumnOf(columns.ColumnName(k))) {
      case IronColumn::feo: feoColumn_ = k; break;
      case IronColumn::fe2o3: fe2o3Column_ = k; break;
      case IronColumn::feoTotal: feoTotalColumn_ = k; break;
      case IronColumn::fe2o3Total: fe2o3TotalColumn_ = k; break;
      case IronColumn::none: break;
    }
  }

  const std::size_t n = tpl.operands.size();
  bindings_.resize(n);
  molar_.assign(n, 0);
  atoms_.assign(n, 0);
  recalculated_.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const TemplateOperand& op = tpl.operands[i];
    Binding& b = bindings_[i];
    switch (op.kind) {
      case OperandKind::column:
        b.column = FindColumn(columns, op.name);
        b.read = b.column ? Read::column : Read::absent;
        break;
      case OperandKind::norm: b.read = Read::norm; break;
      case OperandKind::totalFeO: b.read = Read::totalFeO; break;
      case OperandKind::totalFe2O3: b.read = Read::totalFe2O3; break;
      case OperandKind::formula: {
        const IronColumn iron = IronColumnOf(op.name);
        if (iron == IronColumn::feo || iron == IronColumn::fe2o3) {
          // FeO and Fe2O3 are never converted one into the other: the iron rule decides
          // what each of them is for every sample.
          b.read = iron == IronColumn::feo ? Read::feo : Read::fe2o3;
          break;
        }
        b.column = FindColumn(columns, op.name);
        if (b.column) {
          b.read = Read::column;
          break;
        }
        // The element in another form: Ti in ppm from TiO2 in weight percent, K2O from K.
        const ElementFormula want = ParseElementName(op.name);
        if (FindElement(want.code) == 0 || FindElement(want.code) == FindElement("Fe")) break;
        int ppmColumn = 0, oxideColumn = 0;
        for (int k : ElementColumns(columns, want.code)) {
          const ElementFormula have = ParseElementName(columns.ColumnName(k));
          if (have.oxygens == 0 && !ppmColumn) ppmColumn = k;
          if (have.oxygens > 0 && !oxideColumn) oxideColumn = k;
        }
        // An oxide is taken from the element in ppm before another oxide of it.
        const int k = want.oxygens > 0 && ppmColumn ? ppmColumn : oxideColumn;
        if (k) {
          b.read = Read::column;
          b.column = k;
          b.factor = ToPpm(ParseElementName(columns.ColumnName(k))) / ToPpm(want);
        }
        break;
      }
    }
    needIron_ = needIron_ || b.read == Read::feo || b.read == Read::fe2o3 || b.read == Read::totalFeO ||
                b.read == Read::totalFe2O3;
    OperandFormula f;
    if (FormulaOfOperand(op, f)) {
      // Moles per kilogram: 10 x weight percent / formula mass; ppm are 10^-4 weight percent.
      molar_[i] = 10.0 / f.mass * (f.ppm ? 1e-4 : 1.0);
      atoms_[i] = molar_[i] * f.cations;
    }
  }
  for (int op : tpl.recalculate) {
    recalculated_[static_cast<std::size_t>(op)] = true;
    feoRecalculated_ = feoRecalculated_ || bindings_[static_cast<std::size_t>(op)].read == Read::feo;
    fe2o3Recalculated_ = fe2o3Recalculated_ || bindings_[static_cast<std::size_t>(op)].read == Read::fe2o3;
  }

  for (const TemplateField& field : tpl.fields) {
    Polygon2 polygon;
    for (const TemplatePoint& p : field.outline)
      if (const std::optional<Point2> u = frame_.ToUnit(p)) polygon.push_back(*u);
    boxes_.push_back(BoundingBox(polygon));
    polygons_.push_back(std::move(polygon));
  }
}

std::string Classifier::Describe(int operand) const {
  const TemplateOperand& op = tpl_.operands[static_cast<std::size_t>(operand)];
  const Binding& b = bindings_[static_cast<std::size_t>(operand)];
  switch (b.read) {
    case Read::column: {
      std::string text = op.name + " from column " + std::to_string(b.column);
      if (b.factor != 1) text += " x " + FormatGeneral5(b.factor);
      return text;
    }
    case Read::feo: return op.name + " from the iron columns as FeO";
    case Read::fe2o3: return op.name + " from the iron columns as Fe2O3";
    case Read::totalFeO: return op.name + " as total iron as FeO";
    case Read::totalFe2O3: return op.name + " as total iron as Fe2O3";
    case Read::norm: return op.name + " from the norm";
    case Read::absent: break;
  }
  return op.name + " not in the data set";
}

ClassResult Classifier::Classify(const SampleSource& sample, const NormativeMinerals* norm) const {
  ClassResult r;
  Classify(sample, norm, r);
  return r;
}

void Classifier::Classify(const SampleSource& sample, const NormativeMinerals* norm, ClassResult& out) const {
  out = ClassResult{};
  const std::size_t n = bindings_.size();
  double v[kMaxTemplateOperands];

  IronOxides iron;
  if (needIron_) {
    const IronCells cells{Cell(sample, feoColumn_), Cell(sample, fe2o3Column_), Cell(sample, feoTotalColumn_),
                          Cell(sample, fe2o3TotalColumn_)};
    iron = ResolveIron(cells);
  }
  const bool haveNorm = norm && norm->available;
  for (std::size_t i = 0; i < n; ++i) {
    const Binding& b = bindings_[i];
    switch (b.read) {
      case Read::column: v[i] = Cell(sample, b.column) * b.factor; break;
      case Read::feo: v[i] = iron.present ? iron.feo : NAN; break;
      case Read::fe2o3: v[i] = iron.present ? iron.fe2o3 : NAN; break;
      case Read::totalFeO: v[i] = iron.present ? TotalIronAsFeO(iron) : NAN; break;
      case Read::totalFe2O3: v[i] = iron.present ? TotalIronAsFe2O3(iron) : NAN; break;
      case Read::norm: v[i] = haveNorm ? (*norm)[tpl_.operands[i].mineral] : NAN; break;
      case Read::absent: v[i] = NAN; break;
    }
  }

  for (const std::vector<int>& group : tpl_.requirements) {
    const bool any = std::any_of(group.begin(), group.end(), [&](int op) { return !std::isnan(v[op]); });
    if (!any) {
      out.note = MissingNote(group.front());
      return;
    }
  }

  // Rules read the analysis as reported: an oxide the analysis lacks counts as 0 in the
  // recalculation and on the axes, but no rule may name a sample by it.
  bool reported[kMaxTemplateOperands];
  for (std::size_t i = 0; i < n; ++i) reported[i] = !std::isnan(v[i]);

  if (!tpl_.recalculate.empty()) {
    // To 100 % over the listed oxides, a missing one counting as 0.
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (recalculated_[i]) sum += std::isnan(v[i]) ? 0 : v[i];
    if (!(sum > 0)) {
      out.note = "sum 0";
      return;
    }
    const double f = 100 / sum;
    for (std::size_t i = 0; i < n; ++i)
      if (recalculated_[i]) v[i] = (std::isnan(v[i]) ? 0 : v[i]) * f;
    // Total iron read beside recalculated FeO and Fe2O3 is made of them as recalculated.
    if (feoRecalculated_ || fe2o3Recalculated_) {
      IronOxides scaled = iron;
      scaled.present = true;
      if (feoRecalculated_) scaled.feo *= f;
      if (fe2o3Recalculated_) scaled.fe2o3 *= f;
      for (std::size_t i = 0; i < n; ++i) {
        if (recalculated_[i]) continue;
        if (bindings_[i].read == Read::totalFeO) v[i] = TotalIronAsFeO(scaled);
        if (bindings_[i].read == Read::totalFe2O3) v[i] = TotalIronAsFe2O3(scaled);
      }
    }
  }

  static constexpr const char* kAxisNames[] = {"X", "Y", "Z"};
  const int axisCount = tpl_.AxisCount();
  for (int a = 0; a < axisCount; ++a) {
    const Evaluation e = Evaluate(tpl_.axes[static_cast<std::size_t>(a)].expression, v);
    if (e.failure == Failure::missing) {
      out.note = MissingNote(e.operand);
      return;
    }
    if (e.failure == Failure::zeroDenominator) {
      out.note = std::string(kAxisNames[a]) + "/0";
      return;
    }
    out.values[static_cast<std::size_t>(a)] = e.value;
  }

  const std::optional<Point2> p = frame_.ToUnit(out.values[0], out.values[1], out.values[2]);
  if (!p) {
    if (tpl_.kind == TemplateKind::triangle)
      out.note = "sum 0";
    else
      out.note = std::string(tpl_.axes[0].scale == AxisScale::log && !(out.values[0] > 0) ? "X" : "Y") + "<=0";
    return;
  }
  out.placed = true;
  out.unit = *p;
  if (tpl_.kind == TemplateKind::triangle) {
    const double sum = out.values[0] + out.values[1] + out.values[2];
    for (std::size_t a = 0; a < 3; ++a) out.plotted[a] = 100 * out.values[a] / sum;
  } else {
    out.plotted = out.values;
  }

  // A point on an edge shared by two fields belongs to the later one: the fields are
  // tried from the last.
  for (std::size_t f = polygons_.size(); f-- > 0;) {
    if (DistanceToBox(*p, boxes_[f]) > kOnEdgeTolerance) continue;
    if (PolygonContains(polygons_[f], *p)) {
      out.field = static_cast<int>(f);
      break;
    }
  }
  FindNext(out);
  if (out.field < 0) {
    out.note = "outside";
    return;
  }
  out.classCode = tpl_.fields[static_cast<std::size_t>(out.field)].code;
  if (tpl_.rules.empty()) return;
  for (std::size_t i = 0; i < n; ++i)
    if (!reported[i]) v[i] = NAN;
  NameFurther(v, out);
}

void Classifier::FindNext(ClassResult& out) const {
  // The runner-up is the field nearest to the point other than its own; on a tie the
  // later field, as on a shared edge. Its distance is the margin.
  double best = HUGE_VAL;
  for (std::size_t f = 0; f < polygons_.size(); ++f) {
    if (static_cast<int>(f) == out.field) continue;
    if (DistanceToBox(out.unit, boxes_[f]) > best + kOnEdgeTolerance) continue;
    const double d = PolygonContains(polygons_[f], out.unit) ? 0 : DistanceToOutline(out.unit, polygons_[f]);
    if (d <= best + kOnEdgeTolerance) {
      best = std::min(best, d);
      out.next = static_cast<int>(f);
    }
  }
  if (out.next >= 0) out.margin = best;
}

void Classifier::NameFurther(const double* v, ClassResult& out) const {
  for (std::size_t r = 0; r < tpl_.rules.size(); ++r) {
    const TemplateRule& rule = tpl_.rules[r];
    if (!RuleApplies(rule, out.field)) continue;
    bool holds = true;
    for (const TemplateCondition& c : rule.conditions) {
      const Evaluation left = Evaluate(c.left, v);
      const Evaluation right = left.failure == Failure::none ? Evaluate(c.right, v) : left;
      const Evaluation& failed = left.failure != Failure::none ? left : right;
      if (failed.failure == Failure::missing) {
        // Undecided: a later rule must not name the sample in its place.
        out.note = MissingNote(failed.operand);
        return;
      }
      if (failed.failure == Failure::zeroDenominator) {
        out.note = "rule/0";
        return;
      }
      switch (c.comparison) {
        case Comparison::less: holds = left.value < right.value; break;
        case Comparison::lessOrEqual: holds = left.value <= right.value; break;
        case Comparison::greater: holds = left.value > right.value; break;
        case Comparison::greaterOrEqual: holds = left.value >= right.value; break;
      }
      if (!holds) break;
    }
    if (holds) {
      out.rule = static_cast<int>(r);
      out.classCode = ClassCode(tpl_.fields[static_cast<std::size_t>(out.field)], rule);
      return;
    }
  }
}

double Classifier::TermSum(const std::vector<TemplateTerm>& terms, Proportion p, const double* v,
                           Evaluation& ev) const {
  double sum = 0;
  for (const TemplateTerm& t : terms) {
    if (t.operand < 0) {
      sum += t.factor;
      continue;
    }
    const auto i = static_cast<std::size_t>(t.operand);
    double x = v[i];
    if (std::isnan(x)) {
      ev.failure = Failure::missing;
      ev.operand = t.operand;
      return 0;
    }
    if (p == Proportion::molar) x *= molar_[i];
    if (p == Proportion::atoms) x *= atoms_[i];
    sum += t.factor * x;
  }
  return sum;
}

Classifier::Evaluation Classifier::Evaluate(const TemplateExpression& e, const double* v) const {
  Evaluation ev;
  const double num = TermSum(e.numerator, e.proportion, v, ev);
  if (ev.failure != Failure::none) return ev;
  if (e.denominator.empty()) {
    ev.value = num;
    return ev;
  }
  const double den = TermSum(e.denominator, e.proportion, v, ev);
  if (ev.failure != Failure::none) return ev;
  if (den == 0 || !std::isfinite(num / den)) {
    ev.failure = Failure::zeroDenominator;
    return ev;
  }
  ev.value = num / den;
  return ev;
}

Text7 Classifier::MissingNote(int operand) const {
  const TemplateOperand& op = tpl_.operands[static_cast<std::size_t>(operand)];
  if (op.kind == OperandKind::norm) return Text7("no norm");
  return Text7("no " + op.name);
}

std::string ClassName(const ClassTemplate& tpl, const ClassResult& result) {
  if (result.rule >= 0) return tpl.rules[static_cast<std::size_t>(result.rule)].name;
  if (result.field >= 0) return tpl.fields[static_cast<std::size_t>(result.field)].name;
  return {};
}

}  // namespace geo
