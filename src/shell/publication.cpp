/*
 * Turns the session's current diagram, or a plate of several panels, into a figure for
 * publication: panels with axes, points, bars, curves and underlays, a list of marks and a legend.
 * Each builder first makes a Marks from the session, which chooses the way of marking and the
 * first legend, then fills its panels with points that hold indices into that mark list, and hands
 * both to Finish. Ranges come before zoom, and zoom before underlay and density, because those two
 * are computed as shares of the panel's final frame. The plates read the samples again, through
 * the classification or the spider calculation, instead of taking the stored points of the
 * diagram. Their builders return an error text, or nullopt when the figure is good.
 */
#include "shell/publication.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "base/text_utils.h"
#include "classify/class_underlay.h"
#include "classify/classify_data_set.h"
#include "classify/template_expression.h"
#include "plot/codes.h"
#include "plot/points.h"
#include "plot/profile.h"
#include "plot/spider.h"
#include "calc/palette.h"
#include "render/pub_text.h"
#include "render/pub_ticks.h"
#include "shell/commands.h"
#include "shell/session.h"

namespace geo {

namespace {

using K = DiagramKind;
using C = ControlId;

// Strips the trailing dots that fill a fixed-width slot: "SiO2..." gives "SiO2", and a slot of
// dots alone gives an empty text. A dot inside the name stays.
std::string Unpadded(std::string_view text) {
  while (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

int SlotCount(const SlotList& list) { return static_cast<int>(list.Count()); }

// Value b (from 1) of a list: a 7-character slot without its padding, or a whole value as
// it is.
std::string SlotName(const SlotList& list, int b) {
  // Slots count from 1, so 0 or less gives an empty name. There is no upper check here: callers
  // keep b within SlotCount.
  if (b < 1) return {};
  const std::string_view v = list.At(static_cast<std::size_t>(b));
  return list.Whole() ? std::string(v) : Unpadded(v);
}

// A FIELD by its number, as the FIELDS list names it.
std::string FieldName(const Session& s, int field) {
  // The names come from the items of the list box, which count from 0 while fields count from 1. A
  // number outside the list, such as 0 for no field, gives an empty title.
  const std::vector<std::string>& names = s.model[C::ListBoxField].items;
  if (field < 1 || field > static_cast<int>(names.size())) return {};
  std::string_view n = names[static_cast<std::size_t>(field - 1)];
  // One leading dot belongs to the list's way of writing a name and is dropped before the padding
  // at the end.
  if (!n.empty() && n.front() == '.') n.remove_prefix(1);
  return Unpadded(n);
}

// Columns count from 1 up to elementCount, so slot 0 of the name table is not used. Any other
// number gives an empty name.
std::string ElementName(const Forme& header, int k) {
  if (k < 1 || k > header.elementCount) return {};
  return Unpadded(header.elementNames[static_cast<std::size_t>(k)].view());
}

// A normalising value as it is read alone: with its 0 before the point.
std::string ValueText(double v) {
  // A text that starts with the point gets a zero in front, so ".713" becomes "0.713"; any other
  // text stays as FormatGeneral5 wrote it.
  std::string t = FormatGeneral5(v);
  if (!t.empty() && t[0] == '.') t.insert(0, 1, '0');
  return t;
}

// The marks of the figure and its legend, from the way the diagram marks its points:
// each (colour, symbol) the point sets give becomes a mark of the publication style.
class Marks {
 public:
  // Picks one way of marking, the first that applies: codes from one field, automatic symbols,
  // then separate symbol and colour fields. When none applies the mode stays none, the legend
  // stays empty, and the caller adds its own entry.
  Marks(const Session& s, bool lines) : lines_(lines) {
    const ShellState& sh = s.shell;
    const PlotState& plot = s.plot;
    if (sh.csFromOneField && plot.codeField != 0) {
      // The pairs are entered in byCode_ as the legend is built, so a point that later brings the
      // same colour and symbol gets the very mark that its legend entry shows. Two values with the
      // same code share one mark but keep an entry each.
      mode_ = Mode::codes;
      PubLegendSection section;
      section.title = FieldName(s, plot.codeLabelField != 0 ? plot.codeLabelField : plot.codeField);
      for (int b = 1; b <= SlotCount(plot.codeValues); ++b) {
        const std::string v = SlotName(plot.codeValues, b);
        if (v.size() <= 2) continue;  // a colour letter without a symbol code
        // A code value holds the colour in its first character and the symbol in the next two,
        // which is why shorter values were skipped just above.
        const int colour = ColourFromLetter(v[0]);
        const int symbol = SymbolFromLetters(v[1], v[2]);
        std::string name = SlotName(plot.codeLabels, b);
        if (name.empty()) name = v;
        Entry(section, Of(colour, symbol, CodeMark(colour, symbol)), name);
      }
      legend_.push_back(section);
    } else if (sh.autoSymbols) {
      // The pair of screen codes for group i serves here as a key alone: the mark stored under it
      // is GroupMark(i - 1), so the figure draws its own series of marks while the points are
      // still found by their screen codes.
      mode_ = Mode::automatic;
      PubLegendSection section;
      section.title = FieldName(s, plot.autoField);
      for (int i = 1; i <= SlotCount(plot.autoValues) && i < kAutoSlotLimit; ++i)
        Entry(section, Of(AutoColour(i), AutoSymbol(i), GroupMark(static_cast<std::size_t>(i - 1))),
              SlotName(plot.autoValues, i));
      legend_.push_back(section);
    } else if (plot.symbolField > 0 || plot.colourField > 0) {
      // Symbol and colour vary independently, so the legend gets one section for each field and no
      // pair is entered in byCode_. The marks of the points are made when Of first meets each
      // combination.
      mode_ = Mode::fields;
      if (plot.symbolField > 0) {
        PubLegendSection section;
        section.title = FieldName(s, plot.symbolLabelField != 0 ? plot.symbolLabelField : plot.symbolField);
        for (int b = 1; b <= SlotCount(plot.symbolValues); ++b) {
          // The two added blanks make sure that slot[0] and slot[1] exist even for an empty or
          // one-character value.
          const std::string slot = SlotName(plot.symbolValues, b) + "  ";
          PubLegendEntry e;
          // The symbol is shown in colour 1 for every entry, since in this section the colour says
          // nothing.
          e.mark = CodeMark(1, SymbolFromLetters(slot[0], slot[1]));
          e.name = SlotName(plot.symbolLabels, b);
          if (e.name.empty()) e.name = SlotName(plot.symbolValues, b);
          e.line = lines_;
          section.entries.push_back(e);
        }
        legend_.push_back(section);
      }
      if (plot.colourField > 0) {
        PubLegendSection section;
        section.title = FieldName(s, plot.colourLabelField != 0 ? plot.colourLabelField : plot.colourField);
        for (int b = 1; b <= SlotCount(plot.colourValues); ++b) {
          const std::string slot = SlotName(plot.colourValues, b);
          PubLegendEntry e;
          // All colours are shown with one and the same symbol, so that the entries differ by
          // colour alone. An empty value falls back to colour 1.
          e.mark = CodeMark(slot.empty() ? 1 : ColourFromLetter(slot[0]), SymbolFromLetters('S', 'F'));
          e.name = SlotName(plot.colourLabels, b);
          if (e.name.empty()) e.name = slot;
          section.entries.push_back(e);
        }
        legend_.push_back(section);
      }
    }
  }

  // True when the constructor found a way of marking. The xy, triangle, Harker and classification
  // builders add an "All samples" entry when it is false.
  bool Grouped() const { return mode_ != Mode::none; }

  // The mark of a point of this colour and symbol code.
  std::uint32_t Of(int colour, int symbol) {
    // Without a way of marking, the codes are ignored and every point shares one mark. Otherwise a
    // pair not seen before is added to the list, so the index stays valid as the list grows.
    if (mode_ == Mode::none) return Single();
    const auto it = byCode_.find({colour, symbol});
    if (it != byCode_.end()) return it->second;
    return Of(colour, symbol, CodeMark(colour, symbol));
  }
  // One mark for every point of a diagram without marks.
  std::uint32_t Single() {
    // Made at the first request, so a figure that never asks has no unused mark in its list.
    // GroupMark(0) is also what the callers pass to AllSamples, which keeps legend and points
    // alike.
    if (!single_) {
      single_ = static_cast<std::uint32_t>(marks_.size());
      marks_.push_back(GroupMark(0));
    }
    return *single_;
  }
  // A mark of its own, for a series (a spider's sample, a profile's element).
  std::uint32_t Series(std::size_t i) {
    // Adds a new mark at every call and does not enter it in byCode_, so two series never share an
    // index. Use the returned index and not i: marks from the constructor may already stand before
    // it.
    marks_.push_back(GroupMark(i));
    return static_cast<std::uint32_t>(marks_.size() - 1);
  }
  // Both lists are handed out by reference, because builders replace the legend and Finish moves
  // the lists out.
  std::vector<PointMark>& marks() { return marks_; }
  std::vector<PubLegendSection>& legend() { return legend_; }

 private:
  enum class Mode : std::uint8_t { none, codes, automatic, fields };

  // The first mark stored under a pair wins: a later call with the same colour and symbol returns
  // the old index and drops the mark it brought.
  std::uint32_t Of(int colour, int symbol, const PointMark& mark) {
    const auto it = byCode_.find({colour, symbol});
    if (it != byCode_.end()) return it->second;
    const auto index = static_cast<std::uint32_t>(marks_.size());
    marks_.push_back(mark);
    byCode_[{colour, symbol}] = index;
    return index;
  }
  void Entry(PubLegendSection& section, std::uint32_t mark, const std::string& name) {
    PubLegendEntry e;
    // The entry takes a copy of the mark, so the legend does not depend on indices. The mark must
    // be in the list by now, which holds because callers pass the result of Of.
    e.mark = marks_[mark];
    e.name = name;
    e.line = lines_;
    section.entries.push_back(e);
  }

  Mode mode_ = Mode::none;
  bool lines_ = false;
  std::vector<PointMark> marks_;
  // From (colour, symbol) to the index in marks_. Entries are never removed, so an index given to
  // a point stays right.
  std::map<std::pair<int, int>, std::uint32_t> byCode_;
  // Empty until Single is first called; an index of 0 is valid, hence the optional.
  std::optional<std::uint32_t> single_;
  std::vector<PubLegendSection> legend_;
};

// The terms of the program's own axis expression, by the names of header's columns.
std::string ExpressionTitle(const Expression& e, const Forme& header, bool withUnit) {
  // Collects the terms above and below the fraction bar and the set of units of their columns. The
  // unit goes into the title when all columns agree: if one counts in ppm and another in weight
  // percent, the set holds two and the title names none.
  std::vector<TitleTerm> num, den;
  std::set<TitleUnit> units;
  for (int i = 1; i <= e.numCount && i <= kMaxTerms; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    const std::string name = ElementName(header, e.numElements[ii]);
    // A factor of 0 stands for a factor not given and counts as 1; without this the term would
    // read as zero times the element.
    num.push_back({e.numFactors[ii] == 0 ? 1.0 : static_cast<double>(e.numFactors[ii]), name});
    units.insert(UnitOfColumn(name));
  }
  for (int i = 1; i <= e.denCount && i <= kMaxTerms; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    const std::string name = ElementName(header, e.denElements[ii]);
    den.push_back({e.denFactors[ii] == 0 ? 1.0 : static_cast<double>(e.denFactors[ii]), name});
    units.insert(UnitOfColumn(name));
  }
  TitleUnit unit = units.size() == 1 ? *units.begin() : TitleUnit::none;
  // A calculation in atoms overrides the units of the columns, and withUnit false overrides both,
  // so the order of these two lines matters.
  if (e.atom) unit = TitleUnit::atoms;
  if (!withUnit) unit = TitleUnit::none;
  return AxisTitleText(num, den, unit);
}

// The same for an axis of a classification template.
std::string TemplateTitle(const ClassTemplate& tpl, const TemplateExpression& e, bool withUnit) {
  std::set<TitleUnit> units;
  // Turns one side of the fraction into title terms and adds the units it meets to the shared set,
  // so both sides must have run before the set is read.
  const auto side = [&](const std::vector<TemplateTerm>& terms) {
    std::vector<TitleTerm> out;
    for (const TemplateTerm& t : terms) {
      // A term without a valid operand is a constant: its factor becomes the name, with a factor
      // of 1, and it adds no unit that could upset the agreement of the others.
      if (t.operand < 0 || static_cast<std::size_t>(t.operand) >= tpl.operands.size()) {
        out.push_back({1, ValueText(t.factor)});
        continue;
      }
      const std::string& name = tpl.operands[static_cast<std::size_t>(t.operand)].name;
      out.push_back({t.factor, name});
      units.insert(UnitOfColumn(name));
    }
    return out;
  };
  const std::vector<TitleTerm> num = side(e.numerator), den = side(e.denominator);
  TitleUnit unit = units.size() == 1 ? *units.begin() : TitleUnit::none;
  // Molar or atomic proportions replace the units of the columns, since the values plotted are no
  // longer in those units.
  if (e.proportion == Proportion::molar) unit = TitleUnit::molar;
  if (e.proportion == Proportion::atoms) unit = TitleUnit::atoms;
  if (!withUnit) unit = TitleUnit::none;
  return AxisTitleText(num, den, unit);
}

// Reads one axis of the plot state, 0 for X and 1 for Y. The title is left empty for the caller to
// set.
PubAxis RangeOf(const PlotState& plot, int axis) {
  const auto i = static_cast<std::size_t>(axis);
  PubAxis a;
  a.log = plot.logScale[i];
  if (a.log) {
    a.max = plot.logMax[i];
    // A logarithmic axis is kept as its top and a number of decades: a top of 1000 with 3 decades
    // gives a bottom of 1000 / 10^3 = 1.
    a.min = a.max / std::pow(10.0, plot.modules[i]);
  } else {
    a.min = plot.axisMin[i];
    a.max = plot.axisMax[i];
  }
  return a;
}

// A range of round numbers around [lo, hi]: its ends on a step of about a fifth of it.
void RoundRange(double& lo, double& hi) {
  // A range that is infinite or not a number, as when no value was found, becomes 0 to 1 so that
  // the steps below have something to divide.
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0;
    hi = 1;
    return;
  }
  if (!(hi > lo)) {
    // Equal ends would give a step of zero and a logarithm of zero below, so they are moved apart
    // by a tenth of the value, or by 1 around zero: 50 to 50 becomes 45 to 55.
    const double pad = std::fabs(lo) > 0 ? std::fabs(lo) * 0.1 : 1;
    lo -= pad;
    hi += pad;
  }
  // For 43.2 to 76.8 the raw step is 6.72 and its power of ten is 1. Of 1, 2, 2.5, 5 and 10 the
  // first that reaches 6.72 is 10, so the range becomes 40 to 80.
  const double raw = (hi - lo) / 5;
  const double e = std::floor(std::log10(raw));
  double step = std::pow(10.0, e);
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * std::pow(10.0, e) >= raw) {
      step = m * std::pow(10.0, e);
      break;
    }
  const bool positive = lo >= 0;
  // The 1e-9 keeps an end that already lies on a step where it is, when the division comes out a
  // hair beside the whole number.
  lo = std::floor(lo / step + 1e-9) * step;
  hi = std::ceil(hi / step - 1e-9) * step;
  if (positive && lo < 0) lo = 0;
}

// The underlay of a template on a panel's frame (its axes as the panel shows them), as
// shares of that frame; and its named lines.
void AddUnderlay(const ClassTemplate& tpl, PubPanel& panel) {
  // A plot state made just for BuildUnderlay, with the ranges of the panel in place of those on
  // the screen. The panel's frame must be final before this is called, zoom included, or the lines
  // would not fit the points.
  PlotState up;
  const bool triangle = tpl.kind == TemplateKind::triangle;
  if (triangle) {
    up.triXMin = panel.triangle.xMin;
    up.triXMax = panel.triangle.xMax;
    up.triYMin = panel.triangle.yMin;
    up.triYMax = panel.triangle.yMax;
    up.trgDown = panel.triangle.down;
  }
  // A logarithmic axis of the plot state has whole decades down from its top; the
  // underlay is made on those and its shares taken to the panel's own range.
  struct AxisShares {
    bool log = false;
    double topLog = 0, decades = 1;  // of the plot state's axis
    double lo = 0, hi = 1;           // of the panel's, in decades when log
    double Share(double s) const {
      if (!log) return s;
      // The share s is turned into a logarithm on the plot state's axis and then into a share of
      // the panel's. For a panel from 0.5 to 200 the state's axis has 3 decades, 0.2 to 200, so
      // its bottom, s = 0, lands at about -0.15 of the panel.
      const double v = topLog - decades + s * decades;
      return (v - lo) / (hi - lo);
    }
    // A width or height is scaled but not shifted, since it is a length and not a place: with 3
    // decades on a panel of 2.6, a room of 0.5 becomes about 0.58.
    double Room(double r) const { return log ? r * decades / (hi - lo) : r; }
  };
  std::array<AxisShares, 2> shares{};
  if (!triangle) {
    for (int a = 0; a < 2; ++a) {
      const auto i = static_cast<std::size_t>(a);
      const PubAxis& axis = a == 0 ? panel.x : panel.y;
      up.logScale[i] = axis.log;
      if (axis.log) {
        // Rounded up to whole decades, at least one, so that the state's axis covers the whole
        // panel. The 1e-9 keeps an exact 3 from becoming 4 through rounding error.
        const double decades = std::max(1.0, std::ceil(std::log10(axis.max / axis.min) - 1e-9));
        up.logMax[i] = static_cast<float>(axis.max);
        up.modules[i] = static_cast<std::int32_t>(decades);
        shares[i] = {true, std::log10(axis.max), decades, std::log10(axis.min), std::log10(axis.max)};
      } else {
        up.axisMin[i] = static_cast<float>(axis.min);
        up.axisMax[i] = static_cast<float>(axis.max);
      }
    }
  }
  // For a triangle the shares that come back already fit the frame. On two axes they are converted
  // below, which changes nothing on a linear axis.
  DiagramUnderlay u = BuildUnderlay(tpl, up);
  if (!triangle) {
    // Lines are kept even when their ends now fall outside 0 to 1; labels outside the frame are
    // dropped.
    for (UnderlayLine& l : u.lines) {
      l.x1 = shares[0].Share(l.x1);
      l.x2 = shares[0].Share(l.x2);
      l.y1 = shares[1].Share(l.y1);
      l.y2 = shares[1].Share(l.y2);
    }
    std::vector<UnderlayLabel> kept;
    for (UnderlayLabel& l : u.labels) {
      l.x = shares[0].Share(l.x);
      l.y = shares[1].Share(l.y);
      l.roomWidth = shares[0].Room(l.roomWidth);
      l.roomHeight = shares[1].Room(l.roomHeight);
      if (l.x >= 0 && l.x <= 1 && l.y >= 0 && l.y <= 1) kept.push_back(l);
    }
    u.labels = std::move(kept);
  }
  panel.underlay = std::move(u);
  for (const TemplateLine& line : tpl.lines) {
    // A line without a name is drawn as part of the underlay but gets no entry here.
    if (line.name.empty()) continue;
    PubNamedLine named;
    named.name = line.name;
    for (const TemplatePoint& p : line.points) {
      CanvasPointF s;
      if (triangle) {
        // The parts of a template point may have any positive sum and are brought to 100: (1, 1,
        // 2) gives 25 and 25, with the third part following from them. A point whose sum is zero,
        // negative or not a number is passed over.
        const double sum = p.x + p.y + p.z;
        if (!(sum > 0) || !TriangleShare(up, 100 * p.x / sum, 100 * p.y / sum, s.x, s.y)) continue;
      } else {
        // A map onto 0 to 1 gives shares of the frame directly. A point that the axis cannot place
        // is left out, and the line joins its neighbours.
        PubAxisMap mx{panel.x.log, panel.x.min, panel.x.max, 0, 1};
        PubAxisMap my{panel.y.log, panel.y.min, panel.y.max, 0, 1};
        if (!mx.Place(p.x, s.x) || !my.Place(p.y, s.y)) continue;
      }
      named.shares.push_back(s);
    }
    // A single point makes no line, so fewer than two leave no named line.
    if (named.shares.size() >= 2) panel.namedLines.push_back(std::move(named));
  }
}

// The range a template's axis frames, when the diagram shows it as the template gives it.
void TemplateRange(const ClassTemplate& tpl, const PlotState& plot, PubAxis& x, PubAxis& y) {
  for (int a = 0; a < 2; ++a) {
    const TemplateAxis& axis = tpl.axes[static_cast<std::size_t>(a)];
    PubAxis& out = a == 0 ? x : y;
    const auto i = static_cast<std::size_t>(a);
    // Linear axes are left as RangeOf read them, as is an axis where template and diagram differ
    // in scale.
    if (axis.scale != AxisScale::log || !plot.logScale[i]) continue;
    // The screen keeps the template's top and whole decades below it; the figure shows
    // the template's own frame while the diagram has it so.
    const double decades = std::log10(axis.max / axis.min);
    // A template from 0.01 to 50 spans 3.7 decades, so the screen shows 4, from 0.005 to 50. While
    // top and decades are still those, the figure goes back to 0.01; once either has been changed,
    // the range of the diagram stands.
    const int whole = std::clamp(static_cast<int>(std::ceil(decades - 1e-9)), 1, 5);
    // The top is compared with a relative tolerance because the plot state keeps it in lower
    // precision than the template.
    if (std::fabs(static_cast<double>(plot.logMax[i]) - axis.max) <= 1e-6 * axis.max && plot.modules[i] == whole) {
      out.min = axis.min;
      out.max = axis.max;
    }
  }
}

// The density of the points over the panel's frame (the box around a triangle), in the
// colours and at the levels the screen shades it with.
PubDensity DensityOf(const Session& s, const PubPanel& panel) {
  PubDensity d;
  const DensityLayer& layer = s.density;
  const bool triangle = panel.kind == PanelKind::triangle;
  // The layer must have been made for the same form of diagram, since a triangle's grid is in
  // log-ratios and cannot be read with X and Y. An empty result means no shading and no contours.
  if (layer.Empty() || layer.triangle != triangle) return d;
  const double peak = layer.grid.Max();
  if (!(peak > 0)) return d;
  // Shading begins at half of the last contour level, so the colour fades out beyond that contour
  // instead of ending on it.
  const double floor = layer.levels.empty() ? 0.0 : layer.levels.back() / 2;
  // Cells of about a millimetre at 85 mm: the estimate is smooth on that scale.
  d.width = 120;
  d.height = triangle ? static_cast<int>(std::lround(d.width * kTriangleHeight)) : 90;
  // Every cell starts transparent; those outside the triangle, without finite coordinates or below
  // the floor simply stay so.
  d.colours.assign(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height), kTransparent);
  const PubAxisMap mx{panel.x.log, panel.x.min, panel.x.max, 0, 1};
  const PubAxisMap my{panel.y.log, panel.y.min, panel.y.max, 0, 1};
  const PubTriangle& t = panel.triangle;
  for (int j = 0; j < d.height; ++j)
    for (int i = 0; i < d.width; ++i) {
      // The centre of the cell. Rows run from the top down while shares run from the bottom up,
      // hence the 1 minus: row 0 of 90 lies at 0.994.
      const double sx = (i + 0.5) / d.width, sy = 1 - (j + 0.5) / d.height;
      double u = 0, v = 0;
      if (triangle) {
        // The parts at a place of the triangle, the inverse of TriangleShare.
        const double across = sx, up = sy * d.height / d.width / kTriangleHeight;
        double a = 0, b = 0;
        if (!t.down) {
          // Pointing up, the place across is a + b / 2. Across 0.5 at height 0.5 gives b = 0.5 and
          // a = 0.25, which leaves 0.25 for the third part.
          b = up;
          a = across - b / 2;
        } else {
          // Pointing down, a + b is the height and a - b is 2 * across - 1; these two lines solve
          // that pair.
          a = (up + 2 * across - 1) / 2;
          b = (up - 2 * across + 1) / 2;
        }
        if (a < 0 || b < 0 || a + b > 1) continue;
        // The parts found are shares of the triangle shown, which may be a zoomed piece, so they
        // are stretched to its limits before the third part is taken as the rest of 100.
        const double px = t.xMin + a * (static_cast<double>(t.xMax) - t.xMin);
        const double py = t.yMin + b * (static_cast<double>(t.yMax) - t.yMin);
        std::tie(u, v) = calc::LogRatioOfParts(px, py, 100 - px - py);
      } else {
        const double x = mx.ValueAt(sx), y = my.ValueAt(sy);
        // The scale of the density's own coordinates can differ from that of the panel, so the
        // value is read from the panel's axis first and put in logarithms only if the layer was
        // made so.
        u = layer.logAxes[0] ? std::log10(x) : x;
        v = layer.logAxes[1] ? std::log10(y) : y;
      }
      // Zero or a negative value on an axis taken in logarithms gives an infinite or undefined
      // coordinate; such a cell has no density to show.
      if (!std::isfinite(u) || !std::isfinite(v)) continue;
      const double z = layer.grid.At(u, v);
      if (!(z > floor) || z <= 0) continue;
      // Cells are stored row after row. The colour runs from 0 at the floor to 1 at the peak: with
      // a floor of 2 and a peak of 8, a density of 5 takes the middle of the palette.
      d.colours[static_cast<std::size_t>(j) * static_cast<std::size_t>(d.width) + static_cast<std::size_t>(i)] =
          calc::PaletteColour(layer.palette, (z - floor) / (peak - floor));
    }
  // Carries the triangle's limits to TriangleShare, which reads them from a plot state.
  PlotState zoom;
  zoom.triXMin = t.xMin;
  zoom.triXMax = t.xMax;
  zoom.triYMin = t.yMin;
  zoom.triYMax = t.yMax;
  zoom.trgDown = t.down;
  for (const auto& lines : layer.contours)
    for (const calc::ContourLine& line : lines) {
      std::vector<CanvasPointF> shares;
      // The inverse of the way the cells were read: from the layer's coordinates back to values
      // and then to shares. A point that cannot be placed is left out, so the line goes straight
      // between its neighbours.
      const auto add = [&](double u, double v) {
        CanvasPointF p;
        if (triangle) {
          const std::array<double, 3> parts = calc::PartsOfLogRatio(u, v);
          if (!TriangleShare(zoom, 100 * parts[0], 100 * parts[1], p.x, p.y)) return;
        } else if (!mx.Place(layer.logAxes[0] ? std::pow(10.0, u) : u, p.x) ||
                   !my.Place(layer.logAxes[1] ? std::pow(10.0, v) : v, p.y)) {
          return;
        }
        shares.push_back(p);
      };
      for (const auto& [u, v] : line.points) add(u, v);
      // A closed contour does not repeat its first point, so it is added again at the end;
      // otherwise a gap would remain in the ring.
      if (line.closed && !line.points.empty()) add(line.points.front().first, line.points.front().second);
      if (shares.size() >= 2) d.contours.push_back(std::move(shares));
    }
  return d;
}

// The density under the points, as the diagram has it on (or in place of the points,
// which are then left out of the figure too).
void AddDensity(const Session& s, PubPanel& panel) {
  // Call this after the points are in and the ranges are final. With the density in place of the
  // points it clears points and labels together, but leaves the points alone when there is no
  // density to show instead.
  if (s.shell.density == DensityMode::off) return;
  panel.density = DensityOf(s, panel);
  if (s.shell.density == DensityMode::only && !panel.density.Empty()) {
    panel.points.clear();
    panel.labels.clear();
  }
}

// The model curves made for the diagram's axes.
std::vector<PubCurve> CurvesOf(const Session& s) {
  std::vector<PubCurve> out;
  // A curve remembers the captions of the axes it was computed for. Comparing them leaves out
  // curves made for other axes, whose coordinates would mean nothing here.
  const std::string x = ModelAxisCaption(s, kAxisX), y = ModelAxisCaption(s, kAxisY);
  for (const DrawnModelCurve& c : s.modelCurves) {
    if (c.xCaption != x || c.yCaption != y) continue;
    PubCurve curve;
    for (const calc::ModelPoint& p : c.curve.points) curve.points.push_back({p.x, p.y});
    for (const calc::ModelPoint& t : c.curve.ticks) curve.ticks.push_back({{t.x, t.y}, FormatGeneral3(t.f)});
    out.push_back(std::move(curve));
  }
  return out;
}

// The points of the plot state as the figure's, with their marks.
void AddPoints(const Session& s, PubPanel& panel, Marks& marks, bool labels) {
  const PlotState& plot = s.plot;
  // The point arrays of the plot state count from 1, while the panel's lists count from 0: point k
  // lies at k - 1.
  const std::uint32_t count = StoredPoints(plot, s.shell.pointCount);
  panel.points.reserve(count);
  for (std::uint32_t k = 1; k <= count; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    PubPoint p;
    p.x = plot.pointXY[ki][0];
    p.y = plot.pointXY[ki][1];
    // May add a mark to the list, so the marks are complete only after every point has passed.
    p.mark = marks.Of(plot.pointColour[ki], plot.pointSymbol[ki]);
    p.series = plot.pointSample[ki];
    p.index = k;
    panel.points.push_back(p);
  }
  if (labels) {
    // The labels go in the same order as the points, so that equal positions in the two lists
    // belong together; without labels the list stays empty.
    panel.labels.reserve(count);
    for (std::uint32_t k = 1; k <= count; ++k) panel.labels.push_back(Unpadded(plot.pointLabel[k].view()));
  }
}

// Replaces the ranges set so far, so it must run after RangeOf and TemplateRange. The corners may
// come in either order. The vertical limits are not applied to a histogram.
void ApplyZoom(const std::optional<FigureRanges>& zoom, PubPanel& panel) {
  if (!zoom) return;
  const FigureRanges& z = *zoom;
  panel.x.min = std::min(z.x1, z.x2);
  panel.x.max = std::max(z.x1, z.x2);
  if (panel.kind != PanelKind::histogram) {
    panel.y.min = std::min(z.y1, z.y2);
    panel.y.max = std::max(z.y1, z.y2);
  }
}

// Moves the marks and the legend out of marks, so it must be the last use of that object.
PubFigure Finish(PubFigure figure, Marks& marks, const PublicationOptions& options) {
  figure.marks = std::move(marks.marks());
  figure.legend = std::move(marks.legend());
  figure.legendPlace = options.legend;
  return figure;
}

// The legend of a diagram without marks: its points are all one group.
PubLegendSection AllSamples(const PointMark& mark, std::size_t count, bool line) {
  // The caller gives the mark and the count, because this entry is made without the point list and
  // before the density may clear it.
  PubLegendSection section;
  PubLegendEntry e;
  e.mark = mark;
  e.name = "All samples (n = " + std::to_string(count) + ")";
  e.line = line;
  section.entries.push_back(e);
  return section;
}

// Counts distinct series and not points: three samples with ten elements each are 30 points but
// give 3.
std::size_t SampleCount(const std::vector<PubPoint>& points) {
  std::set<std::uint32_t> samples;
  for (const PubPoint& p : points) samples.insert(p.series);
  return samples.size();
}

}  // namespace

