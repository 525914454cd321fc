#include "app/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "app/cp1252.h"

namespace geo {

namespace {

// Texts are measured and drawn at 96 pixels per inch, whatever the screen says, so that
// a diagram has the same layout on every machine and in the offscreen tests.
constexpr int kDotsPerMetre = 3780;  // 96 per inch
constexpr double kPixelsPerPoint = 96.0 / 72.0;

QColor ToQColor(int colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// "Times New Roman" is asked for by name; where it is not installed its metric twin
// Liberation Serif (same widths) takes its place, and a plain serif font after that.
void RegisterSubstitutes() {
  static const bool done = [] {
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif",
                                                   "serif"});
    return true;
  }();
  (void)done;
}

QImage WhiteImage(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  image.fill(Qt::white);
  return image;
}

}  // namespace

QtCanvas::QtCanvas(int width, int height) : image_(WhiteImage(width, height)) {}

void QtCanvas::Resize(int width, int height) { image_ = WhiteImage(width, height); }

void QtCanvas::SetPenColour(int colour) { penColour_ = colour; }
void QtCanvas::SetPenWidth(int width) { penWidth_ = std::max(width, 1); }
void QtCanvas::SetBrushColour(int colour) { brushColour_ = colour; }
void QtCanvas::SetBrushStyle(BrushStyle style) { brushStyle_ = style; }
void QtCanvas::SetFontName(std::string_view name) { fontName_ = std::string(name); }
void QtCanvas::SetFontSize(int points) { fontSize_ = std::max(points, 1); }

QFont QtCanvas::Font() const {
  RegisterSubstitutes();
  QFont font;
  if (!fontName_.empty()) font.setFamily(FromCp1252(fontName_));
  font.setStyleHint(QFont::Serif);
  // Pixel size from the point size at 96 per inch, so the result does not depend on the
  // resolution Qt believes the screen has.
  font.setPixelSize(std::max(1, static_cast<int>(fontSize_ * kPixelsPerPoint + 0.5)));
  return font;
}

namespace {

// A pen of whole-pixel width with square ends, as the drawing code counts its pixels.
QPen MakePen(int colour, int width) {
  QPen pen(ToQColor(colour));
  pen.setWidth(width);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

void QtCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void QtCanvas::LineTo(int x, int y) {
  QPainter painter(&image_);
  QPen pen = MakePen(penColour_, penWidth_);
  // The end pixel of a thin line is not part of it; a flat cap stops the line there. A
  // thicker pen covers its ends with a cap of half its width, so that two frame lines
  // meeting at a corner close it, and a thick cross is as long at both ends.
  if (penWidth_ == 1) pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}

namespace {

void PrepareShape(QPainter& painter, int penColour, int penWidth, int brushColour,
                  BrushStyle style) {
  painter.setPen(MakePen(penColour, penWidth));
  if (style == BrushStyle::solid) painter.setBrush(ToQColor(brushColour));
  else painter.setBrush(Qt::NoBrush);
}

}  // namespace

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  QPainter painter(&image_);
  PrepareShape(painter, penColour_, penWidth_, brushColour_, brushStyle_);
  // The box covers columns x1 to x2 - 1 and rows y1 to y2 - 1; a 1-pixel pen draws its
  // outline on the outermost of them.
  painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  PrepareShape(painter, penColour_, penWidth_, brushColour_, brushStyle_);
  painter.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QtCanvas::Polygon(std::span<const PixelPoint> points) {
  if (points.empty()) return;
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const PixelPoint& p : points) polygon << QPoint(p.x, p.y);
  QPainter painter(&image_);
  PrepareShape(painter, penColour_, penWidth_, brushColour_, brushStyle_);
  painter.drawPolygon(polygon);
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const QString s = FromCp1252(text);
  const QFont font = Font();
  QPainter painter(&image_);
  painter.setFont(font);
  const QFontMetrics metrics(font, &image_);
  const QRect box(x, y, metrics.horizontalAdvance(s), metrics.height());
  if (brushStyle_ == BrushStyle::solid) painter.fillRect(box, ToQColor(brushColour_));
  painter.setPen(Qt::black);
  painter.drawText(x, y + metrics.ascent(), s);
}

int QtCanvas::TextWidth(std::string_view text) const {
  return QFontMetrics(Font(), &image_).horizontalAdvance(FromCp1252(text));
}

int QtCanvas::TextHeight(std::string_view text) const {
  (void)text;  // every text of a font has the font's line height
  return QFontMetrics(Font(), &image_).height();
}

}  // namespace geo
