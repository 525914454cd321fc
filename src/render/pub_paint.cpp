// Painting a laid-out figure on a Canvas, and the checks of its layout.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/text_utils.h"
#include "render/pub_figure.h"

namespace geo {

namespace {

// A point is 1/72 inch and a pixel 1/96, so one point is 1.333 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The groups of the figure are paths ("panel:1/x-axis/tick-labels"); the canvas is told
// where one ends and the next begins.
class GroupPath {
 public:
  explicit GroupPath(Canvas& canvas) : canvas_(canvas) {}
  // An empty path has no parts, so this ends whatever is still open and leaves the canvas with as
  // many EndGroup as BeginGroup calls.
  ~GroupPath() { Enter(""); }
  // A copy would hold the same open groups and end them a second time.
  GroupPath(const GroupPath&) = delete;
  GroupPath& operator=(const GroupPath&) = delete;

  // Goes from the open groups to path with the fewest calls. From "panel:1/x-axis/tick-labels" to
  // "panel:1/x-axis/title" the first two parts agree, so one group ends and one begins; entering
  // the same path again does nothing. Empty parts, as in "a//b", are dropped.
  void Enter(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
      const std::size_t slash = path.find('/', i);
      const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
      if (end > i) parts.emplace_back(path.substr(i, end - i));
      i = end + 1;
    }
    std::size_t common = 0;
    while (common < parts.size() && common < open_.size() && parts[common] == open_[common]) ++common;
    // Groups nest, so those not shared must end, innermost first, before new ones begin.
    while (open_.size() > common) {
      canvas_.EndGroup();
      open_.pop_back();
    }
    for (std::size_t k = common; k < parts.size(); ++k) {
      canvas_.BeginGroup(parts[k]);
      open_.push_back(parts[k]);
    }
  }

 private:
  Canvas& canvas_;
  std::vector<std::string> open_;
};

MarkerShape Scaled(const MarkerShape& m, double k) {
  MarkerShape s = m;
  s.circleRadius *= k;
  for (auto& outline : s.outlines)
    for (CanvasPointF& p : outline) p = {p.x * k, p.y * k};
  for (auto& [a, b] : s.strokes) {
    a = {a.x * k, a.y * k};
    b = {b.x * k, b.y * k};
  }
  // The width stays in points, since the canvas turns points into pixels itself. At k = 8/3 it
  // doubles, while the coordinates above grow 2.667 times.
  s.lineWidthPoints *= k / kPixelsPerPoint;
  return s;
}

std::vector<CanvasPointF> ScaledPoints(const std::vector<CanvasPointF>& points, double k) {
  std::vector<CanvasPointF> out;
  out.reserve(points.size());
  for (const CanvasPointF& p : points) out.push_back({p.x * k, p.y * k});
  return out;
}

std::string Describe(const PubText& t) {
  std::string text;
  for (const TextRun& r : t.runs) text += r.text;
  return "text \"" + text + "\" (" + t.group + ")";
}

}  // namespace

void PaintScene(const PubScene& scene, Canvas& canvas, double pixelsPerPoint) {
  const double k = pixelsPerPoint;
  // At 1.333 pixels per point f is 1 and widths and font sizes pass unchanged; at 2.667 it is 2,
  // and a 0.5 point line is set to 1 point. Positions take k, sizes in points take f.
  const double f = k / kPixelsPerPoint;  // canvas points to a point of the scene
  canvas.SetFontName(kFigureFont);
  std::vector<MarkerShape> markers;
  markers.reserve(scene.markers.size());
  // Scaled once, as many points may share a marker; the order is kept, so the marker index of a
  // point holds for this list too.
  for (const MarkerShape& m : scene.markers) markers.push_back(Scaled(m, k));

  std::vector<PubScene::Item> order = scene.order;
  // The sort has to be stable: items of one layer keep their order in scene.order, which decides
  // what covers what.
  std::stable_sort(order.begin(), order.end(),
                   [](const PubScene::Item& a, const PubScene::Item& b) { return a.layer < b.layer; });
  // Lives outside the loop, so a group stays open across neighbouring items of the same path; the
  // destructor closes the last ones on return.
  GroupPath groups(canvas);
  for (const PubScene::Item& item : order) {
    switch (item.kind) {
      case PubScene::ItemKind::line: {
        const PubLine& l = scene.lines[item.index];
        groups.Enter(l.group);
        canvas.SetPenColour(l.colour);
        canvas.SetLineWidthPoints(l.width * f);
        canvas.SetLineDash(l.dash);
        const std::vector<CanvasPointF> points = ScaledPoints(l.points, k);
        canvas.Polyline(points, l.closed);
        // Text and marker items do not set the dash, so a line puts it back to solid.
        canvas.SetLineDash(LineDash::solid);
        break;
      }
      case PubScene::ItemKind::shape: {
        const PubShape& s = scene.shapes[item.index];
        groups.Enter(s.group);
        canvas.SetBrushColour(s.fill);
        canvas.SetPenColour(s.outline);
        canvas.SetLineWidthPoints(s.width * f);
        canvas.SetLineDash(LineDash::solid);
        const std::vector<CanvasPointF> points = ScaledPoints(s.points, k);
        canvas.Shape(points, s.filled, s.outlined);
        break;
      }
      case PubScene::ItemKind::text: {
        const PubText& t = scene.texts[item.index];
        groups.Enter(t.group);
        // The scene is const, so sizes and rises are scaled in a copy.
        std::vector<TextRun> runs = t.runs;
        for (TextRun& r : runs) {
          r.sizePoints *= f;
          r.risePoints *= f;
        }
        canvas.SetPenColour(t.colour);
        canvas.TextRuns({t.at.x * k, t.at.y * k}, runs, t.degrees);
        break;
      }
      case PubScene::ItemKind::glyph: {
        const PubMarker& g = scene.glyphs[item.index];
        groups.Enter(item.index < scene.glyphGroups.size() ? scene.glyphGroups[item.index] : "legend");
        if (g.marker < markers.size()) canvas.Marker(markers[g.marker], {g.x * k, g.y * k});
        break;
      }
      case PubScene::ItemKind::panelPoints: {
        if (item.index >= scene.panels.size()) break;
        const PubPanelFrame& p = scene.panels[item.index];
        groups.Enter("panel:" + std::to_string(item.index + 1) + "/points");
        // A panel's points are one run of scene.points, cut at the end of the list: with 120
        // points, a panel of 50 starting at 100 stops at 120.
        const std::size_t end = std::min(scene.points.size(), p.firstPoint + p.pointCount);
        for (std::size_t i = p.firstPoint; i < end; ++i) {
          const PubMarker& m = scene.points[i];
          if (m.marker < markers.size()) canvas.Marker(markers[m.marker], {m.x * k, m.y * k});
        }
        break;
      }
    }
  }
}

