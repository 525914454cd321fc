// The layout of the figures for papers. Everything is placed in points at the width
// the figure is designed for; PaintScene scales it to the width it is written at.
//
// The order of the work: the legend is measured first (it takes its room beside, below
// or inside the diagrams), then each panel: its tick labels and titles decide how much
// of its cell the frame may take, the ticks are chosen for the frame's length, the
// classification's line names and field names are placed where no other text is, and
// what does not fit is left out and said in the notes.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

#include "base/text_utils.h"
#include "plot/plot_state.h"
#include "plot/word_wrap.h"
#include "render/pub_figure.h"
#include "render/pub_text.h"
#include "render/pub_ticks.h"

namespace geo {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPi = 3.14159265358979323846;

// The frame's height over its width: a 4 : 3 frame for X-Y diagrams, a wide one for the
// spider diagrams, whose elements run along a long axis.
constexpr double kFrameAspect = 0.75;
constexpr double kSpiderAspect = 0.66;
constexpr double kTriangleHeight = 0.866;
constexpr double kMinTickSpacing = 14;  // points
constexpr double kTitleLeading = 0.5;   // between the lines of a title, points

// Counts the symbols under a box, from the points placed in cells of a few points.
class PointGrid {
 public:
  PointGrid(const std::vector<CanvasPointF>& points, const PubBox& area, double radius) : area_(area), radius_(radius) {
    columns_ = std::max(1, static_cast<int>(std::ceil(area.Width() / kCell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(area.Height() / kCell)));
    counts_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    for (const CanvasPointF& p : points) {
      const int c = Column(p.x), r = Row(p.y);
      if (c >= 0 && r >= 0) ++counts_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c)];
    }
  }
  // Symbols whose centre lies within radius of the box (counted by cells: a little more
  // than exactly, never less).
  std::size_t Under(const PubBox& box) const {
    const int c0 = std::max(0, Column(box.left - radius_)), c1 = std::min(columns_ - 1, Column(box.right + radius_));
    const int r0 = std::max(0, Row(box.top - radius_)), r1 = std::min(rows_ - 1, Row(box.bottom + radius_));
    std::size_t n = 0;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        n += counts_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c)];
    return n;
  }

 private:
  static constexpr double kCell = 4;
  int Column(double x) const {
    const int c = static_cast<int>(std::floor((x - area_.left) / kCell));
    return std::clamp(c, -1, columns_);
  }
  int Row(double y) const {
    const int r = static_cast<int>(std::floor((y - area_.top) / kCell));
    return std::clamp(r, -1, rows_);
  }
  PubBox area_;
  double radius_;
  int columns_ = 1, rows_ = 1;
  std::vector<std::uint32_t> counts_;
};

enum class VAlign : std::uint8_t { top, middle, baseline, bottom };

// Measures in points.
struct Measure {
  double width = 0, ascent = 0, descent = 0;
  double Height() const { return ascent + descent; }
};

class Metrics {
 public:
  explicit Metrics(Canvas& canvas) : canvas_(canvas) { canvas_.SetFontName(kFigureFont); }
  Measure Of(const std::vector<TextRun>& runs) const {
    const TextMetrics m = canvas_.MeasureRuns(runs);
    return {m.width / kPixelsPerPoint, m.ascent / kPixelsPerPoint, m.descent / kPixelsPerPoint};
  }
  // The ascent and descent of digits and capitals at size, whatever the text.
  Measure Line(double size) const { return Of(PlainRuns("0Ag", size)); }

 private:
  Canvas& canvas_;
};

struct Placement {
  CanvasPointF at;
  PubBox box;                         // the box around the text, turned with it
  std::array<CanvasPointF, 4> corners{};  // the corners of the turned text itself
};

// Where a text goes so that the point (x, y) is at its anchor: hx 0 its left end, 0.5 its
// middle, 1 its right end; v which height of it. Turned by degrees about that point.
Placement PlaceText(const Measure& m, double x, double y, double hx, VAlign v, double degrees) {
  const double ax = hx * m.width;
  double ay = 0;
  switch (v) {
    case VAlign::top: ay = -m.ascent; break;
    case VAlign::middle: ay = (m.descent - m.ascent) / 2; break;
    case VAlign::baseline: ay = 0; break;
    case VAlign::bottom: ay = m.descent; break;
  }
  const double a = degrees * kPi / 180;
  const double c = std::cos(a), s = std::sin(a);
  // A point (u, v) of the text, u along the baseline and v downwards, lands at
  // start + (u c + v s, -u s + v c).
  const auto turn = [&](double u, double w) { return CanvasPointF{u * c + w * s, -u * s + w * c}; };
  const CanvasPointF offset = turn(ax, ay);
  Placement p;
  p.at = {x - offset.x, y - offset.y};
  bool first = true;
  std::size_t corner = 0;
  for (const auto& [u, w] : {std::pair{0.0, -m.ascent}, std::pair{m.width, -m.ascent}, std::pair{0.0, m.descent},
                             std::pair{m.width, m.descent}}) {
    const CanvasPointF q = turn(u, w);
    const double px = p.at.x + q.x, py = p.at.y + q.y;
    p.corners[corner++] = {px, py};
    if (first) {
      p.box = {px, py, px, py};
      first = false;
    } else {
      p.box.left = std::min(p.box.left, px);
      p.box.right = std::max(p.box.right, px);
      p.box.top = std::min(p.box.top, py);
      p.box.bottom = std::max(p.box.bottom, py);
    }
  }
  return p;
}

// Words joined into lines no longer than width (a word longer than that stands alone).
// A title that does not fit on one line breaks first before its parenthesis, the source
// or unit it ends with ("Sample / CI chondrite" over "(Sun & McDonough 1989)").
std::vector<std::string> WrapText(const std::string& text, double width, double size, const Metrics& metrics,
                                  bool chemical = true) {
  const auto length = [&](const std::string& t) {
    return metrics.Of(chemical ? ChemicalRuns(t, size) : PlainRuns(t, size)).width;
  };
  if (length(text) <= width) return {text};
  const std::size_t open = text.rfind(" (");
  if (chemical && open != std::string::npos && length(text.substr(0, open)) <= width &&
      length(text.substr(open + 1)) <= width)
    return {text.substr(0, open), text.substr(open + 1)};
  return WrapWords(text, [&](const std::string& line, std::string_view) { return length(line) <= width; });
}

// Cuts the segment a-b to box (Liang and Barsky); false when nothing of it is inside.
bool ClipToBox(const PubBox& box, CanvasPointF& a, CanvasPointF& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const CanvasPointF start = a;
  a = {start.x + dx * t0, start.y + dy * t0};
  b = {start.x + dx * t1, start.y + dy * t1};
  return true;
}

// The legend's measures and drawing, at the origin; moved into place afterwards.
struct LegendLayout {
  double width = 0;
  double height = 0;
  int columns = 1;
};

class SceneBuilder {
 public:
  SceneBuilder(const PubFigure& figure, Canvas& canvas)
      : figure_(figure), metrics_(canvas), bounds_{0, 0, 0, 0} {}

  PubScene Build();

 private:
  // The items, in layout order.
  void Line(std::vector<CanvasPointF> points, bool closed, double width, int colour, const std::string& group,
            PubLayer layer, LineDash dash = LineDash::solid) {
    if (points.size() < 2) return;
    scene_.order.push_back({layer, PubScene::ItemKind::line, static_cast<std::uint32_t>(scene_.lines.size())});
    scene_.lines.push_back({std::move(points), closed, width, dash, colour, prefix_ + group, layer});
  }
  void Shape(std::vector<CanvasPointF> points, int fill, bool outlined, int outline, double width,
             const std::string& group, PubLayer layer, bool filled = true) {
    scene_.order.push_back({layer, PubScene::ItemKind::shape, static_cast<std::uint32_t>(scene_.shapes.size())});
    scene_.shapes.push_back({std::move(points), filled, fill, outlined, outline, width, prefix_ + group, layer});
  }
  // A text at its placement; its box is taken, so that no later text covers it.
  void Text(std::vector<TextRun> runs, const Placement& p, double degrees, const std::string& group,
            PubLayer layer = PubLayer::texts, int colour = kColourBlack) {
    scene_.order.push_back({layer, PubScene::ItemKind::text, static_cast<std::uint32_t>(scene_.texts.size())});
    scene_.texts.push_back({std::move(runs), p.at, degrees, colour, p.box, prefix_ + group, layer});
    taken_.push_back(p.box);
  }
  bool Free(const PubBox& box, const PubBox& within) const {
    if (!box.Within(within)) return false;
    for (const PubBox& t : taken_)
      if (t.Overlaps(box)) return false;
    return true;
  }
  std::uint32_t Marker(const PointMark& mark) {
    for (std::size_t i = 0; i < markerMarks_.size(); ++i)
      if (markerMarks_[i] == mark) return static_cast<std::uint32_t>(i);
    markerMarks_.push_back(mark);
    scene_.markers.push_back(MarkerOf(mark, sizes_.symbol, sizes_.symbolOutline));
    return static_cast<std::uint32_t>(scene_.markers.size() - 1);
  }

