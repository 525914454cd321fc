#include "app/qt_canvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "app/cp1252.h"

namespace geo {

namespace {

// Texts are measured and drawn at 96 pixels per inch, whatever the screen says, so that
// a diagram has the same layout on every machine, in the offscreen tests and in the
// figures exported from it.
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

// The device texts are measured on: an image at 96 pixels per inch, like the windows'.
const QImage& MeasuringDevice() {
  static const QImage device = WhiteImage(1, 1);
  return device;
}

// A pen of whole-pixel width with square ends, as the drawing code counts its pixels.
QPen MakePen(int colour, int width) {
  QPen pen(ToQColor(colour));
  pen.setWidth(width);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void PrepareShape(QPainter& painter, int penColour, int penWidth, int brushColour, BrushStyle style) {
  painter.setPen(MakePen(penColour, penWidth));
  if (style == BrushStyle::solid) painter.setBrush(ToQColor(brushColour));
  else painter.setBrush(Qt::NoBrush);
}

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter, bool antialiased)
    : painter_(&painter), antialiased_(antialiased) {}

void PainterCanvas::Paint(const std::function<void(QPainter&)>& draw) {
  if (painter_ == nullptr || !painter_->isActive()) return;
  painter_->save();
  painter_->setRenderHint(QPainter::Antialiasing, antialiased_);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  draw(*painter_);
  painter_->restore();
}

void PainterCanvas::SetClip(const QRect& box) { clip_ = box; }

bool PainterCanvas::Outside(const QRect& shape) const { return clip_ && !clip_->intersects(shape); }

namespace {

// The part of the line from a to b within the pixels of box (Liang and Barsky's
// clipping); false when none of it is.
bool CutLine(const QRect& box, QPointF& a, QPointF& b) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double t0 = 0, t1 = 1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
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
  const QPointF start = a;
  a = start + QPointF(dx * t0, dy * t0);
  b = start + QPointF(dx * t1, dy * t1);
  return true;
}

}  // namespace

void PainterCanvas::SetPenColour(int colour) { penColour_ = colour; }
void PainterCanvas::SetPenWidth(int width) { penWidth_ = std::max(width, 1); }
void PainterCanvas::SetBrushColour(int colour) { brushColour_ = colour; }
void PainterCanvas::SetBrushStyle(BrushStyle style) { brushStyle_ = style; }
void PainterCanvas::SetFontName(std::string_view name) { fontName_ = std::string(name); }
void PainterCanvas::SetFontSize(int points) { fontSize_ = std::max(points, 1); }

QFont PainterCanvas::Font() const {
  RegisterSubstitutes();
  QFont font;
  if (!fontName_.empty()) font.setFamily(FromCp1252(fontName_));
  font.setStyleHint(QFont::Serif);
  // Pixel size from the point size at 96 per inch, so the result does not depend on the
  // resolution Qt believes the screen has.
  font.setPixelSize(std::max(1, static_cast<int>(fontSize_ * kPixelsPerPoint + 0.5)));
  return font;
}

void PainterCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void PainterCanvas::LineTo(int x, int y) {
  QPointF from(penX_, penY_), to(x, y);
  penX_ = x;
  penY_ = y;
  if (clip_ && !CutLine(*clip_, from, to)) return;
  Paint([&](QPainter& painter) {
    QPen pen = MakePen(penColour_, penWidth_);
    // The end pixel of a thin line is not part of it; a flat cap stops the line there. A
    // thicker pen covers its ends with a cap of half its width, so that two frame lines
    // meeting at a corner close it, and a thick cross is as long at both ends.
    if (penWidth_ == 1) pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
  });
}

void PainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1 || Outside(QRect(x1, y1, x2 - x1, y2 - y1))) return;
  Paint([&](QPainter& painter) {
    PrepareShape(painter, penColour_, penWidth_, brushColour_, brushStyle_);
    // The box covers columns x1 to x2 - 1 and rows y1 to y2 - 1; a 1-pixel pen draws its
    // outline on the outermost of them.
    painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
  });
}

void PainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1 || Outside(QRect(x1, y1, x2 - x1, y2 - y1))) return;
  Paint([&](QPainter& painter) {
    PrepareShape(painter, penColour_, penWidth_, brushColour_, brushStyle_);
    painter.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
  });
}

void PainterCanvas::Polygon(std::span<const PixelPoint> points) {
  if (points.empty()) return;
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const PixelPoint& p : points) polygon << QPoint(p.x, p.y);
  if (Outside(polygon.boundingRect())) return;
  Paint([&](QPainter& painter) {
    PrepareShape(painter, penColour_, penWidth_, brushColour_, brushStyle_);
    painter.drawPolygon(polygon);
  });
}

void PainterCanvas::Image(int x1, int y1, int x2, int y2, int width, int height, std::span<const int> colours) {
  if (width <= 0 || height <= 0 || x2 <= x1 || y2 <= y1 ||
      colours.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  const QRect box(x1, y1, x2 - x1, y2 - y1);
  if (Outside(box)) return;
  QImage picture(width, height, QImage::Format_ARGB32);
  for (int j = 0; j < height; ++j) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(j));
    for (int i = 0; i < width; ++i) {
      const int c = colours[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)];
      line[i] = c == kTransparent ? qRgba(0, 0, 0, 0) : qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  Paint([&](QPainter& painter) {
    // A figure scales the picture smoothly; the windows show its pixels as they are.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, antialiased_);
    painter.drawImage(box, picture);
  });
}

void PainterCanvas::TextOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const QString s = FromCp1252(text);
  const QFont font = Font();
  const QFontMetrics metrics(font, &MeasuringDevice());
  const QRect box(x, y, metrics.horizontalAdvance(s), metrics.height());
  if (Outside(box)) return;
  Paint([&](QPainter& painter) {
    painter.setFont(font);
    if (brushStyle_ == BrushStyle::solid) painter.fillRect(box, ToQColor(brushColour_));
    painter.setPen(Qt::black);
    painter.drawText(x, y + metrics.ascent(), s);
  });
}

int PainterCanvas::TextWidth(std::string_view text) const {
  return QFontMetrics(Font(), &MeasuringDevice()).horizontalAdvance(FromCp1252(text));
}

int PainterCanvas::TextHeight(std::string_view text) const {
  (void)text;  // every text of a font has the font's line height
  return QFontMetrics(Font(), &MeasuringDevice()).height();
}

namespace {

// Fonts take whole pixel sizes, and a figure's texts are fractions of a pixel at the
// screen's 96 per inch: they are set 64 times as large and drawn scaled down, so that
// their size and their advance are exact and the same on every device.
constexpr double kRunScale = 64;

// A figure's font where it is installed, its metric twin or a plain sans-serif after it.
void RegisterSansSubstitutes() {
  static const bool done = [] {
    QFont::insertSubstitutions("Liberation Sans", {"Arimo", "DejaVu Sans", "sans-serif"});
    return true;
  }();
  (void)done;
}

}  // namespace

QFont PainterCanvas::RunFont(double sizePoints) const {
  RegisterSansSubstitutes();
  QFont font;
  if (!fontName_.empty()) font.setFamily(FromCp1252(fontName_));
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(sizePoints * kPixelsPerPoint * kRunScale))));
  return font;
}

QPen PainterCanvas::LinePen(int colour, double widthPoints) const {
  QPen pen(ToQColor(colour));
  const double width = std::max(widthPoints, 0.01) * kPixelsPerPoint;
  pen.setWidthF(width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // Dashes of 3.5 points and gaps of 2, dots of 0.5 and gaps of 1.5, whatever the width:
  // Qt counts a pattern in widths of the pen.
  const double w = std::max(widthPoints, 0.01);
  if (dash_ == LineDash::dashed) pen.setDashPattern({3.5 / w, 2.0 / w});
  if (dash_ == LineDash::dotted) pen.setDashPattern({0.5 / w, 1.5 / w});
  return pen;
}

void PainterCanvas::SetLineWidthPoints(double points) { lineWidthPoints_ = points; }
void PainterCanvas::SetLineDash(LineDash dash) { dash_ = dash; }

void PainterCanvas::Polyline(std::span<const CanvasPointF> points, bool closed) {
  if (points.size() < 2) return;
  QPolygonF line;
  line.reserve(static_cast<qsizetype>(points.size()));
  for (const CanvasPointF& p : points) line << QPointF(p.x, p.y);
  Paint([&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(LinePen(penColour_, lineWidthPoints_));
    painter.setBrush(Qt::NoBrush);
    if (closed) painter.drawPolygon(line);
    else painter.drawPolyline(line);
  });
}

void PainterCanvas::Shape(std::span<const CanvasPointF> points, bool filled, bool outlined) {
  if (points.size() < 3 || (!filled && !outlined)) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const CanvasPointF& p : points) polygon << QPointF(p.x, p.y);
  Paint([&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(outlined ? LinePen(penColour_, lineWidthPoints_) : QPen(Qt::NoPen));
    painter.setBrush(filled ? QBrush(ToQColor(brushColour_)) : QBrush(Qt::NoBrush));
    painter.drawPolygon(polygon);
  });
}