// Declared ahead because FigureHomeRanges needs it before its definition. The zoom is a parameter
// so that the same code can also give the ranges without one.
PubFigure BuildDiagramFigure(const Session& s, const std::optional<FigureRanges>& zoom);

// The places are X, Y and a third that the triangle alone uses. A spider has no X title, since its
// elements are named along the axis.
std::array<bool, 3> FigureTitlesUsed(const Session& s) {
  switch (s.shell.diagramKind) {
    case K::xy:
    case K::profile: return {true, true, false};
    case K::triangle: return {true, true, true};
    case K::histogram: return {true, true, false};
    case K::spider: return {false, true, false};
    case K::none: break;
  }
  return {false, false, false};
}

// The titles as derived from the diagram, before any wording of the user's own; places without a
// title stay empty. An axis takes the chosen template's expression if there is one, otherwise the
// program's own.
std::array<std::string, 3> DefaultFigureTitles(const Session& s) {
  const ShellState& sh = s.shell;
  std::array<std::string, 3> t{};
  const ClassTemplate* tpl = ChosenTemplate(s);
  switch (sh.diagramKind) {
    case K::xy:
    case K::triangle: {
      const bool triangle = sh.diagramKind == K::triangle;
      // The third apex reads its names from the second header, by the min below. Apex titles carry
      // no unit, which is why triangle is also passed on negated.
      for (std::size_t a = 0; a < (triangle ? 3u : 2u); ++a) {
        if (tpl) t[a] = TemplateTitle(*tpl, tpl->axes[a].expression, !triangle);
        else t[a] = ExpressionTitle(s.axisExpressions[a], sh.axisHeaders[std::min<std::size_t>(a, 1)], !triangle);
      }
      break;
    }
    case K::profile: {
      t[0] = ExpressionTitle(s.axisExpressions[0], sh.axisHeaders[0], true);
      if (sh.profileMax100) {
        t[1] = "Share of the largest value (%)";
      } else {
        // Only the elements switched on count: if all of them are in ppm the title names ppm, and
        // a mixture is called just "Value".
        std::set<TitleUnit> units;
        const Forme& head = sh.axisHeaders[1];
        for (int k = 1; k <= head.elementCount; ++k)
          if (sh.profileFlags[static_cast<std::size_t>(k)]) units.insert(UnitOfColumn(ElementName(head, k)));
        const TitleUnit unit = units.size() == 1 ? *units.begin() : TitleUnit::none;
        t[1] = unit == TitleUnit::ppm ? "Concentration (ppm)"
               : unit == TitleUnit::weightPercent ? "Concentration (wt %)"
                                                  : "Value";
      }
      break;
    }
    case K::histogram:
      t[0] = ExpressionTitle(s.axisExpressions[0], sh.axisHeaders[0], true);
      t[1] = "Number of samples";
      break;
    case K::spider:
      t[1] = SpiderTitleText(sh.spiderNormName);
      break;
    case K::none:
      break;
  }
  return t;
}