  std::vector<TextRun> TickRuns(const AxisTicks& t, std::size_t i) const;
  // The depth of the lines of a title stacked, each as tall as its runs reach.
  double TitleBlock(const std::vector<std::string>& lines) const {
    double h = 0;
    for (const std::string& l : lines) h += metrics_.Of(ChemicalRuns(l, sizes_.axisTitle)).Height();
    return lines.empty() ? 0 : h + kTitleLeading * static_cast<double>(lines.size() - 1);
  }
  AxisTicks Ticks(const PubAxis& axis, double length, bool horizontal) const;
  AxisTicks CountTicks(double highest, double length) const;

  LegendLayout MeasureLegend(int columns) const;
  void EmitLegend(double x, double y, const LegendLayout& layout, bool boxed);

  // Lays out a panel in the cell of width `width` from (left, top); returns its height.
  double LayoutPanel(const PubPanel& panel, double left, double top, double width, double maxHeight);
  double LayoutAxesPanel(const PubPanel& panel, double left, double top, double width, double maxHeight);
  double LayoutTrianglePanel(const PubPanel& panel, double left, double top, double width, double maxHeight);
  void DrawUnderlay(const PubPanel& panel, const PubBox& frame, bool triangle, const PubPanelFrame& map,
                    const std::vector<CanvasPointF>& points);
  // The name of an open line along the straightest stretch of it that holds it.
  bool PlaceLineName(const std::string& name, const std::vector<std::vector<CanvasPointF>>& pieces, const PubBox& frame,
                     const std::vector<CanvasPointF>& avoid, const PointGrid* grid);
  void DrawPoints(const PubPanel& panel, PubPanelFrame& map, const std::function<bool(const PubPoint&, CanvasPointF&)>& place,
                  const PubBox& clip);
  void DrawPointLabels(const PubPanel& panel, const std::function<bool(const PubPoint&, CanvasPointF&)>& place,
                       const PubBox& frame);
  void PanelLetter(const PubPanel& panel, const PubBox& frame);
  // The density shaded over box (the frame, or the box around a triangle) and its
  // contours; toPoint places a share of the frame.
  void DrawDensity(const PubPanel& panel, const PubBox& box,
                   const std::function<CanvasPointF(double, double)>& toPoint);
  // The model curves over an X-Y frame, with their marks and the labels of F.
  void DrawCurves(const PubPanel& panel, const PubPanelFrame& map, const PubBox& frame);
  // Where the panel's points lie within its frame.
  static std::vector<CanvasPointF> Placed(const PubPanel& panel,
                                          const std::function<bool(const PubPoint&, CanvasPointF&)>& place,
                                          const PubBox& frame) {
    std::vector<CanvasPointF> out;
    out.reserve(panel.points.size());
    for (const PubPoint& p : panel.points) {
      CanvasPointF at;
      if (place(p, at) && at.x >= frame.left && at.x <= frame.right && at.y >= frame.top && at.y <= frame.bottom)
        out.push_back(at);
    }
    return out;
  }
  void EmptyNote(const PubPanel& panel, const PubBox& frame);
  // Where the legend goes inside a panel: the corner of the frame with the fewest points
  // under it, among those where it covers no text. False when it fits in none.
  bool InsideCorner(const PubBox& frame, const std::vector<CanvasPointF>& points, const LegendLayout& legend,
                    double& x, double& y) const;

  const PubFigure& figure_;
  Metrics metrics_;
  FigureSizes sizes_;
  PubScene scene_;
  PubBox bounds_;
  std::vector<PubBox> taken_;
  std::vector<PointMark> markerMarks_;
  std::vector<std::string> codesUsed_;
  // The open lines whose names the key gives whole.
  std::vector<std::string> lineKey_;
  std::vector<PubLegendSection> legend_;
  // The points of the last panel laid out, in points, for the choice of the legend's corner.
  std::vector<CanvasPointF> lastPoints_;
  // The group of the panel being laid out ("panel:2/"), before the groups of its parts.
  std::string prefix_;
  bool legendBeside_ = false;  // the legend asked inside found no corner with room
  // The panels of a plate set their axis titles alike: when one title of an axis must
  // break before its unit, every title of that axis breaks there, so that no panel reads
  // "Na2O (wt %)" on one line beside one of "MgO" over "(wt %)".
  struct TitleBreaks {
    bool x = false, y = false;
  };
  TitleBreaks breakTitles_;  // asked of every panel of this build
  TitleBreaks titlesBroke_;  // a title of the build broke of itself
  std::vector<std::string> AxisTitle(const std::string& title, double length, bool breakAtUnit) const;
};

std::vector<std::string> SceneBuilder::AxisTitle(const std::string& title, double length, bool breakAtUnit) const {
  if (title.empty()) return {};
  std::vector<std::string> lines = WrapText(title, length, sizes_.axisTitle, metrics_);
  const std::size_t open = title.rfind(" (");
  if (breakAtUnit && lines.size() == 1 && open != std::string::npos && open > 0)
    lines = {title.substr(0, open), title.substr(open + 1)};
  return lines;
}

std::vector<TextRun> SceneBuilder::TickRuns(const AxisTicks& t, std::size_t i) const {
  const double v = t.major[i];
  if (!t.log) return PlainRuns(FormatTickValue(v, t.decimals), sizes_.tick);
  int exponent = 0;
  if (LogLabelIsPower(v, exponent)) return PowerOfTenRuns(exponent, sizes_.tick);
  return PlainRuns(FormatLogValue(v), sizes_.tick);
}

AxisTicks SceneBuilder::Ticks(const PubAxis& axis, double length, bool horizontal) const {
  // Labels of a horizontal axis keep most of an em apart, those of a vertical one half
  // their height; and major ticks are no closer than kMinTickSpacing, so that an axis has
  // about as many numbers as a reader takes in at a glance.
  const double gap = horizontal ? 0.8 * sizes_.tick : 0.5 * sizes_.tick;
  const LabelLength label = [&, gap](const AxisTicks& t, std::size_t i) {
    const Measure m = metrics_.Of(TickRuns(t, i));
    return std::max(horizontal ? m.width : m.Height(), kMinTickSpacing - gap);
  };
  if (axis.log) return LogTicks(axis.min, axis.max, length, gap, label);
  return LinearTicks(axis.min, axis.max, length, gap, label);
}

AxisTicks SceneBuilder::CountTicks(double highest, double length) const {
  AxisTicks t;
  double step = 1;
  const double top = CountAxisTop(highest, length, 2.2 * metrics_.Line(sizes_.tick).Height(), step);
  for (double v = 0; v <= top + step / 2; v += step) t.major.push_back(v);
  t.labelled.assign(t.major.size(), true);
  t.step = step;
  t.decimals = 0;
  return t;
}

LegendLayout SceneBuilder::MeasureLegend(int columns) const {
  LegendLayout l;
  l.columns = std::max(columns, 1);
  const Measure line = metrics_.Line(sizes_.legend);
  const double row = std::max(line.Height(), sizes_.symbol) + 1.5;
  double symbolColumn = sizes_.symbol + 3;
  bool anyLine = false;
  double widest = 0;
  std::size_t rows = 0;
  for (const PubLegendSection& section : legend_) {
    if (!section.title.empty()) widest = std::max(widest, metrics_.Of(PlainRuns(section.title, sizes_.legend)).width);
    for (const PubLegendEntry& e : section.entries) anyLine = anyLine || e.line;
  }
  if (anyLine) symbolColumn = 12 + 3;
  // The sections follow one another down the columns; a title takes a row.
  std::size_t entries = 0;
  for (const PubLegendSection& section : legend_) {
    rows += (section.title.empty() ? 0 : 1) + section.entries.size();
    for (const PubLegendEntry& e : section.entries) {
      ++entries;
      const double w =
          metrics_.Of(e.chemical ? ChemicalRuns(e.name, sizes_.legend) : PlainRuns(e.name, sizes_.legend)).width;
      widest = std::max(widest, (e.noSymbol ? 0 : symbolColumn) + w);
    }
  }
  if (entries == 0) return {};
  const std::size_t perColumn = (rows + static_cast<std::size_t>(l.columns) - 1) / static_cast<std::size_t>(l.columns);
  l.width = widest * l.columns + 6 * (l.columns - 1);
  l.height = row * static_cast<double>(perColumn);
  return l;
}