void PainterCanvas::Circle(CanvasPointF centre, double radius, bool filled, bool outlined) {
  if (!(radius > 0) || (!filled && !outlined)) return;
  Paint([&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(outlined ? LinePen(penColour_, lineWidthPoints_) : QPen(Qt::NoPen));
    painter.setBrush(filled ? QBrush(ToQColor(brushColour_)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
  });
}

void PainterCanvas::Marker(const MarkerShape& shape, CanvasPointF at) {
  Paint([&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(at.x, at.y);
    QPen outline = LinePen(shape.lineColour, shape.lineWidthPoints);
    outline.setStyle(Qt::SolidLine);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(shape.lineWidthPoints > 0 ? outline : QPen(Qt::NoPen));
    painter.setBrush(shape.filled ? QBrush(ToQColor(shape.fillColour)) : QBrush(Qt::NoBrush));
    if (shape.circleRadius > 0) painter.drawEllipse(QPointF(0, 0), shape.circleRadius, shape.circleRadius);
    for (const auto& o : shape.outlines) {
      QPolygonF polygon;
      for (const CanvasPointF& p : o) polygon << QPointF(p.x, p.y);
      painter.drawPolygon(polygon);
    }
    if (!shape.strokes.empty()) {
      QPen stroke = outline;
      stroke.setColor(ToQColor(shape.strokeColour));
      painter.setPen(stroke);
      for (const auto& [a, b] : shape.strokes) painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
  });
}

void PainterCanvas::TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) {
  if (runs.empty()) return;
  Paint([&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(baseline.x, baseline.y);
    if (degrees != 0) painter.rotate(-degrees);
    painter.scale(1 / kRunScale, 1 / kRunScale);
    painter.setPen(ToQColor(penColour_));
    double x = 0;
    for (const TextRun& run : runs) {
      if (run.text.empty()) continue;
      const QFont font = RunFont(run.sizePoints);
      const QString text = FromCp1252(run.text);
      painter.setFont(font);
      painter.drawText(QPointF(x, -run.risePoints * kPixelsPerPoint * kRunScale), text);
      x += QFontMetricsF(font, &MeasuringDevice()).horizontalAdvance(text);
    }
  });
}

TextMetrics PainterCanvas::MeasureRuns(std::span<const TextRun> runs) const {
  TextMetrics m;
  for (const TextRun& run : runs) {
    if (run.text.empty()) continue;
    const QFontMetricsF metrics(RunFont(run.sizePoints), &MeasuringDevice());
    const double rise = run.risePoints * kPixelsPerPoint;
    m.width += metrics.horizontalAdvance(FromCp1252(run.text)) / kRunScale;
    m.ascent = std::max(m.ascent, metrics.ascent() / kRunScale + rise);
    m.descent = std::max(m.descent, metrics.descent() / kRunScale - rise);
  }
  return m;
}

QtCanvas::QtCanvas(int width, int height) : image_(WhiteImage(width, height)) {}

void QtCanvas::Resize(int width, int height) { image_ = WhiteImage(width, height); }

void QtCanvas::Paint(const std::function<void(QPainter&)>& draw) {
  QPainter painter(&image_);
  draw(painter);
}

}  // namespace geo
