/*
 * Turns a pixel into the sample drawn there, with its FIELDS and values as text. KeepDiagramView
 * runs after a drawing: it clears the session's view, describes the diagram and stores each placed
 * point in a pixel index beside its PickedPoint. IdentifyAt and the Figure window then search such
 * a view through IdentifyIn, which reads names and values from the view but the sample's FIELDS
 * from the session's samples. IdentityLine and IdentityTip only format the result. Sample, point,
 * FIELD and element numbers count from 1, with 0 for no sample or element, while the vectors count
 * from 0.
 */
#include "shell/identify.h"

#include <cmath>

#include "base/text_utils.h"
#include "plot/expression.h"
#include "plot/profile.h"
#include "shell/commands.h"
#include "shell/session.h"

namespace geo {

namespace {

using K = DiagramKind;

// A FIELD value or name as shown: without the "." that pad it to 7 characters.
std::string Unpadded(std::string_view text) {
  while (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

// A FIELD name as the lists show it, without the leading "." of the header line.
std::string FieldName(const std::string& name) {
  std::string_view n = name;
  if (!n.empty() && n.front() == '.') n.remove_prefix(1);
  return Unpadded(n);
}

// Element 0 is what PickOfPoint leaves when a spider point stands before the first element; it
// reads as "?".
std::string ElementName(const DiagramView& v, int element) {
  if (element < 1) return "?";
  return Unpadded(v.elementNames[static_cast<std::size_t>(element)].view());
}

// The X value of a histogram point: the sample's own, not the class it is stacked in.
float HistogramValue(const Session& s, const SampleNode& node, float fallback) {
  // Without values, or when the expression cannot be evaluated, the caller's plotted X is kept.
  const ValueSpan* v = SampleValues(node, kAxisX, s.shell.inputMode);
  if (v == nullptr) return fallback;
  const Evaluation e = EvaluateExpression(*v, s.axisAtoms[kAxisX], s.axisExpressions[kAxisX], ValueRulesOf(s));
  if (!e.ok) return fallback;
  if (!s.shell.logHisto) return e.value;
  // On a logarithmic histogram a value of 100 gives 2; one that is not above 0 has no logarithm
  // and falls back to the plotted X.
  return e.value > 0 ? static_cast<float>(Log10(e.value)) : fallback;
}

// A value as the screen writes it, with a 0 before a leading decimal point (0.3, not .3):
// a number read alone in a tooltip.
std::string Number(double x) {
  std::string text = FormatGeneral5(x);
  const std::size_t point = text.find('.');
  // ".3" becomes "0.3" and "-.3" becomes "-0.3"; "12.5" has a digit before its point and stays.
  if (point != std::string::npos && (point == 0 || text[point - 1] == '-')) text.insert(point, 1, '0');
  return text;
}

// For an XY diagram the order matters: IdentifyIn takes the first item as X and the second as Y
// when it marks limits of detection.
std::vector<NamedText> PlottedValues(const DiagramView& v, const PickedPoint& p) {
  const auto number = [](double x) { return Number(x); };
  switch (v.kind) {
    case K::xy:
      return {{v.axisNames[0], number(p.x)}, {v.axisNames[1], number(p.y)}};
    case K::triangle: {
      // The third share is not stored with the point: it is what the other two leave of 100, so 20
      // and 30 give 50.
      const double z = 100.0 - static_cast<double>(p.x) - static_cast<double>(p.y);
      return {{v.axisNames[0], number(p.x) + " %"}, {v.axisNames[1], number(p.y) + " %"},
              {v.axisNames[2], number(z) + " %"}};
    }
    case K::profile:
      return {{v.axisNames[0], number(p.x)},
              {ElementName(v, p.element), number(p.y) + (v.profileMax100 ? " % of its largest" : "")}};
    case K::histogram:
      return {{v.axisNames[0], number(p.x)}};
    case K::spider:
      return {{ElementName(v, p.element) + " normalised", number(p.y)}};
    case K::none:
      break;
  }
  return {};
}

std::string Joined(const std::vector<NamedText>& items, const char* between, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i].name + between + items[i].value;
  }
  return out;
}

}  // namespace

std::string IdentityLine(const SampleIdentity& identity) {
  std::string line = identity.label;
  if (!identity.fields.empty()) line += " (" + Joined(identity.fields, " ", ", ") + ")";
  if (!identity.values.empty()) line += ": " + Joined(identity.values, " = ", ", ");
  return line;
}

std::string IdentityTip(const SampleIdentity& identity) {
  std::string tip = identity.label;
  for (const NamedText& f : identity.fields) tip += "\n" + f.name + ": " + f.value;
  for (const NamedText& v : identity.values) tip += "\n" + v.name + " = " + v.value;
  return tip;
}

// The event counters are left alone, since they count from the start of the program; clearing
// drawn is enough to make DiagramCurrent false.
void ForgetDiagramView(Session& s) {
  DiagramView& v = s.view;
  v.drawn = false;
  v.kind = K::none;
  v.index = PointIndex();
  v.points.clear();
  v.anchor = SampleCursor();
}

// Fills in everything but the points and their index, which the caller adds.
void DescribeView(const Session& s, DiagramView& v) {
  const ShellState& sh = s.shell;
  v.drawn = true;
  // The count comes from the session's own view even when v is another one, as events are counted
  // there.
  v.drawnAt = s.view.events;
  v.kind = sh.diagramKind;
  // IdentifyIn asks this cursor whether the samples described are still there.
  v.anchor = SampleCursor(s.samples);
  v.labelField = s.plot.labelField;
  v.fieldNames = s.model[ControlId::ListBoxField].items;
  v.axisNames = sh.axisTitle;
  v.profileMax100 = sh.profileMax100;
  v.logHistogram = sh.logHisto;
  v.whole = sh.axisHeaders[0].whole;
  v.elementNames = v.kind == K::spider ? s.spider.normHeader.elementNames : sh.axisHeaders[1].elementNames;
}

PickedPoint PickOfPoint(const Session& s, DiagramKind kind, std::uint32_t k) {
  const PlotState& plot = s.plot;
  const auto ki = static_cast<std::size_t>(k);
  PickedPoint picked{plot.pointSample[ki], plot.pointXY[ki][0], plot.pointXY[ki][1], 0, PointCensored(plot, k)};
  if (kind == K::spider) {
    // Element b of the normalisation stands at b - 1 on the X axis.
    const long b = std::lround(picked.x) + 1;
    // A point at X = 2 shows element 3; one at X = -1 would give 0, which means no element.
    picked.element = static_cast<std::uint32_t>(b >= 1 ? b : 0);
  } else if (kind == K::profile) {
    picked.element = static_cast<std::uint32_t>(ProfileElementOf(plot.pointSymbol[ki], plot.pointColour[ki]));
  } else if (kind == K::histogram && picked.sample > 0) {
    // A histogram point is plotted at its class, so its X is replaced by the sample's own value.
    // Samples count from 1 and NodeAt from 0.
    if (const SampleNode* node = s.samples.NodeAt(picked.sample - 1)) picked.x = HistogramValue(s, *node, picked.x);
  }
  return picked;
}

void KeepDiagramView(Session& s) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  DiagramView& v = s.view;
  // Forgetting first means that each early return below leaves no points of the previous diagram
  // behind.
  ForgetDiagramView(s);
  if (sh.diagramKind == K::none) return;
  DescribeView(s, v);