void SceneBuilder::EmitLegend(double x, double y, const LegendLayout& layout, bool boxed) {
  if (layout.width <= 0) return;
  const double pad = 2;
  if (boxed) {
    Shape({{x - pad, y - pad}, {x + layout.width + pad, y - pad}, {x + layout.width + pad, y + layout.height + pad},
           {x - pad, y + layout.height + pad}},
          kColourWhite, true, Rgb(0xA0, 0xA0, 0xA0), 0.35, "legend", PubLayer::legendBack);
  }
  const Measure line = metrics_.Line(sizes_.legend);
  const double row = std::max(line.Height(), sizes_.symbol) + 1.5;
  bool anyLine = false;
  for (const PubLegendSection& section : legend_)
    for (const PubLegendEntry& e : section.entries) anyLine = anyLine || e.line;
  const double symbolColumn = anyLine ? 15.0 : sizes_.symbol + 3;
  std::size_t rows = 0;
  for (const PubLegendSection& section : legend_) rows += (section.title.empty() ? 0 : 1) + section.entries.size();
  const std::size_t perColumn =
      (rows + static_cast<std::size_t>(layout.columns) - 1) / static_cast<std::size_t>(layout.columns);
  const double columnWidth = (layout.width - 6 * (layout.columns - 1)) / layout.columns;
  std::size_t r = 0;
  const auto rowOrigin = [&](double& rx, double& ry) {
    rx = x + static_cast<double>(r / perColumn) * (columnWidth + 6);
    ry = y + static_cast<double>(r % perColumn) * row + row / 2;
    ++r;
  };
  for (std::size_t s = 0; s < legend_.size(); ++s) {
    const PubLegendSection& section = legend_[s];
    double rx = 0, ry = 0;
    if (!section.title.empty()) {
      rowOrigin(rx, ry);
      const std::vector<TextRun> runs = PlainRuns(section.title, sizes_.legend);
      Text(runs, PlaceText(metrics_.Of(runs), rx, ry, 0, VAlign::middle, 0), 0, "legend/title", PubLayer::legend);
    }
    for (const PubLegendEntry& e : section.entries) {
      rowOrigin(rx, ry);
      const std::string group = "legend/entry:" + std::to_string(r);
      if (e.line) {
        const int colour = IsLightColour(e.mark.colour) ? Darkened(e.mark.colour, 0.6) : e.mark.colour;
        Line({{rx, ry}, {rx + 12, ry}}, false, sizes_.dataLine, colour, group, PubLayer::legend);
      }
      if (e.bar) {
        const double h = sizes_.symbol;
        Shape({{rx, ry - h / 2}, {rx + h, ry - h / 2}, {rx + h, ry + h / 2}, {rx, ry + h / 2}}, e.mark.colour, true,
              Darkened(e.mark.colour, 0.35), sizes_.symbolOutline, group, PubLayer::legend);
      } else if (!e.noSymbol) {
        const double cx = e.line ? rx + 6 : rx + sizes_.symbol / 2;
        scene_.order.push_back(
            {PubLayer::legend, PubScene::ItemKind::glyph, static_cast<std::uint32_t>(scene_.glyphs.size())});
        scene_.glyphs.push_back({static_cast<float>(cx), static_cast<float>(ry), Marker(e.mark), 0});
        scene_.glyphGroups.push_back(group);
      }
      const std::vector<TextRun> runs = e.chemical ? ChemicalRuns(e.name, sizes_.legend) : PlainRuns(e.name, sizes_.legend);
      Text(runs, PlaceText(metrics_.Of(runs), rx + (e.noSymbol ? 0 : symbolColumn), ry, 0, VAlign::middle, 0), 0,
           group, PubLayer::legend);
    }
  }
}

void SceneBuilder::DrawDensity(const PubPanel& panel, const PubBox& box,
                               const std::function<CanvasPointF(double, double)>& toPoint) {
  const PubDensity& d = panel.density;
  if (d.Empty() || d.colours.size() != static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height)) return;
  const double cw = box.Width() / d.width, ch = box.Height() / d.height;
  // A run of cells of one colour along a row is one box.
  for (int j = 0; j < d.height; ++j) {
    int i = 0;
    while (i < d.width) {
      const int c = d.colours[static_cast<std::size_t>(j) * static_cast<std::size_t>(d.width) + static_cast<std::size_t>(i)];
      int k = i + 1;
      while (k < d.width &&
             d.colours[static_cast<std::size_t>(j) * static_cast<std::size_t>(d.width) + static_cast<std::size_t>(k)] == c)
        ++k;
      if (c != kTransparent) {
        // Each box reaches a cell further right and down, under the boxes drawn after
        // it: no renderer then leaves a seam of white between neighbours.
        const double x0 = box.left + i * cw, y0 = box.top + j * ch;
        const double x1 = std::min(box.right, box.left + (k + 1) * cw), y1 = std::min(box.bottom, box.top + (j + 2) * ch);
        Shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, false, c, 0, "density/cells", PubLayer::density);
      }
      i = k;
    }
  }
  for (const std::vector<CanvasPointF>& contour : d.contours) {
    std::vector<CanvasPointF> piece;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
      CanvasPointF a = toPoint(contour[i].x, contour[i].y), b = toPoint(contour[i + 1].x, contour[i + 1].y);
      if (!ClipToBox(box, a, b)) {
        if (piece.size() >= 2) Line(piece, false, sizes_.gridLine, kColourBlack, "density/contours", PubLayer::density);
        piece.clear();
        continue;
      }
      if (!piece.empty() && (piece.back().x != a.x || piece.back().y != a.y)) {
        if (piece.size() >= 2) Line(piece, false, sizes_.gridLine, kColourBlack, "density/contours", PubLayer::density);
        piece.clear();
      }
      if (piece.empty()) piece.push_back(a);
      piece.push_back(b);
    }
    if (piece.size() >= 2) Line(piece, false, sizes_.gridLine, kColourBlack, "density/contours", PubLayer::density);
  }
}

void SceneBuilder::DrawCurves(const PubPanel& panel, const PubPanelFrame& map, const PubBox& frame) {
  constexpr int kCurveColour = Rgb(0xB0, 0x00, 0x00);  // dark red, as the screen draws them
  const auto at = [&](const CanvasPointF& v, CanvasPointF& p) { return map.x.Place(v.x, p.x) && map.y.Place(v.y, p.y); };
  for (const PubCurve& curve : panel.curves) {
    std::vector<CanvasPointF> piece;
    std::optional<CanvasPointF> last;
    const auto flush = [&] {
      if (piece.size() >= 2) Line(piece, false, sizes_.frameLine, kCurveColour, "model-curves/lines", PubLayer::dataLines);
      piece.clear();
    };
    for (const CanvasPointF& v : curve.points) {
      CanvasPointF p;
      if (!at(v, p)) {
        flush();
        last.reset();
        continue;
      }
      if (last) {
        CanvasPointF a = *last, b = p;
        if (ClipToBox(frame, a, b)) {
          if (!piece.empty() && (piece.back().x != a.x || piece.back().y != a.y)) flush();
          if (piece.empty()) piece.push_back(a);
          piece.push_back(b);
        } else {
          flush();
        }
      }
      last = p;
    }
    flush();
    // The marks, small crosses, each with its F where no other text stands.
    const double r = 1.5;
    for (const auto& [v, label] : curve.ticks) {
      CanvasPointF p;
      if (!at(v, p) || p.x < frame.left || p.x > frame.right || p.y < frame.top || p.y > frame.bottom) continue;
      Line({{p.x - r, p.y - r}, {p.x + r, p.y + r}}, false, sizes_.dataLine, kCurveColour, "model-curves/marks",
           PubLayer::dataLines);
      Line({{p.x - r, p.y + r}, {p.x + r, p.y - r}}, false, sizes_.dataLine, kCurveColour, "model-curves/marks",
           PubLayer::dataLines);
      const std::vector<TextRun> runs = PlainRuns(label, sizes_.tick - 1);
      const Measure m = metrics_.Of(runs);
      for (const Placement& place : {PlaceText(m, p.x + r + 1, p.y - r - 0.5, 0, VAlign::bottom, 0),
                                     PlaceText(m, p.x - r - 1, p.y - r - 0.5, 1, VAlign::bottom, 0),
                                     PlaceText(m, p.x + r + 1, p.y + r + 0.5, 0, VAlign::top, 0)}) {
        if (!Free(place.box, frame)) continue;
        Text(runs, place, 0, "model-curves/labels", PubLayer::texts, kCurveColour);
        break;
      }
    }
  }
}

void SceneBuilder::PanelLetter(const PubPanel& panel, const PubBox& frame) {
  if (panel.letter.empty()) return;
  const std::vector<TextRun> runs = PlainRuns(panel.letter, sizes_.panelLetter);
  // Above the frame's left end, where no data can hide it.
  Text(runs, PlaceText(metrics_.Of(runs), frame.left, frame.top - 1.5, 0, VAlign::bottom, 0), 0, "panel-letter");
}

