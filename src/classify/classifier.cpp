/*
 * Places rock samples in the fields of a classification template and names them further by the
 * template's rules. The constructor does the work that is the same for all samples: Bind ties
 * every operand to a way of reading it, and Compile turns the axis and rule expressions into runs
 * of one shared term list. Classify then reads one sample into an array indexed by operand,
 * recalculates it if the template asks, evaluates the axes, locates the point and hands over to
 * NameFurther. NaN stands for a missing value all the way through, and a bit mask remembers which
 * operands were missing even where 0 was put in their place.
 */
#include "classify/classifier.h"

#include <algorithm>

#include "chem/elements.h"
#include "base/text_utils.h"
#include "geochem/iron.h"
#include "classify/template_expression.h"

namespace geo {

namespace {

// ppm of the element in one unit of the column's value: cations x 10000 x atomic weight
// / formula mass for an oxide in weight percent, 1 for an element in ppm.
double ToPpm(const ElementFormula& f) {
  // A name without oxygen is taken as ppm already, so its factor is 1. For SiO2, with Si at about
  // 28.09, the result is 10000 x 28.09 / (28.09 + 32), about 4675 ppm of Si per weight percent.
  if (f.oxygens == 0) return 1;
  const double w = AtomicWeight(f.code);
  return f.cations * 10000.0 * w / (f.cations * w + 16.0 * f.oxygens);
}

// A value read of a sample: below 0 or not a number is missing.
double Cell(double v) { return std::isfinite(v) && v >= 0 ? v : NAN; }

// The operand index must stay below 64, the width of the mask; a larger shift is undefined.
std::uint64_t Bit(std::size_t operand) { return std::uint64_t{1} << operand; }

// Any comparison with NaN gives false, which would pass for a failed condition, so callers must
// rule out missing values first.
bool Compare(double a, Comparison c, double b) {
  switch (c) {
    case Comparison::less: return a < b;
    case Comparison::lessOrEqual: return a <= b;
    case Comparison::greater: return a > b;
    case Comparison::greaterOrEqual: return a >= b;
  }
  return false;
}

}  // namespace

// Compares compiled terms one by one, in order and with exact factors. The same sum written in
// another order counts as different, which costs a repeated test but never a wrong answer.
bool Classifier::SameCondition(const Condition& a, const Condition& b) const {
  auto same = [&](const Compiled& x, const Compiled& y) {
    if (x.num != y.num || x.den != y.den) return false;
    for (std::size_t i = 0; i < x.num + x.den; ++i) {
      const Term& s = terms_[x.first + i];
      const Term& t = terms_[y.first + i];
      if (s.operand != t.operand || s.factor != t.factor) return false;
    }
    return true;
  };
  return a.comparison == b.comparison && same(a.left, b.left) && same(a.right, b.right);
}

namespace {

// Gives one polygon per template field, even an empty one, because Classify uses the index the
// locator returns directly as the field index. Outline points the frame cannot place are dropped.
std::vector<Polygon2> UnitOutlines(const ClassTemplate& tpl, const FrameMap& frame) {
  std::vector<Polygon2> outlines;
  for (const TemplateField& field : tpl.fields) {
    Polygon2 polygon;
    for (const TemplatePoint& p : field.outline)
      if (const std::optional<Point2> u = frame.ToUnit(p)) polygon.push_back(*u);
    outlines.push_back(std::move(polygon));
  }
  return outlines;
}

}  // namespace

// The steps depend on their order: locator_ needs a finished frame_, the recalculation list looks
// into bindings_, and Compile multiplies by the molar_ and atoms_ factors that Bind fills in.
Classifier::Classifier(const ClassTemplate& tpl, const SampleSource& columns)
    : tpl_(tpl), frame_(tpl), locator_(UnitOutlines(tpl, frame_)) {
  Bind(columns);

  // Each group of alternatives becomes one mask, so that Classify can tell with a single
  // comparison whether all of its operands are missing.
  for (const std::vector<int>& group : tpl.requirements) {
    std::uint64_t bits = 0;
    for (int op : group) bits |= Bit(static_cast<std::size_t>(op));
    requirements_.push_back(bits);
  }
  for (int op : tpl.recalculate) {
    const auto i = static_cast<std::size_t>(op);
    if (recalculatedBits_ & Bit(i)) continue;  // named twice, counted once
    recalculatedBits_ |= Bit(i);
    recalculated_.push_back(i);
    feoRecalculated_ = feoRecalculated_ || bindings_[i].read == Read::feo;
    fe2o3Recalculated_ = fe2o3Recalculated_ || bindings_[i].read == Read::fe2o3;
  }
  // Total iron that is not itself in the recalculated list must still follow FeO and Fe2O3 when
  // these are scaled, so such operands are set aside to be worked out again afterwards.
  if (feoRecalculated_ || fe2o3Recalculated_)
    for (const OtherRead& r : otherReads_)
      if ((r.read == Read::totalFeO || r.read == Read::totalFe2O3) && !(recalculatedBits_ & Bit(r.operand)))
        totalsAfter_.push_back(r);

  for (int a = 0; a < tpl.AxisCount(); ++a)
    axes_[static_cast<std::size_t>(a)] = Compile(tpl.axes[static_cast<std::size_t>(a)].expression);
  std::vector<Rule> compiled;
  for (std::size_t r = 0; r < tpl.rules.size(); ++r) {
    // A rule holds a start and a count into ruleConditions_, which in turn holds indices into
    // conditions_. Its class code stays empty here because it depends on the field as well.
    Rule rule{static_cast<int>(r), ruleConditions_.size(), tpl.rules[r].conditions.size(), Text7()};
    for (const TemplateCondition& c : tpl.rules[r].conditions) {
      Condition cond{Compile(c.left), c.comparison, Compile(c.right)};
      // The index just past the last operand is the slot of constant terms, where Classify stores
      // 1.
      const std::size_t one = tpl.operands.size();
      // One name against one number, as in SiO2 >= 52, is kept as operand, factor and constant, so
      // that NameFurther can test it without calling Evaluate. A number on the left, or a name on
      // the right, takes the general way.
      if (cond.left.num == 1 && cond.left.den == 0 && cond.right.num == 1 && cond.right.den == 0 &&
          terms_[cond.left.first].operand != one && terms_[cond.right.first].operand == one) {
        cond.simple = true;
        cond.operand = terms_[cond.left.first].operand;
        cond.factor = terms_[cond.left.first].factor;
        cond.constant = terms_[cond.right.first].factor;
      }
      // Equal conditions of different rules share one index, which lets NameFurther remember an
      // outcome and test it once per sample.
      std::size_t id = 0;
      while (id < conditions_.size() && !SameCondition(conditions_[id], cond)) ++id;
      if (id == conditions_.size()) conditions_.push_back(cond);
      ruleConditions_.push_back(id);
    }
    compiled.push_back(rule);
  }
  rulesOf_.resize(tpl.fields.size());
  for (std::size_t f = 0; f < tpl.fields.size(); ++f) {
    fieldCodes_.emplace_back(tpl.fields[f].code);
    // Each field gets its own copies of the rules that apply to it, since the class code joins
    // field and rule. Template order is kept, and NameFurther relies on it: the first rule that
    // holds wins.
    for (Rule rule : compiled) {
      const TemplateRule& r = tpl.rules[static_cast<std::size_t>(rule.index)];
      if (!RuleApplies(r, static_cast<int>(f))) continue;
      rule.classCode = Text7(ClassCode(tpl.fields[f], r));
      rulesOf_[f].push_back(rule);
    }
  }
}

void Classifier::Bind(const SampleSource& columns) {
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
  // These four must come first and in this order: Classify passes cells[0] to cells[3] to
  // ResolveIron by position. Operand columns are appended behind them.
  gather_ = {feoColumn_, fe2o3Column_, feoTotalColumn_, fe2o3TotalColumn_};

  const std::size_t n = tpl_.operands.size();
  bindings_.resize(n);
  molar_.assign(n, 0);
  atoms_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const TemplateOperand& op = tpl_.operands[i];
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
        // Iron stops here too: a form of it without a column of its own is not derived from
        // another iron column.
        if (FindElement(want.code) == 0 || FindElement(want.code) == FindElement("Fe")) break;
        int ppmColumn = 0, oxideColumn = 0;
        // The first column of each sort is kept, in the order ElementColumns gives them.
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
          // Converts through ppm of the element. For K2O wanted from K in ppm, with K at 39.1, it
          // is 1 / 8301, so 10000 ppm of K read as about 1.205 percent K2O.
          b.factor = ToPpm(ParseElementName(columns.ColumnName(k))) / ToPpm(want);
        }
        break;
      }
    }
    switch (b.read) {
      case Read::column:
        // The slot is the place of this column's value in the cells that Gather fills, so it must
        // be taken before the column is appended.
        b.slot = gather_.size();
        gather_.push_back(b.column);
        columnReads_.push_back({i, b.slot, b.factor});
        break;
      case Read::absent: absent_.push_back(i); break;
      default: otherReads_.push_back({i, b.read}); break;
    }
    // ResolveIron runs for a sample only if some operand reads iron through it.
    needIron_ = needIron_ || b.read == Read::feo || b.read == Read::fe2o3 || b.read == Read::totalFeO ||
                b.read == Read::totalFe2O3;
    OperandFormula f;
    if (FormulaOfOperand(op, f)) {
      // Moles per kilogram: 10 x weight percent / formula mass; ppm are 10^-4 weight percent.
      molar_[i] = 10.0 / f.mass * (f.ppm ? 1e-4 : 1.0);
      // Atoms count the cations: one mole of K2O gives two of K, so its factor here is twice the
      // molar one.
      atoms_[i] = molar_[i] * f.cations;
    }
  }
}