  const std::optional<PointOptions> options = DrawnPointOptions(s);
  // The view then stays described as drawn but holds no points, so nothing in it can be
  // identified.
  if (!options) return;
  const std::uint32_t count = StoredPoints(plot, sh.pointCount);
  std::vector<IndexedPixel> pixels;
  pixels.reserve(static_cast<std::size_t>(count));
  v.points.reserve(static_cast<std::size_t>(count));
  for (std::uint32_t k = 1; k <= count; ++k) {
    const Pixel p = PlacePoint(plot, k, *options);
    // A point without a place is left out of both lists, which keeps them in step. A position in
    // v.points is therefore not always k - 1.
    if (!p.ok) continue;
    pixels.push_back({p.x, p.y});
    v.points.push_back(PickOfPoint(s, v.kind, k));
  }
  v.index = PointIndex(pixels, sh.plotWidth, sh.plotHeight);
}

bool DiagramCurrent(const Session& s) { return s.view.drawn && s.view.drawnAt == s.view.events; }

std::optional<SampleIdentity> IdentifyAt(const Session& s, int x, int y) {
  return IdentifyIn(s, s.view, x, y, kIdentifyReach);
}

// Returns nothing when the view has no diagram, its samples are gone, no point lies within reach,
// or the point has no sample.
std::optional<SampleIdentity> IdentifyIn(const Session& s, const DiagramView& v, int x, int y, int reach) {
  // Must come before NodeAt: after a new opening the stored sample numbers would find rows of
  // other data.
  if (!v.drawn || v.anchor.AtEnd()) return std::nullopt;
  const std::optional<std::size_t> hit = v.index.Nearest(x, y, reach);
  if (!hit) return std::nullopt;
  const PickedPoint& p = v.points[*hit];
  const SampleNode* node = p.sample > 0 ? s.samples.NodeAt(p.sample - 1) : nullptr;
  if (node == nullptr) return std::nullopt;
  SampleIdentity identity;
  identity.row = static_cast<std::size_t>(p.sample);
  const int fieldCount = static_cast<int>(v.fieldNames.size());
  // The whole-data reading's texts have no padding to take off.
  const auto shown = [&](std::string_view text) { return v.whole ? std::string(text) : Unpadded(text); };
  for (int f = 1; f <= fieldCount; ++f) {
    const std::string value = shown(node->row.fields[static_cast<std::size_t>(f)].view());
    // The label FIELD becomes the heading and is left out of the other FIELDS, so it is not shown
    // twice.
    if (f == static_cast<int>(v.labelField)) identity.label = value;
    else identity.fields.push_back({v.whole ? v.fieldNames[static_cast<std::size_t>(f - 1)]
                                            : FieldName(v.fieldNames[static_cast<std::size_t>(f - 1)]),
                                    value});
  }
  // An empty label, or a label number outside the FIELDS, falls back to the first FIELD.
  if (identity.label.empty()) identity.label = shown(node->row.fields[1].view());
  identity.values = PlottedValues(v, p);
  // A value at a limit of detection shows as the cell was written ("<0.01") when the
  // axis is that cell alone, else as below the value drawn.
  for (int axis = 0; axis < 2 && axis < static_cast<int>(identity.values.size()); ++axis) {
    // The loop stops at the number of values, so a kind with a single value is tested against the
    // X flag only.
    if (!(p.censored & (axis == 0 ? kCensoredX : kCensoredY))) continue;
    std::string& text = identity.values[static_cast<std::size_t>(axis)].value;
    text = "<" + text;
    const Expression& e = s.axisExpressions[axis];
    // The cell's own text fits only when the axis is one element with factor 1, no denominator and
    // no atom. For twice an element, a cell "<0.01" drawn at 0.02 shows as "<0.02".
    if (v.kind == K::xy && e.numCount == 1 && e.denCount == 0 && !e.atom && e.numFactors[1] == 1.0f)
      if (const ValueSpan* values = SampleValues(*node, axis, s.shell.inputMode))
        if (const CensoredCell* c = s.samples.censored.Find((*values)[e.numElements[1]])) text = c->text;
  }
  return identity;
}

}  // namespace geo
