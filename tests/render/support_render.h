#pragma once
// Helpers of the drawing tests: a plot state with a frame, and readers of what a
// RecordingCanvas was asked to draw.
#include <algorithm>
#include <vector>

#include "plot/plot_state.h"
#include "render/recording_canvas.h"

namespace geo::test {

// A 530 x 530 diagram with the margins of the X-Y diagrams: frame 30..500 both ways.
inline PlotState FramedPlot(int width = 530, int height = 530) {
  PlotState plot;
  SetMargins(plot, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 30, 30,
             30, 30);
  return plot;
}

// The polygons drawn, as point lists.
inline std::vector<std::vector<PixelPoint>> Polygons(const RecordingCanvas& canvas) {
  std::vector<std::vector<PixelPoint>> out;
  for (const CanvasCall& c : canvas.Of(CanvasOp::polygon)) {
    std::vector<PixelPoint> points;
    for (std::size_t i = 0; i + 1 < c.args.size(); i += 2) points.push_back({c.args[i], c.args[i + 1]});
    out.push_back(points);
  }
  return out;
}

template <class Pred>
std::vector<RecordedLine> LinesWhere(const RecordingCanvas& canvas, Pred pred) {
  std::vector<RecordedLine> out;
  for (const RecordedLine& l : canvas.Lines())
    if (pred(l)) out.push_back(l);
  return out;
}

inline bool HasText(const RecordingCanvas& canvas, const std::string& text) {
  const auto texts = canvas.Texts();
  return std::any_of(texts.begin(), texts.end(), [&](const RecordedText& t) { return t.text == text; });
}

inline RecordedText TextOf(const RecordingCanvas& canvas, const std::string& text) {
  for (const RecordedText& t : canvas.Texts())
    if (t.text == text) return t;
  return {-9999, -9999, "", "", 0, BrushStyle::clear};
}

}  // namespace geo::test