void SceneBuilder::EmptyNote(const PubPanel& panel, const PubBox& frame) {
  if (panel.emptyNote.empty()) return;
  const std::vector<TextRun> runs = PlainRuns(panel.emptyNote, sizes_.tick);
  const Placement p = PlaceText(metrics_.Of(runs), (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2,
                                0.5, VAlign::middle, 0);
  if (Free(p.box, frame)) Text(runs, p, 0, "note", PubLayer::texts, Rgb(0x70, 0x70, 0x70));
}

void SceneBuilder::DrawPoints(const PubPanel& panel, PubPanelFrame& map,
                              const std::function<bool(const PubPoint&, CanvasPointF&)>& place, const PubBox& clip) {
  // The marks of the figure as symbols of the scene, once each.
  std::vector<std::uint32_t> markerOf(figure_.marks.size());
  for (std::size_t m = 0; m < figure_.marks.size(); ++m) markerOf[m] = Marker(figure_.marks[m]);

  if (panel.join) {
    // Consecutive points of one series, each piece cut to the frame.
    std::vector<CanvasPointF> run;
    std::uint32_t series = 0;
    std::uint32_t mark = 0;
    const auto flush = [&] {
      if (run.size() >= 2 && mark < figure_.marks.size()) {
        const int c = figure_.marks[mark].colour;
        const int colour = IsLightColour(c) ? Darkened(c, 0.6) : c;
        std::vector<CanvasPointF> piece;
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
          CanvasPointF a = run[i], b = run[i + 1];
          if (!ClipToBox(clip, a, b)) {
            if (piece.size() >= 2) Line(piece, false, sizes_.dataLine, colour, "data-lines", PubLayer::dataLines);
            piece.clear();
            continue;
          }
          if (piece.empty() || piece.back().x != a.x || piece.back().y != a.y) {
            if (piece.size() >= 2) Line(piece, false, sizes_.dataLine, colour, "data-lines", PubLayer::dataLines);
            piece = {a};
          }
          piece.push_back(b);
        }
        if (piece.size() >= 2) Line(piece, false, sizes_.dataLine, colour, "data-lines", PubLayer::dataLines);
      }
      run.clear();
    };
    for (const PubPoint& p : panel.points) {
      CanvasPointF at;
      const bool ok = place(p, at);
      if (!run.empty() && (p.series != series || !ok)) flush();
      if (!ok) continue;
      series = p.series;
      mark = p.mark;
      run.push_back(at);
    }
    flush();
  }

  map.firstPoint = scene_.points.size();
  lastPoints_.clear();
  for (const PubPoint& p : panel.points) {
    CanvasPointF at;
    if (!place(p, at)) continue;
    // A point outside the frame is not drawn, as on the screen: its symbol would stand
    // on the axis labels.
    constexpr double kEdge = 1e-6;
    if (at.x < clip.left - kEdge || at.x > clip.right + kEdge || at.y < clip.top - kEdge || at.y > clip.bottom + kEdge)
      continue;
    if (p.mark >= markerOf.size()) continue;
    scene_.points.push_back({static_cast<float>(at.x), static_cast<float>(at.y), markerOf[p.mark], p.index});
    lastPoints_.push_back(at);
  }
  map.pointCount = scene_.points.size() - map.firstPoint;
  scene_.order.push_back(
      {PubLayer::points, PubScene::ItemKind::panelPoints, static_cast<std::uint32_t>(scene_.panels.size())});
}

void SceneBuilder::DrawPointLabels(const PubPanel& panel,
                                   const std::function<bool(const PubPoint&, CanvasPointF&)>& place,
                                   const PubBox& frame) {
  if (panel.labels.empty()) return;
  std::size_t leftOut = 0;
  const double size = sizes_.tick - 1;
  const double r = sizes_.symbol / 2 + 1;
  for (std::size_t i = 0; i < panel.points.size() && i < panel.labels.size(); ++i) {
    const std::string& label = panel.labels[i];
    if (label.empty()) continue;
    CanvasPointF at;
    if (!place(panel.points[i], at) || at.x < frame.left || at.x > frame.right || at.y < frame.top ||
        at.y > frame.bottom)
      continue;
    const std::vector<TextRun> runs = PlainRuns(label, size);
    const Measure m = metrics_.Of(runs);
    // Right of the point, then left, above and below it.
    const Placement tries[] = {PlaceText(m, at.x + r, at.y, 0, VAlign::middle, 0),
                               PlaceText(m, at.x - r, at.y, 1, VAlign::middle, 0),
                               PlaceText(m, at.x, at.y - r, 0.5, VAlign::bottom, 0),
                               PlaceText(m, at.x, at.y + r, 0.5, VAlign::top, 0)};
    bool placed = false;
    for (const Placement& p : tries) {
      if (!Free(p.box, frame)) continue;
      Text(runs, p, 0, "point-labels", PubLayer::texts, Rgb(0x30, 0x30, 0x30));
      placed = true;
      break;
    }
    if (!placed) ++leftOut;
  }
  if (leftOut > 0)
    scene_.leftOut.push_back(std::to_string(leftOut) + " point label" + (leftOut == 1 ? "" : "s") +
                             " left out where they would cover other texts");
}

bool SceneBuilder::PlaceLineName(const std::string& name, const std::vector<std::vector<CanvasPointF>>& pieces,
                                 const PubBox& frame, const std::vector<CanvasPointF>& avoid, const PointGrid* grid) {
  // Straight stretches of the line: from a point to a later one, no point between them
  // farther than kBend from the chord. The longest first.
  constexpr double kBend = 3.5;
  struct Chord {
    CanvasPointF a, b;
    double length;
  };
  std::vector<Chord> chords;
  for (const std::vector<CanvasPointF>& piece : pieces) {
    for (std::size_t i = 0; i < piece.size(); ++i)
      for (std::size_t j = i + 1; j < piece.size(); ++j) {
        const CanvasPointF a = piece[i], b = piece[j];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length > 0)) continue;
        bool straight = true;
        for (std::size_t k = i + 1; k < j && straight; ++k)
          straight = std::fabs((b.x - a.x) * (piece[k].y - a.y) - (b.y - a.y) * (piece[k].x - a.x)) / length <= kBend;
        if (!straight) break;
        chords.push_back({a, b, length});
      }
  }
  std::sort(chords.begin(), chords.end(), [](const Chord& p, const Chord& q) { return p.length > q.length; });
  // The whole name on the line; or, where it is long, the name without the parenthesis
  // it ends with (the source), which the key under the figure then gives whole.
  std::vector<std::vector<std::string>> forms = {{name}};
  const std::size_t open = name.rfind(" (");
  if (open != std::string::npos && open > 0) forms.push_back({name.substr(0, open)});
  for (const std::vector<std::string>& form : forms) {
    std::vector<std::vector<TextRun>> runs;
    std::vector<Measure> sizes;
    double longest = 0;
    for (const std::string& t : form) {
      runs.push_back(PlainRuns(t, sizes_.fieldName));
      sizes.push_back(metrics_.Of(runs.back()));
      longest = std::max(longest, sizes.back().width);
    }
    // Of the places along the line that cover no text, the one that covers the fewest
    // places of the field names and then of the points.
    struct Choice {
      std::vector<Placement> places;
      double degrees = 0;
      std::size_t score = 0;
    };
    std::optional<Choice> best;
    for (const Chord& chord : chords) {
      if (chord.length < longest + 2) break;
      CanvasPointF a = chord.a, b = chord.b;
      if (b.x < a.x) std::swap(a, b);
      const double degrees = -std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
      const double rad = degrees * kPi / 180;
      // "Up" from the line, as the text reads: perpendicular to it.
      const double ux = -std::sin(rad), uy = -std::cos(rad);
      const double span = (chord.length - longest) / chord.length;
      for (double t : {0.5, 0.3, 0.7, 0.15, 0.85, 0.0, 1.0}) {
        const double f = 0.5 + (t - 0.5) * span;
        const double x = a.x + (b.x - a.x) * f, y = a.y + (b.y - a.y) * f;
        for (bool above : {true, false}) {
          std::vector<Placement> places;
          for (std::size_t l = 0; l < form.size(); ++l) {
            const double off = above ? 1.0 : -1.0;
            places.push_back(PlaceText(sizes[l], x + ux * off, y + uy * off, 0.5, above ? VAlign::bottom : VAlign::top,
                                       degrees));
          }
          // A turned text is inside the frame by its own corners; it keeps clear of the
          // other texts by the box around it.
          bool free = true;
          std::size_t score = 0;
          for (const Placement& p : places) {
            for (const CanvasPointF& c : p.corners)
              free = free && c.x >= frame.left && c.x <= frame.right && c.y >= frame.top && c.y <= frame.bottom;
            free = free && Free(p.box, PubBox{-1e9, -1e9, 1e9, 1e9});
            for (const CanvasPointF& n : avoid)
              if (n.x >= p.box.left && n.x <= p.box.right && n.y >= p.box.top && n.y <= p.box.bottom) score += 1000;
            if (grid) score += grid->Under(p.box);
          }
          if (!free) continue;
          if (!best || score < best->score) best = Choice{places, degrees, score};
        }
      }
    }
    if (best) {
      for (std::size_t l = 0; l < best->places.size(); ++l)
        Text(runs[l], best->places[l], best->degrees, "fields/line-names", PubLayer::fields, kFieldNameGrey);
      if (form.front() != name) lineKey_.push_back(name);
      return true;
    }
  }
  return false;
}