// The user's titles are stored under the default title they replace and not under the axis. When
// the axis changes, its default changes and the stored wording no longer applies; it returns with
// the old axis.
std::array<std::string, 3> FigureTitles(const Session& s) {
  std::array<std::string, 3> t = DefaultFigureTitles(s);
  for (std::string& title : t) {
    const auto it = s.exporting.titles.find(title);
    if (it != s.exporting.titles.end()) title = it->second;
  }
  return t;
}

// The full ranges, used where no zoom is set. A triangle, or a session without a diagram, has no
// such ranges and gives nullopt.
std::optional<FigureRanges> FigureHomeRanges(const Session& s) {
  const PubFigure f = BuildDiagramFigure(s, std::nullopt);
  if (f.panels.size() != 1 || f.panels[0].kind == PanelKind::triangle) return std::nullopt;
  const PubPanel& p = f.panels[0];
  double y1 = p.y.min, y2 = p.y.max;
  // The builder sets no vertical range on a histogram, so it is taken here from 0 to the highest
  // bar of any one series.
  if (p.kind == PanelKind::histogram) {
    y1 = 0;
    y2 = 0;
    for (const PubBar& b : p.bars) y2 = std::max(y2, b.count);
  }
  return FigureRanges{p.x.min, p.x.max, y1, y2};
}

