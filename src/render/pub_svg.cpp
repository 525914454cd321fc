/*
 * Turns canvas calls into SVG text, each piece handed to the sink at once, so that only the pen,
 * brush and font settings, the count of open groups and the table of defined symbols stay in
 * memory. The constructor writes the head of the document, the drawing calls add elements in
 * painting order, and Finish must come last to write the end tag. Calls in whole pixels use the
 * pen width and brush style; those in fractional coordinates use the line width in points and the
 * dash, and take their fill from arguments. Text sizes are asked of a second canvas.
 */
#include "render/pub_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace geo {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// A coordinate with three decimals: a thousandth of a point is far below what any
// printer shows.
std::string Num(double v) {
  // SVG has no number for infinity or NaN, so these are written as 0.
  if (!std::isfinite(v)) v = 0;
  char buffer[64];
  // Rounding first lets the test for 0 below catch small negatives: -0.0002 becomes -0 and is
  // written 0, not -0.
  const double rounded = std::nearbyint(v * 1000) / 1000;
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 3);
  std::string s(buffer, r.ptr);
  // 12.500 is written 12.5, 3.000 is 3.
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Three decimals are always written, so the loop above stops at the point at the latest and
  // 100.000 becomes 100, not 1.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string Colour(int c) {
  static const char* kHex = "0123456789abcdef";
  std::string s = "#";
  // Red sits in the lowest byte and SVG wants it first: 0x00B27200 gives #0072b2.
  for (int shift : {0, 8, 16}) {
    const int v = (c >> shift) & 0xFF;
    s += kHex[v >> 4];
    s += kHex[v & 15];
  }
  return s;
}

std::string PointsAttribute(std::span<const CanvasPointF> points) {
  std::string s;
  for (const CanvasPointF& p : points) {
    if (!s.empty()) s += ' ';
    s += Num(p.x) + "," + Num(p.y);
  }
  return s;
}

// The class of a group: its name up to a ":" that numbers its instances ("entry:3" is
// an entry; "panel:2" a panel, the second).
std::string ClassOf(std::string_view name) {
  // "panel:2" gives the two classes "panel panel-2", so a style can address all panels or just
  // one.
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return std::string(name);
  return std::string(name.substr(0, colon)) + " " + std::string(name.substr(0, colon)) + "-" +
         std::string(name.substr(colon + 1));
}

// The quote is escaped too, because the result also goes into attribute values. Bytes above 0x7F
// pass unchanged, which keeps UTF-8 sequences whole.
std::string XmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters have no place in XML text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') out += ' ';
        else out += c;
    }
  }
  return out;
}

}  // namespace