// Each text is compared with the later ones only, so a pair is listed once, smaller index first.
// The work grows with the square of the number of texts.
std::vector<std::pair<std::size_t, std::size_t>> OverlappingTexts(const PubScene& scene) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  // Boxes that only touch, or meet by a hair's breadth of rounding, do not overlap.
  constexpr double kTouch = 1e-6;
  for (std::size_t i = 0; i < scene.texts.size(); ++i) {
    const PubBox& a = scene.texts[i].box;
    for (std::size_t j = i + 1; j < scene.texts.size(); ++j) {
      const PubBox& b = scene.texts[j].box;
      // Boxes overlap when they do so both across and down. Spans 0 to 10 and 10 to 20 do not, as
      // 10 is not below 10 - kTouch.
      if (a.left < b.right - kTouch && b.left < a.right - kTouch && a.top < b.bottom - kTouch &&
          b.top < a.bottom - kTouch)
        out.emplace_back(i, j);
    }
  }
  return out;
}

std::vector<std::string> PartsOutside(const PubScene& scene) {
  std::vector<std::string> out;
  constexpr double kTolerance = 1e-6;
  const PubBox figure{-kTolerance, -kTolerance, scene.width + kTolerance, scene.height + kTolerance};
  const auto inside = [&](double x, double y) {
    return x >= figure.left && x <= figure.right && y >= figure.top && y <= figure.bottom;
  };
  for (const PubText& t : scene.texts)
    if (!t.box.Within(figure)) out.push_back(Describe(t));
  for (const PubLine& l : scene.lines) {
    // Half the width lies on either side of the line, so two opposite corners of a square about
    // each point are tested.
    const double reach = l.width / 2;
    for (const CanvasPointF& p : l.points)
      if (!inside(p.x - reach, p.y - reach) || !inside(p.x + reach, p.y + reach)) {
        out.push_back("line of " + l.group + " at " + FormatGeneral5(p.x) + ", " + FormatGeneral5(p.y));
        // One report for a line is enough, naming its first point outside.
        break;
      }
  }
  for (const PubShape& s : scene.shapes)
    for (const CanvasPointF& p : s.points)
      if (!inside(p.x, p.y)) {
        out.push_back("shape of " + s.group);
        break;
      }
  const auto markerReach = [&](std::uint32_t marker) {
    // An unknown marker has no reach, which leaves only its centre to be tested.
    if (marker >= scene.markers.size()) return 0.0;
    const MarkerShape& m = scene.markers[marker];
    double r = m.circleRadius;
    // The farthest corner counts: a square of half side 3 reaches 4.24.
    for (const auto& o : m.outlines)
      for (const CanvasPointF& p : o) r = std::max(r, std::hypot(p.x, p.y));
    return r + m.lineWidthPoints / 2;
  };
  for (const std::vector<PubMarker>* list : {&scene.points, &scene.glyphs})
    for (const PubMarker& m : *list) {
      const double r = markerReach(m.marker);
      if (!inside(m.x - r, m.y - r) || !inside(m.x + r, m.y + r)) {
        out.push_back("symbol at " + FormatGeneral5(m.x) + ", " + FormatGeneral5(m.y));
        // Leaves the inner loop only, so the points and the glyphs give at most one report each.
        break;
      }
    }
  return out;
}

}  // namespace geo