PubFigure DiagramFigure(const Session& s) { return BuildDiagramFigure(s, s.exporting.zoom); }

// Every case builds its own Marks and panel and returns through Finish. The template is null when
// none is chosen, in which case the axes keep the program's own ranges and no underlay is made.
PubFigure BuildDiagramFigure(const Session& s, const std::optional<FigureRanges>& zoom) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  const PublicationOptions& options = s.exporting.options;
  const std::array<std::string, 3> titles = FigureTitles(s);
  PubFigure figure;
  figure.designWidthMm = kDefaultFigureWidthMm;
  PubPanel panel;
  const ClassTemplate* tpl = ChosenTemplate(s);
  switch (sh.diagramKind) {
    case K::xy: {
      Marks marks(s, false);
      panel.kind = PanelKind::xy;
      panel.x = RangeOf(plot, 0);
      panel.y = RangeOf(plot, 1);
      // Comes before the zoom, so that a zoom set by the user wins over the template's frame.
      if (tpl) TemplateRange(*tpl, plot, panel.x, panel.y);
      panel.x.title = titles[0];
      panel.y.title = titles[1];
      ApplyZoom(zoom, panel);
      AddPoints(s, panel, marks, options.labels);
      if (tpl) AddUnderlay(*tpl, panel);
      // The legend counts the points, so it must come before AddDensity, which empties the list
      // when the density stands in their place.
      if (!marks.Grouped()) marks.legend().push_back(AllSamples(GroupMark(0), panel.points.size(), false));
      AddDensity(s, panel);
      panel.curves = CurvesOf(s);
      figure.panels.push_back(std::move(panel));
      return Finish(std::move(figure), marks, options);
    }
    case K::triangle: {
      Marks marks(s, false);
      panel.kind = PanelKind::triangle;
      panel.apices = titles;
      // The limits come straight from the plot state; the zoom argument does not apply to a
      // triangle.
      panel.triangle = {plot.triXMin, plot.triXMax, plot.triYMin, plot.triYMax, plot.trgDown};
      panel.grid = options.grid;
      AddPoints(s, panel, marks, options.labels);
      if (tpl) AddUnderlay(*tpl, panel);
      if (!marks.Grouped()) marks.legend().push_back(AllSamples(GroupMark(0), panel.points.size(), false));
      AddDensity(s, panel);
      figure.panels.push_back(std::move(panel));
      return Finish(std::move(figure), marks, options);
    }
    case K::profile: {
      // Each element a series of its own colour and shape, in the order of the columns.
      Marks marks(s, sh.profileTie);
      panel.kind = PanelKind::profile;
      panel.join = sh.profileTie;
      panel.x = RangeOf(plot, 0);
      panel.y = RangeOf(plot, 1);
      panel.x.title = titles[0];
      panel.y.title = titles[1];
      ApplyZoom(zoom, panel);
      const Forme& head = sh.axisHeaders[1];
      std::map<int, std::uint32_t> markOf;
      PubLegendSection section;
      for (int k = 1; k <= head.elementCount; ++k) {
        if (!sh.profileFlags[static_cast<std::size_t>(k)]) continue;
        // The right side is evaluated before the new key is inserted, so the first element chosen
        // gets series 0 and the next series 1, whatever their column numbers are.
        markOf[k] = marks.Series(markOf.size());
        PubLegendEntry e;
        e.mark = marks.marks()[markOf[k]];
        e.name = ElementName(head, k);
        e.chemical = true;
        e.line = sh.profileTie;
        section.entries.push_back(e);
      }
      // Replaces the legend that Marks made from the fields of the samples: here a mark tells the
      // element and not the sample.
      marks.legend() = {section};
      const std::uint32_t count = StoredPoints(plot, sh.pointCount);
      for (std::uint32_t k = 1; k <= count; ++k) {
        // In a profile the stored symbol and colour codes tell which element a point belongs to,
        // so they are decoded here and not looked up as marks. Points of elements without a mark
        // are skipped.
        const int element = ProfileElementOf(plot.pointSymbol[k], plot.pointColour[k]);
        const auto it = markOf.find(element);
        if (it == markOf.end()) continue;
        panel.points.push_back({plot.pointXY[k][0], plot.pointXY[k][1], it->second,
                                static_cast<std::uint32_t>(element), k});
      }
      // A profile runs along X: each element's line joins its points in the order of X.
      std::stable_sort(panel.points.begin(), panel.points.end(), [](const PubPoint& a, const PubPoint& b) {
        // Sorting by series first brings each element's points together. The sort is stable, so
        // points with the same X keep their stored order; index k still tells which stored point
        // each was.
        return a.series != b.series ? a.series < b.series : a.x < b.x;
      });
      figure.panels.push_back(std::move(panel));
      return Finish(std::move(figure), marks, options);
    }
    case K::histogram: {
      Marks marks(s, false);
      panel.kind = PanelKind::histogram;
      const double lo = plot.dataMin[0], hi = plot.dataMax[0];
      const double span = hi - lo;
      // At least 1, since the bar width below is divided by it.
      const int series = std::max<int>(1, sh.legendCount);
      std::map<std::pair<int, int>, double> counts;  // (series, class) -> samples
      const std::uint32_t count = StoredPoints(plot, sh.pointCount);
      // With no spread in the data there are no classes to sort into and the division by span
      // would fail, so no bar is made.
      for (std::uint32_t k = 1; k <= count && span > 0; ++k) {
        const int sIndex = plot.pointColour[k];  // series s has colour s (8 at most)
        // The point stands at the class's upper end (odd series) or half a class past it.
        const double t = (plot.pointXY[k][0] - lo) / span * kHistogramClasses;
        // With 10 classes from 0 to 100, a point of series 1 at 30 gives t = 3 and class 3, and a
        // point of series 2 at 35 gives 3.5 - 0.5, also class 3. Rounding takes up small errors of
        // the stored value, and the clamp keeps the ends within the classes.
        const int c = static_cast<int>(std::lround(sIndex % 2 == 1 ? t : t - 0.5));
        counts[{sIndex, std::clamp(c, 1, kHistogramClasses)}] += 1;
      }
      PubLegendSection section;
      section.title = plot.selectionField != 0 ? FieldName(s, plot.selectionField) : std::string();
      for (int si = 1; si <= series && si <= kMaxHistogramSeries; ++si) {
        // Every series gets a mark and a legend entry even when it has no bars, so colours do not
        // shift with the data.
        const std::uint32_t mark = marks.Series(static_cast<std::size_t>(si - 1));
        PubLegendEntry e;
        e.mark = marks.marks()[mark];
        e.bar = true;
        e.name = Unpadded(s.spider.seriesNames[static_cast<std::size_t>(si)].view());
        if (e.name == "ALL") e.name = "All samples";
        section.entries.push_back(e);
        for (int c = 1; c <= kHistogramClasses; ++c) {
          const auto it = counts.find({si, c});
          if (it == counts.end()) continue;
          // The series of a class side by side, within the class.
          const double x0 = lo + span * (c - 1) / kHistogramClasses;
          const double w = span / kHistogramClasses;
          // With several series a twentieth of the class is left free at each side. For a class
          // from 0 to 10 and two series, each bar is 4.5 wide and they run from 0.5 to 5 and from
          // 5 to 9.5.
          const double inset = series > 1 ? w * 0.05 : 0;
          const double bw = (w - 2 * inset) / series;
          double a = x0 + inset + bw * (si - 1), b = a + bw;
          // The classes are equal steps of the logarithm, so the ends of a bar are raised to
          // values after the division and not before: 2 becomes 100.
          if (sh.logHisto) {
            a = std::pow(10.0, a);
            b = std::pow(10.0, b);
          }
          panel.bars.push_back({a, b, it->second, mark});
        }
      }
      marks.legend() = {section};
      panel.x = RangeOf(plot, 0);
      // The axis of a logarithmic histogram is also held as logarithms on a linear scale. The
      // figure wants values on a logarithmic scale, to match the bars.
      if (sh.logHisto) {
        panel.x.log = true;
        panel.x.min = std::pow(10.0, plot.axisMin[0]);
        panel.x.max = std::pow(10.0, plot.axisMax[0]);
      }
      panel.x.title = titles[0];
      panel.y.title = titles[1];
      ApplyZoom(zoom, panel);
      figure.panels.push_back(std::move(panel));
      return Finish(std::move(figure), marks, options);
    }
    case K::spider: {
      // Separate symbol and colour fields do not count as grouping here: then, as without any
      // marks, every sample becomes a series of its own and the legend is replaced below.
      const bool grouped = sh.csFromOneField || sh.autoSymbols;
      Marks marks(s, true);
      panel.kind = PanelKind::spider;
      panel.join = true;
      const Forme& norm = s.spider.normHeader;
      const int n = norm.elementCount;
      // The elements along the axis in the normalisation's order, those left out by the
      // user taking no place; an element the data set lacks keeps its place and name.
      std::vector<int> place(static_cast<std::size_t>(n) + 1, -1);
      for (int k = 1; k <= n; ++k) {
        const auto ki = static_cast<std::size_t>(k);
        if (!sh.spiderFlags[ki]) continue;
        place[ki] = static_cast<int>(panel.categories.size());
        panel.categories.push_back(ElementName(norm, k));
        if (options.normValues) panel.categoryValues.push_back(ValueText(s.spider.normValues[ki]));
      }
      // Half a step is added at both sides, so that the first and last elements do not stand on
      // the frame: three elements run from -0.5 to 2.5.
      panel.x = {"", false, -0.5, static_cast<double>(panel.categories.size()) - 0.5};
      panel.y.log = true;
      panel.y.title = titles[1];
      const std::uint32_t count = StoredPoints(plot, sh.pointCount);
      std::map<std::uint32_t, std::uint32_t> sampleMark;
      PubLegendSection samples;
      // A lo of 0 means that no positive value has been met, and the axis then falls back to 0.1
      // to 100.
      double lo = 0, hi = 0;
      for (std::uint32_t k = 1; k <= count; ++k) {
        PubPoint p{plot.pointXY[k][0], plot.pointXY[k][1], 0, plot.pointSample[k], k};
        // Element b of the normalisation stands at b - 1 in the point set.
        const long b = std::lround(p.x) + 1;
        if (b < 1 || b > n || place[static_cast<std::size_t>(b)] < 0) continue;
        p.x = static_cast<float>(place[static_cast<std::size_t>(b)]);
        if (grouped) {
          p.mark = marks.Of(plot.pointColour[k], plot.pointSymbol[k]);
        } else {
          // A sample's points share one mark, made when its first point appears; that first
          // appearance also sets the order of the legend.
          auto it = sampleMark.find(p.series);
          if (it == sampleMark.end()) {
            const std::size_t q = sampleMark.size();
            it = sampleMark.emplace(p.series, marks.Series(q)).first;
            PubLegendEntry e;
            e.mark = marks.marks()[it->second];
            e.line = true;
            // Series names count from 1 while q counts from 0. Samples past the end of the name
            // table still get a mark and an entry, but no name.
            e.name = q + 1 <= static_cast<std::size_t>(kMaxSeries)
                         ? Unpadded(s.spider.seriesNames[q + 1].view())
                         : std::string();
            samples.entries.push_back(e);
          }
          p.mark = it->second;
        }
        // Zero and negative values have no place on a logarithmic axis, so they must not take part
        // in its range.
        if (p.y > 0) {
          lo = lo > 0 ? std::min(lo, static_cast<double>(p.y)) : p.y;
          hi = std::max(hi, static_cast<double>(p.y));
        }
        panel.points.push_back(p);
      }
      // With codes or automatic symbols the legend made by Marks stays.
      if (!grouped) marks.legend() = {samples};
      // The decades that hold the data.
      if (lo > 0) DecadeRange(lo, hi, panel.y.min, panel.y.max);
      else panel.y = {panel.y.title, true, 0.1, 100};
      ApplyZoom(zoom, panel);
      figure.panels.push_back(std::move(panel));
      return Finish(std::move(figure), marks, options);
    }
    case K::none:
      break;
  }
  // Without a diagram the figure has no panels; callers can tell it by that.
  return figure;
}