std::string SvgCanvas::Base64(std::string_view bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes make 24 bits, read out as four groups of six. The cast to unsigned char keeps
    // bytes above 0x7F from being extended with sign bits that would spoil their neighbours.
    const unsigned v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over: two characters and "==" for one byte, three and "=" for two.
  // "M" gives "TQ==", "Ma" gives "TWE=".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The metrics canvas is kept by reference and must outlive this one. The sink is called from here
// on, so it has to be ready before construction.
SvgCanvas::SvgCanvas(const SvgDocument& document, std::function<void(std::string_view)> write,
                     std::function<std::string(std::string_view)> toUtf8, Canvas& metrics)
    : write_(std::move(write)), toUtf8_(std::move(toUtf8)), metrics_(metrics), fontFamily_(document.fontFamily) {
  // The height follows from the proportions of the viewBox: 400 by 300 at 85 mm wide is 63.75 mm
  // high. A width of 0 gives height 0 instead of a division by zero.
  const double heightMm = document.width > 0 ? document.widthMm * document.height / document.width : 0;
  Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
  Put("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
      Num(document.widthMm) + "mm\" height=\"" + Num(heightMm) + "mm\" viewBox=\"0 0 " + Num(document.width) + " " +
      Num(document.height) + "\">\n");
  Put("<title>" + XmlText(document.title) + "</title>\n<desc>" + XmlText(document.description) + "</desc>\n");
  if (!document.fontFile.empty()) {
    Put("<defs>\n<style type=\"text/css\">@font-face { font-family: \"" + XmlText(document.fontFamily) +
        "\"; src: url(data:font/ttf;base64,");
    // The font in lines of a few thousand characters, as it is encoded.
    constexpr std::size_t kChunk = 3 * 4096;
    // The chunk is a multiple of 3 bytes, so 12288 bytes become 16384 characters without padding,
    // and "=" can appear only at the very end of the font. Any other chunk size would put padding
    // in the middle of the data.
    for (std::size_t i = 0; i < document.fontFile.size(); i += kChunk)
      Put(Base64(std::string_view(document.fontFile).substr(i, kChunk)));
    Put(") format(\"truetype\"); }</style>\n</defs>\n");
  }
  // An SVG page is transparent by itself; this gives the figure a white ground, and comes first so
  // that everything else lies on it.
  Put("<rect x=\"0\" y=\"0\" width=\"" + Num(document.width) + "\" height=\"" + Num(document.height) +
      "\" fill=\"#ffffff\" stroke=\"none\"/>\n");
}

void SvgCanvas::Finish() {
  // A second call must not write another end tag.
  if (finished_) return;
  while (openGroups_ > 0) EndGroup();
  Put("</svg>\n");
  finished_ = true;
}

// Conversion comes before escaping, since XmlText works on UTF-8. Without a converter the text is
// taken as it is.
std::string SvgCanvas::Escaped(std::string_view text) const { return XmlText(toUtf8_ ? toUtf8_(text) : std::string(text)); }

// The attributes start with a space so that they can follow a closing quote directly. Widths and
// dash lengths go from points to pixels: 0.75 points is a stroke of 1, and a dash of 3.5 points is
// 4.667. The dash pattern does not change with the line width.
std::string SvgCanvas::Stroke() const {
  const double width = lineWidthPoints_ * kPixelsPerPoint;
  std::string s = " stroke=\"" + Colour(penColour_) + "\" stroke-width=\"" + Num(width) + "\"";
  if (dash_ == LineDash::dashed) s += " stroke-dasharray=\"" + Num(3.5 * kPixelsPerPoint) + " " + Num(2 * kPixelsPerPoint) + "\"";
  if (dash_ == LineDash::dotted) s += " stroke-dasharray=\"" + Num(0.5 * kPixelsPerPoint) + " " + Num(1.5 * kPixelsPerPoint) + "\"";
  return s;
}

// The embedded font keeps the name given in the document, so this name must match it for texts to
// be set in that font.
void SvgCanvas::SetFontName(std::string_view name) { fontFamily_ = std::string(name); }
void SvgCanvas::SetFontSize(int points) { fontSize_ = std::max(points, 1); }

void SvgCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void SvgCanvas::LineTo(int x, int y) {
  Put("<line x1=\"" + Num(penX_) + "\" y1=\"" + Num(penY_) + "\" x2=\"" + Num(x) + "\" y2=\"" + Num(y) +
      "\" stroke=\"" + Colour(penColour_) + "\" stroke-width=\"" + Num(penWidth_) + "\"/>\n");
  // The pen moves to the end of the line, so a chain of calls draws a connected path.
  penX_ = x;
  penY_ = y;
}

void SvgCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const std::string fill = brushStyle_ == BrushStyle::solid ? Colour(brushColour_) : "none";
  // The corners may come in either order; SVG does not allow a negative width or height.
  Put("<rect x=\"" + Num(std::min(x1, x2)) + "\" y=\"" + Num(std::min(y1, y2)) + "\" width=\"" +
      Num(std::abs(x2 - x1)) + "\" height=\"" + Num(std::abs(y2 - y1)) + "\" fill=\"" + fill + "\" stroke=\"" +
      Colour(penColour_) + "\" stroke-width=\"" + Num(penWidth_) + "\"/>\n");
}

void SvgCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const std::string fill = brushStyle_ == BrushStyle::solid ? Colour(brushColour_) : "none";
  // The arguments are corners of the bounding box: (0, 0) and (10, 6) give centre (5, 3) and radii
  // 5 and 3. Dividing by 2.0 keeps the halves of odd sums.
  Put("<ellipse cx=\"" + Num((x1 + x2) / 2.0) + "\" cy=\"" + Num((y1 + y2) / 2.0) + "\" rx=\"" +
      Num(std::abs(x2 - x1) / 2.0) + "\" ry=\"" + Num(std::abs(y2 - y1) / 2.0) + "\" fill=\"" + fill + "\" stroke=\"" +
      Colour(penColour_) + "\" stroke-width=\"" + Num(penWidth_) + "\"/>\n");
}

void SvgCanvas::Polygon(std::span<const PixelPoint> points) {
  std::vector<CanvasPointF> f;
  for (const PixelPoint& p : points) f.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  const std::string fill = brushStyle_ == BrushStyle::solid ? Colour(brushColour_) : "none";
  Put("<polygon points=\"" + PointsAttribute(f) + "\" fill=\"" + fill + "\" stroke=\"" + Colour(penColour_) +
      "\" stroke-width=\"" + Num(penWidth_) + "\"/>\n");
}

void SvgCanvas::TextOut(int x, int y, std::string_view text) {
  const int h = metrics_.TextHeight(text);
  // y is the top of the text here, but SVG places the baseline, taken as 0.8 of the height further
  // down: a text 10 high at y = 20 is written at 28.
  Put("<text x=\"" + Num(x) + "\" y=\"" + Num(y + h * 0.8) + "\" font-family=\"" + Escaped(fontFamily_) +
      "\" font-size=\"" + Num(fontSize_ * kPixelsPerPoint) + "\" fill=\"#000000\">" + Escaped(text) + "</text>\n");
}

void SvgCanvas::Polyline(std::span<const CanvasPointF> points, bool closed) {
  if (points.size() < 2) return;
  // Two points make a plain line element unless the path is closed; a closed pair goes on to the
  // polygon below.
  if (points.size() == 2 && !closed) {
    Put("<line x1=\"" + Num(points[0].x) + "\" y1=\"" + Num(points[0].y) + "\" x2=\"" + Num(points[1].x) + "\" y2=\"" +
        Num(points[1].y) + "\"" + Stroke() + "/>\n");
    return;
  }
  Put(std::string(closed ? "<polygon" : "<polyline") + " points=\"" + PointsAttribute(points) + "\" fill=\"none\"" +
      Stroke() + " stroke-linejoin=\"miter\"/>\n");
}

void SvgCanvas::Shape(std::span<const CanvasPointF> points, bool filled, bool outlined) {
  if (points.size() < 3 || (!filled && !outlined)) return;
  Put("<polygon points=\"" + PointsAttribute(points) + "\" fill=\"" + (filled ? Colour(brushColour_) : "none") + "\"" +
      (outlined ? Stroke() : std::string(" stroke=\"none\"")) + "/>\n");
}

void SvgCanvas::Circle(CanvasPointF centre, double radius, bool filled, bool outlined) {
  // Written as a negation so that a NaN radius is turned away as well.
  if (!(radius > 0) || (!filled && !outlined)) return;
  Put("<circle cx=\"" + Num(centre.x) + "\" cy=\"" + Num(centre.y) + "\" r=\"" + Num(radius) + "\" fill=\"" +
      (filled ? Colour(brushColour_) : "none") + "\"" + (outlined ? Stroke() : std::string(" stroke=\"none\"")) + "/>\n");
}