// Appends the numerator's terms and then the denominator's to terms_ as one unbroken run, which
// Evaluate walks by start and counts. The proportion factors are multiplied in here once, so
// evaluation is the same for weight, molar and atom expressions.
Classifier::Compiled Classifier::Compile(const TemplateExpression& e) {
  Compiled c{terms_.size(), e.numerator.size(), e.denominator.size()};
  const std::size_t one = tpl_.operands.size();
  for (const auto* side : {&e.numerator, &e.denominator})
    for (const TemplateTerm& t : *side) {
      // A constant term points at the slot holding 1 and is left out of the molar and atom
      // scaling.
      if (t.operand < 0) {
        terms_.push_back({one, t.factor});
        continue;
      }
      const auto i = static_cast<std::size_t>(t.operand);
      double factor = t.factor;
      if (e.proportion == Proportion::molar) factor *= molar_[i];
      if (e.proportion == Proportion::atoms) factor *= atoms_[i];
      terms_.push_back({i, factor});
    }
  return c;
}

// Tells how an operand was bound, with the factor only where a conversion takes place. The index
// must be that of a real operand, not the negative one of a constant term.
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

// Returns either a value or the reason there is none. A missing term is looked for before a zero
// denominator, so a sample lacking data is reported as such even if the denominator is 0 as well.
inline Classifier::Evaluation Classifier::Evaluate(const Compiled& e, const double* v) const {
  Evaluation ev;
  const Term* t = terms_.data() + e.first;
  if (e.num == 1 && e.den == 0) {
    // Most sides are one name or one number: SiO2 >= 52.
    const double x = v[t->operand];
    if (std::isnan(x)) {
      ev.failure = Failure::missing;
      ev.operand = static_cast<int>(t->operand);
    } else {
      ev.value = t->factor * x;
    }
    return ev;
  }
  double num = 0;
  for (std::size_t i = 0; i < e.num; ++i) num += t[i].factor * v[t[i].operand];
  // Without a denominator this stays 1 and the numerator is the result.
  double den = 1;
  if (e.den) {
    den = 0;
    for (std::size_t i = e.num; i < e.num + e.den; ++i) den += t[i].factor * v[t[i].operand];
  }
  if (std::isnan(num) || std::isnan(den)) {
    // A missing value spreads through its sum: name the first missing term.
    for (std::size_t i = 0; i < e.num + e.den; ++i)
      if (std::isnan(v[t[i].operand])) {
        ev.failure = Failure::missing;
        ev.operand = static_cast<int>(t[i].operand);
        return ev;
      }
  }
  const double value = num / den;
  // Also catches a quotient that overflows, or a NaN that no missing term explains; both are
  // reported like a zero denominator.
  if (den == 0 || !std::isfinite(value)) {
    ev.failure = Failure::zeroDenominator;
    return ev;
  }
  ev.value = value;
  return ev;
}