std::string PlateName(const PlateRequest& request) {
  switch (request.kind) {
    case PlateKind::harker: return "Harker plate";
    case PlateKind::classify: {
      std::string codes;
      for (const std::string& c : request.codes) codes += (codes.empty() ? "" : ", ") + c;
      return "classification plate of " + codes;
    }
    case PlateKind::spider: return "spider plate by " + request.field;
  }
  return "plate";
}

namespace {

// 0 gives "(a)" and 25 gives "(z)"; after that the letters begin again.
std::string PanelLetter(std::size_t i) { return "(" + std::string(1, static_cast<char>('a' + i % 26)) + ")"; }

// A template of two axes and no fields, to read the Harker oxides of every sample with
// the classifications' reading of the columns (names, units, total iron).
std::optional<ClassTemplate> ReadingTemplate(const std::string& x, const std::string& y) {
  ClassTemplate tpl;
  tpl.code = "READ";
  tpl.name = "reading";
  tpl.kind = TemplateKind::xy;
  for (int a = 0; a < 2; ++a) {
    TemplateAxis& axis = tpl.axes[static_cast<std::size_t>(a)];
    // The parser returns an error text, empty when all is well. Both axes add to the same list of
    // operands, so the expressions refer to positions in it.
    if (!ParseTemplateExpression(a == 0 ? x : y, ExpressionPlace::axis, tpl.operands, axis.expression).empty())
      return std::nullopt;
    axis.min = 0;
    axis.max = 100;
  }
  return tpl;
}

// The samples of the data set that the diagram would draw (the selection), each with its
// colour and symbol code as the marks give it; nullopt when the marks leave it out.
struct MarkedSample {
  // Points into the session's list and does not own the node, so these entries are valid only
  // while the list stays as it is.
  const SampleNode* node = nullptr;
  int colour = 0;
  int symbol = 0;
};

std::vector<MarkedSample> MarkedSamples(const Session& s) {
  PlotState plot = s.plot;  // marking fills the legend lists of its copy only
  const MarkFields marks{.codes = s.shell.csFromOneField, .automatic = s.shell.autoSymbols};
  // Must come before the first MarkRow, on the same copy. The samples are then marked in list
  // order.
  BeginMarks(plot, marks);
  std::vector<MarkedSample> out;
  for (const SampleNode* node = s.samples.head; node; node = node->next) {
    if (!IsSelected(plot, node->row)) continue;
    const ColourSymbol cs = MarkRow(plot, node->row, marks);
    // A colour or symbol of 0 means that the sample has no mark; it is left out of the list
    // altogether.
    if (cs.colour == 0 || cs.symbol == 0) continue;
    out.push_back({node, cs.colour, cs.symbol});
  }
  return out;
}

// Reads SiO2 with each oxide for every marked sample first, then builds the panels, because the
// common X range must be known before any panel is made. Returns the error text, or nullopt on
// success.
std::optional<std::string> HarkerPlate(Session& s, PubFigure& figure) {
  static const char* kOxides[] = {"TiO2", "Al2O3", "FeOt", "MgO", "CaO", "Na2O", "K2O", "P2O5"};
  const std::vector<MarkedSample> samples = MarkedSamples(s);
  Marks marks(s, false);
  const Forme& x = s.shell.axisHeaders[0];
  const Forme& y = s.shell.axisHeaders[1];
  // values[i][k] holds SiO2 and oxide i of samples[k]. A value is stored for every sample, even an
  // unusable one, so that the positions keep matching.
  std::vector<std::vector<std::array<double, 2>>> values(std::size(kOxides));
  for (std::size_t i = 0; i < std::size(kOxides); ++i) {
    const std::optional<ClassTemplate> tpl = ReadingTemplate("SiO2", kOxides[i]);
    if (!tpl) return "Cannot read " + std::string(kOxides[i]);
    FormeSampleSource source = DataSetSource(s.shell.inputMode, x, y);
    const Classifier reader(*tpl, source);
    for (const MarkedSample& m : samples) {
      // Loads the sample into the source that Classify then reads, so the two calls must stay in
      // this order.
      ShowSample(source, *m.node, s.shell.inputMode);
      const ClassResult r = reader.Classify(source, nullptr);
      values[i].push_back({r.values[0], r.values[1]});
    }
  }
  bool anySilica = false;
  double xlo = INFINITY, xhi = -INFINITY;
  // SiO2 is the same in every reading, so the first oxide's list is enough to find its range.
  for (const auto& v : values[0])
    if (std::isfinite(v[0]) && v[0] > 0) {
      anySilica = true;
      xlo = std::min(xlo, v[0]);
      xhi = std::max(xhi, v[0]);
    }
  if (!anySilica) return std::string("The data set has no SiO2 to draw a Harker plate with");
  RoundRange(xlo, xhi);
  for (std::size_t i = 0; i < std::size(kOxides); ++i) {
    PubPanel panel;
    panel.kind = PanelKind::xy;
    panel.letter = PanelLetter(i);
    panel.x = {"SiO2 (wt %)", false, xlo, xhi};
    double ylo = INFINITY, yhi = -INFINITY;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const auto& v = values[i][k];
      // Silica must be above zero, but an oxide of exactly zero is a valid measurement and is
      // drawn. The test runs before the range is widened, so a missing value cannot spoil it.
      if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !(v[0] > 0) || v[1] < 0) continue;
      ylo = std::min(ylo, v[1]);
      yhi = std::max(yhi, v[1]);
      panel.points.push_back({static_cast<float>(v[0]), static_cast<float>(v[1]),
                              marks.Of(samples[k].colour, samples[k].symbol), samples[k].node->serial + 1,
                              samples[k].node->serial + 1});
    }
    // Without points ylo and yhi are still infinite. The panel stays in its place with a plain 0
    // to 1 axis and a note, so the letters of the others do not move.
    if (panel.points.empty()) {
      ylo = 0;
      yhi = 1;
      panel.emptyNote = "no " + std::string(kOxides[i]) + " in the data";
    }
    RoundRange(ylo, yhi);
    panel.y = {std::string(kOxides[i]) + " (wt %)", false, ylo, yhi};
    figure.panels.push_back(std::move(panel));
  }
  if (!marks.Grouped()) marks.legend().push_back(AllSamples(GroupMark(0), samples.size(), false));
  // Four columns put the eight oxides in two rows.
  figure.columns = 4;
  figure = Finish(std::move(figure), marks, s.exporting.options);
  return std::nullopt;
}

