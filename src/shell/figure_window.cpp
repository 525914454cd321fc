// View > "Figure Window": the diagram drawn in the style of the figures for papers,
// exactly as "Export Diagram..." writes it, and its zoom, which sets the axis ranges of
// the export and of nothing else.
#include <cmath>

#include "base/text_utils.h"
#include "render/recording_canvas.h"
#include "shell/commands.h"
#include "shell/publication.h"
#include "shell/session.h"

namespace geo {

namespace {

using C = ControlId;
using K = DiagramKind;

std::string RangeText(double a, double b) { return FormatGeneral5(a) + " to " + FormatGeneral5(b); }

// Two diagrams with equal keys share a zoom: the key joins the kind's number, each default title
// and, when a template is chosen, its code, with "|" between. FigureDrawn compares it with the key
// last kept.
std::string ZoomKey(const Session& s) {
  std::string key = std::to_string(static_cast<int>(s.shell.diagramKind));
  for (const std::string& t : DefaultFigureTitles(s)) key += "|" + t;
  if (const ClassTemplate* tpl = ChosenTemplate(s)) key += "|" + tpl->code;
  return key;
}

// A triangle is drawn but has no axis ranges, so FigureShownRanges gives nothing for it and
// ApplyFigureZoom leaves the settings alone.
bool Zoomable(const Session& s) {
  const K kind = s.shell.diagramKind;
  return s.view.drawn && kind != K::none && kind != K::triangle;
}

// Without a zoom the caption is emptied, which also removes the text of an earlier zoom. A
// histogram names its X range only.
void ShowZoomStatus(Session& s) {
  const std::optional<FigureRanges> r = FigureShownRanges(s);
  std::string status;
  if (s.exporting.zoom && r)
    status = "Zoom: X " + RangeText(r->x1, r->x2) +
             (s.shell.diagramKind == K::histogram ? std::string() : ", Y " + RangeText(r->y1, r->y2)) +
             " (Home: the diagram's own ranges)";
  s[C::lbFigureStatus].caption = status;
}

}  // namespace

// Only marks the scene as stale; the layout is done by the next RefreshFigure, so several changes
// in a row cost one layout.
void FigureChanged(Session& s) { ++s.figure.revision; }

// The window must be visible before the refresh, since RefreshFigure does nothing for a hidden
// one.
void FigureWindowCommand(Session& s) {
  s[WindowId::TFigureForm].visible = true;
  FigureChanged(s);
  RefreshFigure(s);
}

// A redraw under the same key keeps the zoom and its history; another kind, title or template
// drops both, as old ranges would not fit the new axes.
void FigureDrawn(Session& s) {
  const std::string key = ZoomKey(s);
  if (key != s.figure.zoomKey) {
    s.exporting.zoom.reset();
    s.exporting.zoomHistory.clear();
    s.figure.zoomKey = key;
  }
  FigureChanged(s);
}

void RefreshFigure(Session& s) {
  FigureView& f = s.figure;
  if (!s[WindowId::TFigureForm].visible || f.built == f.revision) return;
  // Stamped before the early return below, so that a window without a diagram also counts as built
  // and is not worked through again.
  f.built = f.revision;
  f.scene = PubScene();
  f.picks = DiagramView();
  if (!s.view.drawn || s.shell.diagramKind == K::none) {
    s[C::lbFigureStatus].caption = "Draw a diagram (DRAW) to see it here";
    return;
  }
  RecordingCanvas fixed;
  // The front end's text metrics are used when it has them, else those of the recording canvas.
  Canvas* metrics = s.frontEnd.FigureMetrics();
  f.scene = LayoutFigure(DiagramFigure(s), metrics != nullptr ? *metrics : fixed);
  // The points as the scene places them, for identify.
  DescribeView(s, f.picks);
  std::vector<IndexedPixel> places;
  places.reserve(f.scene.points.size());
  f.picks.points.reserve(f.scene.points.size());
  // Places and picks grow in step: the index answers with a position in places, and IdentifyIn
  // uses it as the subscript into picks.points.
  for (const PubMarker& m : f.scene.points) {
    places.push_back({static_cast<std::int32_t>(std::lround(m.x * kFigureIndexUnit)),
                      static_cast<std::int32_t>(std::lround(m.y * kFigureIndexUnit))});
    f.picks.points.push_back(PickOfPoint(s, s.shell.diagramKind, m.index));
  }
  f.picks.index = PointIndex(places, static_cast<int>(std::ceil(f.scene.width * kFigureIndexUnit)),
                             static_cast<int>(std::ceil(f.scene.height * kFigureIndexUnit)));
  ShowZoomStatus(s);
}

std::optional<FigureRanges> FigureShownRanges(const Session& s) {
  if (!Zoomable(s)) return std::nullopt;
  if (s.exporting.zoom) return s.exporting.zoom;
  return FigureHomeRanges(s);
}

// Returns nothing on success, also when the zoom is already the one asked for, and otherwise the
// message to show. Empty ranges mean the diagram's own ranges.
std::optional<std::string> SetFigureZoom(Session& s, const std::optional<FigureRanges>& ranges) {
  if (!s.view.drawn || s.shell.diagramKind == K::none)
    return std::string("There is no diagram to zoom: draw one first (DRAW)");
  if (s.shell.diagramKind == K::triangle) return std::string("A triangle has no axis ranges to zoom");
  std::optional<FigureRanges> zoom = ranges;
  if (zoom) {
    FigureRanges& r = *zoom;
    if (r.x1 > r.x2) std::swap(r.x1, r.x2);
    if (r.y1 > r.y2) std::swap(r.y1, r.y2);
    const PubFigure f = DiagramFigure(s);
    const bool logX = !f.panels.empty() && f.panels[0].x.log;
    const bool logY = !f.panels.empty() && f.panels[0].y.log && s.shell.diagramKind != K::histogram;
    const bool finite = std::isfinite(r.x1) && std::isfinite(r.x2) && std::isfinite(r.y1) && std::isfinite(r.y2);
    // After the swaps only equal ends can fail the length tests. A histogram's Y range may have no
    // length, but its ends must still be finite.
    if (!finite || !(r.x2 > r.x1) || (s.shell.diagramKind != K::histogram && !(r.y2 > r.y1)))
      return std::string("A zoom needs a range of some length on each axis: X1 < X2 and Y1 < Y2");
    // Testing the lower end is enough, as the upper one is greater.
    if ((logX && !(r.x1 > 0)) || (logY && !(r.y1 > 0)))
      return std::string("A logarithmic axis has no place for values that are not above 0");
  }
  if (zoom == s.exporting.zoom) return std::nullopt;
  // An empty entry stands for the diagram's own ranges, so that going back can reach them too.
  s.exporting.zoomHistory.push_back(s.exporting.zoom);
  // The zooms before: enough for any exploration, not an endless list.
  if (s.exporting.zoomHistory.size() > 100) s.exporting.zoomHistory.erase(s.exporting.zoomHistory.begin());
  s.exporting.zoom = zoom;
  s.figure.zoomKey = ZoomKey(s);
  FigureChanged(s);
  RefreshFigure(s);
  // RefreshFigure returns early while the window is hidden, so the caption is set here as well.
  ShowZoomStatus(s);
  return std::nullopt;
}

// Each step back removes its entry and does not keep the zoom it leaves; false means there was
// nothing to go back to.
bool BackFigureZoom(Session& s) {
  if (s.exporting.zoomHistory.empty()) return false;
  s.exporting.zoom = s.exporting.zoomHistory.back();
  s.exporting.zoomHistory.pop_back();
  FigureChanged(s);
  RefreshFigure(s);
  ShowZoomStatus(s);
  return true;
}

// Writes the zoom into the axis edits of the diagram's settings; it does not redraw.
void ApplyFigureZoom(Session& s) {
  const std::optional<FigureRanges> r = s.exporting.zoom;
  if (!r || !Zoomable(s)) return;
  const PlotState& plot = s.plot;
  const auto put = [&](int axis, double lo, double hi, C hiEdit, C loEdit) {
    if (plot.logScale[static_cast<std::size_t>(axis)]) {
      // A logarithmic axis of the diagram has its top and whole decades.
      s[hiEdit].text = FormatGeneral5(hi);
      // The low edit takes a count of decades, from 1 to 5. For 3 to 500 the ratio is about 167,
      // its logarithm 2.2, so 3 decades. The small subtraction keeps a ratio of 1000 at 3 when
      // rounding lands just above it.
      s[loEdit].text = std::to_string(std::clamp(static_cast<int>(std::ceil(std::log10(hi / lo) - 1e-9)), 1, 5));
    } else {
      s[hiEdit].text = FormatGeneral5(hi);
      s[loEdit].text = FormatGeneral5(lo);
    }
  };
  switch (s.shell.diagramKind) {
    case K::xy:
    case K::profile:
      put(0, r->x1, r->x2, C::edXHih, C::edXLow);
      put(1, r->y1, r->y2, C::edYHih, C::edYLow);
      break;
    case K::histogram: put(0, r->x1, r->x2, C::edXHih, C::edXLow); break;
    case K::spider: put(1, r->y1, r->y2, C::edYHih, C::edYLow); break;
    case K::triangle:
    case K::none: break;
  }
}

std::optional<SampleIdentity> IdentifyFigureAt(const Session& s, double x, double y) {
  const FigureView& f = s.figure;
  // A stale scene no longer matches its picks, so nothing is identified until the next refresh.
  if (f.built != f.revision || f.scene.Empty()) return std::nullopt;
  // Within about a symbol's size of its centre.
  const int reach = static_cast<int>(std::lround(3.0 * kFigureIndexUnit));
  return IdentifyIn(s, f.picks, static_cast<int>(std::lround(x * kFigureIndexUnit)),
                    static_cast<int>(std::lround(y * kFigureIndexUnit)), reach);
}

}  // namespace geo