ClassResult Classifier::Classify(const SampleSource& sample, const NormativeMinerals* norm) const {
  ClassResult r;
  Classify(sample, norm, r);
  return r;
}

// Resets out completely, so one record can serve sample after sample. Each early return leaves a
// note and whatever was found up to then: if Y fails, the value of X is already in out.values.
void Classifier::Classify(const SampleSource& sample, const NormativeMinerals* norm, ClassResult& out) const {
  // Field by field: a whole new record copied in stalls on its short texts.
  out.values = {NAN, NAN, NAN};
  out.margin = NAN;
  out.field = out.rule = out.next = -1;
  out.placed = false;
  out.classCode = Text7();
  out.note = Text7();
  const std::size_t n = bindings_.size();
  double v[kMaxTemplateOperands + 1];
  v[n] = 1;  // the constant terms' slot
  double cells[kMaxTemplateOperands + 4];
  sample.Gather(gather_.data(), gather_.size(), cells);

  IronOxides iron;
  if (needIron_) iron = ResolveIron({Cell(cells[0]), Cell(cells[1]), Cell(cells[2]), Cell(cells[3])}, kElementTableIron);
  const bool haveNorm = norm && norm->available;
  // A recalculated oxide the analysis lacks counts as 0; the missing bits remember it.
  std::uint64_t missing = 0;
  // A missing cell stays NaN through the factor. The bit is set before 0 replaces the value,
  // otherwise the later checks could not tell a missing oxide from a true 0.
  for (const ColumnRead& r : columnReads_) {
    double x = Cell(cells[r.slot]) * r.factor;
    if (std::isnan(x)) {
      missing |= Bit(r.operand);
      if (recalculatedBits_ & Bit(r.operand)) x = 0;
    }
    v[r.operand] = x;
  }
  for (std::size_t i : absent_) {
    v[i] = recalculatedBits_ & Bit(i) ? 0 : NAN;
    missing |= Bit(i);
  }
  for (const OtherRead& r : otherReads_) {
    double x = NAN;
    switch (r.read) {
      case Read::feo: x = iron.present ? iron.feo : NAN; break;
      case Read::fe2o3: x = iron.present ? iron.fe2o3 : NAN; break;
      case Read::totalFeO: x = iron.present ? TotalIronAsFeO(iron, kElementTableIron) : NAN; break;
      case Read::totalFe2O3: x = iron.present ? TotalIronAsFe2O3(iron, kElementTableIron) : NAN; break;
      case Read::norm: x = haveNorm ? (*norm)[tpl_.operands[r.operand].mineral] : NAN; break;
      case Read::column:
      case Read::absent: break;
    }
    if (std::isnan(x)) {
      missing |= Bit(r.operand);
      if (recalculatedBits_ & Bit(r.operand)) x = 0;
    }
    v[r.operand] = x;
  }

  // A group fails only when all its operands are missing: with mask 0110 and missing bits 0010 the
  // sample goes on. This comes before the recalculation, and the note names the group's first
  // operand.
  for (std::size_t g = 0; g < requirements_.size(); ++g)
    if ((missing & requirements_[g]) == requirements_[g]) {
      out.note = MissingNote(tpl_.requirements[g].front(), sample);
      return;
    }

  if (!recalculated_.empty()) {
    // To 100 % over the listed oxides, a missing one counting as 0 (read so above).
    double sum = 0;
    for (std::size_t i : recalculated_) sum += v[i];
    // Written as a negation so that a NaN sum is refused as well as 0.
    if (!(sum > 0)) {
      out.note = "sum 0";
      return;
    }
    // With oxides adding up to 80 the factor is 1.25, and 48 becomes 60. Operands outside the list
    // keep their values.
    const double f = 100 / sum;
    for (std::size_t i : recalculated_) v[i] *= f;
    // Total iron read beside recalculated FeO and Fe2O3 is made of them as recalculated.
    if (!totalsAfter_.empty()) {
      IronOxides scaled = iron;
      scaled.present = true;
      // Only an oxide that was itself recalculated is scaled; the other enters the total as it was
      // resolved.
      if (feoRecalculated_) scaled.feo *= f;
      if (fe2o3Recalculated_) scaled.fe2o3 *= f;
      for (const OtherRead& r : totalsAfter_)
        v[r.operand] = r.read == Read::totalFeO ? TotalIronAsFeO(scaled, kElementTableIron) : TotalIronAsFe2O3(scaled, kElementTableIron);
    }
  }

  static constexpr const char* kAxisNames[] = {"X", "Y", "Z"};
  const int axisCount = tpl_.AxisCount();
  for (int a = 0; a < axisCount; ++a) {
    const Evaluation e = Evaluate(axes_[static_cast<std::size_t>(a)], v);
    if (e.failure == Failure::missing) {
      out.note = MissingNote(e.operand, sample);
      return;
    }
    if (e.failure == Failure::zeroDenominator) {
      out.note = std::string(kAxisNames[a]) + "/0";
      return;
    }
    out.values[static_cast<std::size_t>(a)] = e.value;
  }

  const std::optional<Point2> p = frame_.ToUnit(out.values[0], out.values[1], out.values[2]);
  // The frame could not place the point: the parts of a triangle have no usable sum, or a
  // logarithmic axis got a value not above 0. X is named first when both axes are at fault.
  if (!p) {
    if (tpl_.kind == TemplateKind::triangle)
      out.note = "sum 0";
    else
      out.note = std::string(tpl_.axes[0].scale == AxisScale::log && !(out.values[0] > 0) ? "X" : "Y") + "<=0";
    return;
  }
  // Set even if the point then falls outside every field; PlottedValues needs it to know that the
  // values can be turned into percentages.
  out.placed = true;
  const FieldLocator::Found found = locator_.Locate(*p);
  out.field = found.field;
  out.next = found.next;
  // The margin stays NaN when there is no neighbouring field to measure it against.
  if (found.next >= 0) out.margin = found.margin;
  if (out.field < 0) {
    out.note = "outside";
    return;
  }
  // The field's own code stands unless a rule replaces it, also when a rule cannot be decided and
  // only a note is added.
  out.classCode = fieldCodes_[static_cast<std::size_t>(out.field)];
  if (rulesOf_[static_cast<std::size_t>(out.field)].empty()) return;

  // Rules read the analysis as reported: an oxide it lacks counts as 0 in the
  // recalculation and on the axes, but no rule may name a sample by it.
  const std::uint64_t unreported = missing & recalculatedBits_;
  if (unreported == 0) return NameFurther(v, out, sample);
  double reported[kMaxTemplateOperands + 1];
  // Puts NaN back where 0 was filled in; otherwise a rule such as MnO < 0.1 would hold for a
  // sample without MnO. Testing i < n first keeps the constant slot at index n out of the bit test
  // and copies its 1.
  for (std::size_t i = 0; i <= n; ++i) reported[i] = i < n && (unreported & Bit(i)) ? NAN : v[i];
  NameFurther(reported, out, sample);
}