// Makes one panel for each code, in the order given. An unknown code ends the work with an error,
// and the figure may then hold the panels made so far, so use it only when nullopt comes back.
std::optional<std::string> ClassificationPlate(Session& s, const std::vector<std::string>& codes, PubFigure& figure) {
  const std::vector<ClassTemplate>& templates = s.classification.catalogue.templates;
  if (codes.empty()) return std::string("Name the templates of the plate by their codes (TAS, AFM ...)");
  const std::vector<MarkedSample> samples = MarkedSamples(s);
  Marks marks(s, false);
  std::size_t letter = 0;
  for (const std::string& code : codes) {
    // Codes are compared without regard to case, so "tas" finds TAS.
    const auto it = std::find_if(templates.begin(), templates.end(),
                                 [&](const ClassTemplate& t) { return LowerAZ(t.code) == LowerAZ(code); });
    if (it == templates.end()) {
      std::string known;
      for (const ClassTemplate& t : templates) known += (known.empty() ? "" : ", ") + t.code;
      return "No classification template " + code + "; the templates are " + known;
    }
    const ClassTemplate& tpl = *it;
    const std::vector<ClassResult> results = ClassifyDataSet(s, tpl);
    // Results come in list order: the marked samples are those of the selection.
    std::map<const SampleNode*, const MarkedSample*> marked;
    // Lets the walk below tell, from a node of the full list, whether the sample is drawn and with
    // which mark.
    for (const MarkedSample& m : samples) marked[m.node] = &m;
    PubPanel panel;
    panel.letter = PanelLetter(letter++);
    const bool triangle = tpl.kind == TemplateKind::triangle;
    panel.kind = triangle ? PanelKind::triangle : PanelKind::xy;
    if (triangle) {
      for (std::size_t a = 0; a < 3; ++a) panel.apices[a] = TemplateTitle(tpl, tpl.axes[a].expression, false);
    } else {
      for (int a = 0; a < 2; ++a) {
        const TemplateAxis& axis = tpl.axes[static_cast<std::size_t>(a)];
        PubAxis& out = a == 0 ? panel.x : panel.y;
        // The template's own range, not rounded to whole decades as on the screen; AddUnderlay
        // allows for that.
        out = {TemplateTitle(tpl, axis.expression, true), axis.scale == AxisScale::log, axis.min, axis.max};
      }
    }
    std::size_t i = 0;
    // The list and the results are walked in step: both advance in the loop header, so a skipped
    // sample still uses up its result.
    for (const SampleNode* node = s.samples.head; node && i < results.size(); node = node->next, ++i) {
      const auto m = marked.find(node);
      if (m == marked.end() || !results[i].placed) continue;
      const std::array<double, 3> v = PlottedValues(tpl, results[i]);
      if (!std::isfinite(v[0]) || !std::isfinite(v[1])) continue;
      panel.points.push_back({static_cast<float>(v[0]), static_cast<float>(v[1]),
                              marks.Of(m->second->colour, m->second->symbol), node->serial + 1, node->serial + 1});
    }
    // Needs the axes set above, since it computes its shares from them.
    AddUnderlay(tpl, panel);
    figure.panels.push_back(std::move(panel));
  }
  if (!marks.Grouped()) marks.legend().push_back(AllSamples(GroupMark(0), samples.size(), false));
  // One code gives one column, two to four give two, and more give three.
  figure.columns = codes.size() <= 2 ? static_cast<int>(codes.size()) : codes.size() <= 4 ? 2 : 3;
  figure = Finish(std::move(figure), marks, s.exporting.options);
  return std::nullopt;
}