void SceneBuilder::DrawUnderlay(const PubPanel& panel, const PubBox& frame, bool triangle, const PubPanelFrame& map,
                                const std::vector<CanvasPointF>& points) {
  const auto toPoint = [&](double sx, double sy) {
    if (triangle) return CanvasPointF{map.baseLeft.x + sx * map.side, map.baseLeft.y - sy * map.side};
    return CanvasPointF{frame.left + sx * frame.Width(), frame.bottom - sy * frame.Height()};
  };
  const PubBox clip = triangle ? PubBox{frame.left - 0.01, frame.top - 0.01, frame.right + 0.01, frame.bottom + 0.01}
                               : frame;
  for (const UnderlayLine& l : panel.underlay.lines) {
    CanvasPointF a = toPoint(l.x1, l.y1), b = toPoint(l.x2, l.y2);
    if (!ClipToBox(clip, a, b)) continue;
    Line({a, b}, false, sizes_.fieldLine, kFieldGrey, l.dashed ? "fields/open-lines" : "fields/outlines",
         PubLayer::fields, l.dashed ? LineDash::dashed : LineDash::solid);
  }
  // The named lines first: their names have the first choice of place, away from the
  // places of the field names and the points.
  const PointGrid grid(points, frame, sizes_.symbol / 2);
  std::vector<CanvasPointF> labelPlaces;
  for (const UnderlayLabel& label : panel.underlay.labels) labelPlaces.push_back(toPoint(label.x, label.y));
  for (const PubNamedLine& named : panel.namedLines) {
    if (named.name.empty() || named.shares.size() < 2) continue;
    std::vector<std::vector<CanvasPointF>> pieces;
    for (std::size_t i = 0; i + 1 < named.shares.size(); ++i) {
      CanvasPointF a = toPoint(named.shares[i].x, named.shares[i].y);
      CanvasPointF b = toPoint(named.shares[i + 1].x, named.shares[i + 1].y);
      if (!ClipToBox(frame, a, b)) {
        if (!pieces.empty() && !pieces.back().empty()) pieces.emplace_back();
        continue;
      }
      if (pieces.empty() || pieces.back().empty() || pieces.back().back() != a) pieces.push_back({a});
      pieces.back().push_back(b);
    }
    if (!PlaceLineName(named.name, pieces, frame, labelPlaces, &grid)) {
      scene_.leftOut.push_back("the name of the line \"" + named.name + "\": no room along it; the key gives it");
      lineKey_.push_back(named.name);
    }
  }
  const Measure line = metrics_.Line(sizes_.fieldName);
  for (const UnderlayLabel& label : panel.underlay.labels) {
    const CanvasPointF at = toPoint(label.x, label.y);
    const double roomW = label.roomWidth * (triangle ? map.side : frame.Width());
    const double roomH = label.roomHeight * (triangle ? map.side : frame.Height());
    const auto place = [&](const std::vector<std::string>& text, double dx, double dy) {
      std::vector<Placement> out;
      const double h = line.Height();
      double y = at.y + dy - h * static_cast<double>(text.size()) / 2;
      for (const std::string& t : text) {
        out.push_back(PlaceText(metrics_.Of(PlainRuns(t, sizes_.fieldName)), at.x + dx, y, 0.5, VAlign::top, 0));
        y += h;
      }
      return out;
    };
    // The name where it fits its field, else the code; each at its place or moved within
    // the room of its field. Of those that cover no other text, the one over the fewest
    // points (a name under the data cannot be read), the name before the code.
    struct Candidate {
      std::vector<std::string> text;
      std::vector<Placement> places;
      std::size_t under = 0;
      bool code = false;
    };
    std::vector<Candidate> candidates;
    const auto add = [&](const std::vector<std::string>& text, double width, bool code) {
      const double height = line.Height() * static_cast<double>(text.size());
      const double freeW = std::max(0.0, (roomW - width) / 2), freeH = std::max(0.0, (roomH - height) / 2);
      for (const auto& [fx, fy] : {std::pair{0.0, 0.0}, std::pair{0.0, -0.5}, std::pair{0.0, 0.5}, std::pair{-0.5, 0.0},
                                   std::pair{0.5, 0.0}, std::pair{0.0, -1.0}, std::pair{0.0, 1.0}, std::pair{-1.0, 0.0},
                                   std::pair{1.0, 0.0}}) {
        if ((fx != 0 && freeW <= 0) || (fy != 0 && freeH <= 0)) continue;
        candidates.push_back({text, place(text, fx * freeW, fy * freeH), 0, code});
      }
    };
    const std::vector<std::string> lines = NameLines(label.name);
    double widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, metrics_.Of(PlainRuns(l, sizes_.fieldName)).width);
    if (!lines.empty() && widest <= roomW && line.Height() * static_cast<double>(lines.size()) <= roomH)
      add(lines, widest, false);
    if (!label.code.empty()) add({label.code}, metrics_.Of(PlainRuns(label.code, sizes_.fieldName)).width, true);
    const Candidate* best = nullptr;
    for (Candidate& c : candidates) {
      bool free = true;
      for (const Placement& p : c.places) {
        free = free && Free(p.box, frame);
        c.under += grid.Under(p.box);
      }
      if (!free) continue;
      if (!best || c.under < best->under) best = &c;
      if (best->under == 0) break;
    }
    if (!best) {
      scene_.leftOut.push_back("the field name \"" + label.name + "\": no room in its field");
      continue;
    }
    if (best->code && std::find(codesUsed_.begin(), codesUsed_.end(), label.code) == codesUsed_.end())
      codesUsed_.push_back(label.code);
    for (std::size_t i = 0; i < best->text.size(); ++i)
      Text(PlainRuns(best->text[i], sizes_.fieldName), best->places[i], 0, "fields/names", PubLayer::fields,
           kFieldNameGrey);
  }
}

double SceneBuilder::LayoutPanel(const PubPanel& panel, double left, double top, double width, double maxHeight) {
  prefix_ = "panel:" + std::to_string(scene_.panels.size() + 1) + "/";
  struct Reset {
    std::string& prefix;
    ~Reset() { prefix.clear(); }
  } reset{prefix_};
  if (panel.kind == PanelKind::triangle) return LayoutTrianglePanel(panel, left, top, width, maxHeight);
  return LayoutAxesPanel(panel, left, top, width, maxHeight);
}

