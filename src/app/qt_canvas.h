#pragma once
// The Canvas of the diagram and legend windows: draws with QPainter on a QImage that the
// canvas owns and the window shows. It may be created before the QGuiApplication; text
// needs one to be drawn or measured.
#include <QFont>
#include <QImage>
#include <string>

#include "render/canvas.h"

namespace geo {

class QtCanvas final : public Canvas {
 public:
  // A white image of width x height pixels (at least 1 x 1).
  QtCanvas(int width, int height);

  // Replaces the image by a white one of the new size; the pen, brush and font stay.
  void Resize(int width, int height);
  const QImage& image() const { return image_; }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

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

 private:
  QFont Font() const;

  QImage image_;
  int penColour_ = kColourBlack;
  int penWidth_ = 1;
  int brushColour_ = kColourWhite;
  BrushStyle brushStyle_ = BrushStyle::solid;
  std::string fontName_;
  int fontSize_ = 8;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace geo
