#include "app/figure_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cmath>

#include "app/cp1252.h"
#include "app/qt_canvas.h"
#include "base/atomic_file.h"
#include "base/io.h"
#include "render/pub_svg.h"

namespace geo {

namespace {

constexpr double kMmPerInch = 25.4;
// Units of the vector figures: 1200 per inch in the PDF (the writer's own), a hundredth
// of a millimetre in the SVG, fine enough that rounding the page moves nothing.
constexpr int kPdfResolution = 1200;
constexpr int kSvgResolution = 2540;  // per inch: 100 per millimetre
constexpr const char* kCreator = "Drawing Tools for Geochemical Data";
// Ghostscript has this long to turn a PDF into an EPS.
constexpr int kGhostscriptMs = 120000;

std::string Text(const QString& s) { return ToCp1252(s); }

// The figure's size: its width as asked, its height in proportion to what it holds.
struct Page {
  double widthMm = 0;
  double heightMm = 0;
};

Page PageOf(const FigureRequest& request, double width, double height) {
  return {request.widthMm, request.widthMm * height / width};
}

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

// What a figure is drawn from: the scene of the publication style, or the plan of the
// screen's parts.
class Drawing {
 public:
  explicit Drawing(const FigureContent& content) : content_(content) {
    if (content.scene) return;
    // The layout comes from the drawing measured as the windows measure it. Each part is
    // measured on a canvas of its own in its first state, as it is then drawn (a setting
    // left by one part must not size the texts of the other); these canvases draw
    // nothing, their painter is never begun.
    QPainter idle;
    PainterCanvas diagramMetrics(idle, false);
    PainterCanvas legendMetrics(idle, false);
    plan_ = PlanFigure(DrawnBox(content.diagram, diagramMetrics), DrawnBox(content.legend, legendMetrics));
  }
  bool Empty() const { return content_.scene ? content_.scene->Empty() : plan_.width <= 0 || plan_.height <= 0; }
  const PubScene* Scene() const { return content_.scene; }
  // The figure's width and height in its own units (points, or window pixels).
  double Width() const { return content_.scene ? content_.scene->width : plan_.width; }
  double Height() const { return content_.scene ? content_.scene->height : plan_.height; }
  // Paints it, `scale` device units to one of its own.
  void Paint(QPainter& painter, double scale) const {
    if (!content_.scene) {
      PaintFigure(painter, plan_, content_, scale);
      return;
    }
    painter.fillRect(QRectF(0, 0, Width() * scale, Height() * scale), Qt::white);
    PainterCanvas canvas(painter, true);
    PaintScene(*content_.scene, canvas, scale);
  }

 private:
  const FigureContent& content_;
  FigurePlan plan_;
};

std::optional<std::string> DrawImage(const FigureRequest& request, const Drawing& drawing, QImage& image) {
  const double width = std::round(request.widthMm / kMmPerInch * request.dpi);
  const double height = std::max(1.0, std::round(width * drawing.Height() / drawing.Width()));
  if (width > kMaxPngSide || height > kMaxPngSide || width * height > static_cast<double>(kMaxPngPixels)) {
    return "Cannot export " + request.path + ": the image would be " + std::to_string(static_cast<long long>(width)) +
           " x " + std::to_string(static_cast<long long>(height)) +
           " pixels, more than this program draws (64 million); choose a smaller width or resolution";
  }
  image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return "Cannot export " + request.path + ": not enough memory for the image";
  const int dotsPerMetre = static_cast<int>(std::lround(request.dpi / (kMmPerInch / 1000)));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  drawing.Paint(painter, width / drawing.Width());
  painter.end();
  return std::nullopt;
}

std::optional<std::string> WriteImage(const FigureRequest& request, const Drawing& drawing, QByteArray& bytes) {
  QImage image;
  if (auto error = DrawImage(request, drawing, image)) return error;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (request.format == FigureFormat::png) {
    if (!image.save(&buffer, "PNG")) return "Cannot export " + request.path + ": the PNG image cannot be made";
    return std::nullopt;
  }
  if (!QImageWriter::supportedImageFormats().contains("tiff"))
    return "Cannot export " + request.path +
           ": TIFF images need Qt's image format plugins (the Debian package qt6-image-formats-plugins)";
  QImageWriter writer(&buffer, "tiff");
  writer.setCompression(1);  // LZW, which every reader of TIFF knows
  if (!writer.write(image)) return "Cannot export " + request.path + ": " + Text(writer.errorString());
  return std::nullopt;
}

std::optional<std::string> WritePdf(const FigureRequest& request, const Drawing& drawing, QByteArray& bytes) {
  const Page page = PageOf(request, drawing.Width(), drawing.Height());
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kPdfResolution);
  writer.setCreator(kCreator);
  writer.setTitle(FromCp1252(request.title));
  // The PDF keeps its page in whole points and places the figure from the page's top:
  // a height rounded to the point would move the publication style's figure against its
  // images by a fraction of a point, so its page is whole points high, with the
  // fraction as white space at the foot. (The screen style's page is as it always was.)
  const double heightPoints = page.heightMm / kMmPerInch * 72;
  const QPageSize size = drawing.Scene()
                             ? QPageSize(QSizeF(page.widthMm / kMmPerInch * 72, std::ceil(heightPoints - 1e-6)),
                                         QPageSize::Point, QString(), QPageSize::ExactMatch)
                             : QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter, QString(),
                                         QPageSize::ExactMatch);
  // The page is the size given, as it is: "portrait" keeps its width across.
  if (!writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)))
    return "Cannot export " + request.path + ": a page of that size cannot be made";
  QPainter painter;
  if (!painter.begin(&writer)) return "Cannot export " + request.path + ": the PDF cannot be begun";
  drawing.Paint(painter, request.widthMm / kMmPerInch * kPdfResolution / drawing.Width());
  if (!painter.end()) return "Cannot export " + request.path + ": the PDF cannot be completed";
  return std::nullopt;
}