double SceneBuilder::LayoutAxesPanel(const PubPanel& panel, double left, double top, double width,
                                     double maxHeight) {
  const bool spider = panel.kind == PanelKind::spider;
  const bool histogram = panel.kind == PanelKind::histogram;
  const double aspect = spider ? kSpiderAspect : kFrameAspect;
  const Measure tickLine = metrics_.Line(sizes_.tick);
  const double titleGap = 3;
  const double labelGap = 1.5;

  double highestBar = 0;
  for (const PubBar& b : panel.bars) highestBar = std::max(highestBar, b.count);

  // The element names of a spider diagram, turned upright when they would run into
  // each other.
  std::vector<std::vector<TextRun>> categoryRuns, valueRuns;
  double widestCategory = 0, widestValue = 0, categorySize = sizes_.tick;
  double categoryHeight = 0, valueHeight = 0;  // of a line of them
  const auto setCategories = [&](double size) {
    categorySize = size;
    categoryRuns.clear();
    valueRuns.clear();
    widestCategory = widestValue = 0;
    for (const std::string& c : panel.categories) {
      categoryRuns.push_back(ChemicalRuns(c, size));
      widestCategory = std::max(widestCategory, metrics_.Of(categoryRuns.back()).width);
    }
    for (const std::string& v : panel.categoryValues) {
      valueRuns.push_back(PlainRuns(v, size - 1));
      widestValue = std::max(widestValue, metrics_.Of(valueRuns.back()).width);
    }
    categoryHeight = metrics_.Line(size).Height();
    valueHeight = metrics_.Line(size - 1).Height();
  };
  if (spider) setCategories(sizes_.tick);

  // Frame height, Y labels and title depend on each other: three rounds settle them.
  double frameWidth = std::max(20.0, width - 40);
  double frameHeight = frameWidth * aspect;
  AxisTicks yTicks, xTicks;
  std::vector<std::string> yTitle, xTitle;
  double leftBlock = 0, rightPad = 0, bottomBlock = 0, topPad = 0;
  bool turnCategories = false;
  for (int round = 0; round < 3; ++round) {
    yTicks = histogram ? CountTicks(highestBar, frameHeight) : Ticks(panel.y, frameHeight, false);
    double yLabelWidth = 0;
    for (std::size_t i = 0; i < yTicks.major.size(); ++i)
      if (yTicks.labelled[i]) yLabelWidth = std::max(yLabelWidth, metrics_.Of(TickRuns(yTicks, i)).width);
    yTitle = AxisTitle(panel.y.title, frameHeight, breakTitles_.y);
    const double yTitleBlock = TitleBlock(yTitle);
    leftBlock = yTitleBlock + (yTitle.empty() ? 0 : titleGap) + yLabelWidth + labelGap + sizes_.majorTick;
    // The labels at the ends of the X axis reach half their width beyond the frame.
    if (spider) {
      rightPad = std::max(sizes_.margin, widestCategory / 2);
    } else {
      xTicks = Ticks(panel.x, frameWidth, true);
      double lastHalf = 0;
      for (std::size_t i = 0; i < xTicks.major.size(); ++i)
        if (xTicks.labelled[i]) lastHalf = metrics_.Of(TickRuns(xTicks, i)).width / 2;
      rightPad = std::max(sizes_.margin, lastHalf + 0.5);
    }
    frameWidth = std::max(20.0, width - leftBlock - rightPad);
    frameHeight = frameWidth * aspect;
    // A long Y title (a spider's normalisation and its source) takes two lines at most:
    // the frame is made taller, up to square, rather than the title narrower.
    while (!panel.y.title.empty() && frameHeight < frameWidth &&
           WrapText(panel.y.title, frameHeight, sizes_.axisTitle, metrics_).size() > 2)
      frameHeight = std::min(frameWidth, frameHeight * 1.05);
    topPad = std::max(tickLine.Height() / 2, 2.0);
    if (!panel.letter.empty()) topPad = std::max(topPad, metrics_.Line(sizes_.panelLetter).Height() + 2);
    if (spider) {
      const double span = panel.x.max - panel.x.min;
      const double spacing = span > 0 ? frameWidth / span : frameWidth;
      turnCategories = widestCategory + 0.5 > spacing || widestValue + 0.5 > spacing;
      // Upright names still need their height along the axis: on a long list in a
      // narrow frame they are set smaller, down to 4.5 points.
      if (turnCategories && std::max(categoryHeight, valueHeight) + 0.3 > spacing && categorySize > 4.5) {
        const double shrink = (spacing - 0.3) / std::max(categoryHeight, valueHeight);
        setCategories(std::max(4.5, categorySize * shrink));
      }
    }
    xTitle = AxisTitle(panel.x.title, frameWidth, breakTitles_.x);
    double xLabels = tickLine.Height();
    if (spider) {
      xLabels = turnCategories ? widestCategory : categoryHeight;
      if (!panel.categoryValues.empty()) xLabels += labelGap + (turnCategories ? widestValue : valueHeight);
    }
    bottomBlock = sizes_.majorTick + labelGap + xLabels +
                  (xTitle.empty() ? 0 : titleGap + TitleBlock(xTitle));
    // A plate's row has the height of its cells: a frame too tall for it is made lower.
    if (maxHeight > 0 && topPad + frameHeight + bottomBlock > maxHeight)
      frameHeight = std::max(20.0, maxHeight - topPad - bottomBlock);
  }
  if (yTitle.size() > 1) titlesBroke_.y = true;
  if (xTitle.size() > 1) titlesBroke_.x = true;
  if (!spider) xTicks = Ticks(panel.x, frameWidth, true);
  yTicks = histogram ? CountTicks(highestBar, frameHeight) : Ticks(panel.y, frameHeight, false);
  // A decade left without its label for want of room is drawn as a minor tick: every
  // major tick of the figure has its number.
  for (AxisTicks* t : {&xTicks, &yTicks}) {
    AxisTicks kept = *t;
    kept.major.clear();
    kept.labelled.clear();
    for (std::size_t i = 0; i < t->major.size(); ++i) {
      if (t->labelled[i]) {
        kept.major.push_back(t->major[i]);
        kept.labelled.push_back(true);
      } else {
        kept.minor.push_back(t->major[i]);
      }
    }
    *t = std::move(kept);
  }

  const PubBox frame{left + leftBlock, top + topPad, left + leftBlock + frameWidth, top + topPad + frameHeight};
  PubPanelFrame map;
  map.kind = panel.kind;
  map.frame = frame;
  map.x = {panel.x.log, panel.x.min, panel.x.max, frame.left, frame.right};
  const double yTop = histogram ? yTicks.major.back() : panel.y.max;
  const double yBottom = histogram ? 0 : panel.y.min;
  map.y = {histogram ? false : panel.y.log, yBottom, yTop, frame.bottom, frame.top};

  const auto place = [&](const PubPoint& p, CanvasPointF& at) {
    return map.x.Place(p.x, at.x) && map.y.Place(p.y, at.y);
  };

  // Behind the points: the fields, then the bars.
  PanelLetter(panel, frame);
  if (!panel.underlay.lines.empty() || !panel.underlay.labels.empty() || !panel.namedLines.empty())
    DrawUnderlay(panel, frame, false, map, Placed(panel, place, frame));
  if (histogram) {
    for (const PubBar& b : panel.bars) {
      double x0 = 0, x1 = 0, y1 = 0;
      if (!map.x.Place(b.x0, x0) || !map.x.Place(b.x1, x1) || !map.y.Place(b.count, y1)) continue;
      x0 = std::clamp(x0, frame.left, frame.right);
      x1 = std::clamp(x1, frame.left, frame.right);
      y1 = std::max(y1, frame.top);
      if (!(x1 > x0) || !(frame.bottom > y1) || b.mark >= figure_.marks.size()) continue;
      const int c = figure_.marks[b.mark].colour;
      Shape({{x0, frame.bottom}, {x1, frame.bottom}, {x1, y1}, {x0, y1}}, c, true, Darkened(c, 0.35),
            sizes_.symbolOutline, "bars", PubLayer::bars);
    }
  }
  DrawDensity(panel, frame, [&](double sx, double sy) {
    return CanvasPointF{frame.left + sx * frame.Width(), frame.bottom - sy * frame.Height()};
  });
  DrawPoints(panel, map, place, frame);
  DrawCurves(panel, map, frame);

  // The frame and the axes.
  Line({{frame.left, frame.top}, {frame.right, frame.top}, {frame.right, frame.bottom}, {frame.left, frame.bottom}},
       true, sizes_.frameLine, kColourBlack, "frame", PubLayer::frame);
  const auto xAt = [&](double v, double& x) { return map.x.Place(v, x) && x >= frame.left - 0.01 && x <= frame.right + 0.01; };
  const auto yAt = [&](double v, double& y) { return map.y.Place(v, y) && y >= frame.top - 0.01 && y <= frame.bottom + 0.01; };
  const double labelTop = frame.bottom + sizes_.majorTick + labelGap;
  if (spider) {
    const double first = std::ceil(panel.x.min - 1e-9), last = std::floor(panel.x.max + 1e-9);
    for (double k = first; k <= last; ++k) {
      double x = 0;
      if (!xAt(k, x)) continue;
      Line({{x, frame.bottom}, {x, frame.bottom + sizes_.majorTick}}, false, sizes_.frameLine, kColourBlack,
           "x-axis/major-ticks", PubLayer::frame);
      const auto i = static_cast<std::size_t>(k);
      if (i < categoryRuns.size() && !categoryRuns[i].empty()) {
        const Measure m = metrics_.Of(categoryRuns[i]);
        const Placement p = turnCategories ? PlaceText(m, x, labelTop, 1, VAlign::middle, 90)
                                           : PlaceText(m, x, labelTop, 0.5, VAlign::top, 0);
        Text(categoryRuns[i], p, turnCategories ? 90 : 0, "x-axis/categories");
      }
      if (i < valueRuns.size() && !valueRuns[i].empty() && !panel.categoryValues[i].empty()) {
        const double top2 = labelTop + (turnCategories ? widestCategory : categoryHeight) + labelGap;
        const Measure m = metrics_.Of(valueRuns[i]);
        const Placement p = turnCategories ? PlaceText(m, x, top2, 1, VAlign::middle, 90)
                                           : PlaceText(m, x, top2, 0.5, VAlign::top, 0);
        Text(valueRuns[i], p, turnCategories ? 90 : 0, "x-axis/normalising-values", PubLayer::texts,
             Rgb(0x40, 0x40, 0x40));
      }
    }
  } else {
    for (std::size_t i = 0; i < xTicks.major.size(); ++i) {
      double x = 0;
      if (!xAt(xTicks.major[i], x)) continue;
      Line({{x, frame.bottom}, {x, frame.bottom + sizes_.majorTick}}, false, sizes_.frameLine, kColourBlack,
           "x-axis/major-ticks", PubLayer::frame);
      if (!xTicks.labelled[i]) continue;
      const std::vector<TextRun> runs = TickRuns(xTicks, i);
      Text(runs, PlaceText(metrics_.Of(runs), x, labelTop, 0.5, VAlign::top, 0), 0, "x-axis/tick-labels");
    }
    for (double v : xTicks.minor) {
      double x = 0;
      if (xAt(v, x))
        Line({{x, frame.bottom}, {x, frame.bottom + sizes_.minorTick}}, false, sizes_.frameLine * 0.75, kColourBlack,
             "x-axis/minor-ticks", PubLayer::frame);
    }
  }
  for (std::size_t i = 0; i < yTicks.major.size(); ++i) {
    double y = 0;
    if (!yAt(yTicks.major[i], y)) continue;
    Line({{frame.left, y}, {frame.left - sizes_.majorTick, y}}, false, sizes_.frameLine, kColourBlack,
         "y-axis/major-ticks", PubLayer::frame);
    if (!yTicks.labelled[i]) continue;
    const std::vector<TextRun> runs = TickRuns(yTicks, i);
    Text(runs, PlaceText(metrics_.Of(runs), frame.left - sizes_.majorTick - labelGap, y, 1, VAlign::middle, 0), 0,
         "y-axis/tick-labels");
  }
  for (double v : yTicks.minor) {
    double y = 0;
    if (yAt(v, y))
      Line({{frame.left, y}, {frame.left - sizes_.minorTick, y}}, false, sizes_.frameLine * 0.75, kColourBlack,
           "y-axis/minor-ticks", PubLayer::frame);
  }
  // The titles: the X title centred under the frame, the Y title turned upright left of
  // the tick labels, both in as many lines as they need.
  double y = frame.bottom + bottomBlock - TitleBlock(xTitle);
  for (const std::string& t : xTitle) {
    const std::vector<TextRun> runs = ChemicalRuns(t, sizes_.axisTitle);
    const Measure m = metrics_.Of(runs);
    Text(runs, PlaceText(m, (frame.left + frame.right) / 2, y, 0.5, VAlign::top, 0), 0, "x-axis/title");
    y += m.Height() + kTitleLeading;
  }
  double x = left;
  for (const std::string& t : yTitle) {
    const std::vector<TextRun> runs = ChemicalRuns(t, sizes_.axisTitle);
    const Measure m = metrics_.Of(runs);
    Text(runs, PlaceText(m, x, (frame.top + frame.bottom) / 2, 0.5, VAlign::top, 90), 90, "y-axis/title");
    x += m.Height() + kTitleLeading;
  }
  DrawPointLabels(panel, place, frame);
  EmptyNote(panel, frame);
  scene_.panels.push_back(map);
  return topPad + frameHeight + bottomBlock;
}

