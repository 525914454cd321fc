#include "app/figure_writer.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

#include "app/cp1252.h"
#include "app/qt_canvas.h"

namespace geo {

namespace {

constexpr double kMmPerInch = 25.4;
// Units of the vector figures: 1200 per inch in the PDF (the writer's own), a hundredth
// of a millimetre in the SVG, fine enough that rounding the page moves nothing.
constexpr int kPdfResolution = 1200;
constexpr int kSvgResolution = 2540;  // per inch: 100 per millimetre
constexpr const char* kCreator = "Drawing Tools for Geochemical Data";

std::string Text(const QString& s) { return ToCp1252(s); }

// Draws the parts of the plan on painter, `scale` device units to a window pixel.
void PaintFigure(QPainter& painter, const FigurePlan& plan, const FigureContent& content, double scale) {
  painter.fillRect(QRectF(0, 0, plan.width * scale, plan.height * scale), Qt::white);
  const struct {
    const FigurePart& part;
    const PixelBox& box;
    int x, y;
  } parts[] = {{content.diagram, plan.diagramBox, plan.diagramX, plan.diagramY},
               {content.legend, plan.legendBox, plan.legendX, plan.legendY}};
  for (const auto& p : parts) {
    if (p.box.Empty() || !p.part.paint) continue;
    painter.save();
    painter.scale(scale, scale);
    painter.translate(p.x - p.box.left, p.y - p.box.top);
    // What the window does not show, the figure does not either.
    painter.setClipRect(QRectF(p.box.left, p.box.top, p.box.Width(), p.box.Height()));
    // A window pixel is a square from (x, y) to (x + 1, y + 1): lines and outlines at
    // pixel x lie on its middle, as they cover that pixel on the screen.
    painter.translate(0.5, 0.5);
    PainterCanvas canvas(painter, true);
    canvas.SetClip(QRect(p.box.left, p.box.top, p.box.Width(), p.box.Height()));
    p.part.paint(canvas);
    painter.restore();
  }
}

std::string CannotWrite(const std::string& path, const QString& reason) {
  return "Cannot write " + path + ": " + Text(reason);
}

std::optional<std::string> WritePng(QSaveFile& file, const FigureRequest& request, const FigurePlan& plan,
                                    const FigureContent& content) {
  const double width = std::round(request.widthMm / kMmPerInch * request.dpi);
  const double height = std::max(1.0, std::round(width * plan.height / plan.width));
  if (width > kMaxPngSide || height > kMaxPngSide || width * height > static_cast<double>(kMaxPngPixels)) {
    return "Cannot export " + request.path + ": the image would be " + std::to_string(static_cast<long long>(width)) +
           " x " + std::to_string(static_cast<long long>(height)) +
           " pixels, more than this program draws (64 million); choose a smaller width or resolution";
  }
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return "Cannot export " + request.path + ": not enough memory for the image";
  const int dotsPerMetre = static_cast<int>(std::lround(request.dpi / (kMmPerInch / 1000)));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  PaintFigure(painter, plan, content, width / plan.width);
  painter.end();
  if (!image.save(&file, "PNG")) return CannotWrite(request.path, file.errorString());
  return std::nullopt;
}

std::optional<std::string> WritePdf(QSaveFile& file, const FigureRequest& request, const FigurePlan& plan,
                                    const FigureContent& content) {
  const double heightMm = request.widthMm * plan.height / plan.width;
  QPdfWriter writer(&file);
  writer.setResolution(kPdfResolution);
  writer.setCreator(kCreator);
  writer.setTitle(FromCp1252(request.title));
  const QPageSize size(QSizeF(request.widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  // The page is the size given, as it is: "portrait" keeps its width across.
  if (!writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)))
    return "Cannot export " + request.path + ": a page of that size cannot be made";
  QPainter painter;
  if (!painter.begin(&writer)) return CannotWrite(request.path, file.errorString());
  PaintFigure(painter, plan, content, request.widthMm / kMmPerInch * kPdfResolution / plan.width);
  if (!painter.end()) return CannotWrite(request.path, file.errorString());
  return std::nullopt;
}

std::optional<std::string> WriteSvg(QSaveFile& file, const FigureRequest& request, const FigurePlan& plan,
                                    const FigureContent& content) {
  const double unitsPerMm = kSvgResolution / kMmPerInch;
  const int width = static_cast<int>(std::lround(request.widthMm * unitsPerMm));
  const int height = std::max(1, static_cast<int>(std::lround(request.widthMm * unitsPerMm * plan.height / plan.width)));
  QSvgGenerator generator;
  generator.setOutputDevice(&file);
  generator.setResolution(kSvgResolution);
  generator.setSize(QSize(width, height));
  generator.setViewBox(QRect(0, 0, width, height));
  generator.setTitle(FromCp1252(request.title));
  generator.setDescription(kCreator);
  QPainter painter;
  if (!painter.begin(&generator)) return CannotWrite(request.path, file.errorString());
  PaintFigure(painter, plan, content, static_cast<double>(width) / plan.width);
  if (!painter.end()) return CannotWrite(request.path, file.errorString());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFigureFile(const FigureRequest& request, const FigureContent& content) {
  // The layout comes from the drawing measured as the windows measure it. Each part is
  // measured on a canvas of its own in its first state, as it is then drawn (a setting
  // left by one part must not size the texts of the other); these canvases draw
  // nothing, their painter is never begun.
  QPainter idle;
  PainterCanvas diagramMetrics(idle, false);
  PainterCanvas legendMetrics(idle, false);
  const PixelBox diagramBox = DrawnBox(content.diagram, diagramMetrics);
  const PixelBox legendBox = DrawnBox(content.legend, legendMetrics);
  const FigurePlan plan = PlanFigure(diagramBox, legendBox);
  if (plan.width <= 0 || plan.height <= 0) return "Cannot export " + request.path + ": nothing is drawn";

  QSaveFile file(QFile::decodeName(request.path.c_str()));
  if (!file.open(QIODevice::WriteOnly)) return CannotWrite(request.path, file.errorString());
  std::optional<std::string> error;
  switch (request.format) {
    case FigureFormat::pdf: error = WritePdf(file, request, plan, content); break;
    case FigureFormat::svg: error = WriteSvg(file, request, plan, content); break;
    case FigureFormat::png: error = WritePng(file, request, plan, content); break;
  }
  if (error) return error;  // the temporary goes with the QSaveFile
  if (!file.commit()) return CannotWrite(request.path, file.errorString());
  return std::nullopt;
}

}  // namespace geo