std::optional<std::string> WriteScreenSvg(const FigureRequest& request, const Drawing& drawing, QByteArray& bytes) {
  const double unitsPerMm = kSvgResolution / kMmPerInch;
  const int width = static_cast<int>(std::lround(request.widthMm * unitsPerMm));
  const int height = std::max(1, static_cast<int>(std::lround(request.widthMm * unitsPerMm * drawing.Height() /
                                                              drawing.Width())));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(kSvgResolution);
  generator.setSize(QSize(width, height));
  generator.setViewBox(QRect(0, 0, width, height));
  generator.setTitle(FromCp1252(request.title));
  generator.setDescription(kCreator);
  QPainter painter;
  if (!painter.begin(&generator)) return "Cannot export " + request.path + ": the SVG cannot be begun";
  drawing.Paint(painter, static_cast<double>(width) / drawing.Width());
  if (!painter.end()) return "Cannot export " + request.path + ": the SVG cannot be completed";
  return std::nullopt;
}

// The file of the font the figures' texts are set in, to embed in an SVG: the family Qt
// chose for it, found where Debian keeps it. Empty when it is not there (the SVG then
// names the family only).
std::string FigureFontFile(QString& family) {
  QFont font(QString::fromLatin1(kFigureFont));
  font.setStyleHint(QFont::SansSerif);
  family = QFontInfo(font).family();
  const QStringList folders = {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2",
                               "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/truetype"};
  const QString file = family == "DejaVu Sans" ? "DejaVuSans.ttf" : QString(family).remove(' ') + "-Regular.ttf";
  for (const QString& folder : folders) {
    QFile f(folder + "/" + file);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return {};
}

std::optional<std::string> WritePublicationSvg(const FigureRequest& request, const PubScene& scene,
                                               const std::function<void(std::string_view)>& write) {
  // One unit of the document is a point of the figure as written.
  const double scale = request.widthMm / scene.designWidthMm;
  SvgDocument document;
  document.width = scene.width * scale;
  document.height = scene.height * scale;
  document.widthMm = request.widthMm;
  document.title = FromCp1252(request.title).toUtf8().toStdString();
  document.description = kCreator;
  QString family;
  document.fontFile = FigureFontFile(family);
  document.fontFamily = family.toStdString();
  SvgCanvas svg(document, write, [](std::string_view text) { return FromCp1252(text).toUtf8().toStdString(); },
                FigureMetricsCanvas());
  // The canvas's pixels are the document's units.
  PaintScene(scene, svg, scale);
  svg.Finish();
  return std::nullopt;
}

// The PDF made into an EPS by Ghostscript's eps2write, which keeps its vectors and its
// fonts. Qt 6 has no PostScript device of its own, and Ghostscript is at hand: the
// program renders its PostScript pages with it. It runs on a copy in a folder of its
// own, with -dSAFER and an argument list (no shell), and its result is checked before
// it is taken.
std::optional<std::string> PdfToEps(const FigureRequest& request, const QByteArray& pdf, QByteArray& eps) {
  const QString gs = QStandardPaths::findExecutable("gs");
  if (gs.isEmpty()) return "Cannot export " + request.path + ": an EPS figure is made by Ghostscript (gs), which is not installed";
  QTemporaryDir folder;
  if (!folder.isValid()) return "Cannot export " + request.path + ": no temporary folder for Ghostscript";
  const QString in = folder.filePath("figure.pdf");
  const QString out = folder.filePath("figure.eps");
  try {
    AtomicFileWriter copy(QFile::encodeName(in).toStdString());
    copy.Write(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    copy.Commit();
  } catch (const IoError& e) {
    return "Cannot export " + request.path + ": Ghostscript's copy of the figure: " + e.what();
  }
  QProcess process;
  process.setProgram(gs);
  process.setArguments({"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOINTERPOLATE", "-sDEVICE=eps2write",
                        "-sOutputFile=" + out, in});
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start();
  if (!process.waitForStarted(10000)) return "Cannot export " + request.path + ": Ghostscript does not start";
  if (!process.waitForFinished(kGhostscriptMs)) {
    process.kill();
    process.waitForFinished(1000);
    return "Cannot export " + request.path + ": Ghostscript took too long";
  }
  const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return "Cannot export " + request.path + ": Ghostscript failed" + (said.isEmpty() ? "" : ": " + Text(said.left(300)));
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly)) return "Cannot export " + request.path + ": Ghostscript wrote no EPS";
  eps = f.readAll();
  if (!eps.startsWith("%!PS-Adobe") || !eps.contains("%%EOF"))
    return "Cannot export " + request.path + ": Ghostscript's EPS is incomplete";
  return std::nullopt;
}