double SceneBuilder::LayoutTrianglePanel(const PubPanel& panel, double left, double top, double width,
                                         double maxHeight) {
  const double labelGap = 2.5;
  std::array<std::vector<TextRun>, 3> apex;
  std::array<Measure, 3> apexSize{};
  for (std::size_t i = 0; i < 3; ++i) {
    apex[i] = ChemicalRuns(panel.apices[i], sizes_.axisTitle);
    apexSize[i] = metrics_.Of(apex[i]);
  }
  const Measure gridLabel = metrics_.Of(PlainRuns("90", sizes_.tick - 1));
  const double gridRoom = panel.grid ? gridLabel.width + 3 : 0;
  const bool down = panel.triangle.down;
  // The corners: upright, Z lower left, X lower right and Y on top; turned, Z at the
  // bottom and Y and X on top, left and right.
  const double sidePad = std::max({gridRoom, apexSize[0].width / 2, apexSize[2].width / 2, apexSize[1].width / 2}) + 1;
  double side = std::max(20.0, width - 2 * sidePad);
  const double topRoom = (down ? std::max(apexSize[1].Height(), apexSize[0].Height()) : apexSize[1].Height()) +
                         labelGap + (panel.grid ? gridLabel.Height() : 0);
  const double bottomRoom = (down ? apexSize[2].Height() : std::max(apexSize[0].Height(), apexSize[2].Height())) +
                            labelGap + (panel.grid ? gridLabel.Height() + 2 : 0);
  if (maxHeight > 0 && topRoom + side * kTriangleHeight + bottomRoom > maxHeight)
    side = std::max(20.0, (maxHeight - topRoom - bottomRoom) / kTriangleHeight);
  const double triangleLeft = left + (width - side) / 2;
  const double height = side * kTriangleHeight;
  const double baseY = top + topRoom + height;  // the lower edge of the box around it
  PubPanelFrame map;
  map.kind = PanelKind::triangle;
  map.side = side;
  map.frame = {triangleLeft, baseY - height, triangleLeft + side, baseY};
  // Shares of TriangleShare: `up` from the lower edge of the box, as the screen places them.
  map.baseLeft = {triangleLeft, baseY};
  CanvasPointF z{triangleLeft, baseY}, xCorner{triangleLeft + side, baseY}, yCorner{triangleLeft + side / 2, baseY - height};
  if (down) {
    z = {triangleLeft + side / 2, baseY};
    xCorner = {triangleLeft + side, baseY - height};
    yCorner = {triangleLeft, baseY - height};
  }
  const CanvasPointF centre{(z.x + xCorner.x + yCorner.x) / 3, (z.y + xCorner.y + yCorner.y) / 3};

  // Points are placed by the triangle diagram's own shares (TriangleShare), zoom and
  // turn included.
  PlotState zoom;
  zoom.triXMin = panel.triangle.xMin;
  zoom.triXMax = panel.triangle.xMax;
  zoom.triYMin = panel.triangle.yMin;
  zoom.triYMax = panel.triangle.yMax;
  zoom.trgDown = panel.triangle.down;
  const auto share = [&](double px, double py, double& across, double& up) {
    return TriangleShare(zoom, px, py, across, up) && std::isfinite(across) && std::isfinite(up);
  };
  const auto place = [&](const PubPoint& p, CanvasPointF& at) {
    double across = 0, up = 0;
    if (!share(p.x, p.y, across, up)) return false;
    at = {map.baseLeft.x + across * side, map.baseLeft.y - up * side};
    return true;
  };

  // The letter at the cell's upper left, beside the apex.
  PanelLetter(panel, {left, top + metrics_.Line(sizes_.panelLetter).Height() + 1.5, left + width, baseY});
  if (panel.grid) {
    for (int i = 1; i <= 9; ++i) {
      const double v = 10.0 * i;
      const std::array<std::array<double, 4>, 3> lines = {{{v, 0, v, 100 - v}, {0, v, 100 - v, v}, {100 - v, 0, 0, 100 - v}}};
      for (const auto& l : lines) {
        CanvasPointF a, b;
        if (!place({static_cast<float>(l[0]), static_cast<float>(l[1]), 0, 0, 0}, a) ||
            !place({static_cast<float>(l[2]), static_cast<float>(l[3]), 0, 0, 0}, b))
          continue;
        if (!ClipToBox(map.frame, a, b)) continue;
        Line({a, b}, false, sizes_.gridLine, kGridGrey, "grid/lines", PubLayer::grid);
      }
      // Each family of lines labelled where it meets an edge: X along the base, Y on
      // the right edge, Z on the left, out from the triangle.
      const std::array<std::array<double, 2>, 3> ends = {{{v, 0}, {100 - v, v}, {0, 100 - v}}};
      for (const auto& e : ends) {
        CanvasPointF at;
        if (!place({static_cast<float>(e[0]), static_cast<float>(e[1]), 0, 0, 0}, at)) continue;
        if (at.x < map.frame.left - 0.01 || at.x > map.frame.right + 0.01 || at.y < map.frame.top - 0.01 ||
            at.y > map.frame.bottom + 0.01)
          continue;
        double dx = at.x - centre.x, dy = at.y - centre.y;
        const double n = std::hypot(dx, dy);
        if (!(n > 0)) continue;
        dx /= n;
        dy /= n;
        const std::vector<TextRun> runs = PlainRuns(FormatTickValue(v, 0), sizes_.tick - 1);
        const Measure m = metrics_.Of(runs);
        const double reach = 1.5 + std::fabs(dx) * m.width / 2 + std::fabs(dy) * m.Height() / 2;
        const Placement p = PlaceText(m, at.x + dx * reach, at.y + dy * reach, 0.5, VAlign::middle, 0);
        if (Free(p.box, bounds_)) Text(runs, p, 0, "grid/labels", PubLayer::texts, Rgb(0x50, 0x50, 0x50));
      }
    }
  }
  if (!panel.underlay.lines.empty() || !panel.underlay.labels.empty() || !panel.namedLines.empty())
    DrawUnderlay(panel, map.frame, true, map, Placed(panel, place, map.frame));
  // Points of a zoomed triangle outside it are cut away with its box.
  DrawDensity(panel, map.frame, [&](double across, double up) {
    return CanvasPointF{map.baseLeft.x + across * side, map.baseLeft.y - up * side};
  });
  DrawPoints(panel, map, place, {map.frame.left - 3, map.frame.top - 3, map.frame.right + 3, map.frame.bottom + 3});
  Line({z, xCorner, yCorner}, true, sizes_.frameLine, kColourBlack, "frame", PubLayer::frame);

  // The corners named by their expressions, out from the middle of the triangle.
  const std::array<CanvasPointF, 3> corners = {xCorner, yCorner, z};
  for (std::size_t i = 0; i < 3; ++i) {
    if (apex[i].empty()) continue;
    const CanvasPointF c = corners[i];
    const bool above = c.y < centre.y - 1;
    Placement p = PlaceText(apexSize[i], c.x, above ? c.y - labelGap : c.y + labelGap + (panel.grid ? gridLabel.Height() + 2 : 0),
                            0.5, above ? VAlign::bottom : VAlign::top, 0);
    // Kept within the figure's width.
    const double shift = std::max(0.0, bounds_.left + sizes_.margin - p.box.left) -
                         std::max(0.0, p.box.right - (bounds_.right - sizes_.margin));
    p.at.x += shift;
    p.box.left += shift;
    p.box.right += shift;
    Text(apex[i], p, 0, "apices");
  }
  DrawPointLabels(panel, place, map.frame);
  EmptyNote(panel, map.frame);
  scene_.panels.push_back(map);
  return topRoom + height + bottomRoom;
}

