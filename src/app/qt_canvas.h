#pragma once
// The Canvas drawn with a QPainter. PainterCanvas draws on whatever device its painter
// is active on (an exported figure's PDF, SVG or PNG); QtCanvas, the canvas of the
// diagram and legend windows, owns a QImage and opens a painter on it for each call.
// Both measure texts as the windows do, at 96 pixels per inch, so that a figure has the
// layout of the window it comes from. A canvas may be created before the
// QGuiApplication; text needs one to be drawn or measured.
#include <QFont>
#include <QImage>
#include <QRect>
#include <optional>
#include <functional>
#include <string>

#include "render/canvas.h"

class QPainter;

namespace geo {

class PainterCanvas : public Canvas {
 public:
  // Draws with `painter`, active for as long as the canvas draws, in its coordinates.
  // The figures are drawn antialiased; the windows are not, as the drawing code counts
  // their pixels.
  PainterCanvas(QPainter& painter, bool antialiased);

  // Leaves out what falls outside box (canvas pixels, right and bottom excluded): lines
  // are cut at its edge, shapes and texts wholly outside are not drawn. The painter's
  // own clip does the same on most devices; the SVG device writes none.
  void SetClip(const QRect& box);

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
  void Image(int x1, int y1, int x2, int y2, int width, int height, std::span<const int> colours) override;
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

 protected:
  PainterCanvas() = default;
  // Runs one drawing call with a painter ready for it: by default the canvas's own, its
  // state saved around the call.
  virtual void Paint(const std::function<void(QPainter&)>& draw);

 private:
  QFont Font() const;
  // The font of a run of the figures, at kRunScale times its size in pixels (fonts take
  // whole pixel sizes; the text is drawn scaled back down).
  QFont RunFont(double sizePoints) const;
  QPen LinePen(int colour, double widthPoints) const;

  bool Outside(const QRect& shape) const;

  QPainter* painter_ = nullptr;
  bool antialiased_ = false;
  std::optional<QRect> clip_;
  int penColour_ = kColourBlack;
  int penWidth_ = 1;
  int brushColour_ = kColourWhite;
  BrushStyle brushStyle_ = BrushStyle::solid;
  std::string fontName_;
  int fontSize_ = 8;
  int penX_ = 0;
  int penY_ = 0;
  double lineWidthPoints_ = 1;
  LineDash dash_ = LineDash::solid;
};

class QtCanvas final : public PainterCanvas {
 public:
  // A white image of width x height pixels (at least 1 x 1).
  QtCanvas(int width, int height);

  // Replaces the image by a white one of the new size; the pen, brush and font stay.
  void Resize(int width, int height);
  const QImage& image() const { return image_; }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

 protected:
  void Paint(const std::function<void(QPainter&)>& draw) override;

 private:
  QImage image_;
};

}  // namespace geo
