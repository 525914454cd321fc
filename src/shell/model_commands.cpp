// Diagrams > "Model Curve...": a fractional or equilibrium crystallisation, a melting or a
// mixing curve over the X-Y diagram drawn.
#include <algorithm>
#include <map>
#include <optional>

#include "base/io.h"
#include "base/numbers.h"
#include "base/text_utils.h"
#include "calc/models.h"
#include "shell/commands.h"

namespace geo {

namespace {

using C = ControlId;

// The element of a term of an axis expression, as the data set names its column.
std::string ColumnName(const Session& s, int axis, std::uint32_t k) {
  const Forme& header = s.shell.axisHeaders[static_cast<std::size_t>(axis)];
  // Element numbers count from 1, so 0 means none. The empty name returned here makes AxisOf
  // refuse the axis.
  if (k == 0 || static_cast<int>(k) > header.elementCount) return {};
  // The name is copied out, so stripping the padding leaves the header as it is.
  std::string name = header.elementNames[k].str();
  // One-letter elements are padded ("Y.").
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

// An axis that is one element, or one element over another, each with factor 1, as
// weights: a model curve can be laid over it.
struct SimpleAxis {
  calc::ModelAxis axis;
  // Element numbers within this axis's own header and sample values, so they can't be used with
  // the other axis. A denominator of 0 marks an axis of a single element.
  std::uint32_t numerator = 0, denominator = 0;
};

// Term arrays are read from index 1. An axis of Rb over Sr, both with factor 1, yields the names
// Rb and Sr with their numbers; a sum, a factor of 2 or an atom expression yields nothing.
std::optional<SimpleAxis> AxisOf(const Session& s, int axis) {
  const Expression& e = s.axisExpressions[static_cast<std::size_t>(axis)];
  if (e.atom || e.numCount != 1 || e.numFactors[1] != 1.0f) return std::nullopt;
  SimpleAxis a;
  a.numerator = e.numElements[1];
  a.axis.numerator = ColumnName(s, axis, a.numerator);
  if (a.axis.numerator.empty()) return std::nullopt;
  // Leaves the denominator at 0 with an empty name, which Composition skips.
  if (e.denCount == 0) return a;
  if (e.denCount != 1 || e.denFactors[1] != 1.0f) return std::nullopt;
  a.denominator = e.denElements[1];
  a.axis.denominator = ColumnName(s, axis, a.denominator);
  if (a.axis.denominator.empty()) return std::nullopt;
  return a;
}

bool OnXyDiagram(const Session& s) {
  return s.shell.diagramKind == DiagramKind::xy && ChosenTemplate(s) == nullptr && AxisOf(s, kAxisX) &&
         AxisOf(s, kAxisY);
}

// A sample by the name its first FIELD shows, in any case of a to z.
const SampleNode* FindSample(const Session& s, const std::string& name) {
  // When several samples show the same name, the first in list order is taken.
  for (const SampleNode* n = s.samples.head; n != nullptr; n = n->next) {
    std::string shown = n->row.fields[1].str();
    while (!shown.empty() && shown.back() == '.') shown.pop_back();
    if (EqualsIgnoreCaseAZ(shown, name)) return n;
  }
  return nullptr;
}

std::string Trimmed(const std::string& t) {
  const std::size_t a = t.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  // Only reached when a non-blank character exists, so the second search always finds one. For "
  // ab " a is 2 and the last is 3, giving a length of 2.
  return t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// "Sr=400 Rb=50" (or Sr:400, parted by blanks, commas or semicolons) as values by name;
// nothing, with error set, when a part is not NAME=VALUE.
std::optional<std::map<std::string, double>> TypedValues(const std::string& text, const std::string& what,
                                                    std::string& error) {
  // A name typed twice keeps its last value. Blank text gives an empty map and no error.
  std::map<std::string, double> out;
  std::string part;
  const auto take = [&]() {
    // Separators in a row leave nothing between them, which is not an error.
    if (part.empty()) return true;
    const std::size_t eq = part.find_first_of("=:");
    double v = 0;
    // Zero is accepted; the negated comparison refuses NaN along with negative values. Since
    // blanks and commas part the text first, "Sr = 400" fails at the lone "Sr", and "Sr=1,5" fails
    // at "5".
    if (eq == std::string::npos || eq == 0 || !ParseDecimalNumber(part.substr(eq + 1), v) || !(v >= 0)) {
      error = what + ": \"" + part + "\" is no value: write ELEMENT=VALUE, as Sr=400 Rb=50";
      return false;
    }
    out[part.substr(0, eq)] = v;
    part.clear();
    return true;
  };
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == ',' || c == ';') {
      if (!take()) return std::nullopt;
    } else {
      part += c;
    }
  }
  // The last part has no separator after it, so it is taken here.
  if (!take()) return std::nullopt;
  return out;
}

// A composition: a sample's values of the axes' elements, or values typed.
std::optional<std::map<std::string, double>> Composition(const Session& s, const std::string& typed,
                                                         const std::string& what, std::string& error) {
  const std::string text = Trimmed(typed);
  if (text.empty()) {
    error = what + ": type a sample's name or values such as Sr=400 Rb=50";
    return std::nullopt;
  }
  // An equals sign or colon anywhere makes the text a list of values; otherwise the whole text,
  // inner blanks included, is looked up as a sample's name.
  if (text.find_first_of("=:") != std::string::npos) return TypedValues(text, what, error);
  const SampleNode* node = FindSample(s, text);
  if (node == nullptr) {
    error = what + ": no sample named " + text;
    return std::nullopt;
  }
  std::map<std::string, double> out;
  // Both axes fill one map by element name, so Rb/Sr against Sr gives two entries, with Sr written
  // twice.
  for (const int axis : {kAxisX, kAxisY}) {
    const std::optional<SimpleAxis> a = AxisOf(s, axis);
    const ValueSpan* v = SampleValues(*node, axis, s.shell.inputMode);
    if (!a || v == nullptr) continue;
    for (const auto& [k, name] : {std::pair{a->numerator, a->axis.numerator}, std::pair{a->denominator, a->axis.denominator}}) {
      if (name.empty()) continue;
      const float value = (*v)[k];
      // Stricter than for typed values: zero in a sample counts as no value, as do negative
      // numbers and NaN.
      if (!(value > 0)) {
        error = what + ": the sample " + text + " has no " + name;
        return std::nullopt;
      }
      out[name] = value;
    }
  }
  return out;
}

// Keeps the order of ModelKinds, because ModelCurveOk uses the selected item's index to pick the
// kind.
std::vector<std::string> KindCaptions() {
  std::vector<std::string> c;
  for (const calc::ModelKindInfo& k : calc::ModelKinds()) c.emplace_back(k.caption);
  return c;
}

}  // namespace

// Empty when the axis is not one element or a plain ratio of two.
std::string ModelAxisCaption(const Session& s, int axis) {
  const std::optional<SimpleAxis> a = AxisOf(s, axis);
  return a ? a->axis.Caption() : std::string();
}

// Checks the diagram, fills the form and leaves it open as a modal state; the curve itself is
// computed in ModelCurveOk.
void ModelCurveCommand(Session& s) {
  if (!OnXyDiagram(s)) {
    s.ShowMessage("Model Curve needs an X-Y diagram of two trace elements or ratios of two elements: "
                  "choose X-Y draw and an element (or a ratio of two) on each axis first.");
    return;
  }
  Control& kind = s[C::rgpModelKind];
  kind.items = KindCaptions();
  if (kind.selected < 0) kind.selected = 0;
  s[C::lbModelAxes].caption = "X: " + ModelAxisCaption(s, kAxisX) + "    Y: " + ModelAxisCaption(s, kAxisY);
  // The sets of partition coefficients as the file stands now: the user may have edited it.
  const std::string kdPath = JoinPath(s.shell.programFolder, calc::kKdFile);
  if (const std::string why = NotAFileReason(kdPath); !why.empty())
    s.ShowMessage(std::string(calc::kKdFile) + " is not read: " + why);
  const calc::KdFile kd = calc::ReadKdFile(kdPath);
  // Kept in the session because ModelCurveOk takes the chosen set from this list, not from the
  // file.
  s.kdSets = kd.sets;
  Control& sets = s[C::rgpModelKdSet];
  // Item 0 stands for typed values, so the set at index i of kdSets is item i + 1.
  sets.items = {"the values typed"};
  for (const calc::KdSet& set : s.kdSets) sets.items.push_back(set.name);
  // The selection outlasts the form, and the file may now hold fewer sets than it did; an index
  // out of range falls back to the typed values.
  if (sets.selected < 0 || sets.selected >= static_cast<int>(sets.items.size())) sets.selected = 0;
  s[C::lbModelKdSet].caption =
      s.kdSets.empty() ? std::string("No sets of partition coefficients in ") + calc::kKdFile + ": type the bulk D"
                       : std::string();
  for (const std::string& m : kd.messages) s.ShowMessage(std::string(calc::kKdFile) + ", " + m);
  s[C::btnModelRemove].enabled = !s.modelCurves.empty();
  s.modal = ModalState::ModelCurve;
  s[WindowId::TModelForm].visible = true;
}

// Drops the whole list of curves, then redraws only if the diagram is showing and still takes
// model curves.
void ModelCurveRemove(Session& s) {
  s.modelCurves.clear();
  s[C::btnModelRemove].enabled = false;
  s.modal = ModalState::None;
  s[WindowId::TModelForm].visible = false;
  if (s[WindowId::TImageForm].visible && OnXyDiagram(s)) DrawCommand(s);
}

// Each failure shows its message and returns before the form is closed, so the user can correct
// the entry and press OK again. The curve is added only after everything has succeeded.
void ModelCurveOk(Session& s) {
  const std::vector<calc::ModelKindInfo>& kinds = calc::ModelKinds();
  const int chosen = std::clamp(s[C::rgpModelKind].selected, 0, static_cast<int>(kinds.size()) - 1);
  calc::ModelCurveSpec spec;
  spec.kind = kinds[static_cast<std::size_t>(chosen)].kind;
  // The axes are dereferenced untested: this relies on ModelCurveCommand having found both simple
  // before it opened the form.
  spec.x = AxisOf(s, kAxisX)->axis;
  spec.y = AxisOf(s, kAxisY)->axis;
  const bool mixing = spec.kind == calc::ModelKind::mixing;
  std::string error;
  const auto fail = [&] { s.ShowMessage(error); };
  const auto parent = Composition(s, s[C::edModelParent].text, mixing ? "End member A" : "Parent", error);
  if (!parent) return fail();
  spec.c0 = *parent;
  const int set = s[C::rgpModelKdSet].selected;
  // Mixing ignores the chosen set. For mixing, d carries the composition of end member B; for the
  // other kinds it carries bulk partition coefficients by element.
  if (mixing || set <= 0 || set > static_cast<int>(s.kdSets.size())) {
    const auto d = mixing ? Composition(s, s[C::edModelD].text, "End member B", error)
                          : TypedValues(s[C::edModelD].text, "Bulk D", error);
    if (!d) return fail();
    spec.d = *d;
  } else {
    // With a set chosen, the same edit box holds modes, from which a bulk D is worked out for each
    // element on the axes.
    const auto modes = TypedValues(s[C::edModelD].text, "Modes", error);
    if (!modes) return fail();
    std::vector<std::pair<std::string, double>> m(modes->begin(), modes->end());
    for (const calc::ModelAxis* axis : {&spec.x, &spec.y})
      for (const std::string& e : calc::AxisElements(*axis)) {
        // Item 0 is the typed values, hence the set is one place lower in kdSets.
        const std::optional<double> d = calc::BulkD(s.kdSets[static_cast<std::size_t>(set - 1)], m, e, error);
        if (!d) return fail();
        spec.d[e] = *d;
      }
  }
  std::string part;
  // The blank added at the end closes the last part, so no extra step is needed after the loop.
  for (const char c : s[C::edModelTicks].text + " ") {
    if (c != ' ' && c != '\t' && c != ',' && c != ';') {
      part += c;
      continue;
    }
    if (part.empty()) continue;
    double f = 0;
    if (!ParseDecimalNumber(part, f) || !(f >= 0 && f <= 1)) {
      error = "Marks at F: \"" + part + "\" is no fraction from 0 to 1";
      return fail();
    }
    spec.ticks.push_back(f);
    part.clear();
  }
  // Crystallisation from the parent (F = 1) down to the smallest mark; melting over the
  // marks' span; mixing from B (0) to A (1).
  double lo = 1, hi = 0;
  // Without marks lo stays 1 and hi stays 0, which is no usable span; the cases below test for
  // empty marks first.
  for (const double f : spec.ticks) {
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  switch (spec.kind) {
    case calc::ModelKind::fractionalCrystallisation:
    case calc::ModelKind::equilibriumCrystallisation:
      spec.fFrom = 1;
      // Marks 0.8 and 0.3 run the curve from 1 down to 0.3. A mark at 0 stops it at 0.001, and no
      // marks at 0.1.
      spec.fTo = spec.ticks.empty() ? 0.1 : std::max(lo, 1e-3);
      break;
    case calc::ModelKind::batchMelting:
    case calc::ModelKind::fractionalMelting:
    case calc::ModelKind::fractionalMeltingInstant:
      spec.fFrom = spec.ticks.empty() ? 0.001 : std::max(lo, 1e-4);
      // Marks 0.05 and 0.2 give that span. With a lone mark at 0, the inner max lifts the end to
      // the start, 0.0001.
      spec.fTo = spec.ticks.empty() ? 0.5 : std::min(std::max(hi, spec.fFrom), 0.999);
      break;
    case calc::ModelKind::mixing:
      // Marks don't narrow a mixing curve; it runs the full way between the end members.
      spec.fFrom = 0;
      spec.fTo = 1;
      break;
  }
  const calc::ModelCurve curve = calc::ComputeModelCurve(spec, error);
  // Failure is told by the error text, not by the curve, so error must still be empty when the
  // computation starts.
  if (!error.empty()) return fail();
  s.modelCurves.push_back({spec.x.Caption(), spec.y.Caption(), spec.kind, curve});
  s.modal = ModalState::None;
  s[WindowId::TModelForm].visible = false;
  if (s[WindowId::TImageForm].visible) DrawCommand(s);
}

}  // namespace geo
