#pragma once
// The layout of an exported figure: the diagram and its legend side by side, each cut to
// what is drawn on it. The figure is laid out in the pixels of the screen windows (the
// drawing code's own units); the device it is written on scales it as a whole, so lines,
// symbols and texts keep their proportions at any size.
#include <functional>
#include <string_view>

#include "render/canvas.h"

namespace geo {

// A box of pixels: left and top included, right and bottom excluded.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A Canvas that draws nothing and finds the box that a drawing covers within its window
// (what falls outside the window is not seen there, so it is not seen in a figure
// either: the barbules that climb above a frame to the window's edge stop there).
// Texts are measured by `metrics`, a canvas of the device the drawing is meant for; it
// is given the font settings and draws nothing.
class ExtentCanvas final : public Canvas {
 public:
  ExtentCanvas(Canvas& metrics, PixelBox window);

  // What the calls so far cover; empty when they drew nothing.
  PixelBox Extent() const;

  void SetPenColour(int colour) override;
  void SetPenWidth(int width) override;
  void SetBrushColour(int colour) override;
  void SetBrushStyle(BrushStyle style) override;
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(std::span<const PixelPoint> points) override;
  void TextOut(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) const override;
  int TextHeight(std::string_view text) const override;
  void SetLineWidthPoints(double points) override;
  void SetLineDash(LineDash dash) override;
  void Polyline(std::span<const CanvasPointF> points, bool closed) override;
  void Shape(std::span<const CanvasPointF> points, bool filled, bool outlined) override;
  void Circle(CanvasPointF centre, double radius, bool filled, bool outlined) override;
  void Marker(const MarkerShape& shape, CanvasPointF at) override;
  void TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) override;
  TextMetrics MeasureRuns(std::span<const TextRun> runs) const override;

 private:
  // Adds the box of a shape outlined with the current pen.
  void Cover(int left, int top, int right, int bottom);
  // Adds the pixels a box of fractional pixels touches, widened by `spread` each way.
  void CoverF(double left, double top, double right, double bottom, double spread);

  Canvas& metrics_;
  PixelBox window_;
  PixelBox extent_;
  int penWidth_ = 1;
  double lineWidthPoints_ = 1;
  int penX_ = 0;
  int penY_ = 0;
};

// One part of a figure: a drawing made for a window of width x height pixels.
struct FigurePart {
  std::function<void(Canvas&)> paint;  // empty: the part is not drawn
  int width = 0;
  int height = 0;
};

// Where the parts go: the box of each part's own window that is shown (empty: the part
// has nothing to show) and where its top-left corner lands in the figure.
struct FigurePlan {
  int width = 0;  // the figure, in screen pixels; 0 x 0 when nothing is drawn
  int height = 0;
  PixelBox diagramBox;
  int diagramX = 0;
  int diagramY = 0;
  PixelBox legendBox;
  int legendX = 0;
  int legendY = 0;
};

// White space around the figure and between the diagram and its legend, screen pixels.
inline constexpr int kFigureMargin = 4;
inline constexpr int kFigureGap = 12;

// The box a part's drawing covers in its window, texts measured by metrics.
PixelBox DrawnBox(const FigurePart& part, Canvas& metrics);

// The diagram's box on the left, the legend's to its right, their tops level, within a
// margin. A part whose box is empty takes no room.
FigurePlan PlanFigure(const PixelBox& diagram, const PixelBox& legend);

}  // namespace geo