void SvgCanvas::Marker(const MarkerShape& shape, CanvasPointF at) {
  // The symbol's reach about its centre, for its viewport.
  double r = shape.circleRadius;
  for (const auto& o : shape.outlines)
    for (const CanvasPointF& p : o) r = std::max({r, std::fabs(p.x), std::fabs(p.y)});
  for (const auto& [a, b] : shape.strokes) r = std::max({r, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  // Half of the outline lies outside the shape; adding its whole width leaves room to spare.
  r += shape.lineWidthPoints * kPixelsPerPoint;
  std::string body;
  const std::string paint = " fill=\"" + (shape.filled ? Colour(shape.fillColour) : std::string("none")) +
                            "\" stroke=\"" + (shape.lineWidthPoints > 0 ? Colour(shape.lineColour) : std::string("none")) +
                            "\" stroke-width=\"" + Num(shape.lineWidthPoints * kPixelsPerPoint) + "\"";
  if (shape.circleRadius > 0) body += "<circle cx=\"0\" cy=\"0\" r=\"" + Num(shape.circleRadius) + "\"" + paint + "/>";
  for (const auto& o : shape.outlines) body += "<polygon points=\"" + PointsAttribute(o) + "\"" + paint + "/>";
  for (const auto& [a, b] : shape.strokes)
    body += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" + Num(b.y) +
            "\" stroke=\"" + Colour(shape.strokeColour) + "\" stroke-width=\"" +
            Num(shape.lineWidthPoints * kPixelsPerPoint) + "\"/>";
  const std::string box = Num(-r) + " " + Num(-r) + " " + Num(2 * r) + " " + Num(2 * r);
  // The key is the full text of the definition, so two shapes share a symbol exactly when they
  // would be written alike, whichever object they come from.
  const std::string key = box + body;
  auto it = symbols_.find(key);
  if (it == symbols_.end()) {
    // Entries are never removed, so the size plus one is an id not yet taken. The definition is
    // written just before its first use.
    const int id = static_cast<int>(symbols_.size()) + 1;
    it = symbols_.emplace(key, id).first;
    Put("<symbol id=\"symbol-" + std::to_string(id) + "\" viewBox=\"" + box + "\" overflow=\"visible\">" + body +
        "</symbol>\n");
  }
  // The viewport is as large as the viewBox, 2r, so the symbol is not scaled, and the shift by r
  // puts its origin on the point: with r = 3 at (10, 20) the box starts at (7, 17).
  Put("<use xlink:href=\"#symbol-" + std::to_string(it->second) + "\" x=\"" + Num(at.x - r) + "\" y=\"" +
      Num(at.y - r) + "\" width=\"" + Num(2 * r) + "\" height=\"" + Num(2 * r) + "\"/>\n");
}

void SvgCanvas::TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) {
  if (runs.empty()) return;
  std::string s = "<text x=\"" + Num(baseline.x) + "\" y=\"" + Num(baseline.y) + "\" font-family=\"" +
                  Escaped(fontFamily_) + ", DejaVu Sans, sans-serif\" font-size=\"" +
                  Num(runs.front().sizePoints * kPixelsPerPoint) + "\" fill=\"" + Colour(penColour_) + "\"";
  // Positive degrees turn the text counter-clockwise, while SVG's rotate turns clockwise with y
  // downwards, hence the minus. The turn is about the baseline's start, so the positions of the
  // runs below are given as if the text were level.
  if (degrees != 0) s += " transform=\"rotate(" + Num(-degrees) + " " + Num(baseline.x) + " " + Num(baseline.y) + ")\"";
  s += ">";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const TextRun& r = runs[i];
    if (r.text.empty()) continue;
    // Every run has its own baseline (y) and size; the first starts at the text's x, the
    // others follow on.
    s += "<tspan";
    // If the first run is empty and skipped, the x of the text element itself still sets the
    // start.
    if (i == 0) s += " x=\"" + Num(baseline.x) + "\"";
    // A positive rise lifts the run, and y grows downwards: a rise of 3 points at baseline 100
    // gives y = 96. Each run states its y afresh, so a raised run does not carry the next one with
    // it.
    s += " y=\"" + Num(baseline.y - r.risePoints * kPixelsPerPoint) + "\" font-size=\"" +
         Num(r.sizePoints * kPixelsPerPoint) + "\">" + Escaped(r.text) + "</tspan>";
  }
  s += "</text>\n";
  Put(s);
}

void SvgCanvas::BeginGroup(std::string_view name) {
  Put("<g class=\"" + XmlText(ClassOf(name)) + "\">\n");
  // Counted so that Finish can close groups left open.
  ++openGroups_;
}

void SvgCanvas::EndGroup() {
  // An end without a beginning is ignored, as a stray end tag would make the document malformed.
  if (openGroups_ == 0) return;
  Put("</g>\n");
  --openGroups_;
}

}  // namespace geo