// Takes the field's rules in order and stops at the first whose conditions all hold; a rule
// without conditions therefore holds at once. If none does, the result keeps the field's code and
// a rule of -1.
void Classifier::NameFurther(const double* v, ClassResult& out, const SampleSource& sample) const {
  // What each distinct condition gave for this sample: 0 not yet tested, 1 holds, 2 fails.
  constexpr std::size_t kRemembered = 256;
  std::uint8_t tested[kRemembered];
  // With more conditions than the array can hold nothing is remembered, and each is evaluated
  // whenever a rule asks for it. The outcome is the same, only slower.
  const bool remember = conditions_.size() <= kRemembered;
  if (remember) std::fill_n(tested, conditions_.size(), std::uint8_t{0});
  for (const Rule& rule : rulesOf_[static_cast<std::size_t>(out.field)]) {
    bool holds = true;
    for (std::size_t c = rule.first; c < rule.first + rule.count && holds; ++c) {
      const std::size_t id = ruleConditions_[c];
      if (remember && tested[id]) {
        holds = tested[id] == 1;
        continue;
      }
      const Condition& cond = conditions_[id];
      if (cond.simple) {
        const double x = v[cond.operand];
        if (std::isnan(x)) {
          out.note = MissingNote(static_cast<int>(cond.operand), sample);
          return;
        }
        holds = Compare(cond.factor * x, cond.comparison, cond.constant);
        if (remember) tested[id] = holds ? 1 : 2;
        continue;
      }
      const Evaluation left = Evaluate(cond.left, v);
      // The right side is evaluated only if the left succeeded, so the note names the first
      // failure in reading order.
      const Evaluation right = left.failure == Failure::none ? Evaluate(cond.right, v) : left;
      const Evaluation& failed = left.failure != Failure::none ? left : right;
      if (failed.failure == Failure::missing) {
        // Undecided: a later rule must not name the sample in its place.
        out.note = MissingNote(failed.operand, sample);
        return;
      }
      if (failed.failure == Failure::zeroDenominator) {
        out.note = "rule/0";
        return;
      }
      holds = Compare(left.value, cond.comparison, right.value);
      if (remember) tested[id] = holds ? 1 : 2;
    }
    if (holds) {
      out.rule = rule.index;
      out.classCode = rule.classCode;
      return;
    }
  }
}