bool SceneBuilder::InsideCorner(const PubBox& frame, const std::vector<CanvasPointF>& points,
                                const LegendLayout& legend, double& x, double& y) const {
  const double pad = 2, inset = 4;
  const double w = legend.width + 2 * pad, h = legend.height + 2 * pad;
  if (w > frame.Width() * 0.6 || h > frame.Height() * 0.8) return false;
  std::size_t best = std::numeric_limits<std::size_t>::max();
  bool found = false;
  // Top right, top left, bottom right, bottom left: the first of the emptiest wins.
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = corner % 2 == 0, upper = corner < 2;
    const PubBox box{right ? frame.right - inset - w : frame.left + inset, upper ? frame.top + inset : frame.bottom - inset - h,
                     right ? frame.right - inset : frame.left + inset + w, upper ? frame.top + inset + h : frame.bottom - inset};
    bool clear = true;
    for (const PubBox& t : taken_)
      if (t.Overlaps(box)) clear = false;
    if (!clear) continue;
    // A point whose symbol reaches under the box counts.
    const double r = sizes_.symbol / 2;
    std::size_t under = 0;
    for (const CanvasPointF& p : points)
      if (p.x + r > box.left && p.x - r < box.right && p.y + r > box.top && p.y - r < box.bottom) ++under;
    if (under < best) {
      best = under;
      x = box.left + pad;
      y = box.top + pad;
      found = true;
    }
  }
  return found;
}

PubScene SceneBuilder::Build() {
  scene_ = PubScene();
  titlesBroke_ = {};
  taken_.clear();
  markerMarks_.clear();
  codesUsed_.clear();
  lineKey_.clear();
  scene_.designWidthMm = figure_.designWidthMm;
  legend_ = figure_.legend;
  const double width = figure_.designWidthMm * kPointsPerMm;
  const double m = sizes_.margin;
  bounds_ = {0, 0, width, 1e9};
  const int columns = std::max(1, figure_.columns);
  const std::size_t panelCount = figure_.panels.size();
  const int rows = static_cast<int>((panelCount + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
  LegendPlace place = figure_.legendPlace;
  if (place == LegendPlace::inside && (panelCount != 1 || legendBeside_)) place = LegendPlace::right;

  LegendLayout legend = MeasureLegend(1);
  const double legendGap = 6;
  // A legend beside the diagrams takes no more than about a third of the width; a long
  // one is set in columns, or goes below.
  double panelsWidth = width - 2 * m;
  const double estimatedHeight = (width - 2 * m) * 0.75;
  if (place == LegendPlace::right && legend.width > 0) {
    if (legend.width > (width - 2 * m) * 0.42) place = LegendPlace::below;
    else {
      while (legend.height > estimatedHeight * (panelCount > 1 ? 1.6 : 1.0) && legend.columns < 4 &&
             MeasureLegend(legend.columns + 1).width < (width - 2 * m) * 0.42)
        legend = MeasureLegend(legend.columns + 1);
      panelsWidth -= legend.width + legendGap;
    }
  }
  if (place == LegendPlace::below && legend.width > 0) {
    int c = 1;
    while (MeasureLegend(c + 1).width <= width - 2 * m && c < 8) ++c;
    // As few columns as leave no column emptier than one row.
    legend = MeasureLegend(c);
  }

  const double columnGap = 6, rowGap = 4;
  const double cellWidth = (panelsWidth - columnGap * (columns - 1)) / columns;
  double y = m;
  double firstFrameTop = -1;
  for (int r = 0; r < rows; ++r) {
    double rowHeight = 0;
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * columns + c);
      if (i >= panelCount) break;
      const double h = LayoutPanel(figure_.panels[i], m + c * (cellWidth + columnGap), y, cellWidth, 0);
      rowHeight = std::max(rowHeight, h);
      if (firstFrameTop < 0 && !scene_.panels.empty()) firstFrameTop = scene_.panels.back().frame.top;
    }
    y += rowHeight + (r + 1 < rows ? rowGap : 0);
  }
  // A title that had to break in one panel of a plate breaks in all of them: the plate
  // is laid out again so (at most once an axis, the breaks only ever being added).
  if (panelCount > 1 && ((titlesBroke_.x && !breakTitles_.x) || (titlesBroke_.y && !breakTitles_.y))) {
    breakTitles_.x = breakTitles_.x || titlesBroke_.x;
    breakTitles_.y = breakTitles_.y || titlesBroke_.y;
    return Build();
  }
  double height = y;
  if (firstFrameTop < 0) firstFrameTop = m;
  if (legend.width > 0) {
    switch (place) {
      case LegendPlace::right:
        EmitLegend(m + panelsWidth + legendGap, firstFrameTop, legend, false);
        height = std::max(height, firstFrameTop + legend.height);
        break;
      case LegendPlace::below:
        EmitLegend(m, height + 4, legend, false);
        height += 4 + legend.height;
        break;
      case LegendPlace::inside: {
        double lx = 0, ly = 0;
        if (!scene_.panels.empty() &&
            InsideCorner(scene_.panels.front().frame, lastPoints_, legend, lx, ly)) {
          EmitLegend(lx, ly, legend, true);
        } else {
          // No corner has room: the legend goes beside the diagram after all.
          legendBeside_ = true;
          return Build();
        }
        break;
      }
    }
  }
  // The key of the field codes written on the diagram in place of their names, under
  // everything, across the figure, in the size of the field names.
  std::string key;
  for (const PubPanel& p : figure_.panels)
    for (const UnderlayKeyEntry& e : p.underlay.key) {
      if (std::find(codesUsed_.begin(), codesUsed_.end(), e.code) == codesUsed_.end()) continue;
      if (key.find(e.code + " " + e.name + ";") != std::string::npos) continue;
      key += (key.empty() ? "" : " ") + e.code + " " + e.name + ";";
    }
  if (!key.empty()) key.pop_back();
  std::string lines;
  for (const std::string& name : lineKey_)
    if (lines.find(name) == std::string::npos) lines += (lines.empty() ? "" : "; ") + ("dashed line: " + name);
  if (!lines.empty()) key = lines + (key.empty() ? "" : "; " + key);
  if (!key.empty()) {
    const Measure line = metrics_.Line(sizes_.fieldName);
    double ky = height + 3;
    for (const std::string& text : WrapText(key, width - 2 * m, sizes_.fieldName, metrics_, false)) {
      const std::vector<TextRun> runs = PlainRuns(text, sizes_.fieldName);
      Text(runs, PlaceText(metrics_.Of(runs), m, ky, 0, VAlign::top, 0), 0, "key", PubLayer::texts, kFieldNameGrey);
      ky += line.Height();
    }
    height = ky;
  }
  scene_.width = width;
  scene_.height = height + m;
  return std::move(scene_);
}

}  // namespace

bool PubAxisMap::Place(double v, double& at) const {
  if (log) {
    if (!(v > 0) || !(lo > 0) || !(hi > lo)) return false;
    at = from + (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) * (to - from);
  } else {
    if (!(hi != lo)) return false;
    at = from + (v - lo) / (hi - lo) * (to - from);
  }
  return std::isfinite(at);
}

double PubAxisMap::ValueAt(double at) const {
  const double share = to != from ? (at - from) / (to - from) : 0;
  if (log) return std::pow(10.0, std::log10(lo) + share * (std::log10(hi) - std::log10(lo)));
  return lo + share * (hi - lo);
}

PubScene LayoutFigure(const PubFigure& figure, Canvas& metrics) {
  SceneBuilder builder(figure, metrics);
  return builder.Build();
}

}  // namespace geo