// Draws one panel for each value of a FIELD, computing the points anew for each group. It needs
// the normalisation and the chosen elements of a spider diagram that is already open.
std::optional<std::string> SpiderPlate(Session& s, const std::string& fieldName, PubFigure& figure) {
  if (s.shell.diagramKind != K::spider || s.spider.normHeader.elementCount == 0)
    return std::string("A spider plate takes the normalisation of the spider diagram: choose one (Spiderman) first");
  int field = 0;
  const std::vector<std::string>& names = s.model[C::ListBoxField].items;
  for (std::size_t f = 0; f < names.size(); ++f) {
    std::string_view n = names[f];
    // Compared as FieldName would show it, without the leading dot and the padding and without
    // regard to case.
    if (!n.empty() && n.front() == '.') n.remove_prefix(1);
    if (LowerAZ(Unpadded(n)) == LowerAZ(fieldName)) field = static_cast<int>(f + 1);
  }
  if (field == 0) return "No FIELD " + fieldName + " in the data set";
  // The groups: the FIELD's values in the order the samples first show them.
  std::vector<std::string> groups;
  for (const SampleNode* node = s.samples.head; node; node = node->next) {
    // The value is kept as stored, padding included, so that it can serve as a selection again;
    // Unpadded is applied just where it is shown.
    const std::string v(node->row.fields[static_cast<std::size_t>(std::max(field, 0))].view());
    if (IsSelected(s.plot, node->row) && std::find(groups.begin(), groups.end(), v) == groups.end())
      groups.push_back(v);
  }
  // Twenty-six is the number of letters PanelLetter can give without repeating one.
  if (groups.size() > 26) return "The FIELD " + fieldName + " has " + std::to_string(groups.size()) +
                                 " values: a plate takes 26 panels at most";
  Marks marks(s, true);
  PubLegendSection legend;
  legend.title = fieldName;
  const Forme& norm = s.spider.normHeader;
  const int n = norm.elementCount;
  double lo = 0, hi = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // The selection is changed and the points are computed in copies, one for each group, so the
    // open diagram keeps its own state.
    PlotState plot = s.plot;
    plot.selectionField = static_cast<std::uint32_t>(field);
    // The group's value as the reading keeps it: a 7-character slot, or whole.
    plot.selectionValues.Reset(s.plot.wholeTexts);
    if (s.plot.wholeTexts) {
      plot.selectionValues.Push(groups[g]);
    } else {
      std::string slot = groups[g];
      // Outside whole-text mode a selection value must fill its slot, so "GAB" becomes "GAB....".
      slot.resize(7, '.');
      plot.selectionValues = slot;
    }
    plot.pointLimit = kEveryPoint;
    SpiderState spider = s.spider;
    // A new cursor for each group, because each calculation has to walk the whole list of samples
    // from its start.
    SampleCursor cursor(s.samples);
    const ValueRules rules = ValueRulesOf(s);
    const AxisInputs axes{s.axisExpressions, s.axisAtoms, s.shell.inputMode, s.zeroOk,
                          rules.whole,          rules.showCensored, rules.censored};
    // Marks may already hold marks from the constructor, so the returned index is used and not g.
    const std::uint32_t mark = marks.Series(g);
    PubPanel panel;
    panel.kind = PanelKind::spider;
    panel.join = true;
    panel.letter = PanelLetter(g) + " " + Unpadded(groups[g]);
    std::vector<int> place(static_cast<std::size_t>(n) + 1, -1);
    for (int k = 1; k <= n; ++k) {
      const auto ki = static_cast<std::size_t>(k);
      if (!s.shell.spiderFlags[ki]) continue;
      place[ki] = static_cast<int>(panel.categories.size());
      panel.categories.push_back(ElementName(norm, k));
    }
    panel.x = {"", false, -0.5, static_cast<double>(panel.categories.size()) - 0.5};
    panel.y = {SpiderTitleText(s.shell.spiderNormName), true, 0.1, 100};
    // The points come in batches, each numbered from 1 in the plot copy, so they must be taken out
    // before the next call. The loop ends when the cursor has passed the last sample.
    while (!cursor.AtEnd()) {
      const SpiderBatch batch = ComputeSpiderPoints(plot, spider, cursor, axes, {}, s.shell.spiderFlags);
      for (std::uint32_t k = 1; k <= batch.pointCount && k < plot.pointXY.size(); ++k) {
        const float v = plot.pointXY[k][1];
        // Gathered over all the groups and not for each panel, for the common scale set at the
        // end.
        if (v > 0) {
          lo = lo > 0 ? std::min(lo, static_cast<double>(v)) : v;
          hi = std::max(hi, static_cast<double>(v));
        }
        const long b = std::lround(plot.pointXY[k][0]) + 1;
        if (b < 1 || b > n || place[static_cast<std::size_t>(b)] < 0) continue;
        panel.points.push_back({static_cast<float>(place[static_cast<std::size_t>(b)]), v, mark, plot.pointSample[k],
                                plot.pointSample[k]});
      }
    }
    PubLegendEntry e;
    e.mark = marks.marks()[mark];
    e.line = true;
    // The number in the legend is that of the samples with points in this panel, not of the
    // points.
    e.name = Unpadded(groups[g]) + " (n = " + std::to_string(SampleCount(panel.points)) + ")";
    legend.entries.push_back(e);
    figure.panels.push_back(std::move(panel));
  }
  // One scale for every panel, so that the groups compare at a glance.
  double from = 0.1, to = 100;
  if (lo > 0) DecadeRange(lo, hi, from, to);
  // Done after all groups are computed, since the last one may still widen the range. Without any
  // positive value the axes keep 0.1 to 100.
  for (PubPanel& p : figure.panels) {
    p.y.min = from;
    p.y.max = to;
  }
  marks.legend() = {legend};
  figure.columns = figure.panels.size() <= 2 ? static_cast<int>(figure.panels.size()) : 2;
  figure = Finish(std::move(figure), marks, s.exporting.options);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PlateFigure(Session& s, const PlateRequest& request, PubFigure& figure) {
  // Starts from an empty figure, so nothing of an earlier plate is left in it, even when the
  // request fails.
  figure = PubFigure();
  figure.designWidthMm = kDefaultPlateWidthMm;
  if (s.samples.count == 0) return std::string("There is no data set to draw: open one first");
  std::optional<std::string> error;
  switch (request.kind) {
    case PlateKind::harker: error = HarkerPlate(s, figure); break;
    case PlateKind::classify: error = ClassificationPlate(s, request.codes, figure); break;
    case PlateKind::spider: error = SpiderPlate(s, request.field, figure); break;
  }
  figure.designWidthMm = kDefaultPlateWidthMm;
  // One legend serves all the panels and has no single frame to lie in, so a choice of inside is
  // moved to the right.
  if (figure.legendPlace == LegendPlace::inside) figure.legendPlace = LegendPlace::right;
  return error;
}

}  // namespace geo