// A constant's slot is never NaN, so the operand passed here is always one of the template's own.
Text7 Classifier::MissingNote(int operand, const SampleSource& sample) const {
  const TemplateOperand& op = tpl_.operands[static_cast<std::size_t>(operand)];
  if (op.kind == OperandKind::norm) return Text7("no norm");
  // A value below detection is no value to place a sample by: "<SiO2" says which.
  const auto o = static_cast<std::size_t>(operand);
  if (o < bindings_.size() && bindings_[o].column > 0 && sample.BelowDetection(bindings_[o].column))
    return Text7("<" + op.name);
  return Text7("no " + op.name);
}

// For a placed point of a triangle the parts are brought to 100: 1, 1 and 2 become 25, 25 and 50.
// Otherwise the values are returned as computed, NaN included.
std::array<double, 3> PlottedValues(const ClassTemplate& tpl, const ClassResult& result) {
  std::array<double, 3> v = result.values;
  if (tpl.kind == TemplateKind::triangle && result.placed) {
    const double sum = v[0] + v[1] + v[2];
    for (double& x : v) x = 100 * x / sum;
  }
  return v;
}

// The rule's name goes before the field's, as its code does in the result; a sample with neither
// gets an empty name.
std::string ClassName(const ClassTemplate& tpl, const ClassResult& result) {
  if (result.rule >= 0) return tpl.rules[static_cast<std::size_t>(result.rule)].name;
  if (result.field >= 0) return tpl.fields[static_cast<std::size_t>(result.field)].name;
  return {};
}

}  // namespace geo