std::optional<std::string> Render(const FigureRequest& request, const FigureContent& content, QByteArray& bytes,
                                  const std::function<void(std::string_view)>* stream) {
  const Drawing drawing(content);
  if (drawing.Empty()) return "Cannot export " + request.path + ": nothing is drawn";
  switch (request.format) {
    case FigureFormat::png:
    case FigureFormat::tiff: return WriteImage(request, drawing, bytes);
    case FigureFormat::pdf: return WritePdf(request, drawing, bytes);
    case FigureFormat::eps: {
      QByteArray pdf;
      if (auto error = WritePdf(request, drawing, pdf)) return error;
      return PdfToEps(request, pdf, bytes);
    }
    case FigureFormat::svg:
      if (!content.scene) return WriteScreenSvg(request, drawing, bytes);
      if (stream) return WritePublicationSvg(request, *content.scene, *stream);
      return WritePublicationSvg(request, *content.scene, [&bytes](std::string_view piece) {
        bytes.append(piece.data(), static_cast<qsizetype>(piece.size()));
      });
  }
  return std::nullopt;
}

}  // namespace

Canvas& FigureMetricsCanvas() {
  static QPainter idle;
  static PainterCanvas canvas(idle, false);
  return canvas;
}

std::optional<std::string> WriteFigureFile(const FigureRequest& request, const FigureContent& content,
                                           AtomicFileWriter& out) {
  QByteArray bytes;
  // The SVG of the publication style goes to the file as it is written: a million
  // points never stand in memory as text.
  const std::function<void(std::string_view)> stream = [&out](std::string_view piece) { out.Write(piece); };
  if (std::optional<std::string> error = Render(request, content, bytes, &stream)) return error;
  if (!bytes.isEmpty()) out.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return std::nullopt;
}

std::optional<std::string> WritePngFile(const QImage& image, const std::string& path) {
  // Encoded into memory first: Qt's PNG writer then never meets a failing file, and
  // every byte that reaches the disk is checked by the writer.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return "Cannot write " + path + ": the PNG image cannot be made";
  try {
    AtomicFileWriter file(path);
    file.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    file.Commit();
  } catch (const IoError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::optional<std::string> FigureBytes(const FigureRequest& request, const FigureContent& content,
                                       std::string& bytes) {
  QByteArray data;
  if (std::optional<std::string> error = Render(request, content, data, nullptr)) return error;
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return std::nullopt;
}

}  // namespace geo
